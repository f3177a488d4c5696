#include "ArgumentRecorder.h"
#include "DialogAnswerer.h"
#include "ExecuteFixture.h"
#include "FormOpenDrive.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RRunControl.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"
#include "SaveWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>
#include <ostream>

namespace {

// One log of what the exit asks of the runs, the project and the user, in the order it asks.
struct ExitLog
{
    QStringList steps;
};

class LoggingRuns : public RRunControl
{
public:
    explicit LoggingRuns(ExitLog& log) : fLog(log) {}
    int ForceStopExecute() override
    {
        fLog.steps << QStringLiteral("stop runs");
        return 0;
    }
    int ForceStopExecute(RCompile*) override { return 0; }
    void UpdateActiveScriptTemplate(const QString&, const QString&) override {}
    int RunScriptOnShutdown() override
    {
        fLog.steps << QStringLiteral("shut-down scripts");
        return 0;
    }

private:
    ExitLog& fLog;
};

// The program path and PATH of one test, put back afterwards.
class RestartSandbox
{
public:
    RestartSandbox()
        : fPath(qgetenv("PATH")), fDisplay(qgetenv("DISPLAY")), fHadDisplay(qEnvironmentVariableIsSet("DISPLAY"))
    {
    }
    ~RestartSandbox()
    {
        qputenv("PATH", fPath);
        if (fHadDisplay)
            qputenv("DISPLAY", fDisplay);
        else
            qunsetenv("DISPLAY");
        RApplication::SetApplicationFilePathForTest(QString());
    }
    // The folder first, then the system's own, which the recorders' shell needs: a pkexec there is the one the
    // restart finds.
    static void SetPath(const QString& folder)
    {
        qputenv("PATH", (folder + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit());
    }
    // Nothing but the folder: no pkexec to find.
    static void SetOnlyPath(const QString& folder) { qputenv("PATH", folder.toLocal8Bit()); }

private:
    QByteArray fPath;
    QByteArray fDisplay;
    bool fHadDisplay;
};

} // namespace

class ExitRestart : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        fWindow->fRunControl = &fRuns;
        fProject.fFilename = fDir.Path(QStringLiteral("proj.zpj"));
        fProject.fIncludeWorkspace = 0;
        gRestart = 0;
    }
    void TearDown() override
    {
        gRestart = 0;
        gProject = nullptr;
        gSafeMode = false;
        fWindow->fRunControl = nullptr;
        SaveWindowFixture::TearDown();
    }

    TFormEdit* OpenModified()
    {
        TFormEdit* window = Open(fDir.Write(QStringLiteral("a.bin"), Counting(8)));
        if (window)
            Poke(window, 0, 0x42);
        return window;
    }

    ExitLog fLog;
    LoggingRuns fRuns{fLog};
    RProject fProject;
};

TEST_F(ExitRestart, PreparationRunsItsStepsInOrder)
{
    ASSERT_EQ(fProject.Write(), 0);
    fProject.fModified = 1;
    fProject.fIncludeWorkspace = 1;
    gProject = &fProject;
    ASSERT_TRUE(OpenModified());
    fAnswer = QMessageBox::DestructiveRole;
    const auto ask = RMainDocumentOpen::fAsk;
    RMainDocumentOpen::fAsk = [this, ask](QMessageBox::Icon icon, const QString& text, const QString& title, int* check,
                                          const QString& l1, int r1, const QString& l2, int r2, const QString& l3,
                                          int r3, const QString& l4, int r4) {
        // The application workspace is stored before the project is asked about.
        if (text.startsWith(QLatin1String("Save changes to project")))
            fLog.steps << QStringLiteral("project question, workspace of %1")
                              .arg(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles());
        else
            fLog.steps << QStringLiteral("save question");
        return ask(icon, text, title, check, l1, r1, l2, r2, l3, r3, l4, r4);
    };
    const QString projectWorkspace = fDir.Path(QStringLiteral("proj.zwk"));
    EXPECT_EQ(fWindow->MainExit()->PrepareToExit(), 1);
    // A project with its own workspace keeps the layout there, not in the application's.
    EXPECT_EQ(fLog.steps,
              (QStringList{QStringLiteral("shut-down scripts"), QStringLiteral("save question"),
                           QStringLiteral("project question, workspace of 0"), QStringLiteral("stop runs")}));
    EXPECT_TRUE(QFile::exists(projectWorkspace));
    EXPECT_TRUE(gShutdown);

    // Without a workspace of the project's own the application's is filled before the project question.
    gShutdown = false;
    fLog.steps.clear();
    QFile::remove(projectWorkspace);
    fProject.fIncludeWorkspace = 0;
    EXPECT_EQ(fWindow->MainExit()->PrepareToExit(), 1);
    EXPECT_EQ(fLog.steps,
              (QStringList{QStringLiteral("shut-down scripts"), QStringLiteral("save question"),
                           QStringLiteral("project question, workspace of 1"), QStringLiteral("stop runs")}));
    EXPECT_FALSE(QFile::exists(projectWorkspace));
    EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetFileName(0), fDir.Path(QStringLiteral("a.bin")));
    RMainDocumentOpen::fAsk = ask;
}

