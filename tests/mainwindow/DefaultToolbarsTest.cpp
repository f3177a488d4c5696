#include "ExecuteFixture.h"
#include "MainWindowFixture.h"
#include "RConfig.h"
#include "RInterface.h"
#include "RNewFileOptions.h"
#include "RScript.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolBar.h"
#include "RToolBarList.h"
#include "RToolButton.h"
#include "RViewLists.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The entries of a toolbar by name: a button's object name or an action's.
QStringList Contents(QToolBar* bar)
{
    QStringList names;
    for (QAction* action : bar->actions()) {
        QWidget* widget = qobject_cast<QWidgetAction*>(action) ? bar->widgetForAction(action) : nullptr;
        names << (widget ? widget->objectName() : action->objectName());
    }
    return names;
}

QStringList MenuNames(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("---") : action->objectName());
    return names;
}

// The entries of the Tool Bars list before its separator.
QList<QAction*> ToolBarEntries(QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            break;
        entries << action;
    }
    return entries;
}

QPoint MenuPart(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    return button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button).center();
}

} // namespace

using DefaultToolbars = MainWindowFixture;

TEST_F(DefaultToolbars, FifteenToolbarsHoldTheirDefaultContents)
{
    Build();
    const QStringList expected[] = {
        {"ButtonFileNew", "ButtonFileOpen", "ActionFileSave", "ActionFileSaveAs", "ActionFileSaveAll",
         "ActionFileClose", "ActionFileCloseAll"},
        {"ActionEditCut", "ActionEditCopy", "ActionEditPaste", "ActionEditUndo", "ActionEditRedo"},
        {"ActionSearchFind", "ActionSearchReplace", "ActionSearchFindInFiles", "ActionSearchGoto"},
        {"ActionFilePrint"},
        {"ActionSearchAddBookmark", "ActionSearchToggleBookmark", "ActionSearchNextBookmark",
         "ActionSearchPreviousBookmark"},
        {"ButtonScriptChoose", "ButtonTemplateChoose"},
        {"ActionViewInterfacesToggleHex", "ActionViewWordWrap", "ActionViewWhitespace", "ActionSelectColumnMode",
         "ButtonViewHighlight"},
        {"ActionViewFont"},
        {"ActionViewEndianToggle"},
        {"ActionToolsCalculator", "ActionToolsCompareFiles", "ActionToolsConvert", "ActionToolsHistogram",
         "ActionToolsCheckSum", "ButtonOperations", "ActionToolsSort", "ActionToolsDisasm", "ActionToolsBaseConverter"},
        {"ActionScriptNew", "ActionScriptOpen", "ActionScriptEdit", "ActionScriptRun"},
        {"ActionTemplateNew", "ActionTemplateOpen", "ActionTemplateEdit", "ActionTemplateRun"},
        {"ActionDebugPauseStop"},
        {"ActionDebugContinue", "ActionDebugPause", "ActionDebugStop", "ActionDebugStepOver", "ActionDebugStepInto",
         "ActionDebugStepOut"},
        {"ButtonGoBack", "ActionEditGoForward"},
    };
    ASSERT_EQ(gToolBarList->GetCount(), 15);
    for (int i = 0; i < 15; ++i) {
        auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i));
        EXPECT_EQ(Contents(bar), expected[i]) << bar->objectName().toStdString();
    }
}

