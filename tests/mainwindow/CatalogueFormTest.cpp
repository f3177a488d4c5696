// The form alone, built on a plain main window as the generated class builds it: objects, texts, keys, flags,
// icons and menus before the window's constructor changes anything.

#include "CatalogueTable.h"
#include "RToolBar.h"
#include "ui_FormZyqEd.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CatalogueForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fWindow = std::make_unique<QMainWindow>();
        fUi.setupUi(fWindow.get());
    }

    QAction* Action(const QString& name) const
    {
        return fWindow->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    }
    QMenu* Menu(const char* name) const { return fWindow->findChild<QMenu*>(QLatin1String(name)); }
    QList<QAction*> Actions() const { return fWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly); }

    std::unique_ptr<QMainWindow> fWindow;
    Ui_FormZyqEd fUi;
};

QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Lines typed from the command lists, one per kind of attribute and per kind of key text that is easy to get
// wrong (brackets, backslash, comma, plus, quote, named keys). Null means the form leaves the attribute unset.
struct SampleLine
{
    const char* name;
    const char* text;
    const char* key;
    const char* icon;
    bool checkable;
    const char* statusTip;
    const char* toolTip;
    const char* iconText;
};

const SampleLine kSample[] = {
    {"ActionFileOpen", "&Open File...", "Ctrl+O", "open_document_20.png", false, "", nullptr, nullptr},
    {"ActionFileRevert", "Revert/Refres&h", "F6", "revert_20.png", false, "", nullptr, nullptr},
    {"ActionSearchJumpToMatchingBrace", "Jump To Matc&hing Brace/Tag", "Ctrl+[", "match_brace_20.png", false, "",
     nullptr, nullptr},
    {"ActionViewSyntaxTree", "&Print Syntax Tree", "Ctrl+Shift+\\", "syntax_tree_20.png", false, "", nullptr, nullptr},
    {"ActionViewFontEnlarge", "&Enlarge Font", "Ctrl++", "font_enlarge_20.png", false, "", nullptr, nullptr},
    {"ActionToolsOptions", "&Options...", "Ctrl+,", nullptr, false, "", nullptr, nullptr},
    {"ActionSelectMarkStart", "&Mark Selection Start", "Ctrl+Shift+,", "mark_start_20.png", false, "", nullptr,
     nullptr},
    {"ActionSelectReverse", "&Reverse Selection", "Ctrl+'", "reverse_selection_20.png", false, "", nullptr, nullptr},
    {"ActionViewWhitespace", "Show &Whitespace", "Ctrl+Shift+;", "whitespace_20.png", true, "", nullptr, nullptr},
    {"ActionFormatDeleteLine", "Delete Lin&e", "Ctrl+Shift+Backspace", "delete_line_20.png", false, "", nullptr,
     nullptr},
    {"ActionFormatDeleteRightWord", "Delete Ri&ght Word", "Ctrl+Del", "delete_right_20.png", false, "", nullptr,
     nullptr},
    {"ActionEditProperties", "Prop&erties", "Alt+Enter", "properties_20.png", false, "", nullptr, nullptr},
    {"ActionDebugStop", "&Stop Debugging", "Shift+Esc", "stop_20.png", false, "", nullptr, nullptr},
    {"ActionDebugStepOver", "Step &Over", "F10", "step_over_20.png", false, "", nullptr, nullptr},
    {"ActionViewTabsIndent2", "In&dent Size: 2", "", nullptr, true, "", nullptr, "Ind&ent Size: 2"},
    {"ActionViewTabsIndent4", "Indent Size: 4", "", nullptr, true, "", "Inden&t Size: 4", nullptr},
    {"ActionViewTabsIndentCustom", "Indent Size: Custom...", "", nullptr, true, "", "Indent Size: C&ustom", nullptr},
    {"ActionViewFindInFiles", "Fi&nd in Files", "", "tab_find_in_files_20.png", true, "", nullptr, "Find i&n Files"},
    {"ActionScriptRun", "&Run Script", "F7", "script_run_20.png", false, "", "Run Script", nullptr},
    {"ActionEditInsert", "Insert", "", nullptr, false, "", "Insert", "Insert"},
    {"ActionToolsCompareNextDifference", "&Next Difference", "Ctrl+Down", "MoveDown_16.png", false,
     "(Compare Results Table)", nullptr, nullptr},
    {"ActionToolsCompareMergeLeft", "Merge Difference to File &A", "Ctrl+Left", "merge_left_16.png", false,
     "(Compare Results Table)", nullptr, nullptr},
    {"ActionViewFontHidden", "Hidden", "Ctrl+=", nullptr, false, "1", nullptr, nullptr},
    {"ActionViewSyntaxCurrent", "Current", "", nullptr, true, "1", nullptr, nullptr},
    {"ActionViewRepositoryMenu", "Reposi&tory", "", "Repository_20.png", false, "1", nullptr, nullptr},
    {"ActionToolsBaseConverter", "&Base Converter...", "Ctrl+F11", "base_converter_20.png", true, "", nullptr, nullptr},
    {"ActionViewEndianToggle", "&Toggle Endian", "Ctrl+E", "endian_20.png", true, "", nullptr, nullptr},
    {"ActionViewTemplate", "Template Results", "Alt+4", "template_results_20.png", true, "", nullptr, nullptr},
    {"ActionFloatingAllowDocking", "&Allow Docking", "", nullptr, true, "", nullptr, nullptr},
    {"ActionHelpAbout", "&About...", "", nullptr, false, "", nullptr, nullptr},
    {"ActionEditClipboardWindows", "&Windows Clipboard", "Ctrl+0", nullptr, true, "", nullptr, nullptr},
};

