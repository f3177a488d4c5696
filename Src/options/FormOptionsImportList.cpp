#include "FormOptionsImportList.h"

#include "RDialogButtons.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RSyntaxStyle.h"
#include "RTemplate.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

TFormOptionsImportList* FormOptionsImportList = nullptr;

namespace {

const char* HelpContext = "OptionsTemplates";

} // namespace

TFormOptionsImportList::TFormOptionsImportList(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    ButtonImport = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Import >"), &ButtonCancel, &ButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptionsImportList::on_ButtonBox_clicked);
    connect(ButtonDirectoryBrowse, &QToolButton::clicked, this,
            &TFormOptionsImportList::on_ButtonDirectoryBrowse_clicked);
    connect(CheckRecords, &QCheckBox::clicked, this, &TFormOptionsImportList::on_CheckRecords_clicked);
    connect(CheckFiles, &QCheckBox::clicked, this, &TFormOptionsImportList::on_CheckFiles_clicked);
    connect(CheckDirectory, &QCheckBox::clicked, this, &TFormOptionsImportList::on_CheckDirectory_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOptionsImportList::on_ActionHelp_triggered);
}

TFormOptionsImportList::~TFormOptionsImportList()
{
    if (FormOptionsImportList == this)
        FormOptionsImportList = nullptr;
}

TFormOptionsImportList* TFormOptionsImportList::Instance(QWidget* parent)
{
    if (!FormOptionsImportList)
        FormOptionsImportList = new TFormOptionsImportList(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                                       Qt::WindowCloseButtonHint);
    return FormOptionsImportList;
}

void TFormOptionsImportList::Clear()
{
    fFile.Clear();
}

