#include "BridgeTestSupport.h"
#include "RAppGlobals.h"
#include "RDebugCommands.h"
#include "RDebugCommandsHost.h"
#include "RRunEngine.h"
#include "RRunEngineHost.h"
#include "RTemplateCommands.h"
#include "RTemplateCommandsHost.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// The window as the engine sees it: records what the end of a run asks for.
class FakeRunHost : public RRunEngineHost
{
public:
    FakeRunHost(RCompileWindowLink& window, ROutputPanelLink& panel) : window(window), panel(panel) {}

    RCompileWindowLink* WindowLink() override { return &window; }
    ROutputPanelLink* OutputPanel() override { return &panel; }
    RFile* FindOpenFile(const QString&) override { return nullptr; }
    void SelectDocument(TFormEdit* document) override { selected.push_back(document); }
    void CheckInterface(TFormEdit*) override {}
    void SaveFocus() override {}
    int IsDebugEnabled() override { return 0; }
    QString StopKeyText() override { return QStringLiteral("Shift+F5"); }
    void UpdateRunMenus() override { ++menuUpdates; }
    void RefreshResultsPanels() override { ++resultRefreshes; }
    void ReportFailedRun() override { ++failedRuns; }
    void QueueDrained() override { ++drained; }
    void EndProgram(bool ask) override { endAsks.push_back(ask); }

    RCompileWindowLink& window;
    ROutputPanelLink& panel;
    std::vector<TFormEdit*> selected;
    std::vector<bool> endAsks;
    int menuUpdates = 0;
    int resultRefreshes = 0;
    int failedRuns = 0;
    int drained = 0;
};

// Runs at once never reach the debugger's window side.
class IdleDebugHost : public RDebugCommandsHost
{
public:
    TFormEdit* ActiveDocument() override { return nullptr; }
    RCompile* CurrentRun() override { return nullptr; }
    bool IsRunning() override { return false; }
    RProgress* RunProgress() override { return nullptr; }
    void RunSource(int, int) override {}
    TFormEdit* FindDocument(const QString&) override { return nullptr; }
    int OpenFile(const QString&, int) override { return -1; }
    void SelectDocument(TFormEdit*, int) override {}
    int IsDebugEnabled() override { return 0; }
    void SetDebugEnabled(int) override {}
    void UpdateDebugMenu() override {}
    void UpdateRunMenus() override {}
    void UpdateFloatingFileBars() override {}
    void RefreshVariables() override {}
    void RefreshBreakpoints() override {}
    void RefreshDebugPanels(RCompile*) override {}
    bool AskDeleteAllBreakpoints() override { return false; }
    void ReturnFocus() override {}
};

class IdleTemplateHost : public RTemplateCommandsHost
{
public:
    TFormEdit* ActiveDocument() override { return nullptr; }
    QWidget* DialogParent() override { return nullptr; }
    int ContinuePausedRun(int) override { return 0; }
    int Execute(int, TFormEdit*, const QString&, int) override { return -1; }
    TFormEdit* FindDocument(const QString&) override { return nullptr; }
    bool IsFileOpen(const QString&) override { return false; }
    void SelectDocument(TFormEdit*) override {}
    bool SelectFile(const QString&) override { return false; }
    void ActivateDocument(TFormEdit*) override {}
    int OpenFile(bool, const QString&, int, bool) override { return -1; }
    void OpenFileAsFileOpen(const QString&) override {}
    int OpenFileDialog(int) override { return -1; }
    TFormEdit* CreateFile(int) override { return nullptr; }
    int AskOpenOrNew(const QString&) override { return -1; }
    void UpdateStatusBarSyntax() override {}
    RCompile* CachedTemplate(const QString&) override { return nullptr; }
    int OfferRepositoryTemplates(TFormEdit*, const QString&, const unsigned char*, int) override { return 0; }
};

const QString kSuccessLine = QStringLiteral("Script executed successfully.");

// An engine without a window: scripts with neither a target nor an open source run in its main interpreter.
class RunEngineFixture : public ::testing::Test
{
protected:
    void TearDown() override { engine.EndExecution(); }

    // Runs the script at once on this thread: Execute's status.
    int RunAtOnce(const QByteArray& source, int kind = 1, const QString& arguments = QString())
    {
        const QString name = driver.AddFile(QStringLiteral("run.1sc"), source);
        return engine.Execute(kind, nullptr, name, 0, arguments, 1, nullptr, 0, -1, -1, 0);
    }

