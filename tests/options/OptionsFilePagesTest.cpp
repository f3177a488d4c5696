#include "OptionsPageRows.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "RFileDialog.h"
#include "RStandardPaths.h"

#include <QToolButton>

namespace {

using OptionsFilePages = OptionsFixture;

constexpr int kBackups = TFormOptions::kPageBackups;
constexpr int kDirs = TFormOptions::kPageDirectories;
constexpr int kDialogs = TFormOptions::kPageFileDialogs;
constexpr int kImport = TFormOptions::kPageImporting;
constexpr int kWorkspace = TFormOptions::kPageWorkspace;

QString Naming(TFormOptions& d)
{
    return OnOff(d.RadioExtension1) + QLatin1Char('/') + OnOff(d.RadioExtension2) + QLatin1Char('/') +
           OnOff(d.RadioExtension3);
}

#define ZYQ_ADDRESS(FIELD, BYTES, WORDS)                                                                               \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#WORDS, kImport, [](RConfig& c, const QString& v) { c.FIELD = v.toInt(); },                                    \
            [](const RConfig& c) { return QString::number(c.FIELD); },                                                 \
            [](TFormOptions& d) { return OnOff(d.BYTES) + QLatin1Char('/') + OnOff(d.WORDS); }, "1", "off/on", "",     \
            "0", "on/off", "", "on/off"       \
    }

