#include "ExecuteFixture.h"
#include "FormInput.h"
#include "RCompileConnect.h"
#include "RCompileConnectBase.h"
#include "RFile.h"
#include "RTabWidget.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "TurnEvents.h"

#include <QFile>
#include <QKeySequence>
#include <QTimer>
#include <atomic>
#include <ostream>
#include <semaphore>

namespace {

const QByteArray kStructTemplate = "struct HEADER { uint magic; ushort count; ushort flags; } header;\n"
                                   "uchar rest[248];\n";
const QByteArray kEndlessScript = "while (true) { }\n";

} // namespace

// ---- The argument list of a run ----

struct ArgumentCase
{
    const char* text;
    int status;
    QStringList arguments;
    const char* error; // the error box's text, or null for none
};

std::ostream& operator<<(std::ostream& out, const ArgumentCase& c)
{
    return out << '"' << c.text << '"';
}

class ExecuteArguments : public ExecuteFixture, public ::testing::WithParamInterface<ArgumentCase>
{
};

TEST_P(ExecuteArguments, SplitsOrReports)
{
    const ArgumentCase& c = GetParam();
    CloseBoxes();
    QStringList out;
    EXPECT_EQ(RRunEngine::ParseArguments(QString::fromUtf8(c.text), out), c.status);
    if (c.status == 0) {
        EXPECT_EQ(out, c.arguments);
    }
    if (c.error) {
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QString::fromUtf8(c.error)});
    } else {
        EXPECT_TRUE(BoxTexts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExecuteArgumentLists, ExecuteArguments,
    ::testing::Values(
        ArgumentCase{"", 0, {}, nullptr}, ArgumentCase{"(1, two ,3)", 0, {"1", "two", "3"}, nullptr},
        ArgumentCase{"()", 0, {""}, nullptr}, ArgumentCase{"(a\\,b)", 0, {"a,b"}, nullptr},
        ArgumentCase{"(a\\)b)", 0, {"a)b"}, nullptr}, ArgumentCase{"(a\\\\b)", 0, {"a\\b"}, nullptr},
        ArgumentCase{"(a)trailing", 0, {"a"}, nullptr},
        ArgumentCase{"(a\\x)", -1, {}, "Invalid arguments '(a\\x)'. Unsupported escape sequence '\\x'."},
        ArgumentCase{"(a,b",
                     -1,
                     {},
                     "Invalid arguments '(a,b'. Missing closing ')'. Argument lists containing spaces should be "
                     "enclosed by quotes."},
        ArgumentCase{"(",
                     -1,
                     {},
                     "Invalid arguments '('. Missing closing ')'. Argument lists containing spaces should be enclosed "
                     "by quotes."},
        ArgumentCase{"a", -1, {}, "Invalid arguments 'a'. Missing '('."}));

TEST_F(ExecuteArguments, RefusedListCompilesNothing)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("t.bt", kStructTemplate);
    CloseBoxes();
    EXPECT_EQ(Queue(2, data, source, QStringLiteral("(a,b")), -1);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_EQ(data->GetTemplate(), nullptr);
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Executing")));
}

// ---- Queued runs ----

class ExecuteQueue : public ExecuteFixture
{
};

TEST_F(ExecuteQueue, StructTemplateRunsOnThreadAndReports)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("t.bt", kStructTemplate);
    ASSERT_EQ(Queue(2, data, source), 0);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Executing template...")));
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(VariableNames(data->GetTemplate()), (QStringList{"header", "rest"}));
    // The document's results grid shows the run's top-level rows.
    ASSERT_NE(data->GetGrid(), nullptr);
    const QAbstractItemModel* grid = data->GetGrid()->GetView()->model();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("header"));
    EXPECT_EQ(grid->index(1, 0).data().toString(), QStringLiteral("rest[248]"));
    EXPECT_EQ(Status(), QStringLiteral("Template executed successfully."));
    EXPECT_EQ(Output(), QStringLiteral("Executing template '") + source + QStringLiteral("' on '") +
                            data->GetFilename() + QStringLiteral("'...\nTemplate executed successfully.\n"));
    EXPECT_FALSE(gErrorsOccurred);
    EXPECT_EQ(data->GetActiveTemplate(), source);
}

