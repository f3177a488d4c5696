#pragma once

#include "ui_FormRepositoryTerms.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;

// The repository's terms of use, kind 0 for installing files and 1 for submitting them. It only asks: the callers
// remember the answer in the configuration. Main thread only; modal.
class TFormRepositoryTerms : public QDialog, public Ui_FormRepositoryTerms
{
    Q_OBJECT
public:
    TFormRepositoryTerms(QWidget* parent, Qt::WindowFlags flags);

    // A fresh dialog for one question, deleted afterwards: 1 when the user agreed, else 0.
    static int AskToAcceptTerms(int kind, QWidget* parent);
    void Setup(int kind);
    QPushButton* GetAgreeButton() const { return fAgree; }

    static QString GetTermsText(int kind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

    QPushButton* fAgree = nullptr;
    QPushButton* fCancel = nullptr;
};

// The dialog while AskToAcceptTerms runs, else null.
extern TFormRepositoryTerms* FormRepositoryTerms;