// One process for the whole table: each case of this area is a process of its own, and the form is the same.
using CatalogueSample = CatalogueForm;

TEST_F(CatalogueSample, ReadsBackFromTheForm)
{
    for (const SampleLine& s : kSample) {
        SCOPED_TRACE(s.name);
        QAction* action = Action(QLatin1String(s.name));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QString::fromUtf8(s.text));
        EXPECT_EQ(action->shortcuts(), s.key[0] ? QList<QKeySequence>{QKeySequence::fromString(QLatin1String(s.key))}
                                                : QList<QKeySequence>{});
        EXPECT_FALSE(action->shortcut().isEmpty() && s.key[0]) << "key text did not parse: " << s.key;
        EXPECT_EQ(action->isCheckable(), s.checkable);
        EXPECT_EQ(action->statusTip(), QLatin1String(s.statusTip));
        if (s.toolTip) {
            EXPECT_EQ(action->toolTip(), QLatin1String(s.toolTip));
        }
        if (s.iconText) {
            EXPECT_EQ(action->iconText(), QLatin1String(s.iconText));
        }
        if (s.icon) {
            const QImage expected = IconImage(QIcon(QStringLiteral(":/Icons/resources/") + QLatin1String(s.icon)));
            ASSERT_FALSE(expected.isNull()) << s.icon;
            EXPECT_EQ(IconImage(action->icon()), expected);
        } else {
            EXPECT_TRUE(action->icon().isNull());
        }
    }
}

using CatalogueObjects = CatalogueForm;

TEST_F(CatalogueObjects, WindowAttributesBeforeLayout)
{
    EXPECT_EQ(fWindow->objectName(), QLatin1String("FormZyqEd"));
    EXPECT_EQ(fWindow->windowTitle(), QLatin1String("Zyq Editor"));
    EXPECT_EQ(fWindow->size(), QSize(982, 640));
    EXPECT_EQ(fWindow->iconSize(), QSize(20, 20));
    const QIcon expected(QStringLiteral(":/Icons/resources/zyq_icon_32x32.png"));
    ASSERT_FALSE(expected.pixmap(32, 32).isNull());
    EXPECT_EQ(fWindow->windowIcon().pixmap(32, 32).toImage(), expected.pixmap(32, 32).toImage());
    // The fixed parts the rest of the window builds on.
    EXPECT_EQ(fWindow->centralWidget(), fUi.centralwidget);
    EXPECT_EQ(fWindow->statusBar(), fUi.statusbar);
    EXPECT_EQ(fWindow->menuBar(), fUi.menubar);
    // A window that already has a name keeps it.
    QMainWindow named;
    named.setObjectName(QStringLiteral("Other"));
    Ui_FormZyqEd ui;
    ui.setupUi(&named);
    EXPECT_EQ(named.objectName(), QLatin1String("Other"));
}