TEST_F(ExitRestart, ACancelledSaveQuestionLeavesEverythingAndTheScriptsRunAgain)
{
    ASSERT_TRUE(OpenModified());
    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->MainExit()->PrepareToExit(), 0);
    EXPECT_EQ(fWindow->MainExit()->PrepareToExit(), 0);
    EXPECT_EQ(fLog.steps, (QStringList{QStringLiteral("shut-down scripts"), QStringLiteral("shut-down scripts")}));
    EXPECT_FALSE(gShutdown);
    EXPECT_EQ(gEditList.size(), 1);
    EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles(), 0);
}

// Restart codes and what the new process gets.
struct RestartCase
{
    const char* label;
    int code;
    QStringList arguments;
    bool elevated;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExitRestartCodes : public ExitRestart, public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(ExitRestartCodes, StartsTheProgramWithItsArguments)
{
    const RestartCase& c = GetParam();
    RestartSandbox sandbox;
    TestDir bin;
    ArgumentRecorder program(bin, QStringLiteral("ZyqEditor"), true);
    ArgumentRecorder pkexec(bin, QStringLiteral("pkexec"), true);
    RApplication::SetApplicationFilePathForTest(program.Script());
    RestartSandbox::SetPath(bin.Path(QString()));
    qputenv("DISPLAY", ":42");

    CloseBoxes();
    fWindow->MainExit()->RestartApplication(c.code);
    const QList<QStringList> runs = program.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1) << "one start of the program, through pkexec or not";
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
    const QString folder = QDir(RStandardPaths::GetCurrentDir(false)).canonicalPath();
    QStringList expected{folder};
    if (c.elevated) {
        // pkexec hands on the display by "env" and names the program by its absolute path.
        expected << QStringLiteral("env") << QStringLiteral("DISPLAY=:42");
        const QStringList got = runs[0];
        ASSERT_GE(got.size(), 3);
        EXPECT_EQ(got.mid(0, 3), expected);
        const qsizetype at = got.indexOf(program.Script());
        ASSERT_GT(at, 2) << got.join(QLatin1Char(' ')).toStdString();
        for (qsizetype i = 3; i < at; ++i)
            EXPECT_TRUE(got[i].contains(QLatin1Char('='))) << got[i].toStdString();
        EXPECT_EQ(got.mid(at + 1), c.arguments);
    } else {
        EXPECT_EQ(runs[0], expected + c.arguments);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ExitRestartCodes,
    ::testing::Values(RestartCase{"Reset", 100, {QStringLiteral("-wait"), QStringLiteral("-resetall")}, false},
                      RestartCase{"ImportedSettings", 101, {QStringLiteral("-wait")}, false},
                      RestartCase{"NewProcess", 102, {QStringLiteral("-wait")}, false},
                      RestartCase{"Administrator", 103, {QStringLiteral("-wait")}, true},
                      RestartCase{
                          "AdministratorDrive", 104, {QStringLiteral("-wait"), QStringLiteral("-opendrive")}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ExitRestart, AFailedStartIsReported)
{
    struct
    {
        int code;
        const char* message;
    } const cases[] = {
        {102, "Error: Could not restart application."},
        {103, "Error: Could not restart application. Ensure that 'pkexec' is installed."},
        {104, "Error: Could not restart application. Ensure that 'pkexec' is installed."},
    };
    RestartSandbox sandbox;
    TestDir empty;
    // No pkexec to find, and a program that is not there.
    RestartSandbox::SetOnlyPath(empty.Path(QString()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RApplication::SetApplicationFilePathForTest(empty.Path(QStringLiteral("gone")));
        CloseBoxes();
        fWindow->MainExit()->RestartApplication(c.code);
        EXPECT_EQ(BoxTexts(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST_F(ExitRestart, TerminationWritesTheConfigurationExceptForAnImportAndEndsWithTheExitCode)
{
    struct
    {
        int code;
        bool written;
    } const cases[] = {{101, false}, {102, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RestartSandbox sandbox;
        TestDir bin;
        ArgumentRecorder program(bin, QStringLiteral("ZyqEditor"), false);
        RApplication::SetApplicationFilePathForTest(program.Script());
        ASSERT_TRUE(QFile::remove(ConfigName()) || !QFile::exists(ConfigName()));
        const QByteArray imported("an imported settings file");
        {
            QFile out(ConfigName());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(imported);
        }
        gRestart = c.code;
        gExitCode = 5;
        QTimer::singleShot(0, fWindow, [this] { fWindow->MainExit()->TerminateApplication(); });
        QTimer::singleShot(10000, fWindow, [] { QCoreApplication::exit(-999); });
        EXPECT_EQ(QApplication::exec(), 5);
        EXPECT_EQ(program.WaitForRuns(1).size(), 1);
        EXPECT_EQ(ReadAll(ConfigName()) != imported, c.written);
        gShutdown = false;
        gExitCode = 0;
    }
}

TEST_F(ExitRestart, RestartAsAdministratorAsksWritesAndEnds)
{
    RestartSandbox sandbox;
    TestDir bin;
    ArgumentRecorder program(bin, QStringLiteral("ZyqEditor"), false);
    ArgumentRecorder pkexec(bin, QStringLiteral("pkexec"), false);
    RApplication::SetApplicationFilePathForTest(program.Script());
    RestartSandbox::SetPath(bin.Path(QString()));
    // The slot itself: the entry is disabled for a process with administrator rights, as the tests may run.
    ASSERT_TRUE(OpenModified());
    QFile::remove(ConfigName());

    // Cancelled: nothing restarts.
    fAnswer = QMessageBox::RejectRole;
    fWindow->on_ActionFileRestartAsAdmin_triggered();
    EXPECT_EQ(gRestart, 0);
    EXPECT_FALSE(gShutdown);

    fAnswer = QMessageBox::DestructiveRole;
    QTimer::singleShot(0, fWindow, [this] { fWindow->MainExit()->RestartAsAdmin(); });
    QTimer::singleShot(10000, fWindow, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(fQuestions.size(), 2u);
    EXPECT_EQ(gRestart, 103);
    EXPECT_TRUE(QFile::exists(ConfigName()));
    const QList<QStringList> runs = pkexec.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].value(0), QStringLiteral("env"));
    EXPECT_EQ(runs[0].mid(runs[0].indexOf(program.Script())), (QStringList{program.Script(), QStringLiteral("-wait")}));
    gShutdown = false;
}

TEST_F(ExitRestart, OpenDriveRestartAsAdministratorAsksAndComesBackToTheDialog)
{
    RestartSandbox sandbox;
    TestDir bin;
    ArgumentRecorder program(bin, QStringLiteral("ZyqEditor"), false);
    ArgumentRecorder pkexec(bin, QStringLiteral("pkexec"), false);
    RApplication::SetApplicationFilePathForTest(program.Script());
    RestartSandbox::SetPath(bin.Path(QString()));
    // The button is there for a standard user only, whoever runs the tests.
    const bool admin = std::exchange(gIsAdminUser, false);
    delete FormOpenDrive;
    ASSERT_TRUE(OpenModified());
    QFile::remove(ConfigName());
    DialogAnswerer<TFormOpenDrive> answers;
    auto restart = [](TFormOpenDrive* dialog) {
        EXPECT_TRUE(dialog->ButtonRestart->isEnabled());
        dialog->ButtonRestart->click();
    };

    // The save question cancelled: the program stays and nothing restarts.
    answers.Add(restart);
    fAnswer = QMessageBox::RejectRole;
    fWindow->ActionFileOpenDrive->trigger();
    EXPECT_EQ(1, answers.answered);
    EXPECT_EQ(gRestart, 0);
    EXPECT_FALSE(gShutdown);
    EXPECT_FALSE(QFile::exists(ConfigName()));

    answers.Add(restart);
    fAnswer = QMessageBox::DestructiveRole;
    QTimer::singleShot(0, fWindow, [this] { fWindow->ActionFileOpenDrive->trigger(); });
    QTimer::singleShot(10000, fWindow, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(2, answers.answered);
    EXPECT_EQ(gRestart, 104);
    EXPECT_TRUE(QFile::exists(ConfigName()));
    const QList<QStringList> runs = pkexec.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].mid(runs[0].indexOf(program.Script())),
              (QStringList{program.Script(), QStringLiteral("-wait"), QStringLiteral("-opendrive")}));
    gShutdown = false;
    delete FormOpenDrive;
    gIsAdminUser = admin;
}

TEST_F(ExitRestart, TheApplicationWorkspaceTravelsInTheConfigurationWhenTheStartupActionReopens)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(8))));
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("b.bin"), Counting(8))));
    struct
    {
        int action;
        int flag;
    } const cases[] = {{3, 1}, {4, 1}, {0, 0}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        gConfig->fStartupAction = c.action;
        fWindow->WorkspaceCommands()->StoreWorkspace(fWindow->WorkspaceCommands()->GetAppWorkspace());
        MemStream out;
        ASSERT_EQ(fWindow->WriteOptions(out.f(), RWorkspace::kVersion), 0);
        MemStream expectedRecord;
        fWindow->WorkspaceCommands()->GetAppWorkspace()->Write(expectedRecord.f());
        const QByteArray bytes = out.Bytes();
        // The block ends with the workspace flag, the record when the flag is 1, and the debugging switch.
        const qsizetype recordSize = c.flag ? expectedRecord.Bytes().size() : 0;
        const QByteArray flagBytes = bytes.mid(bytes.size() - 4 - recordSize - 4, 4);
        EXPECT_EQ(flagBytes, QByteArray::fromHex(c.flag ? "01000000" : "00000000"));
        if (c.flag) {
            EXPECT_EQ(bytes.mid(bytes.size() - 4 - recordSize, recordSize), expectedRecord.Bytes());
        }

        fWindow->WorkspaceCommands()->GetAppWorkspace()->Clear();
        MemStream in(bytes);
        ASSERT_EQ(fWindow->ReadOptions(in.f(), RWorkspace::kVersion), 0);
        EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles(), c.flag ? 2 : 0);
        EXPECT_EQ(std::fgetc(in.f()), EOF);
    }

    // A damaged record makes the block report damage.
    gConfig->fStartupAction = 3;
    MemStream out;
    ASSERT_EQ(fWindow->WriteOptions(out.f(), RWorkspace::kVersion), 0);
    MemStream damaged(out.Bytes().left(out.Bytes().size() - 30));
    EXPECT_EQ(fWindow->ReadOptions(damaged.f(), RWorkspace::kVersion), -1);
}

