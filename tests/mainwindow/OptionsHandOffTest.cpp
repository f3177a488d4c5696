#include "ArgumentRecorder.h"
#include "FormOptions.h"
#include "RApplication.h"
#include "RMainGlobals.h"
#include "RTheme.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

class OptionsHandOff : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        gRestart = 0;
    }
    void TearDown() override
    {
        gRestart = 0;
        gShutdown = false;
        gExitCode = 0;
        RApplication::SetApplicationFilePathForTest(QString());
        SaveWindowFixture::TearDown();
    }
};

TEST_F(OptionsHandOff, ToolsOptionsIsEnabledWithAndWithoutADocument)
{
    fWindow->UpdateMenus(1);
    EXPECT_TRUE(fWindow->ActionToolsOptions->isEnabled());
    EXPECT_EQ(fWindow->ActionToolsOptions->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    ASSERT_TRUE(Open(fDir.Write(QStringLiteral("a.bin"), "abc")));
    fWindow->UpdateMenus(1);
    EXPECT_TRUE(fWindow->ActionToolsOptions->isEnabled());
}

TEST_F(OptionsHandOff, OkWritesTheConfigurationAndCancelLeavesTheFile)
{
    QFile::remove(ConfigName());
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
        dialog->EditHistorySize->setText(QStringLiteral("11"));
        dialog->ButtonOK->click();
    });
    fWindow->ActionToolsOptions->trigger();
    ASSERT_NE(FormOptions, nullptr);
    EXPECT_EQ(FormOptions->parentWidget(), fFrame);
    EXPECT_EQ(gConfig->fRecentListSize, 11);
    const QByteArray written = ReadAll(ConfigName());
    EXPECT_FALSE(written.isEmpty());

    // One dialog for the process; Cancel writes nothing and changes nothing.
    TFormOptions* first = FormOptions;
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
        dialog->EditHistorySize->setText(QStringLiteral("12"));
        dialog->ButtonCancel->click();
    });
    fWindow->ShowOptions(-1);
    EXPECT_EQ(FormOptions, first);
    EXPECT_EQ(gConfig->fRecentListSize, 11);
    EXPECT_EQ(ReadAll(ConfigName()), written);
}

TEST_F(OptionsHandOff, TheInspectorsOptionsRequestOpensTheDialogOnItsPage)
{
    int shown = -1;
    WhenOptionsShow(fWindow, [&shown](TFormOptions* dialog) {
        shown = dialog->fCurrentPage;
        dialog->ButtonCancel->click();
    });
    fWindow->ShowOptions(23);
    EXPECT_EQ(shown, 23);
}

TEST_F(OptionsHandOff, ARestartThatTheUserRefusesAtTheSaveQuestionKeepsTheProgramRunning)
{
    TFormEdit* document = Open(fDir.Write(QStringLiteral("a.bin"), "abc"));
    ASSERT_TRUE(document);
    Poke(document, 0, 0x41);
    fAnswer = QMessageBox::RejectRole;
    CloseBoxes(Press(QStringLiteral("&Reset Application")));
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) { dialog->ActionResetApplication->trigger(); });
    fWindow->ShowOptions(-1);
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_FALSE(fQuestions.empty()) << "the modified document was asked about";
    EXPECT_EQ(gRestart, 0);
    EXPECT_FALSE(gShutdown);
    EXPECT_TRUE(document->GetFile()->IsModified());
}

TEST_F(OptionsHandOff, AnAcceptedRestartEndsTheProgramAndStartsItWithTheResetArguments)
{
    TestDir bin;
    ArgumentRecorder program(bin, QStringLiteral("ZyqEditor"), false);
    RApplication::SetApplicationFilePathForTest(program.Script());
    QFile::remove(ConfigName());
    CloseBoxes(Press(QStringLiteral("&Reset Application")));
    gExitCode = 3;
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) { dialog->ActionResetApplication->trigger(); });
    QTimer::singleShot(0, fWindow, [this] { fWindow->ShowOptions(-1); });
    QTimer::singleShot(20000, fWindow, [] { QCoreApplication::exit(-999); });
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_EQ(gRestart, 100);
    const QList<QStringList> runs = program.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], (QStringList{QStringLiteral("-wait"), QStringLiteral("-resetall")}));
    // The reset restart writes the configuration as a normal exit does.
    EXPECT_TRUE(QFile::exists(ConfigName()));
}

// Every remembered value the program reads and writes with the dialogs' blocks survives a round trip unchanged. The
// window's own toolbar and dock state settles its sizes in the first round, which a restored window reports anew.
TEST_F(OptionsHandOff, AConfigurationWrittenReadAndWrittenAgainIsByteIdentical)
{
    TFormOptions::fOptions.fWidth = 900;
    TFormOptions::fOptions.fHeight = 700;
    bool cancelled = false;
    gConfig->Write();
    ASSERT_TRUE(fWindow->ReadConfig(cancelled));
    gConfig->Write();
    const QByteArray first = ReadAll(ConfigName());
    TFormOptions::fOptions = TFormOptionsOptions();
    ASSERT_TRUE(fWindow->ReadConfig(cancelled));
    EXPECT_EQ(TFormOptions::fOptions.fWidth, 900);
    EXPECT_EQ(TFormOptions::fOptions.fHeight, 700);
    gConfig->Write();
    const QByteArray second = ReadAll(ConfigName());
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(at, first.size()) << "first difference at " << at;
    TFormOptions::fOptions = TFormOptionsOptions();
}

TEST_F(OptionsHandOff, AFileTheDialogAsksForIsOpenedOrBroughtToTheFront)
{
    const QString first = fDir.Write(QStringLiteral("first.bin"), "1");
    const QString second = fDir.Write(QStringLiteral("second.bin"), "2");
    TFormEdit* opened = Open(first);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(Open(second));
    const int documents = int(gEditList.size());
    for (const QString& name : {first, fDir.Write(QStringLiteral("third.bin"), "3")}) {
        SCOPED_TRACE(name.toStdString());
        WhenOptionsShow(fWindow, [name](TFormOptions* dialog) {
            dialog->fFileToOpen = name;
            dialog->ButtonOK->click();
        });
        fWindow->ShowOptions(-1);
        ASSERT_TRUE(gEdit);
        EXPECT_EQ(gEdit->GetFilename(), name);
    }
    EXPECT_EQ(int(gEditList.size()), documents + 1);
}

TEST_F(OptionsHandOff, ACancelAfterTheThemeWasTouchedPutsTheThemeBack)
{
    const QString before = gTheme->fName;
    const RColor color = gTheme->GetColor(0);
    WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
        gTheme->ChangeTheme(QStringLiteral("Dark"), 1, 1);
        dialog->fThemeTouched = 1;
        dialog->ButtonCancel->click();
    });
    fWindow->ShowOptions(-1);
    EXPECT_EQ(gTheme->fName, before);
    EXPECT_EQ(gTheme->GetColor(0), color);
}