TEST_F(DefaultToolbars, DropDownButtonsCarryTheirActionsAndMenus)
{
    Build();
    const struct
    {
        const char* button;
        QAction* action;
        QToolButton::ToolButtonPopupMode mode;
        QMenu* menu;
    } cases[] = {
        {"ButtonFileNew", fWindow->ActionFileNew, QToolButton::MenuButtonPopup, fWindow->ViewLists()->NewFileMenu()},
        {"ButtonFileOpen", fWindow->ActionFileOpen, QToolButton::MenuButtonPopup, fWindow->GetOpenFileMenu()},
        {"ButtonOperations", fWindow->ActionToolsOperations, QToolButton::InstantPopup, fWindow->MenuOperations},
        {"ButtonViewHighlight", fWindow->ActionViewHighlight, QToolButton::InstantPopup, fWindow->MenuHighlight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = fWindow->findChild<QToolButton*>(QLatin1String(c.button));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->defaultAction(), c.action);
        EXPECT_EQ(button->popupMode(), c.mode);
        EXPECT_EQ(button->menu(), c.menu);
    }
    EXPECT_EQ(MenuNames(fWindow->GetOpenFileMenu()), QStringList({"ActionFileOpenDrive", "ActionFileOpenProcess", "---",
                                                                  "ActionScriptOpen", "ActionTemplateOpen"}));
    EXPECT_EQ(MenuNames(fWindow->ViewLists()->NewFileMenu())
                  .mid(MenuNames(fWindow->ViewLists()->NewFileMenu()).indexOf("---")),
              QStringList({"---", "ActionScriptNew", "ActionTemplateNew"}));

    // The main part of the new-file button runs New.
    auto* newButton = fWindow->findChild<QToolButton*>(QStringLiteral("ButtonFileNew"));
    QSignalSpy ran(fWindow->ActionFileNew, &QAction::triggered);
    newButton->resize(44, 24);
    QTest::mouseClick(newButton, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(ran.count(), 1);
}

TEST_F(DefaultToolbars, ChoosersAndBackAnswerTheirPresses)
{
    Build();
    // The choosers' pressed() reaches the slots that show their lists.
    auto* script = fWindow->findChild<RToolButton*>(QStringLiteral("ButtonScriptChoose"));
    auto* templ = fWindow->findChild<RToolButton*>(QStringLiteral("ButtonTemplateChoose"));
    ASSERT_TRUE(script && templ);
    EXPECT_EQ(script->defaultAction(), fWindow->ActionScriptChoose);
    EXPECT_EQ(templ->defaultAction(), fWindow->ActionTemplateChoose);
    EXPECT_TRUE(script->customPress && templ->customPress);
    EXPECT_TRUE(
        QObject::disconnect(script, &QAbstractButton::pressed, fWindow, &TFormZyqEd::On_ButtonScriptChoose_clicked));
    EXPECT_TRUE(
        QObject::disconnect(templ, &QAbstractButton::pressed, fWindow, &TFormZyqEd::On_ButtonTemplateChoose_clicked));

    auto* back = fWindow->findChild<RToolButton*>(QStringLiteral("ButtonGoBack"));
    ASSERT_TRUE(back);
    back->resize(44, 24);
    back->setEnabled(true);
    QSignalSpy popup(back, &RToolButton::popup);
    QTest::mousePress(back, Qt::LeftButton, {}, QPoint(6, 12));
    QTest::mouseRelease(back, Qt::LeftButton, {}, QPoint(6, 12));
    EXPECT_EQ(popup.count(), 0) << "the main part steps back";
    QTest::mousePress(back, Qt::LeftButton, {}, MenuPart(back));
    EXPECT_EQ(popup.count(), 1) << "the arrow asks for the history list";
}

TEST_F(DefaultToolbars, LayoutEntriesNamingButtonsBuildThem)
{
    Build();
    QToolButton* back = fWindow->CreateToolbarButton(QStringLiteral("ButtonGoBack"), 0);
    auto* own = qobject_cast<RToolButton*>(back);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->objectName(), QStringLiteral("ButtonGoBack"));
    EXPECT_EQ(own->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(own->defaultAction(), fWindow->ActionEditGoBack);
    EXPECT_TRUE(own->customPress);

    for (int connect : {0, 1}) {
        QToolButton* plain = fWindow->CreateToolbarButton(QStringLiteral("ButtonXyz"), connect);
        EXPECT_FALSE(qobject_cast<RToolButton*>(plain));
        EXPECT_FALSE(plain->defaultAction());
        EXPECT_FALSE(plain->menu());
        EXPECT_EQ(plain->objectName(), QStringLiteral("ButtonXyz"));
    }
}

// With the configuration read, as at start.
class DefaultToolbarsApply : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    }

    static RToolBarInfo* AddUser(const QString& name, const QStringList& entries)
    {
        auto layout = std::make_unique<RToolBarInfo>();
        layout->name = name;
        layout->isBuiltIn = 0;
        for (const QString& entry : entries)
            layout->InsertAction(layout->GetNumRecords(), entry);
        RToolBarInfo* added = layout.get();
        R_ToolBarLayouts().Add(std::move(layout));
        return added;
    }
};

