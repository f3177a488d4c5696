// Small commands of the main window: the Select menu's column-mode switch and the selection it converts, the View
// menu's mini-map check mark taken before each opening, the modal Mini Map Options, the edit pop-ups of the
// Templates and Scripts menus' entries, and the starting size of the output panels.

#include "ExecuteFixture.h"
#include "FormMiniMapOptions.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RInterface.h"
#include "RScript.h"
#include "RTemplate.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

class FrameCommands : public ExecuteFixture
{
protected:
    TFormEdit* OpenHex() { return Open(QStringLiteral("k.bin"), Counting(1024)); }
};

// ---- Column mode ----

struct ColumnCase
{
    const char* name;
    int modeBefore;
    Rint64 selection;  // bytes selected from offset 16 before the switch; 0 for none
    bool columnBefore; // the selection is a column selection
    int modeAfter;
    bool columnAfter;
};

std::ostream& operator<<(std::ostream& out, const ColumnCase& c)
{
    return out << c.name;
}

class ColumnModeCommand : public FrameCommands, public ::testing::WithParamInterface<ColumnCase>
{
};

TEST_P(ColumnModeCommand, SwitchesTheModeAndTheSelectionFollows)
{
    const ColumnCase& c = GetParam();
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    document->SetColumnMode(c.modeBefore);
    if (c.selection > 0)
        document->SetSelection(16, c.selection, 0, c.columnBefore ? 1 : -1, REditZyq::kNoX, REditZyq::kNoX);
    ASSERT_EQ(document->HasColumnSelection() != 0, c.columnBefore);
    fWindow->UpdateMenuView(0);
    ASSERT_TRUE(fWindow->ActionSelectColumnMode->isEnabled());

    fWindow->ActionSelectColumnMode->trigger();

    EXPECT_EQ(document->GetColumnMode(), c.modeAfter);
    EXPECT_EQ(fWindow->ActionSelectColumnMode->isChecked(), c.modeAfter != 0);
    EXPECT_EQ(document->HasColumnSelection() != 0, c.columnAfter);
    EXPECT_EQ(document->GetSelStart(), c.selection > 0 ? 16 : document->GetCursorPos());
    EXPECT_EQ(document->GetSelSize(), c.selection);
}

INSTANTIATE_TEST_SUITE_P(
    , ColumnModeCommand,
    ::testing::Values(ColumnCase{"PlainSelectionBecomesColumn", 0, 100, false, 1, true},
                      ColumnCase{"ColumnSelectionBecomesPlain", 1, 100, true, 0, false},
                      // In column mode a plain selection that came from elsewhere is left to the next switch.
                      ColumnCase{"PlainSelectionInColumnModeStaysPlain", 1, 100, false, 0, false},
                      ColumnCase{"NoSelectionOnlyTheModeOn", 0, 0, false, 1, false},
                      ColumnCase{"NoSelectionOnlyTheModeOff", 1, 0, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

using ColumnModeCommandEdges = FrameCommands;

TEST_F(ColumnModeCommandEdges, WithoutDocumentNothingIsCheckedOrChanged)
{
    fWindow->UpdateMenuView(0);
    EXPECT_FALSE(fWindow->ActionSelectColumnMode->isEnabled());
    // Shortcuts reach a disabled action's slot only through trigger(); the check mark must not stick.
    fWindow->ActionSelectColumnMode->setEnabled(true);
    fWindow->ActionSelectColumnMode->trigger();
    EXPECT_FALSE(fWindow->ActionSelectColumnMode->isChecked());
}

TEST_F(ColumnModeCommandEdges, TwentyTogglesLeaveModeAndSelectionInStep)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    document->SetSelection(16, 100, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    for (int i = 0; i < 20; ++i) {
        fWindow->ActionSelectColumnMode->trigger();
        const int mode = document->GetColumnMode();
        ASSERT_EQ(document->HasColumnSelection(), mode) << "after toggle " << i + 1;
        ASSERT_EQ(fWindow->ActionSelectColumnMode->isChecked(), mode != 0);
        ASSERT_EQ(document->GetSelStart(), 16);
        ASSERT_EQ(document->GetSelSize(), 100);
    }
    EXPECT_EQ(document->GetColumnMode(), 0);
}

TEST_F(ColumnModeCommandEdges, TheEditorHasTheFocusAfterwards)
{
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    QLineEdit elsewhere(fFrame);
    elsewhere.show();
    elsewhere.setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
    fWindow->ActionSelectColumnMode->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == document->GetMainEditor(); }, 2000));
}

// ---- View menu: the mini map's check mark and Refresh ----