const PageRowCase kFileRows[] = {
    ZYQ_CHECK(kBackups, fRecoveryOn, CheckRecovery, "on"),
    ZYQ_NUMBER(kBackups, fRecoveryInterval, EditRecoverySeconds, 1, 600, "5"),
    // Backups are on for exactly 1; other values show off and are stored as 0.
    {"CheckBackup", kBackups, [](RConfig& c, const QString& v) { c.fBackup = v.toInt(); },
     [](const RConfig& c) { return QString::number(c.fBackup); }, [](TFormOptions& d) { return OnOff(d.CheckBackup); },
     "2", "off", "0", "1", "on", "", "off"},
    {"EditSizeLimit", kBackups, [](RConfig& c, const QString& v) { c.fBackupSizeLimit = v.toInt(); },
     [](const RConfig& c) { return QString::number(c.fBackupSizeLimit); },
     [](TFormOptions& d) { return d.EditSizeLimit->text(); }, "0", "", "", "12", "12", "", ""},
    ZYQ_TEXT(kBackups, fBackupDir, EditBackupDirectory, "($TEMPLATEDIR)/bak/", "", ""),
    ZYQ_TEXT(kBackups, fBackupExtension, EditBackupExtension, "OLD", "BAK", "BAK"),
    // Keeping the name needs a backup folder.
    {"extension rule", kBackups,
     [](RConfig& c, const QString& v) {
         c.fBackupNaming = v.toInt();
         c.fBackupDir = QStringLiteral("/var/backups/");
     },
     [](const RConfig& c) { return QString::number(c.fBackupNaming); }, Naming, "0", "on/off/off", "", "2",
     "off/off/on", "", "off/on/off"},
    // Folders show as stored, path variables and all.
    ZYQ_TEXT(kDirs, swapDir, EditSwapDirectory, "($TEMPLATEDIR)/swap", "/var/zyq swap", nullptr),
    ZYQ_TEXT(kDirs, fTempDir, EditTempDirectory, "($BASEDIR)/tmp/", "/var/zyq tmp/", nullptr),
    ZYQ_TEXT(kDirs, templateDir, EditTemplateDir, "($BASEDIR)/My Templates/", "/var/templates/", nullptr),
    ZYQ_TEXT(kDirs, scriptDir, EditScriptDir, "($TEMPLATEDIR)/scripts/", "/var/scripts/", nullptr),
    ZYQ_TEXT(kDirs, templateReposDir, EditTemplateReposDir, "($BASEDIR)/tr/", "/var/tr/", nullptr),
    ZYQ_TEXT(kDirs, scriptReposDir, EditScriptReposDir, "($BASEDIR)/sr/", "/var/sr/", nullptr),
    ZYQ_TEXT(kDirs, syntaxDir, EditSyntaxDir, "($BASEDIR)/syntax/", "/var/syntax/", nullptr),
    ZYQ_TEXT(kDirs, syntaxDLLDir, EditSyntaxDLLDir, "($PROGDIR)/grammars/", "/var/grammars/", nullptr),
    ZYQ_TEXT(kDirs, fRecoveryDir, EditRecoveryDir, "($BASEDIR)/recovery/", "/var/recovery/", nullptr),
    ZYQ_INDEX(kDialogs, fLastDirKinds[0], ComboDirOpenFile, 3, 1, "0"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[1], ComboDirSaveFile, 0, 1, "2"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[2], ComboDirImportFile, 1, 0, "0"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[3], ComboDirExportFile, 3, 0, "2"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[4], ComboDirOpenTemplate, 0, 2, "1"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[5], ComboDirSaveTemplate, 2, 1, "3"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[6], ComboDirOpenScript, 3, 0, "1"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[7], ComboDirSaveScript, 0, 2, "3"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[8], ComboDirOpenProject, 2, 3, "1"),
    ZYQ_INDEX(kDialogs, fLastDirKinds[9], ComboDirSaveProject, 1, 0, "3"),
    ZYQ_TEXT(kImport, fImportByte, EditImportByte, "255", "7", "0"),
    ZYQ_ADDRESS(fIntelHexAddressing, RadioIntelHexAddressBytes, RadioIntelHexAddressShorts),
    ZYQ_ADDRESS(fMotorolaAddressing, RadioMotorolaHexAddressBytes, RadioMotorolaHexAddressShorts),
    ZYQ_CHECK(kImport, fIntelStartingAddress, CheckIntelStartingAddress, "on"),
    ZYQ_CHECK(kImport, fMotorolaStartingAddress, CheckMotorolaStartingAddress, "on"),
    ZYQ_CHECK(kImport, fIntelHexOnDrop, CheckImportIntelHexDragDrop, "on"),
    ZYQ_CHECK(kImport, fMotorolaHexOnDrop, CheckImportMotorolaDragDrop, "on"),
    ZYQ_CHECK(kImport, fHexTextSpaces, CheckHexTextSpaces, "on"),
    ZYQ_CHECK(kImport, fHexTextLinefeeds, CheckHexTextLinefeeds, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[0], CheckWorkspaceShowOpen, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[1], CheckWorkspaceShowProject, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[2], CheckWorkspaceShowFavorite, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[3], CheckWorkspaceShowRecent, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[4], CheckWorkspaceShowRecentProjects, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceSections[5], CheckWorkspaceShowBookmarked, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceHeadersBold, CheckWorkspaceHeadersBold, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceModifiedBold, CheckWorkspaceModifiedBold, "on"),
    ZYQ_CHECK(kWorkspace, fWorkspaceFavoriteIcons, CheckWorkspaceFavoriteIcons, "on"),
    ZYQ_INDEX(kWorkspace, fWorkspaceFileOrder, ComboWorkspaceSortFiles, 1, 0, "0"),
    ZYQ_INDEX(kWorkspace, fWorkspaceProjectOrder, ComboWorkspaceSortProjects, 1, 0, "0"),
};

const char kRecovery[] = "Save Recovery time must be an integer greater than 0.";
const char kSizeLimit[] = "Backup Size Limit contained an invalid integer.";
const char kBackupDir[] = "If no extension is selected, a backup directory is required.";
const char kExtension[] = "A backup extension is required.";
const char kImportByte[] = "Import byte value must be an integer between 0 and 255.";

void KeepName(TFormOptions& d)
{
    d.RadioExtension1->setChecked(true);
    d.EditBackupDirectory->setText(QStringLiteral("/var/backups/"));
}

void ReplaceExtension(TFormOptions& d)
{
    d.RadioExtension3->setChecked(true);
}

