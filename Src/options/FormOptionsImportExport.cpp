// The Import and Export buttons under the pages: all settings as a copy of the configuration file on the General
// page, the theme on the Theme/Colors page, a custom character set's table on the Character Sets page and the
// script or template list with its files on the Scripts and Templates pages.

#include "FormOptions.h"
#include "FormOptionsImportList.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RMessages.h"
#include "ROptionsColorsPage.h"
#include "ROptionsThemeHost.h"
#include "RStandardPaths.h"
#include "RTheme.h"
#include "RUtilFile.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>

namespace {

const QString kSettingsFilter = QStringLiteral("Zyq Editor Configuration File (*.cfg);;All Files (*)");
const QString kThemeFilter = QStringLiteral("Zyq Editor Theme (*.ztm);;All Files (*)");
const QString kCharSetFilter = QStringLiteral("Character Set Table (*.csv);;Text Files (*.txt);;All Files (*)");
const QString kScriptListFilter = QStringLiteral("Zyq Editor Script List (*.zsl);;All Files (*)");
const QString kTemplateListFilter = QStringLiteral("Zyq Editor Template List (*.ztl);;All Files (*)");
// The kind of the general last-used folder.
constexpr int kLastDirKind = 0;

QString CouldNotImport(const QString& name)
{
    return QStringLiteral("Could not import file '") + name + QStringLiteral("'.");
}

QString LastDir()
{
    return gConfig ? gConfig->GetLastDir(kLastDirKind, QString()) : QString();
}

// The chosen file's folder becomes the last-used one when it exists.
void RememberDir(const QString& name)
{
    const QString dir = QFileInfo(name).absolutePath();
    if (gConfig && QFileInfo(dir).isDir())
        gConfig->SetLastDir(kLastDirKind, dir);
}

// A custom set of one byte per character: the only kind whose table goes to and from a file.
bool IsSimpleCustomSet(const RCharSet* set)
{
    return set && set->fGroup == 2 && set->IsSingleByte();
}

} // namespace

QString TFormOptions::GetDefaultSettingsFilename()
{
    return RStandardPaths::GetDocumentsDir(true, true) + QStringLiteral("ZyqEditor.cfg");
}

bool TFormOptions::IsReadableConfigFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) && RConfig::CheckImportData(file.readAll()).isEmpty();
}

void TFormOptions::on_ButtonExport_clicked()
{
    if (fCurrentPage == kPageGeneral)
        ExportSettings();
    else
        ExportList(fCurrentPage);
}

void TFormOptions::on_ButtonImport_clicked()
{
    if (fCurrentPage == kPageGeneral)
        ImportSettings();
    else
        ImportList(fCurrentPage);
}

void TFormOptions::ExportSettings()
{
    if (!gConfig)
        return;
    RetrieveSelectedItems();
    const QString start =
        gConfig->fLastSettingsDir.isEmpty() ? GetDefaultSettingsFilename() : gConfig->fLastSettingsDir;
    const QString name =
        RFileDialog::getSaveFileName(this, QStringLiteral("Export All Settings"), start, kSettingsFilter);
    if (name.isEmpty())
        return;
    gConfig->fLastSettingsDir = name;
    if (ROptionsThemeHost* host = ROptionsThemeHost::Installed())
        host->SaveAppWorkspace();
    const QString real = gConfig->fConfigFilename;
    gConfig->fConfigFilename = name;
    gConfig->Write();
    gConfig->fConfigFilename = real;
}

