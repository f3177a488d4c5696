#include "FormProject.h"

#include "FormEdit.h"
#include "FormProjectFolder.h"
#include "RAnsweredDialog.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RDialogButtons.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RMainWindowLink.h"
#include "RProject.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormProject* FormProject = nullptr;
TFormProjectOptions TFormProject::fOptions;
std::function<void(TFormProject*)> TFormProject::fAnswer;

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

TFormProjectFolder* AllocateFolderDialog()
{
    if (!FormProjectFolder) {
        RMainWindowLink* link = R_GetMainWindowLink();
        FormProjectFolder = new TFormProjectFolder(link ? link->GetFrameWindow() : nullptr, kDialogFlags);
    }
    return FormProjectFolder;
}

} // namespace

TFormProject::TFormProject(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    // The accept role runs AcceptDialog, not the form's plain accept.
    fButtonAccept = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Activate"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormProject::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormProject::on_ActionHelp_triggered);
    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
}

TFormProject::~TFormProject()
{
    if (FormProject == this)
        FormProject = nullptr;
}

void TFormProject::Setup(int mode, RProject* project)
{
    fMode = mode;
    fProject = project;
    if (mode == kModeNew) {
        setWindowTitle(QStringLiteral("Project Options - New Project"));
        fButtonAccept->setText(QStringLiteral("&Create"));
    } else {
        setWindowTitle(QStringLiteral("Project Options - ") + R_GetBaseName(project->fFilename));
        fButtonAccept->setText(QStringLiteral("&OK"));
    }
    fOldIncludeWorkspace = project->fIncludeWorkspace;
    if (mode == kModeNew) {
        CheckStoreWorkspace->setChecked(fOptions.includeWorkspace != 0);
        CheckRelative->setChecked(fOptions.relativePaths != 0);
        CheckAutoSave->setChecked(fOptions.autoSave != 0);
    } else {
        CheckStoreWorkspace->setChecked(project->fIncludeWorkspace != 0);
        CheckRelative->setChecked(project->fAbsolutePaths == 0);
        CheckAutoSave->setChecked(project->fAutoSave != 0);
    }
    fButtonCancel->show();
    fButtonHelp->show();
    R_FixPalettes(this);
}

int TFormProject::exec()
{
    return R_ExecAnswered(this, fAnswer);
}

void TFormProject::AcceptDialog()
{
    if (fMode == kModeNew) {
        fOptions.includeWorkspace = CheckStoreWorkspace->isChecked() ? 1 : 0;
        fOptions.relativePaths = CheckRelative->isChecked() ? 1 : 0;
        fOptions.autoSave = CheckAutoSave->isChecked() ? 1 : 0;
    }
    if (fProject) {
        fProject->fIncludeWorkspace = CheckStoreWorkspace->isChecked() ? 1 : 0;
        fProject->fAbsolutePaths = CheckRelative->isChecked() ? 0 : 1;
        fProject->fAutoSave = CheckAutoSave->isChecked() ? 1 : 0;
    }
    accept();
}

void TFormProject::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonAccept)
        AcceptDialog();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered();
}

void TFormProject::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("OptionsEditor", nullptr);
}

void TFormProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fFirstShow = 0;
    fButtonAccept->setFocus();
}

void TFormProject::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
}

void TFormProject::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormProjectOptions, R_OptionsBlock(fOptions));
    TFormProjectFolder::RegisterOptions(config);
}

int TFormProject::AddExistingFiles(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return 0;
    RMainWindowLink* link = R_GetMainWindowLink();
    const QStringList names =
        RFileDialog::getOpenFileNames(link ? link->GetFrameWindow() : nullptr, QStringLiteral("Add Files to Project"),
                                      gConfig->GetLastProjectAddDir(), QStringLiteral("All Files (*)"));
    int count = 0;
    for (const QString& name : names) {
        if (project->FindFile(name, folder, RProjectRecord::kFile) >= 0)
            continue;
        project->AddFileSorted(name, folder, RProjectRecord::kFile, 0);
        if (folder)
            folder->open = 1;
        ++count;
    }
    if (!names.isEmpty())
        gConfig->fLastProjectAddDir = R_GetPathName(names.first(), true);
    return count;
}

int TFormProject::AddExistingFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return 0;
    RMainWindowLink* link = R_GetMainWindowLink();
    QString directory =
        RFileDialog::getExistingDirectory(link ? link->GetFrameWindow() : nullptr,
                                          QStringLiteral("Add Existing Folder"), gConfig->GetLastProjectAddDir());
    if (directory.isEmpty())
        return 0;
    R_EnsureSlash(directory, false);
    // The root folder has no last component; its name is the slash itself.
    const QString base = directory.isEmpty() ? QStringLiteral("/") : R_GetBaseName(directory);
    if (directory.isEmpty())
        directory = QStringLiteral("/");
    const QString name = project->GetUniqueName(base, folder, RProjectRecord::kLiveFolder, 0);
    RProjectRecord* record = project->AddFileSorted(name, folder, RProjectRecord::kLiveFolder, 0);
    record->directory = directory;
    if (folder)
        folder->open = 1;
    TFormProjectFolder* dialog = AllocateFolderDialog();
    dialog->Setup(0, record);
    if (dialog->exec() == QDialog::Accepted && dialog->GetChanged())
        record->scanned = 0;
    R_EnsureSlash(directory, true);
    gConfig->fLastProjectAddDir = directory;
    return 1;
}

RProjectRecord* TFormProject::AddNewFolder(RProject* project, RProjectRecord* folder)
{
    if (!project)
        return nullptr;
    const QString name = project->GetUniqueName(QStringLiteral("Folder"), folder, RProjectRecord::kFolder, 1);
    RProjectRecord* record = project->AddFileSorted(name, folder, RProjectRecord::kFolder, 0);
    if (folder)
        folder->open = 1;
    return record;
}

int TFormProject::AddCurrentFile(RProject* project, RProjectRecord* folder)
{
    if (!project || !gEdit)
        return -1;
    const QString name = gEdit->GetFilename();
    if (project->FindFile(name, folder, RProjectRecord::kFile) >= 0)
        return 0;
    project->AddFileSorted(name, folder, RProjectRecord::kFile, 0);
    return 1;
}

int TFormProject::AddAllOpenFiles(RProject* project, RProjectRecord* folder)
{
    if (!project || !gFileList)
        return 0;
    int count = 0;
    for (int i = 1; i < gFileList->GetCount(); ++i) {
        auto* file = static_cast<RFile*>(gFileList->Get(i));
        if (!file || file->GetType() != RFile::kDocument)
            continue;
        const QString name = file->GetName();
        if (project->FindFile(name, folder, RProjectRecord::kFile) >= 0)
            continue;
        project->AddFileSorted(name, folder, RProjectRecord::kFile, 0);
        ++count;
    }
    return count;
}

int TFormProject::RemoveFile(RProject* project, RProjectRecord* record)
{
    if (!project || !record)
        return 0;
    return project->RemoveRecord(record, nullptr, 1);
}
