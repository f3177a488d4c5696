#include "ArgumentRecorder.h"
#include "FormOptions.h"
#include "RApplication.h"
#include "RHotkey.h"
#include "RMainGlobals.h"
#include "RTheme.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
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

namespace {

const QString kKeys = QStringLiteral("Ctrl+Alt+F9");

} // namespace

// Options > Import of a whole settings file in the program: the dialog, the restart it asks for, the writes the
// ending process makes and the start that follows, which must find the imported file as it was.
class SettingsImportProgram : public OptionsHandOff
{
protected:
    void SetUp() override
    {
        OptionsHandOff::SetUp();
        RApplication::SetApplicationFilePathForTest(fProgram.Script());
        // The import question is agreed to; a refusal is closed.
        CloseBoxes([](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QLatin1String("&Import and &Restart"))
                    return button->click();
            PressEsc(box);
        });
    }

    static RHotkey* NewFileKey()
    {
        for (int i = 0; i < gConfig->fHotkeys.GetCount(); ++i) {
            auto* record = static_cast<RHotkey*>(gConfig->fHotkeys.Get(i));
            if (record->name == QLatin1String("ActionFileNew") && record->type == -1)
                return record;
        }
        return nullptr;
    }

    // The settings another run exported: a larger text font and another key for File > New. The program itself
    // keeps its own settings, written to its configuration.
    QByteArray Export(const QString& name)
    {
        const QFont font = gConfig->fTextFont;
        gConfig->fTextFont.setPointSize(font.pointSize() + 9);
        auto* record = new RHotkey;
        record->name = QStringLiteral("ActionFileNew");
        record->keys = kKeys;
        gConfig->fHotkeys.Add(record);
        const QString real = gConfig->fConfigFilename;
        gConfig->fConfigFilename = name;
        gConfig->Write();
        gConfig->fConfigFilename = real;
        fImportedFont = gConfig->fTextFont;
        gConfig->fTextFont = font;
        gConfig->fHotkeys.Remove(record);
        delete record;
        gConfig->Write();
        return ReadAll(name);
    }

    // Options > Import on the General page, answered with the chosen file and "&Import and &Restart"; the event
    // loop runs until the program ends it, as the program's main loop does.
    int ImportThroughTheMenu(const QString& chosen)
    {
        WhenOptionsShow(fWindow, [](TFormOptions* dialog) {
            dialog->ShowGroup(TFormOptions::kPageGeneral);
            dialog->ButtonImport->click();
            // A refused file leaves the dialog open.
            if (dialog->isVisible())
                dialog->reject();
        });
        fChosen = QStringList{chosen};
        QTimer::singleShot(0, fWindow, [this] {
            fWindow->ActionToolsOptions->trigger();
            // No restart: the loop ends here, as the user would go on working.
            if (!gShutdown)
                QCoreApplication::exit(-1);
        });
        QTimer::singleShot(20000, fWindow, [] { QCoreApplication::exit(-999); });
        return QApplication::exec();
    }

    TestDir fBin;
    ArgumentRecorder fProgram{fBin, QStringLiteral("ZyqEditor"), false};
    QFont fImportedFont;
};

TEST_F(SettingsImportProgram, AnImportedFontAndShortcutAreInEffectAfterTheRestartAndTheFileIsTheImportedOne)
{
    const QString chosen = fDir.Path(QStringLiteral("exported.cfg"));
    const QByteArray imported = Export(chosen);
    ASSERT_FALSE(imported.isEmpty());
    ASSERT_NE(ReadAll(ConfigName()), imported);

    EXPECT_EQ(ImportThroughTheMenu(chosen), 0);
    EXPECT_EQ(gRestart, int(kRestartKeepConfig));
    const QList<QStringList> runs = fProgram.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1) << "the program was not started again";
    EXPECT_EQ(runs[0], QStringList{QStringLiteral("-wait")});
    // What main does once the loop has ended, and a second exit path on top: neither may write the old settings.
    fWindow->WriteConfig(0);
    fWindow->WriteConfig(1);
    EXPECT_EQ(ReadAll(ConfigName()), imported);
    EXPECT_TRUE(QFileInfo::exists(ConfigName() + QStringLiteral(".old1")));

    // The next start reads the file: the font and the key are those of the import.
    gRestart = 0;
    gShutdown = false;
    bool cancelled = false;
    ASSERT_TRUE(gConfig->Read(cancelled));
    fWindow->ApplyHotkeys();
    EXPECT_EQ(gConfig->fTextFont, fImportedFont);
    ASSERT_NE(NewFileKey(), nullptr);
    EXPECT_EQ(fWindow->ActionFileNew->shortcut(), QKeySequence(kKeys));
}

TEST_F(SettingsImportProgram, ARefusedFileLeavesTheProgramRunningAndItsConfigurationAsItWas)
{
    const QString chosen = fDir.Path(QStringLiteral("exported.cfg"));
    const QByteArray whole = Export(chosen);
    const QByteArray own = ReadAll(ConfigName());
    // A copy that stopped half-way.
    const QString cut = fDir.Write(QStringLiteral("cut.cfg"), whole.left(whole.size() / 2));

    EXPECT_EQ(ImportThroughTheMenu(cut), -1);
    EXPECT_EQ(gRestart, 0);
    EXPECT_FALSE(gShutdown);
    EXPECT_TRUE(fProgram.Runs().isEmpty());
    // The question, then the refusal with its reason.
    ASSERT_EQ(BoxTexts().size(), 2);
    EXPECT_EQ(BoxTexts()[1], QStringLiteral("Error: Could not import file '") + cut +
                                 QStringLiteral("'. The file is incomplete: its end is missing."));
    EXPECT_EQ(ReadAll(ConfigName()), own);
    EXPECT_FALSE(QFileInfo::exists(ConfigName() + QStringLiteral(".old1")));
}