using ViewMenuMiniMapCheck = FrameCommands;

TEST_F(ViewMenuMiniMapCheck, TakenFreshBeforeEachOpening)
{
    QAction* show = fWindow->ActionViewMiniMapShow;
    // A stale mark from before must not survive the opening.
    show->setChecked(true);
    emit fWindow->MenuView->aboutToShow();
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(show->isEnabled());

    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RInterface* profile = document->GetInterface();
    ASSERT_TRUE(profile);
    profile->fMiniMapShow = 1;
    emit fWindow->MenuView->aboutToShow();
    EXPECT_TRUE(show->isEnabled());
    EXPECT_TRUE(show->isChecked());

    // Hidden through the document's own options pop-up: no View menu command ran.
    document->CreateMiniMapOptionsDialog();
    TFormMiniMapOptions* popup = document->GetMiniMapOptions();
    const QPoint at(10, 10);
    popup->Display(profile, nullptr, &at, 1, 0, nullptr);
    popup->ButtonHide->click();
    ASSERT_EQ(profile->fMiniMapShow, 0);
    emit fWindow->MenuView->aboutToShow();
    EXPECT_FALSE(show->isChecked());
}

TEST_F(ViewMenuMiniMapCheck, RefreshHasItsSlotAndChangesNothing)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    fWindow->UpdateMenuView(0);
    EXPECT_TRUE(fWindow->ActionViewRefresh->isEnabled());
    const QString status = Status();
    const Rint64 cursor = document->GetCursorPos();
    fWindow->ActionViewRefresh->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(document->GetCursorPos(), cursor);
    EXPECT_EQ(gEdit, document);
}

// ---- Mini Map Options from the View menu ----

using MiniMapOptionsModal = FrameCommands;

TEST_F(MiniMapOptionsModal, ModalCentredAndEscapeKeepsTheProfile)
{
    fFrame->show();
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RInterface* profile = document->GetInterface();
    const int zoom = profile->fMiniMapZoom;
    bool modal = false;
    bool shown = false;
    QPoint centre;
    TFormMiniMapOptions* seen = nullptr;
    // The dialog runs its own loop: look at it from inside, change a value, then leave by Escape.
    QTimer::singleShot(0, fWindow, [&] {
        seen = FormMiniMapOptions;
        ASSERT_TRUE(seen);
        shown = seen->isVisible();
        modal = seen->isModal();
        centre = seen->geometry().center();
        seen->SliderZoom->setValue(zoom == 10 ? 1 : 10);
        EXPECT_NE(profile->fMiniMapZoom, zoom) << "changes are live while the dialog is open";
        QTest::keyClick(seen, Qt::Key_Escape);
    });
    fWindow->ActionViewMiniMapOptions->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((centre - screen.center()).manhattanLength(), 4);
    EXPECT_EQ(profile->fMiniMapZoom, zoom);
    EXPECT_FALSE(seen->isVisible());

    // One shared dialog, and the document's own button keeps its own non-modal pop-up.
    QTimer::singleShot(0, fWindow, [] { QTest::keyClick(FormMiniMapOptions, Qt::Key_Escape); });
    fWindow->ActionViewMiniMapOptions->trigger();
    EXPECT_EQ(FormMiniMapOptions, seen);
    document->GetMiniMapOptionsButton()->click();
    TFormMiniMapOptions* own = document->GetMiniMapOptions();
    ASSERT_TRUE(own);
    EXPECT_NE(own, seen);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(own->isModal());
    own->hide();
}

// ---- Edit pop-ups of the Templates and Scripts menus' entries ----

struct EntryKind
{
    const char* name;
    bool scripts;
};

std::ostream& operator<<(std::ostream& out, const EntryKind& c)
{
    return out << c.name;
}

class MenuEntryContextEdit : public FrameCommands, public ::testing::WithParamInterface<EntryKind>
{
protected:
    void TearDown() override
    {
        qunsetenv("ZYQ_ENTRY_DIR");
        FrameCommands::TearDown();
    }

    bool Scripts() const { return GetParam().scripts; }
    QMenu* Menu() const { return Scripts() ? fWindow->MenuScripts : fWindow->MenuTemplates; }
    QMenu* Popup() const
    {
        return Scripts() ? fWindow->MenuEntryPopups()->GetMenuScriptsPopup()
                         : fWindow->MenuEntryPopups()->GetMenuTemplatesPopup();
    }
    QAction* EditAction() const { return Scripts() ? fWindow->ActionMenuScriptEdit : fWindow->ActionMenuTemplateEdit; }
    QString Extension() const { return Scripts() ? QStringLiteral(".zsc") : QStringLiteral(".bt"); }