struct StopKeyCase
{
    const char* name;
    QKeySequence key;
};

std::ostream& operator<<(std::ostream& out, const StopKeyCase& c)
{
    return out << c.name;
}

class ExecuteStatus : public ExecuteFixture, public ::testing::WithParamInterface<StopKeyCase>
{
};

TEST_P(ExecuteStatus, NamesTheStopKeyWhileRunning)
{
    const StopKeyCase& c = GetParam();
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("t.bt", kStructTemplate);
    fWindow->ActionDebugStop->setShortcut(c.key);
    ASSERT_EQ(Queue(2, data, source), 0);
    QString expected = QStringLiteral("Executing template...");
    if (!c.key.isEmpty())
        expected +=
            QStringLiteral(" (press ") + c.key.toString(QKeySequence::NativeText) + QStringLiteral(" to cancel)");
    EXPECT_EQ(Status(), expected);
    ASSERT_TRUE(WaitIdle());
}

INSTANTIATE_TEST_SUITE_P(ExecuteStatusKeys, ExecuteStatus,
                         ::testing::Values(StopKeyCase{"none", QKeySequence()},
                                           StopKeyCase{"ShiftF5", QKeySequence(Qt::SHIFT | Qt::Key_F5)}));

TEST_F(ExecuteQueue, PrintingRunGetsNoSuccessLineInOutput)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("p.bt", "Printf(\"hello\\n\");\nuchar b;\n");
    ASSERT_EQ(Queue(2, data, source), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().endsWith(QStringLiteral("'...\nhello\n"))) << Output().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Template executed successfully."));
}

TEST_F(ExecuteQueue, SecondDocumentQueuesBehindFirst)
{
    TFormEdit* first = Open("a.bin", Counting(256));
    TFormEdit* second = Open("b.bin", Counting(64));
    const QString source = Source("t.bt", "Printf(\"size=%d\\n\", FileSize());\n");
    ASSERT_EQ(Queue(2, first, source), 0);
    ASSERT_EQ(Queue(2, second, source, QString(), 0), 0);
    EXPECT_EQ(fWindow->RunEngine()->GetQueuedCompile(1), second->GetTemplate());
    ASSERT_TRUE(WaitIdle());
    const QString out = Output();
    const int firstAt = out.indexOf(QStringLiteral("size=256"));
    const int secondAt = out.indexOf(QStringLiteral("size=64"));
    ASSERT_GE(firstAt, 0) << out.toStdString();
    EXPECT_GT(secondAt, firstAt) << out.toStdString();
}

TEST_F(ExecuteQueue, ClearOutputWaitsForEmptyQueue)
{
    TFormEdit* first = Open("a.bin", Counting(16));
    TFormEdit* second = Open("b.bin", Counting(16));
    const QString one = Source("one.bt", "Printf(\"first run\\n\");\n");
    const QString two = Source("two.bt", "Printf(\"second run\\n\");\n");
    ASSERT_EQ(Queue(2, first, one), 0);
    // The first run is still in the queue: asking to clear keeps its output.
    ASSERT_EQ(Queue(2, second, two, QString(), 1), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("first run")));
    EXPECT_TRUE(Output().contains(QStringLiteral("second run")));

    // With nothing queued the next run starts on an empty output.
    ASSERT_EQ(Queue(2, first, two, QString(), 1), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("first run")));
}

