// The Debug commands in the main window with the real interpreter thread: breakpoints toggled from the command,
// the line-number column and the panel, debug runs started, stepped, continued and stopped, the stops the window
// reports, and the breakpoints kept in the window's options block.

#include "ExecuteFixture.h"
#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormWatches.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RBreakpoints.h"
#include "RCompileWindowLink.h"
#include "RConfig.h"
#include "RConfigSettings.h"
#include "REditZyq.h"
#include "RSettingsStream.h"
#include "RTemplateView.h"
#include "TurnEvents.h"

#include <QMenu>
#include <cstdio>
#include <cstring>

namespace {

// Lines are 1-based here, as the user sees them.
const QByteArray kProgram = "int Twice(int a) { return a * 2; }\n" // 1
                            "int x = 5;\n"                         // 2
                            "x = Twice(x);\n"                      // 3
                            "Printf(\"got %d\\n\", x);\n";         // 4

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

} // namespace

class DebugCommands : public ExecuteFixture
{
protected:
    void TearDown() override
    {
        // A run a test left stopped must not hold the thread.
        if (fWindow && fWindow->IsCompileStopped())
            fWindow->ActionDebugStop->trigger();
        if (gConfig)
            gConfig->fPersistentBreakpoints = 1;
        ExecuteFixture::TearDown();
    }

    TFormEdit* Script(const QByteArray& text = kProgram) { return Open(QStringLiteral("w.zsc"), text); }

    static Rint64 ActiveLine(TFormEdit* source) { return source->GetMainEditor()->GetDebugActiveLine(); }

    // The 1-based line of the next stop once the window has taken it; 0 when the run ended first, -1 on time-out.
    int NextStop(TFormEdit* source, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (fWindow->IsCompileStopped() && ActiveLine(source) >= 0)
                return int(ActiveLine(source)) + 1;
            if (!fWindow->IsCompileQueued() && !fWindow->IsCompileRunning())
                return 0;
            if (deadline.hasExpired())
                return -1;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    static void PutCursorOnLine(TFormEdit* source, Rint64 line1) { source->GotoLine(line1, 0, 0, 0); }

    static void AppendText(TFormEdit* source, const QByteArray& text)
    {
        RFile* file = source->GetFile();
        ASSERT_EQ(
            file->InsertBytes(file->GetSize(), text.size(), reinterpret_cast<const uchar*>(text.constData()), 0, 1),
            text.size());
    }

    RBreakpointManager* Manager() const { return fWindow->DebugCommands()->GetBreakpointManager(); }
};

// ---- Toggling breakpoints ----

struct ToggleStep
{
    enum Kind
    {
        Command,   // Toggle Breakpoint at the cursor line
        Click,     // a click in the line-number column
        PanelOnly, // the Breakpoints panel's set-only toggle
    };
    Kind kind;
    Rint64 line; // 1-based
    bool present;
    const char* status;
};

TEST_F(DebugCommands, TogglingInASourceSetsClearsAndNeverRemovesFromThePanel)
{
    TFormEdit* source = Script();
    ASSERT_NE(source, nullptr);
    const ToggleStep steps[] = {
        {ToggleStep::Command, 4, true, "Created breakpoint at line 4"},
        {ToggleStep::Command, 4, false, "Deleted breakpoint at line 4"},
        {ToggleStep::Click, 2, true, "Created breakpoint at line 2"},
        {ToggleStep::PanelOnly, 2, true, "Created breakpoint at line 2"}, // unchanged: no new message either
        {ToggleStep::PanelOnly, 3, true, "Created breakpoint at line 3"},
        {ToggleStep::Click, 2, false, "Deleted breakpoint at line 2"},
    };
    for (const ToggleStep& step : steps) {
        SCOPED_TRACE(step.status);
        switch (step.kind) {
        case ToggleStep::Command:
            PutCursorOnLine(source, step.line);
            fWindow->ActionDebugBreakpoint->trigger();
            break;
        case ToggleStep::Click:
            emit source->GetMainEditor()->OnAddressClicked(step.line - 1);
            break;
        case ToggleStep::PanelOnly:
            fWindow->DebugCommands()->On_BreakpointToggle(step.line - 1, 1);
            break;
        }
        ASSERT_NE(source->GetBreakpoints(), nullptr);
        EXPECT_EQ(source->GetBreakpoints()->HasBreakpoint(step.line - 1) != 0, step.present);
        EXPECT_EQ(Status(), QString::fromLatin1(step.status));
    }
    // The document's list is the manager's, kept under the file's name.
    EXPECT_EQ(Manager()->GetBreakpointsForFile(source->GetFilename(), 0), source->GetBreakpoints());
    EXPECT_TRUE(fWindow->ActionDebugDeleteAllBreakpoints->isEnabled());
}

TEST_F(DebugCommands, ADataFileInHexViewTakesNoBreakpoint)
{
    TFormEdit* data = Open(QStringLiteral("s.bin"), Counting(64));
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->HasTextInterface());
    fWindow->ActionDebugBreakpoint->trigger();
    emit data->GetMainEditor()->OnAddressClicked(1);
    fWindow->DebugCommands()->On_BreakpointToggle(2, 0);
    EXPECT_EQ(data->GetBreakpoints(), nullptr);
    EXPECT_FALSE(Manager()->HaveBreakpoints());
    EXPECT_FALSE(fWindow->ActionDebugBreakpoint->isEnabled());
}