int TFormOptionsImportList::Setup(int kind, RList* target, const QString& fileName, RList* styles)
{
    Clear();
    fTarget = target;
    fStyles = styles;
    fKind = kind;
    fImported = 0;
    const bool scripts = kind == RListFile::kScriptList;
    HelpContext = scripts ? "OptionsScripts" : "OptionsTemplates";
    const QString word = scripts ? QStringLiteral("Script") : QStringLiteral("Template");
    if (fFile.Read(kind, fileName) != 0) {
        R_ShowError(fFile.GetError());
        return -1;
    }
    ListChoose->clear();
    for (int i = 0; i < fFile.GetCount(); ++i) {
        const QString text =
            fFile.GetRecordName(i) +
            (fFile.IncludesFile(i) ? QStringLiteral(" (includes file)") : QStringLiteral(" (does not include file)"));
        auto* row = new QListWidgetItem(R_RemoveAmpersand(text), ListChoose);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    CheckEnabledStates();
    StackWidget->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Import ") + word + QStringLiteral(" List"));
    GroupChoose->setTitle(QStringLiteral("Choose ") + word + QStringLiteral("s to Import"));
    GroupRecords->setTitle(word + QStringLiteral(" Records"));
    CheckRecords->setText(QStringLiteral("Import ") + word + QStringLiteral(" Records"));
    GroupFiles->setTitle(word + QStringLiteral(" Files"));
    CheckFiles->setText(QStringLiteral("Import ") + word + QStringLiteral(" Files"));
    return 0;
}

void TFormOptionsImportList::CheckEnabledStates()
{
    CheckRecordsOverwrite->setEnabled(CheckRecords->isChecked());
    const bool files = CheckFiles->isChecked();
    CheckFilesOverwrite->setEnabled(files);
    CheckDirectory->setEnabled(files);
    EditDirectory->setEnabled(files && CheckDirectory->isChecked());
    ButtonDirectoryBrowse->setEnabled(files && CheckDirectory->isChecked());
}

int TFormOptionsImportList::FindEntry(const QString& name) const
{
    if (!fTarget)
        return -1;
    const QString wanted = R_RemoveAmpersand(name);
    for (int i = 0; i < fTarget->GetCount(); ++i) {
        if (R_RemoveAmpersand(TargetName(i)) == wanted)
            return i;
    }
    return -1;
}

int TFormOptionsImportList::FindScript(const QString& name) const
{
    return FindEntry(name);
}

int TFormOptionsImportList::FindTemplate(const QString& name) const
{
    return FindEntry(name);
}

int TFormOptionsImportList::FindSyntaxHighlight(const QString& name) const
{
    return FindEntry(name);
}

int TFormOptionsImportList::FindStyle(const QString& name) const
{
    if (!fStyles)
        return -1;
    for (int i = 0; i < fStyles->GetCount(); ++i) {
        if (static_cast<const RSyntaxStyle*>(fStyles->Get(i))->fName == name)
            return i;
    }
    return -1;
}

QString TFormOptionsImportList::TargetName(int index) const
{
    return fKind == RListFile::kScriptList ? static_cast<const RScript*>(fTarget->Get(index))->name
                                           : static_cast<const RTemplate*>(fTarget->Get(index))->fName;
}

void TFormOptionsImportList::SetTargetFilename(int index, const QString& fileName)
{
    if (fKind == RListFile::kScriptList)
        static_cast<RScript*>(fTarget->Get(index))->fileName = fileName;
    else
        static_cast<RTemplate*>(fTarget->Get(index))->fFilename = fileName;
}

int TFormOptionsImportList::Import()
{
    int checked = 0;
    for (int i = 0; i < ListChoose->count(); ++i)
        checked += ListChoose->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (checked == 0) {
        R_ShowError(QStringLiteral("No data selected for import."));
        return -1;
    }
    const int result = fKind == RListFile::kScriptList || fKind == RListFile::kTemplateList ? ImportScriptOrTemplate()
                                                                                            : ImportSyntaxHighlight();
    if (result == -1)
        return -1;
    ButtonImport->setText(QStringLiteral("C&lose"));
    StackWidget->setCurrentIndex(1);
    EditResults->horizontalScrollBar()->setValue(0);
    return 0;
}

QString TFormOptionsImportList::WriteFile(int row, const QString& shownPath, const QString& path)
{
    const bool existed = R_FileExists(path);
    FILE* target = R_FOpen(path, "wb");
    if (!target)
        return QStringLiteral("*** ERROR: - Could not write to file '") + shownPath + QStringLiteral("'");
    QString error;
    const int copied = fFile.ExtractFile(row, target, &error);
    const bool closed = std::fclose(target) == 0;
    if (copied != 0 || !closed)
        return QStringLiteral("*** ERROR: - Could not write to file '") + shownPath + QStringLiteral("'");
    return (existed ? QStringLiteral("Overwrote file '") : QStringLiteral("Wrote file '")) + shownPath +
           QStringLiteral("'");
}

int TFormOptionsImportList::ImportScriptOrTemplate()
{
    const bool records = CheckRecords->isChecked();
    const bool files = CheckFiles->isChecked();
    if (!records && !files) {
        R_ShowError(QStringLiteral("No data selected for import."));
        return -1;
    }
    const bool useDirectory = files && CheckDirectory->isChecked();
    QString directory;
    if (useDirectory) {
        directory = EditDirectory->text();
        if (!R_DirectoryExists(directory)) {
            const int role = R_MessageBox(QMessageBox::Warning,
                                          QStringLiteral("The directory '") + directory +
                                              QStringLiteral("' does not exist. Would you like to create it?"),
                                          QStringLiteral("&Yes"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                          QMessageBox::RejectRole);
            if (role != QMessageBox::AcceptRole)
                return -1;
            if (!R_MakeDir(directory)) {
                R_ShowError(QStringLiteral("Could not create directory '") + directory + QStringLiteral("'."));
                return -1;
            }
        }
        R_EnsureSlash(directory, true);
    }
    // Opened again by name: the file may have gone since it was read.
    FILE* again = R_FOpen(fFile.GetFilename(), "rb");
    if (!again) {
        R_ShowError(QStringLiteral("Could not open file '") + fFile.GetFilename() + QStringLiteral("'."));
        return -1;
    }
    std::fclose(again);
    EditResults->clear();
    const bool scripts = fKind == RListFile::kScriptList;
    const QStringList folders = RListFile::GetImportFolders();
    for (int i = 0; i < ListChoose->count() && i < fFile.GetCount(); ++i) {
        if (ListChoose->item(i)->checkState() != Qt::Checked)
            continue;
        const QString name = fFile.GetRecordName(i);
        void* record = fFile.GetRecords().Get(i);
        if (records && fTarget) {
            const int found = scripts ? FindScript(name) : FindTemplate(name);
            const QString word = scripts ? QStringLiteral("script") : QStringLiteral("template");
            if (found < 0) {
                if (scripts)
                    fTarget->Add(static_cast<const RScript*>(record)->Copy().release());
                else
                    fTarget->Add(static_cast<const RTemplate*>(record)->Copy());
                EditResults->appendPlainText(QStringLiteral("Added ") + word + QStringLiteral(" record '") + name +
                                             QStringLiteral("'"));
            } else if (CheckRecordsOverwrite->isChecked()) {
                void* old = fTarget->Get(found);
                fTarget->Delete(found);
                if (scripts) {
                    delete static_cast<RScript*>(old);
                    fTarget->Insert(found, static_cast<const RScript*>(record)->Copy().release());
                } else {
                    delete static_cast<RTemplate*>(old);
                    fTarget->Insert(found, static_cast<const RTemplate*>(record)->Copy());
                }
                EditResults->appendPlainText(QStringLiteral("Overwrote ") + word + QStringLiteral(" record '") + name +
                                             QStringLiteral("'"));
            } else {
                EditResults->appendPlainText(QStringLiteral("Skipped record '") + name +
                                             QStringLiteral("' (already exists)"));
            }
        }
        if (!files || !fFile.IncludesFile(i))
            continue;
        const QString full = fFile.GetRecordFullFilename(i);
        QString path = full;
        QString writeTo;
        if (useDirectory) {
            const QString base = R_GetBaseName(full);
            path = directory + base;
            if (RListFile::IsPlainFileName(base))
                writeTo = path;
        } else {
            writeTo = RListFile::ConfineTarget(full, folders);
        }
        if (writeTo.isEmpty()) {
            EditResults->appendPlainText(QStringLiteral("*** ERROR: - Could not write to file '") + path +
                                         QStringLiteral("'"));
            continue;
        }
        if (R_FileExists(writeTo) && !CheckFilesOverwrite->isChecked()) {
            EditResults->appendPlainText(QStringLiteral("Skipped file '") + path +
                                         QStringLiteral("' (already exists)"));
            continue;
        }
        const QString line = WriteFile(i, path, writeTo);
        EditResults->appendPlainText(line);
        if (useDirectory && !line.startsWith(QLatin1String("***")) && fTarget) {
            const int found = FindEntry(name);
            if (found >= 0)
                SetTargetFilename(found, path);
        }
    }
    return 0;
}

int TFormOptionsImportList::Export(int kind, const RList& list, const QString& fileName)
{
    QString failures;
    QString error;
    if (RListFile::Write(kind, list, fileName, &failures, &error) != 0) {
        R_ShowError(error);
        return -1;
    }
    if (!failures.isEmpty())
        R_ShowWarning(
            QStringLiteral("The following files could not be read and were not included in the exported file:\n") +
            failures);
    return 0;
}

void TFormOptionsImportList::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonImport) {
        if (fImported)
            accept();
        else if (Import() == 0)
            fImported = 1;
    } else if (button == ButtonCancel) {
        reject();
    } else if (button == ButtonHelp) {
        on_ActionHelp_triggered();
    }
}

void TFormOptionsImportList::on_ButtonDirectoryBrowse_clicked()
{
    QString start;
    R_ExpandEnv(EditDirectory->text(), &start);
    QString folder = RFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"), start);
    if (folder.isEmpty())
        return;
    R_EnsureSlash(folder, true);
    EditDirectory->setText(folder);
}

void TFormOptionsImportList::on_CheckRecords_clicked()
{
    CheckEnabledStates();
}

void TFormOptionsImportList::on_CheckFiles_clicked()
{
    CheckEnabledStates();
}

void TFormOptionsImportList::on_CheckDirectory_clicked()
{
    CheckEnabledStates();
}

void TFormOptionsImportList::on_ActionHelp_triggered()
{
    RHelp::ShowTopic(HelpContext, nullptr);
}

void TFormOptionsImportList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ListChoose->setFocus(Qt::OtherFocusReason);
}
