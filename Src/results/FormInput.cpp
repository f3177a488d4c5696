#include "FormInput.h"

#include "RDialogButtons.h"
#include "RMessages.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>

TFormInput* FormInput = nullptr;

TFormInput::TFormInput(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormInput::on_ButtonBox_clicked);
    // OK validates first; the box's own accept would have closed the dialog at once.
    okButton = R_ReplaceDialogButtons(this, ButtonBox, tr("&OK"), &cancelButton, nullptr);
    R_SetupDialog(this);
    R_SetDialogDisplayPosition(this);
}

TFormInput::~TFormInput()
{
    if (FormInput == this)
        FormInput = nullptr;
}

void TFormInput::Setup(const QString& caption, const QString& prompt, const QString& defaultText, Rint64 low,
                       Rint64 high)
{
    setWindowTitle(caption);
    LabelCaption->setText(prompt);
    EditValue->setText(defaultText);
    lowest = low;
    highest = high;
}

QString TFormInput::GetValue() const
{
    return EditValue->text();
}

Rint64 TFormInput::GetIntValue(int* error, int flag) const
{
    int status = 0;
    const Rint64 value = R_StringToInt(EditValue->text(), 1, &status, flag);
    if (error)
        *error = status;
    return value;
}

double TFormInput::GetFloatValue(int* error) const
{
    const QString text = EditValue->text();
    if (!text.isEmpty() && R_IsNumber(text)) {
        if (error)
            *error = 0;
        return R_ToNumber(text);
    }
    if (error)
        *error = -1;
    return 0.0;
}

void TFormInput::AcceptInput()
{
    if (lowest == -1 && highest == -1) {
        accept();
        return;
    }
    int error = 0;
    const Rint64 value = GetIntValue(&error, 1);
    if (error != 0 || value < lowest || value > highest) {
        R_ShowError(QStringLiteral("Please enter a valid integer in the range ") + QString::number(lowest) +
                    QStringLiteral(" to ") + QString::number(highest) + QStringLiteral("."));
        EditValue->setFocus();
        return;
    }
    accept();
}

void TFormInput::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == okButton)
        AcceptInput();
    else if (button == cancelButton)
        reject();
}

void TFormInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    R_ResizeMinHeight(this);
    EditValue->setFocus();
}