TEST_F(DebugCommands, DeleteAllAsksOnlyWhenThereIsSomethingToDelete)
{
    TFormEdit* source = Script();
    fWindow->ActionDebugDeleteAllBreakpoints->trigger();
    EXPECT_TRUE(fQuestions.empty()) << "no breakpoints, no question";

    fWindow->DebugCommands()->On_BreakpointToggle(1, 0);
    RBreakpoints* other = Manager()->GetBreakpointsForFile(fDir.Path(QStringLiteral("never-opened.bt")), 1);
    other->SetBreakpoint(7);

    fAnswer = QMessageBox::RejectRole;
    fWindow->ActionDebugDeleteAllBreakpoints->trigger();
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, QStringLiteral("Do you want to delete breakpoints for all files?"));
    EXPECT_EQ(fQuestions[0].buttons, (QStringList{"&Delete All", "&Cancel", QString()}));
    EXPECT_EQ(source->GetBreakpoints()->GetNumBreakpoints(), 1);
    EXPECT_EQ(other->GetNumBreakpoints(), 1);

    fAnswer = QMessageBox::AcceptRole;
    fWindow->ActionDebugDeleteAllBreakpoints->trigger();
    EXPECT_EQ(source->GetBreakpoints()->GetNumBreakpoints(), 0);
    EXPECT_EQ(other->GetNumBreakpoints(), 0);
    EXPECT_FALSE(fWindow->ActionDebugDeleteAllBreakpoints->isEnabled());
}

// ---- Debug runs ----

TEST_F(DebugCommands, ABreakpointStopsTheRunAndContinueFinishesIt)
{
    TFormEdit* source = Script();
    PutCursorOnLine(source, 4);
    fWindow->ActionDebugBreakpoint->trigger();
    EXPECT_EQ(fWindow->ActionDebugContinue->text(), QStringLiteral("St&art Debugging"));

    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 4);
    EXPECT_EQ(Status(), QStringLiteral("Stopped at line 4."));
    EXPECT_EQ(fWindow->DebugCommands()->GetDebugCompile(1), fWindow->DebugCommands()->GetDebugCompile(0));
    // While stopped: stepping is offered, pausing is not.
    EXPECT_EQ(fWindow->ActionDebugContinue->text(), QStringLiteral("&Continue"));
    for (QAction* action : {fWindow->ActionDebugContinue, fWindow->ActionDebugStepOver, fWindow->ActionDebugStepOut,
                            fWindow->ActionDebugStepInto, fWindow->ActionDebugStop})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(fWindow->ActionDebugPause->isEnabled());

    fWindow->ActionDebugContinue->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Continuing..."));
    EXPECT_EQ(ActiveLine(source), -1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("got 10\n"))) << Output().toStdString();
    EXPECT_EQ(fWindow->DebugCommands()->GetDebugCompile(0), nullptr);
}

TEST_F(DebugCommands, SteppingWalksIntoAndOutOfAFunctionAndStopEndsTheRun)
{
    TFormEdit* source = Script();
    // Step Into on the idle source starts the run; the function definition is no stop.
    fWindow->ActionDebugStepInto->trigger();
    EXPECT_EQ(NextStop(source), 2);
    fWindow->ActionDebugStepInto->trigger();
    EXPECT_EQ(NextStop(source), 3);
    fWindow->ActionDebugStepInto->trigger();
    EXPECT_EQ(NextStop(source), 1);
    fWindow->ActionDebugStepOut->trigger();
    EXPECT_EQ(NextStop(source), 4);

    fWindow->ActionDebugStop->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ActiveLine(source), -1);
    EXPECT_FALSE(Output().contains(QStringLiteral("got"))) << "the stop came before line 4 ran";
}

