#include "FormFindClearHistory.h"

#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormFindClearHistory* FormFindClearHistory = nullptr;

TFormFindClearHistory::TFormFindClearHistory(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    connect(ActionHelp, &QAction::triggered, this, &TFormFindClearHistory::on_ActionHelp_triggered);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormFindClearHistory::on_ButtonBox_clicked);

    // Only the Clear button's click accepts.
    fClearButton = R_ReplaceDialogButtons(this, ButtonBox, tr("C&lear"), &fCancelButton, &fHelpButton);
    R_SetupDialog(this);
    R_SetDialogDisplayPosition(this);
}

TFormFindClearHistory::~TFormFindClearHistory()
{
    if (FormFindClearHistory == this)
        FormFindClearHistory = nullptr;
}

void TFormFindClearHistory::ClearChosen(RConfig& config) const
{
    if (GetClearFindHistory())
        config.fFindHistory.Clear();
    if (GetClearReplaceHistory())
        config.fReplaceHistory.Clear();
    if (GetClearDirectories())
        config.fFindInFilesDirHistory.Clear();
    if (GetClearFileTypes())
        config.fFindInFilesTypeHistory.Clear();
}

bool TFormFindClearHistory::Run(QWidget* parent, RConfig& config)
{
    if (!FormFindClearHistory) {
        FormFindClearHistory = new TFormFindClearHistory(parent, Qt::Dialog | Qt::CustomizeWindowHint |
                                                                     Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    if (FormFindClearHistory->exec() != QDialog::Accepted)
        return false;
    FormFindClearHistory->ClearChosen(config);
    return true;
}

void TFormFindClearHistory::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fClearButton)
        accept();
    else if (button == fCancelButton)
        reject();
    else if (button == fHelpButton)
        on_ActionHelp_triggered();
}

void TFormFindClearHistory::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Find", nullptr);
}

void TFormFindClearHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    R_ResizeMinHeight(this);
    fClearButton->setFocus();
}