const FieldCheckCase kFileChecks[] = {
    {"EditRecoverySeconds", QStringLiteral("1"), "", kBackups, {}},
    {"EditRecoverySeconds", QStringLiteral("0"), kRecovery, kBackups, {}},
    {"EditRecoverySeconds", QStringLiteral("2147483648"), kRecovery, kBackups, {}},
    {"EditRecoverySeconds", QStringLiteral("-3"), kRecovery, kBackups, {}},
    {"EditSizeLimit", QString(), "", kBackups, {}},
    {"EditSizeLimit", QStringLiteral("0"), "", kBackups, {}},
    {"EditSizeLimit", QStringLiteral("abc"), kSizeLimit, kBackups, {}},
    {"EditSizeLimit", QStringLiteral("1 2"), kSizeLimit, kBackups, {}},
    {"EditSizeLimit", QString(30, QLatin1Char('4')), kSizeLimit, kBackups, {}},
    {"EditBackupDirectory", QString(), kBackupDir, kBackups, KeepName},
    {"EditBackupDirectory", QString(), "", kBackups, ReplaceExtension},
    {"EditBackupExtension", QString(), kExtension, kBackups, ReplaceExtension},
    {"EditBackupExtension", QString(), "", kBackups, KeepName},
    {"EditSwapDirectory", QString(), "A swap directory is required.", kDirs, {}},
    {"EditTempDirectory", QString(), "A temp directory is required.", kDirs, {}},
    {"EditImportByte", QStringLiteral("255"), "", kImport, {}},
    {"EditImportByte", QStringLiteral("0"), "", kImport, {}},
    {"EditImportByte", QStringLiteral("256"), kImportByte, kImport, {}},
    {"EditImportByte", QStringLiteral("-1"), kImportByte, kImport, {}},
    {"EditImportByte", QString(), kImportByte, kImport, {}},
};

} // namespace

TEST_F(OptionsFilePages, EveryRowShowsItsSettingWritesItBackAndResets)
{
    ExpectRowsRoundTrip(*fDialog, *fConfig, kFileRows);
}

TEST_F(OptionsFilePages, EachFieldIsCheckedOnItsPageWithItsMessage)
{
    ExpectFieldChecks(*fDialog, kFileChecks);
}

TEST_F(OptionsFilePages, TheImportCombosOfferTheirRulesAndTheRecoveryFieldFollowsItsBox)
{
    EXPECT_EQ(fDialog->ComboDirImportFile->count(), 2);
    for (QComboBox* combo : {fDialog->ComboDirOpenFile, fDialog->ComboDirSaveFile, fDialog->ComboDirExportFile,
                             fDialog->ComboDirOpenTemplate, fDialog->ComboDirSaveTemplate, fDialog->ComboDirOpenScript,
                             fDialog->ComboDirSaveScript, fDialog->ComboDirOpenProject, fDialog->ComboDirSaveProject})
        EXPECT_EQ(combo->count(), 4) << combo->objectName().toStdString();
    EXPECT_EQ(fDialog->ComboDirOpenFile->itemText(3),
              QStringLiteral("Current File Location / Last Used Open Directory"));

    fConfig->fRecoveryOn = 0;
    fDialog->Setup();
    EXPECT_FALSE(fDialog->EditRecoverySeconds->isEnabled());
    fDialog->CheckRecovery->click();
    EXPECT_TRUE(fDialog->EditRecoverySeconds->isEnabled());
    // The address pairs are two groups although the four buttons share one box.
    fDialog->RadioIntelHexAddressShorts->click();
    fDialog->RadioMotorolaHexAddressBytes->click();
    EXPECT_TRUE(fDialog->RadioIntelHexAddressShorts->isChecked());
    EXPECT_FALSE(fDialog->RadioIntelHexAddressBytes->isChecked());
}

TEST_F(OptionsFilePages, ResetPutsTheStandardFoldersBackAndAFolderLeftAtTheDefaultStoresNone)
{
    fConfig->templateDir = QStringLiteral("/var/own templates/");
    fConfig->swapDir = QStringLiteral("/var/own swap");
    fDialog->Setup();
    fDialog->ResetOptions(kDirs);
    EXPECT_EQ(fDialog->EditTemplateDir->text(), RStandardPaths::GetDefaultTemplateDir());
    EXPECT_EQ(fDialog->EditSwapDirectory->text(), RStandardPaths::GetDefaultTempDir(1, 0));
    EXPECT_EQ(fDialog->EditRecoveryDir->text(), RStandardPaths::GetDefaultRecoveryDir(1, 0));
    fDialog->ApplyOptions(0);
    EXPECT_TRUE(fConfig->templateDir.isEmpty());
    // The default swap folder stays the default one, which is made private before use.
    EXPECT_TRUE(fConfig->IsDefaultSwapDirectory());
}

