#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class RFile;

// What the file, logical drive and physical drive properties dialogs share: the file shown (not owned), OK and
// Help, the focus on OK at every showing and the help topic. Main thread only.
class TFormPropertiesBase : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPropertiesBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QString fFilename;
    RFile* fFile = nullptr;
    QPushButton* fButtonOK = nullptr; // set by each dialog when it fills its button box
    QPushButton* fButtonHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

protected slots:
    void on_ActionHelp_triggered(bool checked);
};