TEST_F(ExecuteQueue, OpenModifiedSourceRunsEditedTextUnderItsRealName)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("t.bt", "uchar old;\n");
    TFormEdit* editor = Open("t.bt", "uchar old;\n");
    ASSERT_NE(editor, nullptr);
    const QByteArray edited = "ushort edited;\n";
    RFile* text = editor->GetFile();
    const Rint64 oldSize = text->GetSize();
    ASSERT_EQ(text->DeleteBytes(0, oldSize, 1), oldSize);
    ASSERT_EQ(text->InsertBytes(0, edited.size(), reinterpret_cast<const uchar*>(edited.constData()), 0, 1),
              edited.size());
    const QStringList before = TempCopies();

    ASSERT_EQ(Queue(2, data, source), 0);
    EXPECT_EQ(TempCopies(), before);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"edited"});
    EXPECT_EQ(data->GetTemplate()->fileName, source);
    EXPECT_TRUE(Output().startsWith(QStringLiteral("Executing template '") + source + QStringLiteral("' on '")));
}

// ---- Refusals and errors ----

class ExecuteRefusal : public ExecuteFixture
{
};

TEST_F(ExecuteRefusal, TemplateWithoutTarget)
{
    const QString source = Source("t.bt", kStructTemplate);
    CloseBoxes();
    EXPECT_EQ(Queue(2, nullptr, source), -2);
    EXPECT_EQ(BoxTexts(), QStringList{"Error: Could not run template because no file is currently open."});
    EXPECT_FALSE(fWindow->IsCompileQueued());
}

TEST_F(ExecuteRefusal, SameTemplateTwiceOnOneDocument)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString endless = Source("loop.bt", kEndlessScript);
    ASSERT_EQ(Queue(2, data, endless), 0);
    RCompile* running = data->GetTemplate();
    ASSERT_TRUE(WaitRunning(running));

    EXPECT_EQ(Queue(2, data, endless), -1);
    EXPECT_EQ(Status(), QStringLiteral("Could not execute template because a template or script is already running."));
    EXPECT_EQ(fWindow->RunEngine()->GetQueuedCompile(0), running);
    EXPECT_TRUE(running->running);
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
}

TEST_F(ExecuteRefusal, ScriptsWithoutTargetShareTheWindowsInterpreter)
{
    const QString endless = Source("loop.zsc", kEndlessScript);
    const QString other = Source("other.zsc", "Printf(\"other\\n\");\n");
    ASSERT_EQ(Queue(1, nullptr, endless), 0);
    RCompile* mainScript = fWindow->RunEngine()->GetQueuedCompile(0);
    ASSERT_NE(mainScript, nullptr);
    ASSERT_TRUE(WaitRunning(mainScript));

    EXPECT_EQ(Queue(1, nullptr, other), -1);
    EXPECT_EQ(Status(), QStringLiteral("Could not execute script because a template or script is already running."));
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("other")));
}

TEST_F(ExecuteRefusal, CompileErrorQueuesNothing)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString broken = Source("bad.bt", "uchar a\nuchar b;\n");
    CloseBoxes();
    const QStringList before = TempCopies();
    EXPECT_LT(Queue(2, data, broken), 0);
    EXPECT_TRUE(gErrorsOccurred);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_FALSE(fWindow->IsCompileRunning());
    EXPECT_EQ(TempCopies(), before);
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Executing"))) << Status().toStdString();
}

TEST_F(ExecuteRefusal, FailedRunReportsNoSuccess)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString failing = Source("fail.bt", "uchar a;\nNoSuchFunction();\n");
    // The error line offers to load the template, which is not open, or (the debugger being on by default) to debug
    // it; Esc ignores it.
    CloseBoxes();
    ASSERT_EQ(Queue(2, data, failing), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("An error occurred in the file '") + failing +
                                      QStringLiteral("'. Would you like to load or debug this file?")})
        << BoxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gErrorsOccurred);
    EXPECT_FALSE(Output().contains(QStringLiteral("executed successfully"))) << Output().toStdString();
    EXPECT_NE(Status(), QStringLiteral("Template executed successfully."));
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Executing"))) << Status().toStdString();
    // Its results are still built.
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"a"});
}

