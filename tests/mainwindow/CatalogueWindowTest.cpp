// The catalogue on the built main window: creation order, toolbars and docks, and the rule that joins each
// command to its handler or leaves it disabled.

#include "CatalogueTable.h"
#include "MainWindowFixture.h"
#include "RToolBar.h"

#include <QDockWidget>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

QAction* Action(QObject* window, const QString& name)
{
    return window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The catalogue's own actions in the window's child order (the editor's hotkeys come after them).
QList<QAction*> CatalogueActions(QObject* window)
{
    QList<QAction*> actions;
    for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (!action->objectName().startsWith(QLatin1String("ActionEditor")))
            actions << action;
    }
    return actions;
}

// The category word of an action's name; empty for the few that carry none.
QString Category(const QString& name)
{
    static const char* const words[] = {"File",     "Edit",  "Select",  "Search", "View",    "Format", "Script",
                                        "Template", "Debug", "Project", "Tools",  "Windows", "Help"};
    for (const char* word : words) {
        const QString prefix = QStringLiteral("Action") + QLatin1String(word);
        if (name.startsWith(prefix) && name.size() > prefix.size() && name[prefix.size()].isUpper())
            return QLatin1String(word);
    }
    return {};
}

bool HasSlot(const QString& name)
{
    const QByteArray slot = "on_" + name.toLatin1() + "_triggered";
    return TFormZyqEd::staticMetaObject.indexOfSlot(slot + "()") >= 0 ||
           TFormZyqEd::staticMetaObject.indexOfSlot(slot + "(bool)") >= 0;
}

} // namespace

using CatalogueOrder = MainWindowFixture;

TEST_F(CatalogueOrder, CategoriesInterleaveAsDecided)
{
    Build();
    const QList<QAction*> actions = CatalogueActions(fWindow);
    ASSERT_EQ(actions.size(), 474);
    // The window's direct children hold the 474 and the editor's 29 hotkeys, nothing else.
    EXPECT_EQ(fWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly).size(), 474 + 29);

    QStringList runs;
    for (QAction* action : actions) {
        const QString category = Category(action->objectName());
        if (runs.isEmpty() || runs.last() != category)
            runs << category;
    }
    EXPECT_EQ(runs, QStringList({"File", "Edit", "Select", "Search", "View", "Edit", "View", "Format", "Script",
                                 "Template", "Debug", "Project", "Tools", "Windows", "Help", ""}));

    QStringList names;
    for (QAction* action : actions)
        names << action->objectName();
    EXPECT_EQ(names.first(), QLatin1String("ActionFileNew"));
    EXPECT_EQ(names.last(), QLatin1String("ActionCustomizeEditorMenu"));
    // Where creation order differs from menu order, walks over the actions follow creation.
    const char* const before[][2] = {
        {"ActionEditClipboard9", "ActionSelectAll"},
        {"ActionViewEndianToggle", "ActionEditClipboardClear"},
        {"ActionEditClipboardClear", "ActionEditCopyAsHexText"},
        {"ActionEditPasteFromUuencode", "ActionViewWorkspaceAll"},
        {"ActionViewFontDefault", "ActionViewFontLineSpacing"},
        {"ActionSearchNextSector", "ActionSearchFindStrings"},
        {"ActionFormatTabify", "ActionFormatBeautify"},
        {"ActionWindowsMoreWindows", "ActionWindowsMinimize"},
        {"ActionViewFullScreen", "ActionFormatUppercase"},
    };
    for (const auto& pair : before) {
        EXPECT_LT(names.indexOf(QLatin1String(pair[0])), names.indexOf(QLatin1String(pair[1])))
            << pair[0] << " before " << pair[1];
    }
}

using CatalogueBars = MainWindowFixture;