TEST_F(CatalogueObjects, FourSeventyFourActionsEachFoundOnceByName)
{
    const QList<QAction*> actions = Actions();
    ASSERT_EQ(actions.size(), 474);
    QSet<QString> names;
    for (QAction* action : actions) {
        const QString name = action->objectName();
        EXPECT_TRUE(name.startsWith(QLatin1String("Action"))) << name.toStdString();
        names.insert(name);
        // Toolbar and menu records find a command by name anywhere below the window.
        EXPECT_EQ(fWindow->findChildren<QAction*>(name).size(), 1) << name.toStdString();
    }
    EXPECT_EQ(names.size(), 474);
}

TEST_F(CatalogueObjects, TheFormDisablesOnlyThePlaceholders)
{
    QStringList disabled;
    for (QAction* action : Actions()) {
        if (!action->isEnabled())
            disabled << action->objectName();
    }
    disabled.sort();
    EXPECT_EQ(disabled, QStringList({"ActionOpenRecentNone", "ActionOpenRecentProjectNone", "ActionViewSyntaxAllNone",
                                     "ActionViewSyntaxTemplateNone"}));
}

using CatalogueMenus = CatalogueForm;

TEST_F(CatalogueMenus, SixtyFiveMenusInOneTreeUnderTheMenuBar)
{
    const QList<QAction*> top = fUi.menubar->actions();
    QStringList titles;
    for (QAction* action : top)
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Select", "Fin&d", "&View", "F&ormat", "Scr&ipts", "Temp&lates",
                                   "Debu&g", "&Project", "&Tools", "&Window", "&Help"}));
    QList<QMenu*> tree;
    CollectMenus(top, tree);
    EXPECT_EQ(tree.size(), 65);
    const QList<QMenu*> all = fWindow->findChildren<QMenu*>();
    EXPECT_EQ(all.size(), 65);
    for (QMenu* menu : all) {
        EXPECT_TRUE(tree.contains(menu)) << menu->objectName().toStdString() << " is free-standing";
        EXPECT_TRUE(menu->objectName().startsWith(QLatin1String("Menu")));
        // A sub-menu is the child of the menu that shows it.
        QWidget* owner = menu->parentWidget();
        const QList<QAction*> siblings = owner == fUi.menubar ? top : static_cast<QMenu*>(owner)->actions();
        EXPECT_TRUE(siblings.contains(menu->menuAction())) << menu->objectName().toStdString();
    }
}

TEST_F(CatalogueMenus, EmptyListsShowTheirDisabledPlaceholder)
{
    const struct
    {
        const char* menu;
        const char* placeholder;
        const char* text;
    } lists[] = {{"MenuOpenRecent", "ActionOpenRecentNone", "(none)"},
                 {"MenuOpenRecentProjects", "ActionOpenRecentProjectNone", "(none)"},
                 {"MenuViewSyntaxAll", "ActionViewSyntaxAllNone", "(none available)"},
                 {"MenuViewSyntaxTemplates", "ActionViewSyntaxTemplateNone", "(none available)"}};
    for (const auto& list : lists) {
        QMenu* menu = Menu(list.menu);
        ASSERT_TRUE(menu) << list.menu;
        ASSERT_FALSE(menu->actions().isEmpty()) << list.menu;
        QAction* first = menu->actions().first();
        EXPECT_EQ(first->objectName(), QLatin1String(list.placeholder));
        EXPECT_EQ(first->text(), QLatin1String(list.text));
        EXPECT_FALSE(first->isEnabled());
        EXPECT_TRUE(first->isVisible());
    }
}