    TemplateTestDriver driver; // the file engine, the progress and no message boxes
    FakeBridgePanel panel;
    FakeBridgeWindow window;
    FakeRunHost host{window, panel};
    IdleDebugHost debugHost;
    IdleTemplateHost templateHost;
    RDebugCommands debugger{debugHost};
    RTemplateCommands templates{templateHost};
    RRunEngine engine{host, debugger, templates};
};

struct RunEndCase
{
    const char* name;
    int kind;
    const char* source;
    const char* arguments;
    int status;       // Execute's result: 0, or below 0 when the run never started
    bool successLine; // the success line closes the output
    int failedRuns;   // reported to the window-less program
    bool ended;       // the end of the run was processed (results refreshed, a document chosen)
};

std::ostream& operator<<(std::ostream& out, const RunEndCase& c)
{
    return out << c.name;
}

class RunEngineEnd : public RunEngineFixture, public ::testing::WithParamInterface<RunEndCase>
{
};

TEST_P(RunEngineEnd, TellsTheOutputAndTheWindowHowTheRunWent)
{
    const RunEndCase& c = GetParam();
    const int status = RunAtOnce(c.source, c.kind, QString::fromUtf8(c.arguments));
    if (c.status == 0)
        EXPECT_EQ(status, 0) << panel.AllText().toStdString();
    else
        EXPECT_LT(status, 0);
    EXPECT_EQ(panel.AllText().contains(kSuccessLine), c.successLine) << panel.AllText().toStdString();
    EXPECT_EQ(host.failedRuns, c.failedRuns);
    EXPECT_EQ(host.resultRefreshes, c.ended ? 1 : 0);
    // With neither a target nor a source the first visible document comes forward.
    EXPECT_EQ(host.selected, c.ended ? std::vector<TFormEdit*>{nullptr} : std::vector<TFormEdit*>{});
    EXPECT_TRUE(host.endAsks.empty());
    EXPECT_FALSE(engine.IsCompileQueued());
    EXPECT_EQ(engine.IsCompiling(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    RunEngine, RunEngineEnd,
    ::testing::Values(RunEndCase{"SilentScriptGetsTheSuccessLine", 1, "int x = 1;", "", 0, true, 0, true},
                      RunEndCase{"ScriptThatWroteKeepsItsOutputAlone", 1, "Printf(\"written\\n\");", "", 0, false, 0,
                                 true},
                      RunEndCase{"CompileErrorNeverRuns", 1, "int x = ;", "", -1, false, 1, false},
                      RunEndCase{"BadArgumentsNeverCompile", 1, "int x = 1;", "(a", -1, false, 0, false},
                      RunEndCase{"TemplateWithoutTargetIsRefused", 2, "int x = 1;", "", -2, false, 0, false}),
    [](const ::testing::TestParamInfo<RunEndCase>& info) { return std::string(info.param.name); });

struct ExitCase
{
    const char* name;
    const char* source;
    bool ask;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c)
{
    return out << c.name;
}

class RunEngineExit : public RunEngineFixture, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(RunEngineExit, EndsTheProgramAsTheScriptAsked)
{
    const ExitCase& c = GetParam();
    ASSERT_EQ(RunAtOnce(c.source), 0) << panel.AllText().toStdString();
    EXPECT_EQ(host.endAsks, std::vector<bool>{c.ask});
    EXPECT_EQ(host.resultRefreshes, 1);
    EXPECT_FALSE(gShutdownStarted);
}

INSTANTIATE_TEST_SUITE_P(RunEngine, RunEngineExit,
                         ::testing::Values(ExitCase{"ForcedTerminateDoesNotAsk", "Terminate(1);", false},
                                           ExitCase{"PlainTerminateAsksFirst", "Terminate(0);", true}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(RunEngineFixture, ExitRequestDuringShutdownIsIgnored)
{
    gShutdownStarted = true;
    const int status = RunAtOnce("Terminate(0);");
    gShutdownStarted = false;
    ASSERT_EQ(status, 0) << panel.AllText().toStdString();
    EXPECT_TRUE(host.endAsks.empty());
}

} // namespace