TEST_F(CatalogueBars, FifteenToolbarsInTheTopAreaWithABreakBeforeScripts)
{
    Build();
    const char* const created[][2] = {{"ToolBarFile", "File"},
                                      {"ToolBarEdit", "Edit"},
                                      {"ToolBarSearch", "Find"},
                                      {"ToolBarPrint", "Print"},
                                      {"ToolBarBookmarks", "Bookmarks"},
                                      {"ToolBarRun", "Run"},
                                      {"ToolBarNavigation", "Navigation"},
                                      {"ToolBarView", "View"},
                                      {"ToolBarFont", "Font"},
                                      {"ToolBarEndian", "Endian"},
                                      {"ToolBarTools", "Tools"},
                                      {"ToolBarPause", "Pause"},
                                      {"ToolBarDebug", "Debug"},
                                      {"ToolBarScripts", "Scripts"},
                                      {"ToolBarTemplates", "Templates"}};
    const QList<RToolBar*> bars = fWindow->findChildren<RToolBar*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(bars.size(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(created[i][0]);
        EXPECT_EQ(bars[i]->objectName(), QLatin1String(created[i][0]));
        // A toolbar record finds its toolbar by this title.
        EXPECT_EQ(bars[i]->windowTitle(), QLatin1String(created[i][1]));
        EXPECT_EQ(fWindow->toolBarArea(bars[i]), Qt::TopToolBarArea);
        EXPECT_EQ(fWindow->toolBarBreak(bars[i]), bars[i]->objectName() == QLatin1String("ToolBarScripts"));
        EXPECT_EQ(bars[i]->orientation(), Qt::Horizontal);
        // The toolbar set-up fills every one.
        EXPECT_FALSE(bars[i]->actions().isEmpty());
    }
    // Laid out, the shown ones stand in one row left to right in creation order.
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    fFrame->show();
    QCoreApplication::processEvents();
    const RToolBar* previous = nullptr;
    int shown = 0;
    for (RToolBar* bar : bars) {
        if (!bar->isVisible())
            continue;
        ++shown;
        if (previous) {
            EXPECT_EQ(bar->y(), previous->y()) << bar->objectName().toStdString();
            EXPECT_GE(bar->x(), previous->x() + previous->width()) << bar->objectName().toStdString();
        }
        previous = bar;
    }
    EXPECT_GE(shown, 2);
}

TEST_F(CatalogueBars, NineteenDocksEachWithItsPanelAndAFixedOutput)
{
    Build();
    const QList<QDockWidget*> docks = fWindow->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(docks.size(), 19);
    for (QDockWidget* dock : docks) {
        SCOPED_TRACE(dock->objectName().toStdString());
        QWidget* placeholder = dock->widget();
        ASSERT_TRUE(placeholder);
        // Every panel is built into its dock with the window.
        const QHash<QDockWidget*, QString> built = {
            {fWindow->DockOutput, QStringLiteral("FormOutput")},
            {fWindow->DockOutputChecksum, QStringLiteral("FormOutputChecksum")},
            {fWindow->DockOutputCompare, QStringLiteral("FormOutputCompare")},
            {fWindow->DockOutputFind, QStringLiteral("FormOutputFind")},
            {fWindow->DockOutputFindInFiles, QStringLiteral("FormOutputFindInFiles")},
            {fWindow->DockBookmarks, QStringLiteral("FormBookmarks")},
            {fWindow->DockOutputHistogram, QStringLiteral("FormOutputHistogram")},
            {fWindow->DockOutputDisasm, QStringLiteral("FormOutputDisasm")},
            {fWindow->DockOutputProcess, QStringLiteral("FormOutputProcess")},
            {fWindow->DockVisualize, QStringLiteral("FormVisualize")},
            {fWindow->DockInspector, QStringLiteral("FormInspector")},
            {fWindow->DockVariables, QStringLiteral("FormVariables")},
            {fWindow->DockFunctions, QStringLiteral("FormFunctions")},
            {fWindow->DockWatches, QStringLiteral("FormWatches")},
            {fWindow->DockCallStack, QStringLiteral("FormCallStack")},
            {fWindow->DockBreakpoints, QStringLiteral("FormBreakpoints")},
            {fWindow->DockExplorer, QStringLiteral("FormExplorer")},
            {fWindow->DockWorkspace, QStringLiteral("FormWorkspace")},
            {fWindow->DockProject, QStringLiteral("FormOutputProject")}};
        ASSERT_TRUE(built.contains(dock)) << "a dock without its panel";
        EXPECT_EQ(placeholder->objectName(), built.value(dock));
        EXPECT_FALSE(dock->isFloating());
        const bool output = dock->objectName() == QLatin1String("DockOutput");
        EXPECT_EQ(bool(dock->features() & QDockWidget::DockWidgetFloatable), !output);
        EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetClosable);
    }
}

using CatalogueBuiltWindow = MainWindowFixture;

// The built window's own popup menus (status fields, floating windows, tab menus) stay outside its children,
// so its menus are the catalogue's alone.
TEST_F(CatalogueBuiltWindow, MenusAreTheCataloguesAlone)
{
    Build();
    const QList<QMenu*> menus = fWindow->findChildren<QMenu*>();
    EXPECT_EQ(menus.size(), 65);
    for (QMenu* menu : menus) {
        EXPECT_TRUE(menu->objectName().startsWith(QLatin1String("Menu"))) << menu->objectName().toStdString();
    }
}

using CatalogueHandlers = MainWindowFixture;