TEST_F(ExitRestart, WriteConfigStoresTheLayoutFirstOnlyWhenAsked)
{
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), Counting(8))));
    fWindow->WriteConfig(0);
    EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles(), 0);
    fWindow->WriteConfig(1);
    EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles(), 1);

    // Not while a project keeps the layout itself.
    fProject.fIncludeWorkspace = 1;
    gProject = &fProject;
    fWindow->WorkspaceCommands()->GetAppWorkspace()->Clear();
    fWindow->WriteConfig(1);
    EXPECT_EQ(fWindow->WorkspaceCommands()->GetAppWorkspace()->GetNumFiles(), 0);
}

class ExitRestartScripts : public ExecuteFixture
{
protected:
    void TearDown() override
    {
        for (int i = 0; i < gConfig->fScripts.GetCount(); ++i)
            delete static_cast<RScript*>(gConfig->fScripts.Get(i));
        gConfig->fScripts.Clear();
        gSafeMode = false;
        ExecuteFixture::TearDown();
    }
    void Mark(const QString& fileName, bool startup, bool shutdown)
    {
        auto* script = new RScript;
        script->name = fileName;
        script->fileName = fileName;
        script->runOnStartup = startup ? 1 : 0;
        script->runOnShutdown = shutdown ? 1 : 0;
        gConfig->fScripts.Add(script);
    }
};

