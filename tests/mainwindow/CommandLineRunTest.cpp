// Carrying out command-line arguments in the window: files, wildcards, the options without a document, the ends
// of the run and the queue of forwarded arguments.

#include "FormEdit.h"
#include "RAppGlobals.h"
#include "RFileFactory.h"
#include "RMainGlobals.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "SaveWindowFixture.h"

#include <QDir>
#include <ostream>

namespace {

class CommandLineRun : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        RStandardPaths::SetCurrentDir(fDir.Path(QString()));
        CloseBoxes();
    }

    void TearDown() override
    {
        gShutdown = false;
        gSuppressErrors = false;
        gNoInterface = false;
        gErrorsOccurred = false;
        gExitCode = 0;
        SaveWindowFixture::TearDown();
    }

    // Runs the arguments as the program's own, after the program's name.
    void Run(const QStringList& arguments)
    {
        fWindow->CommandLine()->Run(QStringList{QStringLiteral("zyq")} + arguments);
    }
    QString Make(const QString& name, int size = 32) const { return fDir.Write(name, Counting(size)); }
    static QString Current() { return gFile ? gFile->GetName() : QString(); }
    static bool IsOpen(const QString& name) { return FormZyqEd->FindFile(name, RFile::kDocument) >= 0; }
};

// Every option that needs a document says so, and nothing opens.
struct NoDocumentCase
{
    const char* argument;
    const char* message;

    friend void PrintTo(const NoDocumentCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineRunNoDocument : public CommandLineRun, public ::testing::WithParamInterface<NoDocumentCase>
{
};

TEST_P(CommandLineRunNoDocument, ReportsThatNoFileIsOpen)
{
    EXPECT_LT(fWindow->CommandLine()->Process(QLatin1String(GetParam().argument)), 0);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: ") + QLatin1String(GetParam().message)});
    EXPECT_EQ(OpenFileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineRunNoDocument,
    ::testing::Values(NoDocumentCase{"-close", "Could not close file since no file is currently open."},
                      NoDocumentCase{"-save", "Could not save file since no file is currently open."},
                      NoDocumentCase{"-SAVE:out.bin", "Could not save file since no file is currently open."},
                      NoDocumentCase{"-readonly", "Could not set read-only for file since no file was open."},
                      NoDocumentCase{"-readonlyall", "Could not set read-only for files since no files were open."},
                      NoDocumentCase{"-select:0:1", "Could not make selection since no file is currently open."},
                      NoDocumentCase{"-startaddress:0x10",
                                     "Could not set starting address since no file is currently open."},
                      NoDocumentCase{"-template:hdr.bt", "Could not run template because no file is currently open."},
                      NoDocumentCase{"-drive:/dev/sda", "Could not open drive '/dev/sda'."},
                      NoDocumentCase{"-drive:", "Could not open drive ''."}));

TEST_F(CommandLineRun, FileArgumentsOpenAndPlaceTheCursor)
{
    const QString data = Make(QStringLiteral("data.bin"), 64);
    Run({QStringLiteral("data.bin@0x10@4")});
    ASSERT_EQ(Current(), data);
    EXPECT_EQ(gEdit->GetCursorPos(), 16);
    EXPECT_EQ(gEdit->GetSelStart(), 16);
    EXPECT_EQ(gEdit->GetSelSize(), 4);
    EXPECT_TRUE(gCommandLineProcessed);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineRun, NoArgumentsStillMarkTheCommandLineDone)
{
    Run({});
    EXPECT_TRUE(gCommandLineProcessed);
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(CommandLineRun, ExitInAnyCaseEndsTheRunThere)
{
    const QString a = Make(QStringLiteral("a.bin"));
    const QString b = Make(QStringLiteral("b.bin"));
    Run({QStringLiteral("a.bin"), QStringLiteral("-EXIT"), QStringLiteral("b.bin")});
    EXPECT_TRUE(gShutdown);
    EXPECT_TRUE(IsOpen(a));
    EXPECT_FALSE(IsOpen(b));
    EXPECT_EQ(gExitCode, 0);
}

TEST_F(CommandLineRun, ExitNoErrorsGoesOnAfterAFailedRun)
{
    const QString b = Make(QStringLiteral("b.bin"));
    gErrorsOccurred = true;
    Run({QStringLiteral("-exitnoerrors"), QStringLiteral("b.bin")});
    EXPECT_FALSE(gShutdown);
    EXPECT_TRUE(IsOpen(b));

    gErrorsOccurred = false;
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-ExitNoErrors")), 0);
    EXPECT_TRUE(gShutdown);
}

TEST_F(CommandLineRun, SuppressedErrorsShowNoBoxButSetTheExitCode)
{
    Run({QStringLiteral("-nowarnings"), QStringLiteral("-close")});
    EXPECT_TRUE(gSuppressErrors);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(gExitCode, -100);
}

TEST_F(CommandLineRun, WildcardOpensTheMatchesOfItsFolderOnly)
{
    const QString one = Make(QStringLiteral("one.bin"));
    const QString two = Make(QStringLiteral("TWO.BIN"));
    const QString other = Make(QStringLiteral("three.dat"));
    ASSERT_TRUE(QDir().mkpath(fDir.Path(QStringLiteral("sub"))));
    const QString nested = Make(QStringLiteral("sub/four.bin"));
    Run({QStringLiteral("*.bin@2")});
    EXPECT_TRUE(IsOpen(one));
    EXPECT_TRUE(IsOpen(two));
    EXPECT_FALSE(IsOpen(other));
    EXPECT_FALSE(IsOpen(nested));
    ASSERT_TRUE(gEdit);
    EXPECT_EQ(gEdit->GetCursorPos(), 2);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineRun, WildcardWithoutAMatchNamesTheExpandedPattern)
{
    Make(QStringLiteral("one.bin"));
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("*.nothing")), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: No filenames matched the filter '") +
                                      fDir.Path(QStringLiteral("*.nothing")) + QStringLiteral("'.")});
    EXPECT_EQ(OpenFileCount(), 0);
}

// With a window a missing file is offered for creation; without one it is an open failure, never created.
TEST_F(CommandLineRun, MissingFileIsOnlyOfferedWithAWindow)
{
    const QString missing = fDir.Path(QStringLiteral("missing.bin"));
    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("missing.bin")), -1);
    EXPECT_EQ(fQuestions.size(), 1u);

    gNoInterface = true;
    gExitCode = 0;
    fAnswer = QMessageBox::AcceptRole;
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("missing.bin")), -1);
    EXPECT_EQ(fQuestions.size(), 1u);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(gExitCode, -100);
}

