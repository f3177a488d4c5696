#include "RAppGlobals.h"
#include "RCompile.h"
#include "RProject.h"
#include "RRunControl.h"
#include "RUtilFile.h"
#include "SaveWindowFixture.h"

#include <QApplication>
#include <QTimer>
#include <ostream>

namespace {

// Records what the exit and close paths ask of the runs; stopping fails when told to.
class TestRunControl : public RRunControl
{
public:
    int ForceStopExecute() override
    {
        ++stoppedAll;
        return stopResult;
    }
    int ForceStopExecute(RCompile* compile) override
    {
        stopped.push_back(compile);
        return stopResult;
    }
    void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName) override
    {
        renamed << oldName + QStringLiteral(" -> ") + newName;
    }
    int RunScriptOnShutdown() override
    {
        ++shutdownScripts;
        return 0;
    }

    int stopResult = 0;
    int stoppedAll = 0;
    int shutdownScripts = 0;
    std::vector<RCompile*> stopped;
    QStringList renamed;
};

} // namespace

class ProgramExit : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        fWindow->fRunControl = &fRuns;
    }
    void TearDown() override
    {
        gProject = nullptr;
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

    // A modified project over a file in the test folder; its save question gets the role given, the documents'
    // questions the fixture's answer.
    void OpenProject(int projectRole)
    {
        fProject = std::make_unique<RProject>();
        fProject->fFilename = fDir.Path(QStringLiteral("proj.zpj"));
        ASSERT_EQ(fProject->Write(), 0);
        fProject->fModified = 1;
        gProject = fProject.get();
        RMainDocumentOpen::fAsk = [this, documents = RMainDocumentOpen::fAsk,
                                   projectRole](QMessageBox::Icon icon, const QString& text, const QString& checkText,
                                                int* check, const QString& l1, int r1, const QString& l2, int r2,
                                                const QString& l3, int r3, const QString& l4, int r4) {
            if (text.startsWith(QLatin1String("Save changes to project"))) {
                ++fProjectQuestions;
                return projectRole;
            }
            return documents(icon, text, checkText, check, l1, r1, l2, r2, l3, r3, l4, r4);
        };
    }

    TestRunControl fRuns;
    std::unique_ptr<RProject> fProject;
    int fProjectQuestions = 0;
};

// The preparation's steps by the user's answers and the start-up flags.
struct PrepareCase
{
    const char* label;
    bool safeMode;
    int answer;
    bool project;
    int projectRole;
    int result;
    int scripts;
    int stops;
    bool workspaceWritten;
};

void PrintTo(const PrepareCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProgramExitPrepare : public ProgramExit, public ::testing::WithParamInterface<PrepareCase>
{
};

TEST_P(ProgramExitPrepare, RunsItsStepsInOrderAndStopsAtACancel)
{
    const PrepareCase& c = GetParam();
    gSafeMode = c.safeMode;
    if (c.project)
        OpenProject(c.projectRole);
    TFormEdit* window = OpenModified();
    ASSERT_TRUE(window);
    const QString name = window->GetFile()->GetName();
    fAnswer = c.answer;
    EXPECT_EQ(fWindow->MainExit()->PrepareToExit(), c.result);
    EXPECT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fRuns.shutdownScripts, c.scripts);
    EXPECT_EQ(fRuns.stoppedAll, c.stops);
    EXPECT_EQ(fProjectQuestions, c.project ? 1 : 0);
    EXPECT_EQ(R_FileExists(fDir.Path(QStringLiteral("proj.zwk"))), c.workspaceWritten);
    EXPECT_EQ(gShutdown, c.result == 1);
    // Preparing closes nothing: the documents go with the process.
    EXPECT_EQ(gEditList, QList<TFormEdit*>{window});
    EXPECT_EQ(ReadAll(name).at(0), c.answer == QMessageBox::YesRole ? char(0x42) : char(0));
}