TEST_F(ExitRestartScripts, MarkedScriptsRunInOrderUpToTheFirstNameThatDoesNotExpand)
{
    Mark(Source(QStringLiteral("one.zsc"), "Printf(\"one\\n\");\n"), true, true);
    Mark(Source(QStringLiteral("skip.zsc"), "Printf(\"unmarked\\n\");\n"), false, false);
    Mark(Source(QStringLiteral("two.zsc"), "Printf(\"two\\n\");\n"), true, true);
    Mark(QStringLiteral("($NO_SUCH_FOLDER)/x.zsc"), true, true);
    Mark(Source(QStringLiteral("three.zsc"), "Printf(\"three\\n\");\n"), true, true);

    EXPECT_EQ(fWindow->RunEngine()->RunScriptOnStartup(), -1);
    // Queued for the interpreter thread, not run here.
    EXPECT_TRUE(fWindow->IsCompileQueued() || fWindow->IsCompileRunning());
    ASSERT_TRUE(WaitIdle());
    QString out = Output();
    EXPECT_TRUE(out.contains(QStringLiteral("one\n")));
    EXPECT_LT(out.indexOf(QStringLiteral("one\n")), out.indexOf(QStringLiteral("two\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("three"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("unmarked")));

    FormOutput->ClearOutput();
    EXPECT_EQ(fWindow->RunEngine()->RunScriptOnShutdown(), -1);
    EXPECT_FALSE(gShutdownStarted);
    ASSERT_TRUE(WaitIdle());
    out = Output();
    EXPECT_TRUE(out.contains(QStringLiteral("two\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("three"))) << out.toStdString();
}