TEST_F(CatalogueHandlers, EachCommandHasItsSlotOrIsDisabled)
{
    Build();
    int withSlot = 0;
    int withoutSlot = 0;
    for (QAction* action : CatalogueActions(fWindow)) {
        const QString name = action->objectName();
        SCOPED_TRACE(name.toStdString());
        // Disconnecting tells whether the slot was joined; the window is not used afterwards.
        const bool connected = QObject::disconnect(action, &QAction::triggered, fWindow, nullptr);
        if (action->property("noSlot").toBool()) {
            // Placeholders keep the form's state; the others are driven from elsewhere.
            EXPECT_FALSE(HasSlot(name));
            EXPECT_FALSE(fWindow->IsActionWithoutHandler(action));
            EXPECT_EQ(action->isEnabled(), !name.endsWith(QLatin1String("None")));
        } else if (HasSlot(name)) {
            ++withSlot;
            EXPECT_TRUE(connected);
            EXPECT_FALSE(fWindow->IsActionWithoutHandler(action));
            // Only the administrator rule may switch off a command that has its handler; a hidden action is
            // never enabled.
            if (name != QLatin1String("ActionFileRestartAsAdmin") && action->isVisible()) {
                EXPECT_TRUE(action->isEnabled());
            }
        } else {
            ++withoutSlot;
            EXPECT_FALSE(action->isEnabled());
            EXPECT_FALSE(connected);
            EXPECT_TRUE(fWindow->IsActionWithoutHandler(action));
        }
    }
    EXPECT_EQ(withSlot + withoutSlot, 474 - 27);
    // The editor's own hotkeys have handlers of their own.
    QAction* editor = Action(fWindow, QStringLiteral("ActionEditorMoveToNextChar"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(CatalogueHandlers, MenuUpdatesCannotEnableACommandWithoutHandler)
{
    Build();
    QAction* undo = Action(fWindow, QStringLiteral("ActionEditUndo"));
    QAction* run = Action(fWindow, QStringLiteral("ActionTemplateRun"));
    ASSERT_TRUE(undo && run);
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(run->shortcut(), QKeySequence(Qt::Key_F5));
    for (QAction* action : {undo, run}) {
        if (HasSlot(action->objectName()))
            continue;
        fWindow->SetActionEnabled(action, true);
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // A command with nothing to wait for follows the update both ways.
    QAction* choose = Action(fWindow, QStringLiteral("ActionViewEditAs"));
    ASSERT_TRUE(choose);
    fWindow->SetActionEnabled(choose, false);
    EXPECT_FALSE(choose->isEnabled());
    fWindow->SetActionEnabled(choose, true);
    EXPECT_TRUE(choose->isEnabled());
    fWindow->SetActionEnabled(nullptr, true);
}

TEST(CatalogueHandlerRule, FindsTheDirectActionsWithoutAHandler)
{
    QObject owner;
    const auto make = [](const char* name, QObject* parent) {
        auto* action = new QAction(parent);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction* one = make("ActionOne", &owner);
    QAction* two = make("ActionTwo", &owner);
    QAction* three = make("ActionThree", &owner); // no handler
    make("ActionFive", &owner)->setProperty("noSlot", true);
    make("", &owner);                                // unnamed: not a catalogue command
    make("ActionSix", make("ActionHolder", &owner)); // not a direct child
    QAction* holder = owner.findChild<QAction*>(QStringLiteral("ActionHolder"));
    EXPECT_EQ(TFormZyqEd::FindActionsWithoutHandler(&owner, {one, two}), QList<QAction*>({three, holder}));
}

using CatalogueKeys = MainWindowFixture;

TEST_F(CatalogueKeys, OpenSaveAndCloseKeysReachTheirCommands)
{
    Build();
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    // Save and Close wait for a page: the menu update at start-up disabled them.
    const struct
    {
        const char* action;
        Qt::Key key;
        bool needsPage;
    } keys[] = {{"ActionFileOpen", Qt::Key_O, false},
                {"ActionFileSave", Qt::Key_S, true},
                {"ActionFileClose", Qt::Key_W, true}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.action);
        QAction* action = Action(fWindow, QLatin1String(k.action));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | k.key));
        const bool handled = HasSlot(QLatin1String(k.action)) && !k.needsPage;
        EXPECT_EQ(action->isEnabled(), handled);
        // The handler itself would open dialogs: it is unhooked once it is shown to be joined.
        EXPECT_EQ(QObject::disconnect(action, &QAction::triggered, fWindow, nullptr), HasSlot(QLatin1String(k.action)));
        QSignalSpy spy(action, &QAction::triggered);
        QTest::keyClick(fFrame, k.key, Qt::ControlModifier);
        EXPECT_EQ(spy.count(), handled ? 1 : 0);
        // Enabled, the key reaches the command from the frame, which holds no menu of its own.
        action->setEnabled(true);
        QTest::keyClick(fFrame, k.key, Qt::ControlModifier);
        EXPECT_EQ(spy.count(), handled ? 2 : 1);
    }
}