void TFormOptions::ImportSettings()
{
    if (!gConfig)
        return;
    const QString start =
        gConfig->fLastSettingsDir.isEmpty() ? GetDefaultSettingsFilename() : gConfig->fLastSettingsDir;
    const QString name =
        RFileDialog::getOpenFileName(this, QStringLiteral("Import All Settings"), start, kSettingsFilter);
    if (name.isEmpty())
        return;
    const int role = R_MessageBox(QMessageBox::Question,
                                  QStringLiteral("Loading this file will change all settings and requires restarting "
                                                 "the application. Are you sure you wish to continue?"),
                                  QStringLiteral("&Import and &Restart"), QMessageBox::AcceptRole,
                                  QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return;
    // The bytes checked are the bytes installed: the file may change under us between a check and a copy.
    QFile source(name);
    QByteArray data;
    QString reason = QStringLiteral("The file could not be read.");
    if (source.open(QIODevice::ReadOnly)) {
        data = source.readAll();
        reason = source.error() == QFileDevice::NoError ? RConfig::CheckImportData(data) : reason;
    }
    // Anything else would replace the settings with a file the next start throws away.
    if (!reason.isEmpty()) {
        R_ShowError(CouldNotImport(name) + QLatin1Char(' ') + reason);
        return;
    }
    const QString config = gConfig->fConfigFilename;
    if (R_FileExists(config)) {
        QString backup = R_GetUniqueLocalFilename(config + QStringLiteral(".old"), 1);
        if (backup.isEmpty())
            backup = config + QStringLiteral(".old100");
        if (!R_CopyFile(config, backup, 0) || !R_MakeOwnerOnly(backup)) {
            R_ShowError(CouldNotImport(name));
            return;
        }
    }
    // Through a temporary file that replaces the configuration only once complete, readable by the user alone.
    QSaveFile target(config);
    if (!target.open(QIODevice::WriteOnly) || target.write(data) != data.size() ||
        !target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !target.commit()) {
        R_ShowError(CouldNotImport(name));
        return;
    }
    fRestartRequest = kRestartImported;
    reject();
}

void TFormOptions::ExportList(int page)
{
    RetrieveSelectedItems();
    if (page == kPageColors) {
        if (!gTheme)
            return;
        const QString name = RFileDialog::getSaveFileName(this, QStringLiteral("Export Theme"),
                                                          LastDir() + QStringLiteral("Custom"), kThemeFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        gTheme->Export(name);
    } else if (page == kPageCharacterSets) {
        const RCharSet* set = fSelectedCharSet;
        if (!set)
            return;
        if (!IsSimpleCustomSet(set)) {
            R_ShowError(QStringLiteral(
                "This character set cannot be exported. Currently only simple character sets can be exported."));
            return;
        }
        const QString name = RFileDialog::getSaveFileName(
            this, QStringLiteral("Export Character Set"),
            LastDir() + QString(set->fName).remove(u'&') + QStringLiteral(".csv"), kCharSetFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        if (set->Export(name) != 0)
            R_ShowError(QStringLiteral("Could not open file '") + name + QStringLiteral("' for writing."));
    } else if (page == kPageScripts || page == kPageTemplates) {
        const bool scripts = page == kPageScripts;
        const QString name = RFileDialog::getSaveFileName(
            this, scripts ? QStringLiteral("Export Script List") : QStringLiteral("Export Template List"),
            LastDir() + (scripts ? QStringLiteral("ScriptList") : QStringLiteral("TemplateList")),
            scripts ? kScriptListFilter : kTemplateListFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        TFormOptionsImportList::Export(scripts ? RListFile::kScriptList : RListFile::kTemplateList,
                                       scripts ? fScripts : fTemplates, name);
    }
}

void TFormOptions::ImportList(int page)
{
    if (page == kPageColors) {
        if (!gTheme)
            return;
        const QString name =
            RFileDialog::getOpenFileName(this, QStringLiteral("Import Theme"), LastDir(), kThemeFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        if (gTheme->Import(name) == 0) {
            ColorsPage().SwitchTheme(QStringLiteral("Custom"));
        } else {
            fThemeTouched = 1;
            FillColorTreeStyles();
            On_ColorRefresh();
            SetupThemeOptions();
        }
    } else if (page == kPageCharacterSets) {
        const QString name =
            RFileDialog::getOpenFileName(this, QStringLiteral("Import Character Set"), LastDir(), kCharSetFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        // Read into a scratch set first: a file that gives no value changes nothing, and adds no set.
        {
            RCharSet probe(0, "", "ISO-8859-1", "", 2, 0, 0);
            if (probe.Import(name) <= 0) {
                R_ShowError(CouldNotImport(name));
                return;
            }
        }
        RCharSet* selected = fSelectedCharSet;
        if (!IsSimpleCustomSet(selected)) {
            if (!selected || !selected->IsSingleByte()) {
                const int ansi = RConfig::FindCharSetIndexByID(fCharSets, 1);
                SetSelectedItem(kListCharSet, ansi >= 0 ? ansi : 0);
            }
            DoListNewItem();
            selected = fSelectedCharSet;
        }
        if (!selected)
            return;
        selected->Import(name);
        SetSelectedItem(kListCharSet, GetSelectedItem(kListCharSet));
    } else if (page == kPageScripts || page == kPageTemplates) {
        const bool scripts = page == kPageScripts;
        const QString name = RFileDialog::getOpenFileName(
            this, scripts ? QStringLiteral("Import Script List") : QStringLiteral("Import Template List"), LastDir(),
            scripts ? kScriptListFilter : kTemplateListFilter);
        if (name.isEmpty())
            return;
        RememberDir(name);
        RetrieveSelectedItems();
        const int kind = scripts ? kListScript : kListTemplate;
        TFormOptionsImportList* dialog = TFormOptionsImportList::Instance(this);
        if (dialog->Setup(scripts ? RListFile::kScriptList : RListFile::kTemplateList, GetList(kind), name, nullptr) !=
            0)
            return;
        // The dialog replaces entries: nothing may point at the old ones meanwhile.
        if (scripts)
            fSelectedScript = nullptr;
        else
            fSelectedTemplate = nullptr;
        dialog->exec();
        FillList(kind);
        SetSelectedItem(kind, GetSelectedItem(kind));
        RefreshActionTrees();
    }
}