TEST_F(ExecuteRefusal, CompileErrorOfOpenSourceLeavesNoCopy)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString broken = Source("bad.bt", "uchar a\n");
    ASSERT_NE(Open("bad.bt", "uchar a\n"), nullptr);
    CloseBoxes();
    const QStringList before = TempCopies();
    EXPECT_LT(Queue(2, data, broken), 0);
    EXPECT_EQ(TempCopies(), before);
    EXPECT_TRUE(gErrorsOccurred);
}

// ---- Runs at once, asked for by a running script ----

class ExecuteAtOnce : public ExecuteFixture
{
};

TEST_F(ExecuteAtOnce, ScriptAsksForTemplateRunsManyTimes)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    // The template's result is the byte the script wrote just before asking: a stale answer shows.
    Source("first.bt", "Exit(ReadUByte(0));\n");
    const QString script = Source("ask.zsc", "int i, r, wrong = 0;\n"
                                             "for (i = 0; i < 200; i++) {\n"
                                             "    WriteUByte(0, i);\n"
                                             "    r = RunTemplate(\"first.bt\");\n"
                                             "    if (r != i) wrong++;\n"
                                             "}\n"
                                             "Printf(\"wrong=%d\\n\", wrong);\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    ASSERT_TRUE(WaitIdle(60000));
    EXPECT_TRUE(Output().contains(QStringLiteral("wrong=0"))) << Output().right(200).toStdString();
    EXPECT_TRUE(Output().endsWith(QStringLiteral("wrong=0\n")));
    EXPECT_FALSE(gErrorsOccurred);
}

TEST_F(ExecuteAtOnce, ResultPointerGetsReturnValue)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("r.bt", "Exit(ReadUByte(5) + 1);\n");
    int result = -1;
    EXPECT_EQ(fWindow->RunEngine()->Execute(2, data, source, 0, QString(), 1, &result, 0, -1, -1, 0), 0);
    EXPECT_EQ(result, 6);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_EQ(Status(), QStringLiteral("Template executed successfully."));
}

// ---- The partial-results timer ----

struct TimerCase
{
    int kind;
    const char* name;
    bool active;
};

std::ostream& operator<<(std::ostream& out, const TimerCase& c)
{
    return out << c.name;
}

class ExecuteTimer : public ExecuteFixture, public ::testing::WithParamInterface<TimerCase>
{
};

TEST_P(ExecuteTimer, StartsOnlyForTemplates)
{
    const TimerCase& c = GetParam();
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source(QString::fromUtf8(c.name), kEndlessScript);
    ASSERT_EQ(Queue(c.kind, data, source), 0);
    RCompile* compile = fWindow->RunEngine()->GetQueuedCompile(0);
    ASSERT_TRUE(WaitRunning(compile));
    EXPECT_EQ(fWindow->RunEngine()->TemplateResultsUpdateTimer.isActive(), c.active);
    if (c.active) {
        EXPECT_EQ(fWindow->RunEngine()->TemplateResultsUpdateTimer.interval(), 2000);
        fWindow->RunEngine()->On_TemplateResultsUpdateTimer_timeout();
        EXPECT_EQ(fWindow->RunEngine()->TemplateResultsUpdateTimer.interval(), 5000);
        EXPECT_TRUE(fWindow->RunEngine()->TemplateResultsUpdateTimer.isActive());
    }
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
    ASSERT_TRUE(WaitIdle());
    // With no run left the next tick stops it.
    fWindow->RunEngine()->On_TemplateResultsUpdateTimer_timeout();
    EXPECT_FALSE(fWindow->RunEngine()->TemplateResultsUpdateTimer.isActive());
}

INSTANTIATE_TEST_SUITE_P(ExecuteTimerKinds, ExecuteTimer,
                         ::testing::Values(TimerCase{2, "loop.bt", true}, TimerCase{1, "loop.zsc", false}));

