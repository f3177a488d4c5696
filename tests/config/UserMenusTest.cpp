#include "ConfigFixture.h"
#include "RCustomMenu.h"
#include "RCustomMenuHost.h"
#include "RSettingsStream.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>
#include <cstdio>

namespace {

// A main window with a few named actions and an editor menu; list-item actions are made on request.
class FakeMenuHost : public RCustomMenuHost
{
public:
    FakeMenuHost()
    {
        for (const char* name : {"ActionEditUndo", "ActionEditCut", "ActionEditDelete", "ActionSelectAll",
                                 "ActionFileNew", "ActionSelectRange", "ActionEditProperties"}) {
            auto* action = new QAction(QString::fromLatin1(name), &window);
            action->setObjectName(QString::fromLatin1(name));
        }
        editorMenu = new QMenu(&window);
        editorMenu->addAction(Action("ActionEditUndo"));
        editorMenu->addSeparator();
        editorMenu->addAction(Action("ActionEditCut"));
        QMenu* select = editorMenu->addMenu(QStringLiteral("Se&lect"));
        select->addAction(Action("ActionSelectRange"));
        R_SetCustomMenuHost(this);
    }
    ~FakeMenuHost() override { R_SetCustomMenuHost(nullptr); }

    QAction* Action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }

    QWidget* GetCustomMenuWindow() override { return &window; }
    QMenu* GetEditorPopupMenu() override { return editorMenu; }
    QAction* CreateCustomMenuAction(const QString& name) override
    {
        auto* action = new QAction(&window);
        action->setObjectName(name);
        made << name;
        return action;
    }

    QWidget window;
    QMenu* editorMenu = nullptr;
    QStringList made;
};

