// Options > Import of a whole settings file in the program: the dialog, the restart it asks for, the writes the
// ending process makes and the start that follows, which must find the imported file as it was.

#include "ArgumentRecorder.h"
#include "FormOptions.h"
#include "RApplication.h"
#include "RHotkey.h"
#include "SaveWindowFixture.h"
#include "WhenOptionsShow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kKeys = QStringLiteral("Ctrl+Alt+F9");

} // namespace

class SettingsImportProgram : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        SaveWindowFixture::SetUp();
        gRestart = 0;
        RApplication::SetApplicationFilePathForTest(fProgram.Script());
        // The import question is agreed to; a refusal is closed.
        CloseBoxes([](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QLatin1String("&Import and &Restart"))
                    return button->click();
            PressEsc(box);
        });
    }
    void TearDown() override
    {
        gRestart = 0;
        gShutdown = false;
        gExitCode = 0;
        RApplication::SetApplicationFilePathForTest(QString());
        SaveWindowFixture::TearDown();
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