class ExecuteRefresh : public ExecuteFixture
{
protected:
    int GridRows(TFormEdit* data) const
    {
        const QAbstractItemModel* grid = data->GetGrid() ? data->GetGrid()->GetView()->model() : nullptr;
        return grid ? grid->rowCount() : -1;
    }
};

// Each tick extends the rows of the running template; the rows shown before keep their places.
TEST_F(ExecuteRefresh, RunningTemplateRowsGrow)
{
    TFormEdit* data = Open("s.bin", Counting(256));
    const QString source = Source("grow.bt", "local int i;\nfor (i = 0; i < 250; i++) { uchar b; Sleep(20); }\n");
    ASSERT_EQ(Queue(2, data, source), 0);
    RCompile* compile = data->GetTemplate();
    ASSERT_TRUE(WaitRunning(compile));

    QList<int> seen;
    const RVariableView* firstRow = nullptr;
    QDeadlineTimer deadline(4000);
    while (seen.size() < 3 && !deadline.hasExpired() && compile->running) {
        QDeadlineTimer pause(150);
        while (!pause.hasExpired())
            TurnEvents();
        fWindow->RunEngine()->On_TemplateResultsUpdateTimer_timeout();
        const int rows = compile->GetVariableViews(1)->GetCount();
        if (rows == 0 || (!seen.isEmpty() && rows == seen.last()))
            continue;
        seen << rows;
        EXPECT_EQ(GridRows(data), rows);
        if (!firstRow)
            firstRow = compile->GetVariableViews(1)->GetRow(0);
        EXPECT_EQ(compile->GetVariableViews(1)->GetRow(0), firstRow);
    }
    ASSERT_EQ(seen.size(), 3) << "rows seen while running: " << seen.size();
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    EXPECT_LT(seen[2], 250);

    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
    ASSERT_TRUE(WaitIdle());
}

// The run's Sleep waits here until the test opens the gate: it ignores every stop for as long as the test needs.
std::atomic<bool> gSleepEntered{false};
std::binary_semaphore gSleepGate{0};

void GatedSleep(int)
{
    gSleepEntered.store(true);
    gSleepGate.acquire();
}

// Holds the run's Sleep shut for a test, and opens it at the end even when an assertion leaves early.
struct SleepGate
{
    SleepGate()
    {
        gSleepEntered.store(false);
        RCompile::SetSleepHook(&GatedSleep);
    }
    ~SleepGate()
    {
        if (!open)
            Open();
        RCompile::SetSleepHook(nullptr);
    }
    void Open()
    {
        open = true;
        gSleepGate.release();
    }
    bool open = false;
};

// A run blocked in a built-in never stands still; the tick gives up on it instead of freezing the window, and the
// run, once it goes on, is not held by the withdrawn request.
TEST_F(ExecuteRefresh, TickDoesNotWaitForABlockedRun)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    SleepGate gate;
    const QString source = Source("nap.bt", "uchar a;\nPrintf(\"asleep\\n\");\nSleep(4000);\nuchar b;\n");
    ASSERT_EQ(Queue(2, data, source), 0);
    RCompile* compile = data->GetTemplate();
    QDeadlineTimer deadline(30000);
    while (!gSleepEntered.load() && !deadline.hasExpired())
        TurnEvents();
    ASSERT_TRUE(gSleepEntered.load()) << Output().toStdString();
    ASSERT_TRUE(compile->running);

    QElapsedTimer clock;
    clock.start();
    fWindow->RunEngine()->On_TemplateResultsUpdateTimer_timeout();
    // Well inside the pause: the tick did not wait for it.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(compile->running);
    EXPECT_EQ(fWindow->RunEngine()->TemplateResultsUpdateTimer.interval(), 5000);

    gate.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Status(), QStringLiteral("Template executed successfully."));
    EXPECT_EQ(VariableNames(compile), (QStringList{"a", "b"}));
    EXPECT_EQ(GridRows(data), 2);
}

// ---- Stopping ----

class ExecuteStop : public ExecuteFixture
{
};