// A tree as text: entries by name, a submenu's children in braces.
QString Tree(const RCustomMenuRecordList& list)
{
    QStringList parts;
    for (const auto& record : list) {
        QString part = record->name;
        if (record->children)
            part += QLatin1Char('{') + Tree(*record->children) + QLatin1Char('}');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// A built menu as text: actions by object name, "-" for separators, a submenu as its title with its entries.
QString Built(const QMenu* menu)
{
    QStringList parts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            parts << QStringLiteral("-");
        else if (action->menu())
            parts << QLatin1Char('[') + action->menu()->title() + QLatin1Char(':') + Built(action->menu()) +
                         QLatin1Char(']');
        else
            parts << action->objectName();
    }
    return parts.join(QLatin1Char(','));
}

// Records from a compact text: names separated by commas, a submenu's children in braces.
void Parse(const QString& text, int& at, RCustomMenuRecordList& list, RCustomMenuRecord* parent, RCustomMenu* owner)
{
    while (at < text.size() && text[at] != QLatin1Char('}')) {
        auto record = std::make_unique<RCustomMenuRecord>();
        record->parent = parent;
        record->owner = owner;
        while (at < text.size() && text[at] != QLatin1Char(',') && text[at] != QLatin1Char('{') &&
               text[at] != QLatin1Char('}'))
            record->name += text[at++];
        if (at < text.size() && text[at] == QLatin1Char('{')) {
            ++at;
            record->children = std::make_unique<RCustomMenuRecordList>();
            Parse(text, at, *record->children, record.get(), owner);
            ++at; // '}'
        }
        list.push_back(std::move(record));
        if (at < text.size() && text[at] == QLatin1Char(','))
            ++at;
    }
}

void Fill(RCustomMenu& menu, RCustomMenuRecordList& list, const QString& text)
{
    list.clear();
    int at = 0;
    Parse(text, at, list, nullptr, &menu);
}

std::unique_ptr<RCustomMenu> Customised(const QString& records, const QString& reset = QString())
{
    auto menu = std::make_unique<RCustomMenu>();
    menu->name = QLatin1String(RCustomMenu::kEditorMenuName);
    menu->isCustomized = 1;
    Fill(*menu, menu->records, records);
    Fill(*menu, menu->resetRecords, reset);
    return menu;
}

// The stream of a menu, and reading a stream back, through a temporary file.
QByteArray Written(const RCustomMenu& menu)
{
    FILE* f = std::tmpfile();
    EXPECT_EQ(menu.Write(f), 0);
    const long size = std::ftell(f);
    QByteArray bytes(size, '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), f), size_t(size));
    std::fclose(f);
    return bytes;
}

int ReadFrom(RCustomMenu& menu, const QByteArray& bytes)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::rewind(f);
    const int result = menu.Read(f, RConfig::kVersion);
    std::fclose(f);
    return result;
}

QByteArray Int(int value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray Str(const QString& text)
{
    QByteArray bytes = Int(int(text.size()));
    for (QChar c : text)
        bytes += QByteArray(1, char(c.unicode() & 0xff)) + QByteArray(1, char(c.unicode() >> 8));
    return bytes;
}

// Every record names its parent and owner.
void ExpectLinked(const RCustomMenuRecordList& list, const RCustomMenuRecord* parent, const RCustomMenu* owner)
{
    for (const auto& record : list) {
        EXPECT_EQ(record->parent, parent) << record->name.toStdString();
        EXPECT_EQ(record->owner, owner) << record->name.toStdString();
        if (record->children)
            ExpectLinked(*record->children, record.get(), owner);
    }
}

} // namespace

// ---- Stored form ----

TEST(UserMenusStream, UntouchedBuiltInStoresItsHeadAndTakesItsEntriesFromTheLiveMenu)
{
    FakeMenuHost host;
    RCustomMenu menu;
    menu.name = QLatin1String(RCustomMenu::kEditorMenuName);
    menu.spare = 7;
    menu.FindMenuPointer();
    menu.CheckCreateRecords();
    ASSERT_EQ(Tree(menu.records),
              QStringLiteral("ActionEditUndo,Separator,ActionEditCut,SubmenuSe&lect{ActionSelectRange}"));

    EXPECT_EQ(Written(menu), Str(menu.name) + Int(1) + Int(0) + Int(7) + Int(0) + Int(0));

    RCustomMenu read;
    ASSERT_EQ(ReadFrom(read, Written(menu)), 0);
    EXPECT_EQ(read.spare, 7);
    EXPECT_TRUE(read.records.empty());
    EXPECT_TRUE(read.resetRecords.empty());
    EXPECT_EQ(read.menu, host.editorMenu);
    read.CheckCreateRecords();
    EXPECT_EQ(Tree(read.records), Tree(menu.records));
    EXPECT_EQ(read.records[0]->action, host.Action("ActionEditUndo"));
}

TEST(UserMenusStream, CustomisedTreeWithASubmenuRoundTrips)
{
    auto menu = Customised(QStringLiteral("ActionEditUndo,SubmenuTo&ols{ActionEditDelete,ActionSelectAll}"),
                           QStringLiteral("ActionEditCut"));
    const QByteArray records = Int(2) + Str(QStringLiteral("ActionEditUndo")) + Int(0) +
                               Str(QStringLiteral("SubmenuTo&ols")) + Int(2) + Str(QStringLiteral("ActionEditDelete")) +
                               Int(0) + Str(QStringLiteral("ActionSelectAll")) + Int(0);
    const QByteArray reset = Int(1) + Str(QStringLiteral("ActionEditCut")) + Int(0);
    EXPECT_EQ(Written(*menu), Str(menu->name) + Int(1) + Int(1) + Int(0) + records + reset);

    RCustomMenu read;
    ASSERT_EQ(ReadFrom(read, Written(*menu)), 0);
    EXPECT_EQ(Tree(read.records), Tree(menu->records));
    EXPECT_EQ(Tree(read.resetRecords), QStringLiteral("ActionEditCut"));
    EXPECT_EQ(read.isCustomized, 1);
    ExpectLinked(read.records, nullptr, &read);
    // Without a main window the editor menu is not there to bind to.
    EXPECT_EQ(read.menu, nullptr);
}

// ---- Refused input ----

TEST(UserMenusBadInput, ARecordCutAtAnyByteIsRefused)
{
    auto menu =
        Customised(QStringLiteral("ActionEditUndo,Submenu{Separator,ScriptOne}"), QStringLiteral("ActionEditCut"));
    const QByteArray whole = Written(*menu);
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        RCustomMenu read;
        EXPECT_LT(ReadFrom(read, whole.left(cut)), 0) << "cut at " << cut;
    }
}

TEST(UserMenusBadInput, CountsBeyondTheBytesLeftAreRefused)
{
    const QByteArray head = Str(QStringLiteral("Mine")) + Int(0) + Int(1) + Int(0);
    struct Case
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"top-level count", head + Int(0x7fffffff)},
        {"children count", head + Int(1) + Str(QStringLiteral("Submenu")) + Int(0x10000000)},
        {"name length", head + Int(1) + Int(0x40000000) + Int(0) + Int(0)},
    };
    for (const Case& c : cases) {
        RCustomMenu read;
        EXPECT_LT(ReadFrom(read, c.bytes), 0) << c.what;
        EXPECT_LE(read.records.size(), 1u) << c.what;
    }
}