TEST_F(DefaultToolbarsApply, AtStartUntouchedToolbarsKeepTheirContentsWhileOthersAreRebuilt)
{
    RToolBarList& layouts = R_ToolBarLayouts();
    ASSERT_EQ(layouts.GetCount(), 15);
    RToolBarInfo* edit = layouts.FindToolBar(QStringLiteral("Edit"));
    ASSERT_EQ(edit->toolBar, fWindow->ToolBarEdit);
    edit->SetIsCustomized(1);
    edit->ClearRecords();
    edit->InsertAction(0, QStringLiteral("ActionFileSave"));
    edit->InsertAction(1, QStringLiteral("ButtonGoBack"));
    AddUser(QStringLiteral("Mine"), {QStringLiteral("ActionFileSave"), QStringLiteral("ActionFileNewHotkey")});
    gConfig->Write();

    // The next start reads the layouts back and applies them.
    TearDown();
    Build();
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    auto* mine = fWindow->findChild<QToolBar*>(QStringLiteral("ToolbarCustomMine"));
    ASSERT_TRUE(mine) << "made while the window state is read";
    EXPECT_TRUE(mine->actions().isEmpty());
    fWindow->InitializeApplication();

    EXPECT_EQ(Contents(fWindow->ToolBarEdit), QStringList({"ActionFileSave", "ButtonGoBack"}));
    EXPECT_EQ(Contents(mine), QStringList({"ActionFileSave", "ActionFileNew"}));
    EXPECT_EQ(Contents(fWindow->ToolBarFile).mid(0, 3),
              QStringList({"ButtonFileNew", "ButtonFileOpen", "ActionFileSave"}));
    EXPECT_EQ(
        qobject_cast<QToolButton*>(fWindow->ToolBarFile->widgetForAction(fWindow->ToolBarFile->actions()[0]))->menu(),
        fWindow->ViewLists()->NewFileMenu());
}

TEST_F(DefaultToolbarsApply, DeletedToolbarsGoWithTheirRecordsWhateverTheFlag)
{
    for (int all : {0, 1}) {
        SCOPED_TRACE(all);
        RToolBarInfo* user = AddUser(QStringLiteral("Gone"), {QStringLiteral("ActionFileSave")});
        user->BuildToolBar(1);
        QPointer<QToolBar> bar = user->toolBar.data();
        ASSERT_TRUE(bar);
        user->isDeleted = 1;
        fWindow->ApplyToolbars(all);
        EXPECT_TRUE(bar.isNull());
        EXPECT_FALSE(R_ToolBarLayouts().FindToolBar(QStringLiteral("Gone")));
    }
    // A damaged file may mark a built-in toolbar deleted: the record goes, the form's toolbar stays.
    R_ToolBarLayouts().FindToolBar(QStringLiteral("Edit"))->isDeleted = 1;
    fWindow->ApplyToolbars(0);
    EXPECT_FALSE(R_ToolBarLayouts().FindToolBar(QStringLiteral("Edit")));
    EXPECT_EQ(Contents(fWindow->ToolBarEdit).size(), 5);
}

TEST_F(DefaultToolbarsApply, AfterTheOptionsOnlyChangedToolbarsAreRebuilt)
{
    RToolBarInfo* changed = AddUser(QStringLiteral("Changed"), {QStringLiteral("ActionFileSave")});
    RToolBarInfo* same = AddUser(QStringLiteral("Same"), {QStringLiteral("ActionFileSave")});
    fWindow->CreateCustomToolbars();
    changed->modified = 1;
    fWindow->ApplyToolbars(0);
    EXPECT_EQ(Contents(changed->toolBar), QStringList({"ActionFileSave"}));
    EXPECT_EQ(changed->modified, 0);
    EXPECT_TRUE(same->toolBar->actions().isEmpty());
    fWindow->ApplyToolbars(1);
    EXPECT_EQ(Contents(same->toolBar), QStringList({"ActionFileSave"}));
}

