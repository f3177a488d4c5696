#pragma once

#include "ui_FormRepositoryDelete.h"

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QPushButton;

// The request to withdraw a repository file, or one version of it: who asks, why and a contact address. An
// accepted Submit leaves the eighteen-slot field list that RRepository::RequestDelete sends; the dialog itself
// sends nothing. One instance (FormRepositoryDelete), created on first use. Main thread only; modal.
class TFormRepositoryDelete : public QDialog, public Ui_FormRepositoryDelete
{
    Q_OBJECT
public:
    static constexpr int kFieldCount = 18;

    TFormRepositoryDelete(QWidget* parent, Qt::WindowFlags flags);

    void Setup(int type, const QString& filename);
    void Submit();
    const QStringList& GetFields() const { return fFields; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();
    void ShowHint();

    QStringList fFields;
    QString fFilename;
    QPushButton* fSubmit = nullptr;
    QPushButton* fCancel = nullptr;
    QPushButton* fHelp = nullptr;
};

// The dialog once created, else null.
extern TFormRepositoryDelete* FormRepositoryDelete;