TEST(UserMenusBadInput, NestingIsBoundedWithoutExhaustingTheStack)
{
    // depth lists, each holding one submenu that holds the next; the innermost has no children.
    const auto nested = [](int depth) {
        QByteArray bytes = Str(QStringLiteral("Deep")) + Int(0) + Int(1) + Int(0);
        const QByteArray level = Int(1) + Str(QStringLiteral("Submenu"));
        bytes.reserve(bytes.size() + qsizetype(depth) * level.size() + 8);
        for (int i = 0; i < depth; ++i)
            bytes += level;
        return bytes + Int(0) + Int(0);
    };
    struct Case
    {
        int depth;
        bool accepted;
    } cases[] = {{RCustomMenu::kMaxDepth, true}, {RCustomMenu::kMaxDepth + 1, false}, {200000, false}};
    for (const Case& c : cases) {
        RCustomMenu read;
        EXPECT_EQ(ReadFrom(read, nested(c.depth)) == 0, c.accepted) << c.depth;
    }
}

// ---- Entries and the menus built from them ----

TEST(UserMenusEntries, SpecialNamesGiveTheRecordNameAfterTheirPrefix)
{
    const struct
    {
        const char* entry;
        const char* item;
    } cases[] = {
        {"ExternalEdit with vi", "Edit with vi"},
        {"HighlightZeros", "Zeros"},
        {"Interface&Hex", "&Hex"},
        {"ScriptOne", "One"},
        {"Script", ""},
        {"TemplateZIP.bt", "ZIP.bt"},
        {"SyntaxC++", "C++"},
        {"New File TypeHex", "Hex"},
        {"New FileHex", ""},
        {"scriptOne", ""},
        {"ActionEditUndo", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RConfig::IdentifySpecialAction(QString::fromLatin1(c.entry)), QString::fromLatin1(c.item)) << c.entry;
}

TEST(UserMenusEntries, EachKindOfEntryBuildsItsMenuEntry)
{
    FakeMenuHost host;
    auto menu = Customised(QStringLiteral("Separator,SeparatorOffset,Submenu,SubmenuTo&ols{ActionEditDelete},"
                                          "ActionFileNewHotkey,ActionMissing,ActionSelectAll,ScriptOn&e,"
                                          "New File TypeHex,Bogus"));
    menu->isBuiltIn = 0;
    menu->name = QStringLiteral("Mine");
    menu->BuildMenu();
    ASSERT_NE(menu->menu, nullptr);
    EXPECT_EQ(menu->menu->objectName(), QStringLiteral("MenuCustomMine"));
    EXPECT_EQ(menu->menu->parent(), &host.window);
    EXPECT_EQ(Built(menu->menu), QStringLiteral("-,-,[:],[To&ols:ActionEditDelete],ActionFileNew,ActionSelectAll,"
                                                "ScriptOn&e,New File TypeHex"));
    EXPECT_EQ(host.made, QStringList({"ScriptOn&e", "New File TypeHex"}));
    const QList<QAction*> entries = menu->menu->actions();
    EXPECT_EQ(entries[6]->text(), QStringLiteral("One"));
    // An entry whose action is missing stays in the tree, so it comes back once the action exists.
    EXPECT_EQ(menu->FindAction(QStringLiteral("ActionMissing"), menu->records), 5);

    auto* late = new QAction(&host.window);
    late->setObjectName(QStringLiteral("ActionMissing"));
    menu->BuildMenu();
    EXPECT_TRUE(Built(menu->menu).contains(QStringLiteral("ActionFileNew,ActionMissing,ActionSelectAll")));
    // A rebuild replaces the list-item actions of the last build instead of piling them up.
    EXPECT_EQ(host.window.findChildren<QAction*>(QStringLiteral("New File TypeHex")).size(), 1);
}

TEST(UserMenusEntries, AppliedEditorMenuKeepsItsObjectAndReplacesItsEntries)
{
    FakeMenuHost host;
    QMenu* editor = host.editorMenu;
    auto menu = Customised(QStringLiteral("ActionSelectAll,Separator,SubmenuTools{ActionEditDelete}"));
    menu->FindMenuPointer();
    menu->BuildMenu();
    EXPECT_EQ(menu->menu, editor);
    EXPECT_EQ(Built(editor), QStringLiteral("ActionSelectAll,-,[Tools:ActionEditDelete]"));
    // The submenus of the master's first content went with it.
    EXPECT_EQ(editor->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

// ---- Edits ----

TEST(UserMenusEdits, InsertNewActionPlacesOnceAndOnlyNextToItsReference)
{
    const struct
    {
        const char* records;
        int placeAfter;
        const char* expected;
    } cases[] = {
        {"A,C", 1, "A,B,C"}, {"A,C", 0, "B,A,C"}, {"A,B,C", 1, "A,B,C"},
        {"C,D", 1, "C,D"},   {"", 1, ""},         {"X{A}", 1, "X{A}"},
    };
    for (const auto& c : cases) {
        auto menu = Customised(QString::fromLatin1(c.records));
        menu->InsertNewAction(QStringLiteral("B"), QStringLiteral("A"), c.placeAfter);
        EXPECT_EQ(Tree(menu->records), QString::fromLatin1(c.expected)) << c.records;
        menu->InsertNewAction(QStringLiteral("B"), QStringLiteral("A"), c.placeAfter);
        EXPECT_EQ(Tree(menu->records), QString::fromLatin1(c.expected)) << c.records << " twice";
    }
}

TEST(UserMenusEdits, OrphanedItemsGoAtAnyDepth)
{
    const QString tree =
        QStringLiteral("ScriptOne,ScriptTwo,Submenu{ScriptTwo,Submenu{Script,ScriptOne}},ActionScriptRun");
    const struct
    {
        QStringList names;
        const char* expected;
    } cases[] = {
        {{"One"}, "ScriptOne,Submenu{Submenu{ScriptOne}},ActionScriptRun"},
        {{}, "Submenu{Submenu{}},ActionScriptRun"},
        {{"One", "Two", ""}, "ScriptOne,ScriptTwo,Submenu{ScriptTwo,Submenu{Script,ScriptOne}},ActionScriptRun"},
    };
    for (const auto& c : cases) {
        auto menu = Customised(tree);
        const int changed = menu->CheckOrphanActions(QStringLiteral("Script"), c.names, nullptr);
        EXPECT_EQ(Tree(menu->records), QString::fromLatin1(c.expected)) << c.names.join(',').toStdString();
        EXPECT_EQ(changed, Tree(menu->records) != tree ? 1 : 0);
    }
}

TEST(UserMenusEdits, RenameAndDeleteReachEveryDepth)
{
    auto menu = Customised(QStringLiteral("ScriptA,Submenu{ScriptA,Submenu{ScriptA}},ScriptB"));
    EXPECT_EQ(menu->RenameRecords(QStringLiteral("ScriptA"), QStringLiteral("ScriptC"), nullptr), 1);
    EXPECT_EQ(Tree(menu->records), QStringLiteral("ScriptC,Submenu{ScriptC,Submenu{ScriptC}},ScriptB"));
    EXPECT_EQ(menu->RenameRecords(QStringLiteral("ScriptA"), QStringLiteral("ScriptD"), nullptr), 0);
    EXPECT_EQ(menu->DeleteRecord(QStringLiteral("ScriptC"), nullptr), 1);
    EXPECT_EQ(Tree(menu->records), QStringLiteral("Submenu{Submenu{}},ScriptB"));
}

TEST(UserMenusEdits, TheFirstChangeSavesTheResetLayoutOnce)
{
    FakeMenuHost host;
    RCustomMenu menu;
    menu.name = QLatin1String(RCustomMenu::kEditorMenuName);
    menu.FindMenuPointer();
    const QString live = QStringLiteral("ActionEditUndo,Separator,ActionEditCut,SubmenuSe&lect{ActionSelectRange}");

    menu.SetIsCustomized(1);
    EXPECT_EQ(Tree(menu.resetRecords), live);
    menu.DeleteRecord(nullptr, 0);
    menu.SetIsCustomized(1);
    EXPECT_EQ(Tree(menu.resetRecords), live) << "a later change keeps the first layout";

    // A reset, then the next change saves the layout it has then.
    menu.ResetActions();
    menu.SetIsCustomized(0);
    menu.DeleteRecord(nullptr, 1);
    menu.SetIsCustomized(1);
    EXPECT_EQ(Tree(menu.resetRecords),
              QStringLiteral("ActionEditUndo,ActionEditCut,SubmenuSe&lect{ActionSelectRange}"));
    ExpectLinked(menu.resetRecords, nullptr, &menu);
}

TEST(UserMenusEdits, CopiesAreDeepAndOwnedByTheCopy)
{
    auto menu = Customised(QStringLiteral("A,Submenu{B}"), QStringLiteral("C"));
    menu->spare = 3;
    auto copy = menu->Copy();
    menu->RenameRecords(QStringLiteral("B"), QStringLiteral("Z"), nullptr);
    EXPECT_EQ(Tree(copy->records), QStringLiteral("A,Submenu{B}"));
    EXPECT_EQ(Tree(copy->resetRecords), QStringLiteral("C"));
    EXPECT_EQ(copy->spare, 3);
    EXPECT_EQ(copy->isCustomized, 1);
    ExpectLinked(copy->records, nullptr, copy.get());
}

// ---- The built-in menu and the upgrades of older files ----

class UserMenusBuiltIn : public ConfigFixture
{
};

TEST_F(UserMenusBuiltIn, DefaultsHoldTheEditorMenuBoundToTheWindowsMenu)
{
    FakeMenuHost host;
    fConfig->CreateDefaults();
    ASSERT_EQ(fConfig->fCustomMenus.size(), 1u);
    const RCustomMenu& menu = *fConfig->fCustomMenus[0];
    EXPECT_EQ(menu.name, QStringLiteral("Editor Right-Click Menu"));
    EXPECT_EQ(menu.isBuiltIn, 1);
    EXPECT_EQ(menu.isCustomized, 0);
    EXPECT_TRUE(menu.records.empty());
    EXPECT_EQ(menu.menu, host.editorMenu);
}

TEST_F(UserMenusBuiltIn, UpgradesInsertWhatLaterVersionsAdded)
{
    const QString old = QStringLiteral(
        "ActionEditUndo,Separator,ActionSearchJumpToTemplateVariable,Separator,ActionEditProperties,Separator,"
        "ActionCustomizeEditorMenu");
    const QString upgraded = QStringLiteral(
        "ActionEditUndo,Separator,ActionTemplateRunPopup,ActionTemplateRunOffset,SeparatorOffset,"
        "ActionSearchJumpToTemplateVariable,ActionDebugBreakpoint,ActionDebugRunToCursor,Separator,"
        "ActionViewRepositoryMenu,ActionEditProperties,Separator,ActionSearchFindClear,ActionToolsCompareClear,"
        "ActionViewHighlightClear,ActionCustomizeEditorMenu");
    const struct
    {
        const char* what;
        int customised;
        QString records;
        QString reset;
        QString expectedRecords;
        QString expectedReset;
    } cases[] = {
        {"customised", 1, old, old, upgraded, upgraded},
        {"untouched", 0, old, old, old, old},
        {"reference only in the reset list", 1, QStringLiteral("ActionEditUndo"),
         QStringLiteral("ActionEditProperties"), QStringLiteral("ActionEditUndo"),
         QStringLiteral("ActionViewRepositoryMenu,ActionEditProperties")},
        {"already there", 1, QStringLiteral("ActionViewHighlightClear,ActionCustomizeEditorMenu"), QString(),
         QStringLiteral("ActionViewHighlightClear,ActionSearchFindClear,ActionToolsCompareClear,"
                        "ActionCustomizeEditorMenu"),
         QString()},
    };
    for (const auto& c : cases) {
        RCustomMenuList list;
        list.push_back(Customised(c.records, c.reset));
        list[0]->isCustomized = c.customised;
        RConfig::CreateNew100CustomMenus(list);
        RConfig::CreateNew110CustomMenus(list);
        RConfig::CreateNew130CustomMenus(list);
        RConfig::CreateNew160CustomMenus(list);
        EXPECT_EQ(Tree(list[0]->records), c.expectedRecords) << c.what;
        EXPECT_EQ(Tree(list[0]->resetRecords), c.expectedReset) << c.what;
    }
}

TEST_F(UserMenusBuiltIn, OlderFilesGetTheirMenusUpgradedWhenRead)
{
    const struct
    {
        int version;
        const char* records;
        const char* expected;
        size_t menus;
    } cases[] = {
        // Before user menus were stored, the file ends with the built-in menu alone.
        {49, "ActionEditUndo", "", 1},
        {16019, "ActionEditUndo,ActionCustomizeEditorMenu",
         "ActionEditUndo,ActionViewHighlightClear,ActionCustomizeEditorMenu", 2},
        {16020, "ActionEditUndo,ActionCustomizeEditorMenu", "ActionEditUndo,ActionCustomizeEditorMenu", 2},
        // Old command names take the current ones, at any depth.
        {15032, "ActionEditSelectAll,Submenu{ActionViewColumnMode}", "ActionSelectAll,Submenu{ActionSelectColumnMode}",
         2},
        {15033, "ActionEditSelectAll", "ActionEditSelectAll", 2},
    };
    for (const auto& c : cases) {
        fConfig->CreateDefaults();
        fConfig->fCustomMenus[0] = Customised(QString::fromLatin1(c.records));
        auto mine = Customised(QStringLiteral("ScriptOne"));
        mine->name = QStringLiteral("Mine");
        mine->isBuiltIn = 0;
        fConfig->fCustomMenus.push_back(std::move(mine));
        ASSERT_TRUE(fConfig->WriteFixture(c.version)) << c.version;
        auto read = MakeConfig();
        ASSERT_TRUE(read->ReadBack()) << c.version;
        ASSERT_EQ(read->fCustomMenus.size(), c.menus) << c.version;
        EXPECT_EQ(read->fCustomMenus[0]->name, QStringLiteral("Editor Right-Click Menu"));
        EXPECT_EQ(Tree(read->fCustomMenus[0]->records), QString::fromLatin1(c.expected)) << c.version;
        if (c.menus == 2) {
            EXPECT_EQ(Tree(read->fCustomMenus[1]->records), QStringLiteral("ScriptOne")) << c.version;
        }
    }
}

// ---- The inspector template switch and the colour reset ----

class UserMenusInspectorSwitch : public ConfigFixture
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return name;
    }
    QString Own() const { return fRoot.Path(QStringLiteral("home")) + QStringLiteral("/Mine.bt"); }

    const QString fRepository = QStringLiteral("($TEMPLATE_REPOS_DIR)/Inspector.bt");
};

TEST_F(UserMenusInspectorSwitch, WithoutACurrentFileItSwitchesWithoutAsking)
{
    fConfig->fInspectorTemplate = Own();
    BoxCloser closer;
    fConfig->SwitchToNewInspectorTemplate(fConfig->fTemplates);
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(fConfig->fInspectorTemplate, fRepository);
}

TEST_F(UserMenusInspectorSwitch, AnOwnDifferentFileIsKeptUnlessTheUserSwitches)
{
    // The program's own new file is not installed here, so any file of the user's counts as different.
    Write(Own(), "mine");
    const struct
    {
        const char* answer;
        bool noInterface;
        bool asked;
        bool switched;
    } cases[] = {{"&Switch", false, true, true}, {"&Keep Current", false, true, false}, {"", true, false, false}};
    for (const auto& c : cases) {
        fConfig->fInspectorTemplate = Own();
        const bool savedNoInterface = gNoInterface;
        gNoInterface = c.noInterface;
        {
            BoxCloser closer(c.noInterface ? BoxAction(PressEsc) : Press(QString::fromLatin1(c.answer)));
            fConfig->SwitchToNewInspectorTemplate(fConfig->fTemplates);
            ASSERT_EQ(closer.seen.size(), c.asked ? 1u : 0u) << c.answer;
            if (c.asked) {
                EXPECT_EQ(closer.seen[0].buttons, QStringList({"&Switch", "&Keep Current"}));
                EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("' and the current version will be kept at '") +
                                                         Own() + QStringLiteral("')")));
            }
        }
        gNoInterface = savedNoInterface;
        EXPECT_EQ(fConfig->fInspectorTemplate, c.switched ? fRepository : Own()) << c.answer;
    }
}

TEST_F(UserMenusBuiltIn, ResetColorsTakesTheChosenSlotsFromTheBaseTheme)
{
    gTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    RTheme base;
    base.ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    for (int slot : {3, 4}) {
        gTheme->SetColor(slot, 0x123456);
        gTheme->SetModified(slot, 1);
    }
    fConfig->ResetColors({3, -1, RTheme::kSlotCount});
    EXPECT_EQ(gTheme->fColors[3].load(), base.fColors[3].load());
    EXPECT_EQ(gTheme->GetModified(3), 0);
    EXPECT_EQ(gTheme->fColors[4].load(), 0x123456);
    EXPECT_EQ(gTheme->GetModified(4), 1);
}
