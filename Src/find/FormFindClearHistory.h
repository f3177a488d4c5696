#pragma once

#include "ui_FormFindClearHistory.h"

#include <QDialog>

class QAbstractButton;
class QPushButton;
class RConfig;
class TFormFindClearHistory;

// Made on first use and kept, so the boxes keep the user's last choice for the rest of the process.
extern TFormFindClearHistory* FormFindClearHistory;

// Asks which of the find bar's remembered lists to empty. Main thread only.
class TFormFindClearHistory : public QDialog, public Ui_FormFindClearHistory
{
    Q_OBJECT

public:
    explicit TFormFindClearHistory(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TFormFindClearHistory() override;

    int GetClearFindHistory() const { return CheckClearFindHistory->isChecked() ? 1 : 0; }
    int GetClearReplaceHistory() const { return CheckClearReplaceHistory->isChecked() ? 1 : 0; }
    int GetClearDirectories() const { return CheckClearDirectories->isChecked() ? 1 : 0; }
    int GetClearFileTypes() const { return CheckFileTypes->isChecked() ? 1 : 0; }

    // Empties the configuration's lists whose boxes are checked.
    void ClearChosen(RConfig& config) const;
    // The find bar's command: shows the dialog (made on first use as a child of parent) modally and, when Clear
    // was pressed, empties the chosen lists. True when the dialog was accepted.
    static bool Run(QWidget* parent, RConfig& config);

    QPushButton* GetClearButton() const { return fClearButton; }
    QPushButton* GetCancelButton() const { return fCancelButton; }

public slots:
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* fClearButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QPushButton* fHelpButton = nullptr;
};