TEST_F(CommandLineRun, UnknownOptionWarnsWithAWindowAndFailsWithout)
{
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-bogus")), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Warning: Unrecognized command line argument: '-bogus'.")});
    EXPECT_EQ(gExitCode, 0);

    gNoInterface = true;
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-resetallx")), -1);
    EXPECT_EQ(gExitCode, -100);
}

TEST_F(CommandLineRun, ScriptWithALineOpensItThereInsteadOfRunning)
{
    const QString script = fDir.Write(QStringLiteral("x.zsc"), "int a;\nint b;\nExit(4);\nint d;\n");
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-script:x.zsc@3")), 0);
    ASSERT_EQ(Current(), script);
    EXPECT_EQ(gEdit->GetCursorPos(), 14);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_EQ(gExitCode, 0);
}

TEST_F(CommandLineRun, CwdMovesWhereLaterRelativeNamesResolve)
{
    ASSERT_TRUE(QDir().mkpath(fDir.Path(QStringLiteral("b/c"))));
    const QString b = Make(QStringLiteral("b/b.bin"));
    Run({QStringLiteral("-cwd:") + fDir.Path(QStringLiteral("b/c")), QStringLiteral("../b.bin")});
    EXPECT_EQ(Current(), b);
}

TEST_F(CommandLineRun, SaveWithANameSavesTheActiveDocumentUnderItsFullPath)
{
    Make(QStringLiteral("a.bin"), 16);
    Run({QStringLiteral("a.bin"), QStringLiteral("-save:out.bin")});
    const QString out = fDir.Path(QStringLiteral("out.bin"));
    EXPECT_EQ(ReadAll(out), Counting(16));
    EXPECT_EQ(Current(), out);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineRun, ReadOnlyAllLeavesNonDocumentsAlone)
{
    const QString a = Make(QStringLiteral("a.bin"));
    const QString b = Make(QStringLiteral("b.bin"));
    RFile* insert = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
    ASSERT_EQ(insert->Open(Make(QStringLiteral("insert.bin")), 0), 0);
    Run({QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("-readonly")});
    EXPECT_FALSE(fWindow->FindFilePtr(a, 0)->IsReadOnly());
    EXPECT_TRUE(fWindow->FindFilePtr(b, 0)->IsReadOnly());

    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-READONLYALL")), 0);
    EXPECT_TRUE(fWindow->FindFilePtr(a, 0)->IsReadOnly());
    EXPECT_TRUE(fWindow->FindFilePtr(b, 0)->IsReadOnly());
    EXPECT_FALSE(insert->IsReadOnly());
    EXPECT_EQ(fWindow->MainSaveClose()->CloseInsertFile(fDir.Path(QStringLiteral("insert.bin"))), 0);
}

TEST_F(CommandLineRun, ForwardedArgumentsRunInOrderUntilAnExit)
{
    const QString a = Make(QStringLiteral("a.bin"));
    const QString b = Make(QStringLiteral("b.bin"));
    gExtraParams = new RStringList;
    for (const QString& argument : {a, QStringLiteral("-select:1:2"), QStringLiteral("-exit"), b})
        gExtraParams->Add(argument);
    fWindow->CommandLine()->RunQueued();
    EXPECT_TRUE(IsOpen(a));
    EXPECT_EQ(gEdit->GetSelSize(), 2);
    EXPECT_FALSE(IsOpen(b));
    EXPECT_EQ(gExtraParams, nullptr);
}

TEST_F(CommandLineRun, OpenFilesSkipsOpenOnesAndSelectsTheLast)
{
    const QString a = Make(QStringLiteral("a.bin"));
    const QString b = Make(QStringLiteral("b.bin"));
    const QString c = Make(QStringLiteral("c.bin"));
    fWindow->CommandLine()->Process(a);
    TFormEdit* first = gEdit;
    fWindow->CommandLine()->OpenFiles({b, a, c, b});
    EXPECT_EQ(OpenFileCount(), 3);
    EXPECT_EQ(ViewCount(first), 1);
    EXPECT_EQ(Current(), b);
    EXPECT_TRUE(fQuestions.empty());
}

} // namespace
