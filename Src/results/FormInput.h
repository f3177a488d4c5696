#pragma once

#include "RTypes.h"
#include "ui_FormInput.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class TFormInput;

// Made on the first input request of a script and kept for the rest of the process.
extern TFormInput* FormInput;

// One line of text for a script, read as text, integer or floating-point number. Main thread only.
class TFormInput : public QDialog, public Ui_FormInput
{
    Q_OBJECT

public:
    explicit TFormInput(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Clears FormInput when it is this dialog: its parent window may delete it, and a later window makes its own.
    ~TFormInput() override;

    // lowest and highest -1: no range check on OK.
    void Setup(const QString& caption, const QString& prompt, const QString& defaultText, Rint64 lowest,
               Rint64 highest);
    QString GetValue() const;
    // error: 0, or the converter's error for a text that is not a number; flag lets a sign through.
    Rint64 GetIntValue(int* error, int flag) const;
    // error: 0, or -1 (value 0.0) for an empty text or one that is not a number.
    double GetFloatValue(int* error) const;

    QPushButton* GetOkButton() const { return okButton; }
    QPushButton* GetCancelButton() const { return cancelButton; }

public slots:
    // Accepts, or shows why the text is out of the range and keeps the dialog open with the focus in the edit.
    void AcceptInput();
    void on_ButtonBox_clicked(QAbstractButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    Rint64 lowest = -1;
    Rint64 highest = -1;
};