INSTANTIATE_TEST_SUITE_P(
    , ProgramExitPrepare,
    ::testing::Values(
        PrepareCase{"Discard", false, QMessageBox::DestructiveRole, false, 0, 1, 1, 1, false},
        PrepareCase{"Save", false, QMessageBox::YesRole, false, 0, 1, 1, 1, false},
        PrepareCase{"Cancel", false, QMessageBox::RejectRole, false, 0, 0, 1, 0, false},
        PrepareCase{"SafeModeRunsNoScripts", true, QMessageBox::DestructiveRole, false, 0, 1, 0, 1, false},
        PrepareCase{"ProjectSaved", false, QMessageBox::DestructiveRole, true, QMessageBox::AcceptRole, 1, 1, 1, true},
        PrepareCase{"ProjectCancelled", false, QMessageBox::DestructiveRole, true, QMessageBox::RejectRole, 0, 1, 0,
                    false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProgramExit, CancelKeepsRunningAndTheNextCloseAsksAgain)
{
    ASSERT_TRUE(OpenModified());
    fFrame->show();
    fAnswer = QMessageBox::RejectRole;
    EXPECT_FALSE(fFrame->close());
    EXPECT_TRUE(fFrame->isVisible());
    EXPECT_FALSE(gShutdown);
    EXPECT_EQ(fQuestions.size(), 1u);
    EXPECT_FALSE(fFrame->close());
    EXPECT_EQ(fQuestions.size(), 2u);
    // The shut-down scripts run at every attempt.
    EXPECT_EQ(fRuns.shutdownScripts, 2);
    EXPECT_EQ(gEditList.size(), 1);
}

TEST_F(ProgramExit, DiscardWritesTheConfigurationAndEndsTheLoopWithTheExitCode)
{
    ASSERT_TRUE(OpenModified());
    fFrame->show();
    QFile::remove(ConfigName());
    gExitCode = 7;
    fAnswer = QMessageBox::DestructiveRole;
    QTimer::singleShot(0, fFrame, [this] { fFrame->close(); });
    // Only a loop that never ends reaches this one.
    QTimer::singleShot(10000, fFrame, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(fQuestions.size(), 1u);
    EXPECT_TRUE(QFile::exists(ConfigName()));
    EXPECT_TRUE(gShutdown);
    EXPECT_EQ(fRuns.stoppedAll, 1);
}

TEST_F(ProgramExit, CloseDuringAMainThreadProgressIsIgnored)
{
    ASSERT_TRUE(OpenModified());
    fFrame->show();
    gProgressMain->depth = 1;
    EXPECT_FALSE(fFrame->close());
    gProgressMain->depth = 0;
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_EQ(fRuns.shutdownScripts, 0);
    EXPECT_TRUE(fFrame->isVisible());
    EXPECT_FALSE(gShutdown);

    fAnswer = QMessageBox::RejectRole;
    EXPECT_FALSE(fFrame->close());
    EXPECT_EQ(fQuestions.size(), 1u);
}

TEST_F(ProgramExit, AClosingDocumentStopsItsRunsOrStaysOpen)
{
    TFormEdit* window = Open(fDir.Write(QStringLiteral("a.bin"), Counting(8)));
    ASSERT_TRUE(window);
    auto* compile = new RCompile;
    window->SetTemplate(compile);
    fRuns.stopResult = -1;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), -1);
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Error: Could not close file because template could not be stopped.")});
    EXPECT_EQ(gEditList, QList<TFormEdit*>{window});

    // A template the cache holds serves other documents and is not stopped.
    compile->cached = 1;
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), 1);
    EXPECT_EQ(fRuns.stopped, std::vector<RCompile*>{compile});
    delete compile;
}

TEST_F(ProgramExit, ExitCommandEndsTheLoopLikeTheCloseButton)
{
    fFrame->show();
    gExitCode = 3;
    QTimer::singleShot(0, fWindow, [this] { fWindow->ActionFileExit->trigger(); });
    QTimer::singleShot(10000, fFrame, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_TRUE(fQuestions.empty());
}