TEST_F(ExecuteStop, WaitingRunBecomesNullAndIsSkipped)
{
    TFormEdit* first = Open("a.bin", Counting(16));
    TFormEdit* second = Open("b.bin", Counting(16));
    const QString endless = Source("loop.bt", kEndlessScript);
    const QString printing = Source("p.bt", "Printf(\"second ran\\n\");\n");
    ASSERT_EQ(Queue(2, first, endless), 0);
    ASSERT_EQ(Queue(2, second, printing), 0);
    RCompile* waiting = second->GetTemplate();
    ASSERT_EQ(fWindow->RunEngine()->GetQueuedCompile(1), waiting);

    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(waiting), 0);
    EXPECT_EQ(fWindow->RunEngine()->GetQueuedCompile(1), nullptr);
    EXPECT_TRUE(fWindow->IsCompileQueued());

    // The running head stops; the null entry is dropped without running anything.
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(first->GetTemplate()), 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Output().contains(QStringLiteral("second ran")));
}

TEST_F(ExecuteStop, EndlessScriptStops)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString endless = Source("loop.zsc", kEndlessScript);
    ASSERT_EQ(Queue(1, data, endless), 0);
    ASSERT_TRUE(WaitRunning(data->GetScript()));
    // 0 is a stop within the window's stop time; a run that did not see the stop would give -1.
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), 0);
    EXPECT_FALSE(fWindow->IsCompileRunning());
    ASSERT_TRUE(WaitIdle());
    // The stopped run's end is not processed: no success line.
    EXPECT_FALSE(Output().contains(QStringLiteral("executed successfully")));
}

TEST_F(ExecuteStop, RunIgnoringStopKeepsItsDocumentOpen)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    SleepGate gate;
    const QString blocking = Source("sleep.bt", "Printf(\"asleep\\n\");\nSleep(15000);\n");
    ASSERT_EQ(Queue(2, data, blocking), 0);
    // A stop must find the run blocked in the pause, not at its next statement.
    QDeadlineTimer deadline(30000);
    while (!gSleepEntered.load() && !deadline.hasExpired())
        TurnEvents();
    ASSERT_TRUE(gSleepEntered.load()) << Output().toStdString();

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fWindow->RunEngine()->ForceStopExecute(), -1) << Output().toStdString();
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_TRUE(fWindow->IsCompileRunning());

    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(static_cast<REditPage*>(data), true, true, true), -1);
    EXPECT_EQ(BoxTexts(), QStringList{"Error: Could not close file because template could not be stopped."});
    EXPECT_TRUE(gEditList.contains(data));
    gate.Open();
    ASSERT_TRUE(WaitIdle(30000));
}

// ---- The end of a run ----

class ExecuteEnd : public ExecuteFixture
{
};

TEST_F(ExecuteEnd, CloseRequestClosesTargetAfterResults)
{
    TFormEdit* data = Open("s.bin", Counting(16));
    const QString script = Source("close.zsc", "OutputPaneClear();\nPrintf(\"done\\n\");\n");
    ASSERT_EQ(Queue(1, data, script), 0);
    // Marked while the run goes, as a close built-in marks it; the interpreter itself never reads the mark.
    data->GetScript()->fileClosed = 1;
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(gEditList.contains(data));
    // The run was processed to its end first (the close's unlink step clears the success text from the status bar).
    EXPECT_EQ(Output(), QStringLiteral("done\n"));
}

// An exit on the command line comes after the runs the arguments before it queued: their output is in, and a
// failed one keeps "-exitnoerrors" from ending the program.
struct CommandLineExitCase
{
    const char* exitWord;
    const char* script;
    bool ends;
};

std::ostream& operator<<(std::ostream& out, const CommandLineExitCase& c)
{
    return out << c.exitWord << " after " << c.script;
}