    // A configured entry named name, its file written under the variable folder; the menu is rebuilt.
    QString Configure(const QString& name, const QString& file)
    {
        const QString path = Source(file + Extension(), "int x;\n");
        // Kept with a path variable, as installed entries are.
        qputenv("ZYQ_ENTRY_DIR", QFileInfo(path).absolutePath().toLocal8Bit());
        const QString stored = QStringLiteral("($ZYQ_ENTRY_DIR)/") + file + Extension();
        if (Scripts()) {
            auto* record = new RScript;
            record->name = name;
            record->fileName = stored;
            gConfig->fScripts.Add(record);
            fWindow->UpdateMenuScripts(1);
        } else {
            auto* record = new RTemplate;
            record->fName = name;
            record->fFilename = stored;
            gConfig->fTemplates.Add(record);
            fWindow->UpdateMenuTemplates(1);
        }
        return path;
    }

    QAction* Entry(const QString& name) const
    {
        for (QAction* action : Menu()->actions())
            if (!action->isSeparator() && action->toolTip() == name)
                return action;
        return nullptr;
    }

    void RightClick(const QPoint& at)
    {
        if (Scripts())
            fWindow->MenuEntryPopups()->On_MenuScriptsContextMenu(at);
        else
            fWindow->MenuEntryPopups()->On_MenuTemplatesContextMenu(at);
    }

    // Where the entry shows in the open menu; a closed one has not taken its size yet.
    QPoint At(QAction* entry) const
    {
        Menu()->adjustSize();
        return Menu()->actionGeometry(entry).center();
    }
    bool PopupShown() const { return Popup() && Popup()->isVisible(); }
    void ClosePopup() const
    {
        if (Popup())
            Popup()->hide();
    }
};

TEST_P(MenuEntryContextEdit, EntryOffersEditAndOpensThenSelectsItsFile)
{
    const QString path = Configure(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    QAction* entry = Entry(QStringLiteral("Alpha"));
    ASSERT_TRUE(entry);
    RightClick(At(entry));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup()->actions(), QList<QAction*>{EditAction()});
    EXPECT_EQ(Popup()->parent(), fWindow);
    EXPECT_EQ(EditAction()->text(), Scripts() ? QStringLiteral("&Edit Script") : QStringLiteral("&Edit Template"));
    EXPECT_EQ(fWindow->MenuEntryPopups()->GetMenuContextFilename(), path) << "the path variable is expanded";
    EXPECT_LE((Popup()->pos() - Menu()->mapToGlobal(At(entry))).manhattanLength(), 1);

    EditAction()->trigger();
    ClosePopup();
    ASSERT_TRUE(gEdit);
    EXPECT_EQ(gEdit->GetFilename(), path);
    const int open = OpenFileCount();

    TFormEdit* data = OpenHex();
    ASSERT_EQ(gEdit, data);
    QMenu* first = Popup();
    RightClick(At(entry));
    EXPECT_EQ(Popup(), first) << "one pop-up per menu";
    EditAction()->trigger();
    ClosePopup();
    ASSERT_TRUE(gEdit);
    EXPECT_EQ(gEdit->GetFilename(), path);
    EXPECT_EQ(OpenFileCount(), open + 1) << "only the data file was opened since";
}