TEST_F(DefaultToolbarsApply, MenuBarFollowsTheNativeSwitch)
{
    gTheme->SetColor(RSlot::MenuBarFore, 0x112233);
    gTheme->SetColor(RSlot::MenuBarBack, 0x445566);
    gTheme->SetNative(1, 0);
    fWindow->ThemeCommands()->ApplyTheme(0);
    const QString sheet = fWindow->menuBar()->styleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QMenuBar { "))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("QMenuBar::Item { "))) << sheet.toStdString();

    gTheme->SetNative(1, 1);
    fWindow->ThemeCommands()->ApplyTheme(0);
    EXPECT_TRUE(fWindow->menuBar()->styleSheet().isEmpty());
    fWindow->ApplyThemeToMenuBar();
    EXPECT_TRUE(fWindow->menuBar()->styleSheet().isEmpty());
}

TEST_F(DefaultToolbarsApply, ToolBarsListShowsAndHidesEachToolbar)
{
    QMenu* menu = fWindow->MenuToolBars;
    fWindow->UpdateMenuViewToolBars(1);
    QList<QAction*> entries = ToolBarEntries(menu);
    ASSERT_EQ(entries.size(), 15);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(menu->actions().last(), fWindow->ActionCustomizeToolBar);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(entries[i]->isChecked(), !static_cast<RToolBar*>(gToolBarList->Get(i))->isHidden()) << i;

    for (bool shown : {false, true}) {
        entries[1]->trigger();
        EXPECT_EQ(!fWindow->ToolBarEdit->isHidden(), shown);
        EXPECT_EQ(entries[1]->isChecked(), shown);
    }

    // An entry whose toolbar record is gone does nothing.
    entries[1]->setText(QStringLiteral("Nothing"));
    entries[1]->trigger();
    EXPECT_FALSE(fWindow->ToolBarEdit->isHidden());

    // With more records than entries the marks are left alone.
    for (QAction* entry : entries)
        entry->setChecked(false);
    AddUser(QStringLiteral("Mine"), {});
    fWindow->UpdateMenuViewToolBars(0);
    for (QAction* entry : ToolBarEntries(menu))
        EXPECT_FALSE(entry->isChecked()) << entry->text().toStdString();
    fWindow->UpdateMenuViewToolBars(1);
    EXPECT_EQ(ToolBarEntries(menu).size(), 16);
}

// Buttons of list items, with the real interpreter.
class DefaultToolbarsSpecial : public ExecuteFixture
{
};

TEST_F(DefaultToolbarsSpecial, ListItemButtonsRunTheirItems)
{
    Open("a.bin", Counting(4));
    auto* script = new RScript;
    script->name = QStringLiteral("One");
    script->fileName = Source("one.1sc", "Printf(\"One ran\\n\");\n");
    gConfig->AddScriptInOrder(script);
    auto* type = new RNewFileOptions;
    type->fName = QStringLiteral("Hex &Type");
    type->fInterfaceID = gConfig->FindInterface(QStringLiteral("Hex"))->fID;
    gConfig->fNewFileOptions.Add(type);

    fWindow->CreateToolbarButton(QStringLiteral("ScriptOne"), 1)->click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("One ran"))) << Output().toStdString();

    const qsizetype before = gEditList.size();
    fWindow->CreateToolbarButton(QStringLiteral("New File TypeHex &Type"), 1)->click();
    ASSERT_EQ(gEditList.size(), before + 1);
    EXPECT_EQ(gEdit->GetInterface(), gConfig->FindInterface(QStringLiteral("Hex")));

    // Items that are gone are handed on by name and ignored; an unknown kind is an internal error.
    fWindow->CreateToolbarButton(QStringLiteral("ScriptGone"), 1)->click();
    EXPECT_TRUE(BoxTexts().isEmpty());
    CloseBoxes();
    fWindow->CreateToolbarButton(QStringLiteral("Bogus"), 1)->click();
    EXPECT_EQ(BoxTexts(), QStringList({"Error: Internal error: Unknown action Bogus"}));
}