TEST_F(OptionsFilePages, BrowsingStartsAtTheExpandedFolderAndWritesTheChosenOneWithASlash)
{
    FakeMainWindow window;
    R_SetMainWindowLink(&window);
    fConfig->templateDir = fRoot.Path(QStringLiteral("templates/"));
    QDir().mkpath(fConfig->templateDir);
    fDialog->Setup();
    QStringList starts;
    QStringList answer;
    RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
        EXPECT_EQ(request.kind, RFileDialog::kDirectory);
        EXPECT_EQ(request.caption, QStringLiteral("Select Directory"));
        starts << request.dir;
        return answer;
    });
    const struct
    {
        QLineEdit* edit;
        QToolButton* button;
    } browses[] = {{fDialog->EditBackupDirectory, fDialog->ButtonDirectoryBrowse},
                   {fDialog->EditSwapDirectory, fDialog->ButtonBrowseSwapDirectory},
                   {fDialog->EditRecoveryDir, fDialog->ButtonBrowseRecoveryDir}};
    for (const auto& b : browses) {
        SCOPED_TRACE(b.edit->objectName().toStdString());
        starts.clear();
        b.edit->setText(QStringLiteral("($TEMPLATEDIR)/x"));
        answer = {};
        b.button->click();
        // Cancelled: the field keeps its text.
        EXPECT_EQ(b.edit->text(), QStringLiteral("($TEMPLATEDIR)/x"));
        answer = {fRoot.Path(QStringLiteral("chosen"))};
        b.button->click();
        EXPECT_EQ(b.edit->text(), fRoot.Path(QStringLiteral("chosen/")));
        ASSERT_EQ(starts.size(), 2);
        EXPECT_EQ(starts[0], fRoot.Path(QStringLiteral("templates/x")));
    }

    // A variable that does not exist is reported; the chooser starts without a folder.
    starts.clear();
    answer = {};
    fDialog->EditTempDirectory->setText(QStringLiteral("($NOPE)/x"));
    fDialog->ButtonBrowseTempDirectory->click();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_TRUE(starts[0].isEmpty());
    bool reported = false;
    for (const FakeMainWindow::Call& call : window.calls)
        reported = reported || call.text == QStringLiteral("Could not locate environment variable 'NOPE'.");
    EXPECT_TRUE(reported);
    RFileDialog::SetAnswer({});
    R_SetMainWindowLink(nullptr);
}

TEST_F(OptionsFilePages, AnotherSwapFolderWhileASwapFileIsOpenWarnsOnce)
{
    R_InitDataEngine();
    fConfig->swapDir = fRoot.Path(QStringLiteral("swap1"));
    QDir().mkpath(fConfig->swapDir);
    ASSERT_EQ(gCache->OpenSwapFile(), 0);
    ASSERT_FALSE(gCache->GetSwapFileName().isEmpty());

    fDialog->Setup();
    {
        // The folder as it was: no warning.
        BoxCloser closer(Press(QStringLiteral("&OK")));
        fDialog->ApplyOptions(0);
        EXPECT_TRUE(closer.seen.empty());
    }
    fDialog->EditSwapDirectory->setText(fRoot.Path(QStringLiteral("swap2")));
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        fDialog->ApplyOptions(0);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(
            closer.seen[0].text,
            QStringLiteral("Warning: Change to swap directory will not take effect until Zyq Editor is restarted."));
    }
    EXPECT_EQ(fConfig->swapDir, fRoot.Path(QStringLiteral("swap2")));
    fDialog->Setup();
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        fDialog->ApplyOptions(0);
        EXPECT_TRUE(closer.seen.empty());
    }
    R_ShutdownDataEngine();
}