TEST_F(CatalogueMenus, EntriesWhereOtherCodeFindsThem)
{
    // The template panel's switch sits in the View menu itself, not among the window groups.
    const QStringList view = MenuEntryNames(Menu("MenuView")->actions());
    const int at = view.indexOf(QLatin1String("ActionViewTemplate"));
    ASSERT_GE(at, 1);
    EXPECT_EQ(view[at - 1], QLatin1String("MenuViewOutput"));
    EXPECT_EQ(view[at + 1], QLatin1String("MenuViewFloatingTabs"));
    EXPECT_EQ(Action(QStringLiteral("ActionViewTemplate"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_4));

    // Lists are filled between two separators that follow the last fixed command.
    const struct
    {
        const char* menu;
        const char* before;
        const char* after;
    } lists[] = {{"MenuScripts", "ActionScriptRun", "ActionScriptEditList"},
                 {"MenuTemplates", "ActionTemplateRun", "ActionTemplateEditList"},
                 {"MenuTools", "ActionToolsBaseConverter", "ActionToolsOptions"}};
    for (const auto& list : lists) {
        const QStringList entries = MenuEntryNames(Menu(list.menu)->actions());
        const int i = entries.indexOf(QLatin1String(list.before));
        ASSERT_GE(i, 0) << list.menu;
        ASSERT_LT(i + 3, entries.size()) << list.menu;
        EXPECT_EQ(entries.mid(i, 4),
                  QStringList({QLatin1String(list.before), "separator", "separator", QLatin1String(list.after)}))
            << list.menu;
    }
}

TEST_F(CatalogueMenus, AddressDisplayFormatEntryByEntry)
{
    QMenu* addresses = Menu("MenuViewAddresses");
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->title(), QLatin1String("&Addresses"));
    EXPECT_EQ(MenuEntryNames(addresses->actions()),
              QStringList({"ActionViewAddressesShow", "separator", "MenuViewAddressesFormat", "separator",
                           "ActionViewStartingAddress"}));
    QMenu* format = Menu("MenuViewAddressesFormat");
    ASSERT_TRUE(format);
    EXPECT_EQ(format->title(), QLatin1String("&Display Format"));
    const QList<QAction*> entries = format->actions();
    const char* const expected[][2] = {{"ActionViewAddressesHex", "Byte Number (&Hex)"},
                                       {"ActionViewAddressesDecimal", "Byte Number (&Decimal)"},
                                       {"ActionViewAddressesOctal", "Byte Number (&Octal)"},
                                       {"ActionViewAddressesLineNumber", "&Line Number (Decimal)"},
                                       {"ActionViewAddressesSectorHex", "&Sector Number (Hex)"},
                                       {"ActionViewAddressesSectorDecimal", "Se&ctor Number (Decimal)"},
                                       {"ActionViewAddressesShortHex", "S&hort Number (Hex)"},
                                       {"ActionViewAddressesShortDecimal", "Sho&rt Number (Decimal)"},
                                       {"ActionViewAddressesNone", "&None"}};
    ASSERT_EQ(entries.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(entries[i]->objectName(), QLatin1String(expected[i][0]));
        EXPECT_EQ(entries[i]->text(), QLatin1String(expected[i][1]));
        EXPECT_TRUE(entries[i]->isCheckable());
        EXPECT_TRUE(entries[i]->shortcut().isEmpty());
    }
    // No exclusive groups: each alternative keeps its own mark until the menu state is updated.
    entries[0]->trigger();
    entries[3]->trigger();
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_TRUE(entries[3]->isChecked());
    entries[3]->trigger();
    EXPECT_FALSE(entries[3]->isChecked());
    EXPECT_TRUE(entries[0]->isChecked());
}

