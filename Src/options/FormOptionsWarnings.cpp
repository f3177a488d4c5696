#include "FormOptionsWarnings.h"

#include "RDialogButtons.h"
#include "RHelp.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormOptionsWarnings* FormOptionsWarnings = nullptr;

TFormOptionsWarnings::TFormOptionsWarnings(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);

    ButtonOK = R_ReplaceDialogButtons(this, ButtonBox, tr("&OK"), &ButtonCancel, &ButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOptionsWarnings::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOptionsWarnings::on_ActionHelp_triggered);
}

TFormOptionsWarnings::~TFormOptionsWarnings()
{
    if (FormOptionsWarnings == this)
        FormOptionsWarnings = nullptr;
}

int TFormOptionsWarnings::Setup(unsigned int mask)
{
    for (int row = 0; row < TreeWarnings->topLevelItemCount(); ++row)
        TreeWarnings->topLevelItem(row)->setCheckState(0, (mask & (1u << row)) ? Qt::Checked : Qt::Unchecked);
    return 0;
}

void TFormOptionsWarnings::GetWarnings(unsigned int* mask) const
{
    *mask = 0xFFFFFFFFu;
    for (int row = 0; row < TreeWarnings->topLevelItemCount() && row < 32; ++row) {
        if (TreeWarnings->topLevelItem(row)->checkState(0) == Qt::Unchecked)
            *mask &= ~(1u << row);
    }
}

void TFormOptionsWarnings::on_ButtonBox_clicked(QAbstractButton* button)
{
    R_DialogButtonClicked(this, {ButtonOK, ButtonCancel, ButtonHelp}, button, [this] { on_ActionHelp_triggered(); });
}

void TFormOptionsWarnings::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("OptionsCompiling", nullptr);
}

void TFormOptionsWarnings::showEvent(QShowEvent*) {}
