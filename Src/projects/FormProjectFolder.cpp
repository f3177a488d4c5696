#include "FormProjectFolder.h"

#include "RAnsweredDialog.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RDialogButtons.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RProjectRecord.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormProjectFolder* FormProjectFolder = nullptr;
TFormProjectFolderOptions TFormProjectFolder::fOptions;
std::function<void(TFormProjectFolder*)> TFormProjectFolder::fAnswer;

TFormProjectFolder::TFormProjectFolder(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    fButtonAccept = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Create"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormProjectFolder::on_ButtonBox_clicked);
    connect(ButtonBrowse, &QToolButton::clicked, this, &TFormProjectFolder::on_ButtonBrowse_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormProjectFolder::on_ActionHelp_triggered);
    if (fOptions.width > 0 && fOptions.height > 0)
        resize(fOptions.width, fOptions.height);
    R_SetDialogDisplayPosition(this);
}

TFormProjectFolder::~TFormProjectFolder()
{
    if (FormProjectFolder == this)
        FormProjectFolder = nullptr;
}

void TFormProjectFolder::Setup(int mode, RProjectRecord* record)
{
    fRecord = record;
    fChanged = 0;
    setWindowTitle(QStringLiteral("Folder Options"));
    fButtonAccept->setText(QStringLiteral("&OK"));
    fOptions.directories->AddToCombo(ComboDirectory, 0);
    fOptions.filters->AddToCombo(ComboFilter, 0);
    ComboDirectory->setEditText(record->directory);
    if (mode == 1) {
        ComboFilter->setEditText(record->filter);
        CheckIncludeSubdirs->setChecked(record->includeSubFolders != 0);
    } else {
        ComboFilter->setEditText(fOptions.filters->GetCount() > 0 ? fOptions.filters->Get(0) : QString());
        CheckIncludeSubdirs->setChecked(fOptions.includeSubFolders != 0);
    }
    fButtonCancel->show();
    fButtonHelp->show();
    R_FixPalettes(this);
}

int TFormProjectFolder::exec()
{
    return R_ExecAnswered(this, fAnswer);
}

void TFormProjectFolder::AcceptDialog()
{
    fChanged = 0;
    QString directory = ComboDirectory->currentText();
    R_EnsureSlash(directory, false);
    const QString filter = ComboFilter->currentText();
    const uint8_t subFolders = CheckIncludeSubdirs->isChecked() ? 1 : 0;
    if (fRecord) {
        if (directory != fRecord->directory) {
            fRecord->directory = directory;
            fChanged = 1;
        }
        if (filter != fRecord->filter) {
            fRecord->filter = filter;
            fChanged = 1;
        }
        if (subFolders != fRecord->includeSubFolders) {
            fRecord->includeSubFolders = subFolders;
            fChanged = 1;
        }
    }
    fOptions.directories->Add(directory);
    fOptions.filters->Add(filter);
    fOptions.includeSubFolders = subFolders;
    accept();
}

void TFormProjectFolder::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonAccept)
        AcceptDialog();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered();
}

void TFormProjectFolder::on_ButtonBrowse_clicked()
{
    QString directory =
        RFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"), ComboDirectory->currentText());
    if (directory.isEmpty())
        return;
    R_EnsureSlash(directory, false);
    ComboDirectory->setEditText(directory);
}

void TFormProjectFolder::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Project", nullptr);
}

void TFormProjectFolder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fFirstShow = 0;
    fButtonAccept->setFocus();
}

void TFormProjectFolder::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.width = width();
    fOptions.height = height();
}

void TFormProjectFolder::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormProjectFolderOptions, R_OptionsBlock(fOptions));
}