// The committed form is what the generator makes of the committed table: nothing edited by hand on either side.
using CatalogueTable = CatalogueForm;

TEST_F(CatalogueTable, FormMatchesTheTable)
{
    const std::vector<CatalogueRow> rows = ReadCatalogue();
    ASSERT_FALSE(rows.empty());
    const std::vector<CatalogueRow> actions = CatalogueRowsOf(rows, "action");
    const QList<QAction*> built = Actions();
    ASSERT_EQ(built.size(), int(actions.size()));
    for (size_t i = 0; i < actions.size(); ++i) {
        const CatalogueRow& row = actions[i];
        QAction* action = built[int(i)];
        SCOPED_TRACE(row.name.toStdString());
        ASSERT_EQ(action->objectName(), row.name) << "creation order";
        EXPECT_EQ(action->text(), row.text);
        EXPECT_EQ(action->shortcut(), QKeySequence::fromString(row.key));
        EXPECT_EQ(action->isCheckable(), row.Has("checkable"));
        EXPECT_EQ(action->isEnabled(), !row.Has("disabled"));
        EXPECT_EQ(action->property("noSlot").toBool(), row.Has("noslot"));
        EXPECT_EQ(action->statusTip(), row.statusTip);
        if (!row.toolTip.isEmpty()) {
            EXPECT_EQ(action->toolTip(), row.toolTip);
        }
        if (!row.iconText.isEmpty()) {
            EXPECT_EQ(action->iconText(), row.iconText);
        }
        EXPECT_EQ(action->icon().isNull(), row.icon.isEmpty());
    }

    // Each menu's entries in the table's order, under the table's parent.
    QMap<QString, QStringList> entries;
    for (const CatalogueRow& row : rows) {
        if (row.kind == QLatin1String("menu") || row.kind == QLatin1String("item"))
            entries[row.parent] << row.name;
        else if (row.kind == QLatin1String("separator"))
            entries[row.parent] << QStringLiteral("separator");
    }
    EXPECT_EQ(MenuEntryNames(fUi.menubar->actions()), entries.value(QStringLiteral("menubar")));
    for (const CatalogueRow& row : CatalogueRowsOf(rows, "menu")) {
        QMenu* menu = fWindow->findChild<QMenu*>(row.name);
        ASSERT_TRUE(menu) << row.name.toStdString();
        EXPECT_EQ(menu->title(), row.text);
        EXPECT_EQ(menu->icon().isNull(), row.icon.isEmpty()) << row.name.toStdString();
        EXPECT_EQ(MenuEntryNames(menu->actions()), entries.value(row.name)) << row.name.toStdString();
    }
}

using CatalogueIcons = CatalogueForm;

TEST_F(CatalogueIcons, EveryNamedImageLoadsAtToolbarSize)
{
    const std::vector<CatalogueRow> rows = ReadCatalogue();
    ASSERT_FALSE(rows.empty());
    QSet<QString> files;
    for (const CatalogueRow& row : rows) {
        if (!row.icon.isEmpty())
            files.insert(row.icon);
    }
    // Those of the actions and menus, and the window icon.
    EXPECT_EQ(files.size(), 226);
    for (const QString& file : files) {
        const QString path = QStringLiteral(":/Icons/resources/") + file;
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        const QPixmap pixmap = QIcon(path).pixmap(20, 20);
        EXPECT_FALSE(pixmap.isNull()) << path.toStdString();
        EXPECT_LE(pixmap.width(), 20);
        EXPECT_LE(pixmap.height(), 20);
        // Something is drawn: not a blank square.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10) << path.toStdString();
    }
    // The form names no file the resources lack.
    QFile form(CatalogueSourceDir() + QStringLiteral("/Forms/FormZyqEd.ui"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(form.readAll());
    int named = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral(":/Icons/resources/[^<]+")).globalMatch(text)) {
        ++named;
        EXPECT_TRUE(QFile::exists(m.captured(0))) << m.captured(0).toStdString();
    }
    EXPECT_GT(named, 0);
}

} // namespace