// The panels see the stopped run only while it waits: the call stack lists its frames, the watches evaluate in it;
// continuing takes it back from both. The Breakpoints panel's requests reach the active source.
TEST_F(DebugCommands, AStopLendsTheRunToThePanelsAndContinuingTakesItBack)
{
    ASSERT_TRUE(FormCallStack && FormWatches && FormBreakpoints);
    TFormEdit* source = Script();
    for (int stop : {2, 3, 1}) {
        fWindow->ActionDebugStepInto->trigger();
        ASSERT_EQ(NextStop(source), stop);
    }
    RCompile* run = fWindow->DebugCommands()->GetDebugCompile(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(FormCallStack->GetCompile(), run);
    EXPECT_EQ(FormWatches->GetDebugCompile(), run);
    ASSERT_EQ(FormCallStack->GetRowCount(), 2);
    EXPECT_EQ(FormCallStack->GetCallStackCell(0, 0), QStringLiteral("Twice( int a=5 )"));
    EXPECT_EQ(FormCallStack->GetCallStackCell(0, 1), QStringLiteral("(Main Program)"));

    emit FormBreakpoints->onBreakpointToggle(3, 1);
    ASSERT_NE(source->GetBreakpoints(), nullptr);
    EXPECT_TRUE(source->GetBreakpoints()->HasBreakpoint(3));
    emit FormBreakpoints->onBreakpointToggle(3, 1);
    EXPECT_TRUE(source->GetBreakpoints()->HasBreakpoint(3)) << "the panel's set-only request never removes";

    fWindow->ActionDebugStepOut->trigger();
    EXPECT_EQ(FormCallStack->GetCompile(), nullptr) << "let go before the run went on";
    EXPECT_EQ(FormWatches->GetDebugCompile(), nullptr);
    ASSERT_EQ(NextStop(source), 4);
    EXPECT_EQ(FormCallStack->GetRowCount(), 1);
    EXPECT_EQ(FormCallStack->GetCallStackCell(0, 0), QStringLiteral("(Main Program)"));
    fWindow->ActionDebugStop->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(FormWatches->GetDebugCompile(), nullptr);
}

TEST_F(DebugCommands, StepOverAndStepOutDoNothingWithoutAStoppedRun)
{
    Script();
    fWindow->ActionDebugStepOver->trigger();
    fWindow->ActionDebugStepOut->trigger();
    fWindow->on_ActionDebugStepOver_triggered();
    fWindow->on_ActionDebugStepOut_triggered();
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_FALSE(fWindow->IsCompileRunning());
}

TEST_F(DebugCommands, PauseStopsALongLoopAndPauseStopThenEndsIt)
{
    TFormEdit* source = Script("int i;\n"
                               "for (i = 0; i < 2000000000; i++)\n"
                               "{\n"
                               "    i = i + 0;\n"
                               "}\n"
                               "Printf(\"finished\\n\");\n");
    fWindow->ActionDebugContinue->trigger();
    // The menus follow the run once the thread's start has reached the window.
    QDeadlineTimer deadline(10000);
    while (!(fWindow->IsCompileRunning() && fWindow->ActionDebugPause->isEnabled()) && !deadline.hasExpired())
        TurnEvents();
    ASSERT_TRUE(fWindow->ActionDebugPause->isEnabled());
    ASSERT_TRUE(fWindow->ActionDebugPauseStop->isEnabled());

    // Unstopped, Pause/Stop pauses: the run stops at its next statement, the loop's (or the declaration when the
    // run had not passed it yet).
    fWindow->ActionDebugPauseStop->trigger();
    const int line = NextStop(source);
    EXPECT_TRUE(line == 1 || line == 2 || line == 4) << line;
    EXPECT_TRUE(fWindow->ActionDebugStepOver->isEnabled());

    // Stopped, it stops.
    fWindow->ActionDebugPauseStop->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("finished")));
}

TEST_F(DebugCommands, RunToCursorStopsOnceAndIsForgotten)
{
    TFormEdit* source = Script();
    PutCursorOnLine(source, 3);
    fWindow->ActionDebugRunToCursor->trigger();
    ASSERT_EQ(NextStop(source), 3);
    EXPECT_FALSE(Manager()->HaveCursorLineBreakpoint());
    EXPECT_FALSE(Manager()->HaveBreakpoints()) << "the cursor's stop is no breakpoint of the file";
    fWindow->ActionDebugContinue->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("got 10\n")));
}