TEST_P(MenuEntryContextEdit, PlacesThatNameNoEntryDoNothing)
{
    Configure(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    QAction* fixed = Menu()->actions().value(0);
    ASSERT_TRUE(fixed && !fixed->isSeparator());
    QAction* separator = Menu()->actions().value(4);
    ASSERT_TRUE(separator && separator->isSeparator());
    QAction* unknown = Menu()->addAction(QStringLiteral("Gone"));
    unknown->setToolTip(QStringLiteral("Gone"));
    const struct
    {
        const char* what;
        QPoint at;
    } places[] = {
        {"no entry", QPoint(-20, -20)},
        {"an entry without tool tip", At(separator)},
        {"a fixed entry", At(fixed)},
        {"a tool tip naming nothing configured", At(unknown)},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        RightClick(place.at);
        EXPECT_FALSE(PopupShown());
        EXPECT_TRUE(fWindow->MenuEntryPopups()->GetMenuContextFilename().isEmpty());
    }
}

TEST_P(MenuEntryContextEdit, NameWithAmpersandOpensItsOwnFile)
{
    Configure(QStringLiteral("Plain"), QStringLiteral("plain"));
    const QString path = Configure(QStringLiteral("R&D"), QStringLiteral("rd"));
    QAction* entry = Entry(QStringLiteral("R&D"));
    ASSERT_TRUE(entry);
    RightClick(At(entry));
    ASSERT_TRUE(PopupShown());
    EditAction()->trigger();
    ClosePopup();
    ASSERT_TRUE(gEdit);
    EXPECT_EQ(gEdit->GetFilename(), path);
}

TEST_P(MenuEntryContextEdit, DeletedFileShowsThePopupAndReportsAsOpeningDoes)
{
    const QString path = Configure(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    ASSERT_TRUE(QFile::remove(path));
    CloseBoxes();
    const int open = OpenFileCount();
    QAction* entry = Entry(QStringLiteral("Alpha"));
    ASSERT_TRUE(entry);
    RightClick(At(entry));
    ASSERT_TRUE(PopupShown());
    EditAction()->trigger();
    ClosePopup();
    const QStringList reported = BoxTexts();
    const QString status = Status();
    EXPECT_EQ(OpenFileCount(), open);

    // The same report as the File menu's road gives for the same name.
    CloseBoxes();
    fWindow->MainDocumentOpen()->OpenFile(true, path);
    EXPECT_EQ(BoxTexts(), reported);
    EXPECT_EQ(Status(), status);
    EXPECT_FALSE(reported.isEmpty() && status.isEmpty()) << "the failure was reported";
}

TEST_P(MenuEntryContextEdit, RightClickOnTheOpenMenuReachesTheEntry)
{
    Configure(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    QAction* entry = Entry(QStringLiteral("Alpha"));
    ASSERT_TRUE(entry);
    const QPoint at = At(entry);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Menu()->mapToGlobal(at));
    QCoreApplication::sendEvent(Menu(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(PopupShown());
    ClosePopup();
}

INSTANTIATE_TEST_SUITE_P(, MenuEntryContextEdit,
                         ::testing::Values(EntryKind{"Templates", false}, EntryKind{"Scripts", true}),
                         [](const auto& info) { return std::string(info.param.name); });

using MenuEntryContextEditRunning = FrameCommands;

TEST_F(MenuEntryContextEditRunning, WhileATemplateRunsTheShiftedEntryOpensItsFile)
{
    auto* record = new RTemplate;
    record->fName = QStringLiteral("Alpha");
    record->fFilename = Source("alpha.bt", "int x;\n");
    gConfig->fTemplates.Add(record);
    TFormEdit* data = OpenHex();
    ASSERT_TRUE(data);
    data->SetActiveTemplate(Source("loop.bt", "local int i;\nwhile (true) { i++; }\n"));
    fWindow->ActionTemplateRun->trigger();
    ASSERT_TRUE(WaitRunning(fWindow->RunEngine()->GetQueuedCompile(0) ? fWindow->RunEngine()->GetQueuedCompile(0)
                                                                      : fWindow->GetCompileThread()->compile));
    fWindow->UpdateMenuTemplates(1);
    ASSERT_EQ(fWindow->MenuTemplates->actions().value(4), fWindow->ActionDebugStop) << "the stop entry moved the list";
    QAction* entry = nullptr;
    for (QAction* action : fWindow->MenuTemplates->actions())
        if (action->toolTip() == QStringLiteral("Alpha"))
            entry = action;
    ASSERT_TRUE(entry);
    fWindow->MenuTemplates->adjustSize();
    fWindow->MenuEntryPopups()->On_MenuTemplatesContextMenu(fWindow->MenuTemplates->actionGeometry(entry).center());
    ASSERT_TRUE(fWindow->MenuEntryPopups()->GetMenuTemplatesPopup()->isVisible());
    EXPECT_EQ(fWindow->MenuEntryPopups()->GetMenuContextFilename(), record->fFilename);
    fWindow->MenuEntryPopups()->GetMenuTemplatesPopup()->hide();
    fWindow->RunEngine()->ForceStopExecute();
}

// ---- Output panels ----

using OutputPanelSizes = MainWindowFixture;

TEST_F(OutputPanelSizes, EveryOutputPanelStartsAtFiveHundredByOneHundred)
{
    Build();
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    const QList<QWidget*> panels{FormOutput,          FormOutputFind,     FormOutputFindInFiles, FormOutputCompare,
                                 FormOutputHistogram, FormOutputChecksum, FormOutputDisasm};
    for (QWidget* panel : panels) {
        ASSERT_TRUE(panel);
        panel->resize(7, 7);
    }
    // Before the first show the docks have laid nothing out: what the start-up gave is still there.
    fWindow->InitializeApplication();
    for (QWidget* panel : panels)
        EXPECT_EQ(panel->size(), QSize(500, 100)) << panel->objectName().toStdString();
}

} // namespace
