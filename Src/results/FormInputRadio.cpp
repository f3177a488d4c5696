#include "FormInputRadio.h"

#include "RDialogButtons.h"
#include "RMessages.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QRadioButton>

TFormInputRadio* FormInputRadio = nullptr;

TFormInputRadio::TFormInputRadio(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormInputRadio::on_ButtonBox_clicked);
    radios = {Radio1, Radio2,  Radio3,  Radio4,  Radio5,  Radio6,  Radio7, Radio8,
              Radio9, Radio10, Radio11, Radio12, Radio13, Radio14, Radio15};
    okButton = R_ReplaceDialogButtons(this, ButtonBox, tr("&OK"), &cancelButton, nullptr);
    R_SetupDialog(this);
    R_SetDialogDisplayPosition(this);
}

void TFormInputRadio::Setup(const QString& caption, const QString& prompt, const QStringList& choices, int def)
{
    setWindowTitle(caption);
    LabelCaption->setText(prompt);
    LabelCaption->setVisible(!prompt.isEmpty());
    choice = -1;
    defaultChoice = def;
    for (int i = 0; i < kMaxChoices; ++i) {
        QRadioButton* radio = radios[size_t(i)];
        // An exclusive button refuses to be unchecked while it is the checked one.
        radio->setAutoExclusive(false);
        if (i < choices.size()) {
            radio->setText(choices[i]);
            radio->setChecked(i == def);
            radio->show();
        } else {
            radio->setChecked(false);
            radio->hide();
        }
        radio->setAutoExclusive(true);
    }
}

void TFormInputRadio::AcceptInput()
{
    for (int i = 0; i < kMaxChoices; ++i) {
        const QRadioButton* radio = radios[size_t(i)];
        if (!radio->isHidden() && radio->isChecked()) {
            choice = i;
            accept();
            return;
        }
    }
    R_ShowError(QStringLiteral("Please select one of the choices."));
}

void TFormInputRadio::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == okButton)
        AcceptInput();
    else if (button == cancelButton)
        reject();
}

void TFormInputRadio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    R_ResizeMinHeight(this);
    const int focus = defaultChoice >= 0 && defaultChoice < kMaxChoices ? defaultChoice : 0;
    radios[size_t(focus)]->setFocus();
}