TEST_F(DebugCommands, AnEditWhileStoppedDisablesTheSourcesBreakpoints)
{
    TFormEdit* source = Script(kProgram + "x = x + 1;\nPrintf(\"again %d\\n\", x);\n");
    fWindow->DebugCommands()->On_BreakpointToggle(2, 0);
    fWindow->DebugCommands()->On_BreakpointToggle(5, 0);
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 3);

    AppendText(source, "// edited\n");
    fWindow->ActionDebugContinue->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Source has been modified. Debug line numbers may not match. Breakpoints "
                                       "disabled."));
    EXPECT_TRUE(source->GetBreakpoints()->IsDisabled());
    // The breakpoint at line 6 no longer counts: the run goes to its end.
    EXPECT_EQ(NextStop(source), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("again 11\n"))) << Output().toStdString();
    EXPECT_FALSE(source->GetBreakpoints()->IsDisabled()) << "the end of the run clears the mark";
}

TEST_F(DebugCommands, StoppingAStoppedRunWarnsOfNothing)
{
    TFormEdit* source = Script();
    fWindow->DebugCommands()->On_BreakpointToggle(3, 0);
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 4);
    AppendText(source, "// edited\n");
    fWindow->ActionDebugStop->trigger();
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Source has been modified"))) << Status().toStdString();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("got")));
}

TEST_F(DebugCommands, DebuggingOffStopsAStoppedRunAndDisablesStarting)
{
    TFormEdit* source = Script();
    fWindow->DebugCommands()->On_BreakpointToggle(3, 0);
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 4);

    fWindow->ActionDebugEnable->trigger();
    EXPECT_FALSE(fWindow->ActionDebugEnable->isChecked());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("got")));
    EXPECT_FALSE(fWindow->ActionDebugContinue->isEnabled());
    EXPECT_FALSE(fWindow->ActionDebugStepInto->isEnabled());
    EXPECT_TRUE(fWindow->ActionDebugBreakpoint->isEnabled());

    // With debugging off a run ignores its breakpoints.
    fWindow->RunScript(1, 0);
    EXPECT_EQ(NextStop(source), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("got 10\n")));

    fWindow->ActionDebugEnable->trigger();
    EXPECT_TRUE(fWindow->ActionDebugContinue->isEnabled());
}

TEST_F(DebugCommands, ForceStopEndsAStoppedRunInTime)
{
    TFormEdit* source = Script();
    fWindow->DebugCommands()->On_BreakpointToggle(3, 0);
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 4);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(fWindow->IsCompileRunning());
}

// The hover hint reads the stopped run, and each stop shows values afresh.
TEST_F(DebugCommands, AHoverHintShowsTheValueAtEachStop)
{
    TFormEdit* source = Script();
    const Rint64 overX = kProgram.indexOf("x = 5");
    EXPECT_EQ(fWindow->GetDebugHint(source, overX, 0, 0), QString()) << "no run, no hint";
    fWindow->DebugCommands()->On_BreakpointToggle(2, 0);
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 3);
    EXPECT_EQ(fWindow->GetDebugHint(source, overX, 0, 0), QStringLiteral("int x = 5"));
    fWindow->ActionDebugStepOver->trigger();
    ASSERT_EQ(NextStop(source), 4);
    EXPECT_EQ(fWindow->GetDebugHint(source, overX, 0, 0), QStringLiteral("int x = 10"));
    fWindow->ActionDebugContinue->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(fWindow->GetDebugHint(source, overX, 0, 0), QString());
}

// ---- Stops and jumps the bridge reports ----