class ExecuteCommandLineExit : public ExecuteFixture, public ::testing::WithParamInterface<CommandLineExitCase>
{
protected:
    // As "-nowarnings" before them: a batch's error shows no box.
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        gSuppressErrors = true;
    }

    void TearDown() override
    {
        gShutdown = false;
        gSuppressErrors = false;
        gExitCode = 0;
        ExecuteFixture::TearDown();
    }
};

TEST_P(ExecuteCommandLineExit, WaitsForTheRunsBeforeIt)
{
    const CommandLineExitCase& c = GetParam();
    const QString script = Source("batch.zsc", c.script);
    ASSERT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-script:") + script), 0);
    EXPECT_EQ(fWindow->CommandLine()->Process(QLatin1String(c.exitWord)), 0);
    EXPECT_FALSE(fWindow->IsCompileQueued() || fWindow->IsCompileRunning());
    EXPECT_TRUE(Output().contains(QStringLiteral("\nfirst\n"))) << Output().toStdString();
    EXPECT_EQ(gShutdown, c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    , ExecuteCommandLineExit,
    ::testing::Values(CommandLineExitCase{"-exit", "Printf(\"first\\n\");\n", true},
                      CommandLineExitCase{"-exitnoerrors", "Printf(\"first\\n\");\n", true},
                      CommandLineExitCase{"-ExitNoErrors", "Printf(\"first\\n\");\nlocal int a[2];\na[5] = 1;\n",
                                          false},
                      CommandLineExitCase{"-exit", "Printf(\"first\\n\");\nlocal int a[2];\na[5] = 1;\n", true}));

struct ExitCase
{
    const char* script;
    bool noInterface; // ended by the last run of a command line without a window
    int exitCode;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c)
{
    return out << c.script;
}

class ExecuteExit : public ExecuteFixture, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ExecuteExit, EndsTheEventLoop)
{
    const ExitCase& c = GetParam();
    const QString script = Source("exit.zsc", c.script);
    gNoInterface = c.noInterface;
    gCommandLineProcessed = c.noInterface;
    gExitCode = 0;
    ASSERT_EQ(Queue(1, nullptr, script), 0);
    // Ends the loop with a code no case uses should the run not; the timer goes with the case, or it would end
    // whatever loop a later case of the process runs twenty seconds on (a message box's, which then closes unseen).
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), c.exitCode) << Output().toStdString() << Status().toStdString();
    gNoInterface = false;
    gCommandLineProcessed = false;
    gExitCode = 0;
}

INSTANTIATE_TEST_SUITE_P(ExecuteExitRequests, ExecuteExit,
                         ::testing::Values(ExitCase{"Terminate(1);\n", false, 0}, ExitCase{"Exit(7);\n", true, 7}));

// ---- The bridge's requests reach the window ----

class ExecuteBridge : public ExecuteFixture
{
};

TEST_F(ExecuteBridge, OpenSaveAndCloseRequests)
{
    const QString path = fDir.Write("b.bin", Counting(32));
    fWindow->RunEngine()->CreateCompileThread();
    RCompileConnect* bridge = fWindow->GetCompileThread()->GetConnect();

    RDocumentLink* link = nullptr;
    int result = -5;
    emit bridge->onOpenFile(true, path, &link, &result, false, 0, true, true, nullptr, 0, 0, 0, 0);
    ASSERT_GE(result, 0);
    TFormEdit* opened = RCompileConnectBase::FindOpenDocument(link);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(gEdit, opened);
    EXPECT_GE(opened->GetTabWidget()->indexOf(opened), 0);

    const uchar byte = 0xEE;
    ASSERT_EQ(opened->GetFile()->ChangeBytes(3, 1, &byte, 0, 1), 1);
    result = -5;
    emit bridge->onSaveFile(link, QString(), 0, false, 0, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(path).at(3), char(0xEE));

    emit bridge->onCloseFile(link, true, false, true);
    EXPECT_FALSE(gEditList.contains(opened));
    EXPECT_EQ(RCompileConnectBase::FindOpenDocument(link), nullptr);
}
