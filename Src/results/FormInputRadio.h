#pragma once

#include "ui_FormInputRadio.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QAbstractButton;
class QPushButton;
class QRadioButton;
class TFormInputRadio;

// Made on the first choice request of a script and kept for the rest of the process.
extern TFormInputRadio* FormInputRadio;

// One choice out of at most 15 for a script. Main thread only.
class TFormInputRadio : public QDialog, public Ui_FormInputRadio
{
    Q_OBJECT

public:
    static constexpr int kMaxChoices = 15;

    explicit TFormInputRadio(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Choices past the fifteenth are left out; defaultChoice outside them checks nothing.
    void Setup(const QString& caption, const QString& prompt, const QStringList& choices, int defaultChoice);
    // The accepted choice's index, -1 for none.
    int GetChoice() const { return choice; }

    QRadioButton* GetRadio(int index) const { return radios[size_t(index)]; }
    QPushButton* GetOkButton() const { return okButton; }
    QPushButton* GetCancelButton() const { return cancelButton; }

public slots:
    // Accepts with the first visible checked button, or shows that a choice is needed and stays open.
    void AcceptInput();
    void on_ButtonBox_clicked(QAbstractButton* button);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QRadioButton*, kMaxChoices> radios{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    int defaultChoice = -1;
    int choice = -1;
};