TEST_F(DebugCommands, AStopInAClosedFileOpensIt)
{
    const QString path = Source(QStringLiteral("closed.bt"), "uchar a;\nuchar b;\n");
    ASSERT_EQ(fWindow->FindEditPtrFromFilename(path, 0), nullptr);
    fWindow->BridgeLink()->On_BreakpointHit(path, 1);
    TFormEdit* opened = fWindow->FindEditPtrFromFilename(path, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(gEdit, opened);
    EXPECT_EQ(ActiveLine(opened), 1);
    EXPECT_EQ(Status(), QStringLiteral("Stopped at line 2."));
}

TEST_F(DebugCommands, AJumpIntoAnEditedSourceWarns)
{
    TFormEdit* source = Script();
    source->TagUndoStack();
    fWindow->BridgeLink()->On_GotoLine(2, source->GetFilename(), 1, 1, 0);
    EXPECT_EQ(source->GetCursorLine(), 2);
    EXPECT_NE(Status(), QStringLiteral("Source has been modified. Line numbers may not match."));

    AppendText(source, "// edited\n");
    fWindow->BridgeLink()->On_GotoLine(0, source->GetFilename(), 1, 1, 0);
    EXPECT_EQ(source->GetCursorLine(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Source has been modified. Line numbers may not match."));
}

// ---- The options block ----

TEST_F(DebugCommands, BreakpointsPersistOnlyWhenAskedTo)
{
    TFormEdit* source = Script();
    fWindow->DebugCommands()->On_BreakpointToggle(3, 0);
    const QString name = source->GetFilename();
    for (int persistent : {1, 0}) {
        SCOPED_TRACE(persistent);
        gConfig->fPersistentBreakpoints = persistent;
        FilePtr file(std::tmpfile());
        ASSERT_EQ(fWindow->WriteOptions(file.get(), RConfig::kVersion), 0);
        std::rewind(file.get());
        fWindow->DebugCommands()->GetBreakpointManager()->ClearAllBreakpoints();
        ASSERT_EQ(fWindow->ReadOptions(file.get(), RConfig::kVersion), 0);
        const int last = Manager()->GetNumFiles() - 1;
        ASSERT_GE(last, 0);
        RBreakpoints* came = Manager()->GetFile(last);
        EXPECT_EQ(came->GetName() == name && came->HasBreakpoint(3), persistent == 1);
        source->GetBreakpoints()->SetBreakpoint(3);
    }
}

TEST_F(DebugCommands, ABreakpointCountPastTheBlocksEndIsRefused)
{
    TFormEdit* source = Script();
    fWindow->DebugCommands()->On_BreakpointToggle(3, 0);
    FilePtr file(std::tmpfile());
    ASSERT_EQ(fWindow->WriteOptions(file.get(), RConfig::kVersion), 0);
    // The count of files stands just before the first file's name.
    const long size = std::ftell(file.get());
    QByteArray bytes(int(size), '\0');
    std::rewind(file.get());
    ASSERT_EQ(std::fread(bytes.data(), 1, size_t(size), file.get()), size_t(size));
    FilePtr nameOnly(std::tmpfile());
    R_WriteString(source->GetFilename(), nameOnly.get());
    QByteArray name(int(std::ftell(nameOnly.get())), '\0');
    std::rewind(nameOnly.get());
    ASSERT_EQ(std::fread(name.data(), 1, size_t(name.size()), nameOnly.get()), size_t(name.size()));
    const qsizetype at = bytes.indexOf(name);
    ASSERT_GE(at, 4);
    const int huge = 0x10000000;
    std::memcpy(bytes.data() + at - 4, &huge, 4);

    FilePtr damaged(std::tmpfile());
    ASSERT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), damaged.get()), size_t(bytes.size()));
    std::rewind(damaged.get());
    EXPECT_LT(fWindow->ReadOptions(damaged.get(), RConfig::kVersion), 0);
}

// ---- The results grid's Clear against the real window ----

using DebugClearWhileHeld = DebugCommands;

TEST_F(DebugClearWhileHeld, ClearIsGreyedWhileTheDebuggerHoldsARun)
{
    TFormEdit* data = Open(QStringLiteral("d.bin"), Counting(16));
    ASSERT_GE(Queue(2, data, Source(QStringLiteral("t.bt"), "uchar a;\n")), 0);
    ASSERT_TRUE(WaitIdle());
    auto* grid = static_cast<RTemplateView*>(data->GetGrid());
    ASSERT_TRUE(grid);
    ASSERT_EQ(RTemplateView::GetWindowLink(), fWindow->BridgeLink());
    // The document's right-click menu on its grid, as the user opens it.
    const auto clearInMenu = [&] {
        emit data->GridAuto->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = data->GetGridMenu();
        if (!menu)
            return false;
        menu->hide();
        return menu->actions().contains(grid->ActionClear) && grid->ActionClear->isVisible();
    };
    ASSERT_TRUE(clearInMenu());
    EXPECT_TRUE(grid->ActionClear->isEnabled()) << "no run";

    TFormEdit* source = Script();
    PutCursorOnLine(source, 4);
    fWindow->ActionDebugBreakpoint->trigger();
    fWindow->ActionDebugContinue->trigger();
    ASSERT_EQ(NextStop(source), 4);
    EXPECT_EQ(RTemplateView::GetWindowLink()->GetDebugCompile(), fWindow->DebugCommands()->GetDebugCompile(0));
    ASSERT_TRUE(clearInMenu());
    EXPECT_FALSE(grid->ActionClear->isEnabled()) << "stopped at the breakpoint";

    fWindow->ActionDebugContinue->trigger();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(clearInMenu());
    EXPECT_TRUE(grid->ActionClear->isEnabled()) << "the run ended";
}
