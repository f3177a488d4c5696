#pragma once

#include "FormProjectFolderOptions.h"
#include "ui_FormProjectFolder.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QPushButton;
class RConfig;
struct RProjectRecord;

// The live-folder options dialog: directory, filter and whether sub-folders are listed. Mode 0 right after a live
// folder was added, mode 1 for an existing one. Created once with the main window as parent. Main thread only.
class TFormProjectFolder : public QDialog, public Ui_FormProjectFolder
{
    Q_OBJECT

public:
    explicit TFormProjectFolder(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Goes with its parent window; the global pointer must not outlive it.
    ~TFormProjectFolder() override;

    void Setup(int mode, RProjectRecord* record);
    // Whether the last accepted dialog changed the record.
    int GetChanged() const { return fChanged; }
    QPushButton* GetAcceptButton() const { return fButtonAccept; }
    int exec() override;

    void StoreOptions();
    static void RegisterOptions(RConfig& config);
    static TFormProjectFolderOptions fOptions;
    static std::function<void(TFormProjectFolder*)> fAnswer;

public slots:
    void AcceptDialog();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ButtonBrowse_clicked();
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    RProjectRecord* fRecord = nullptr;
    int fChanged = 0;
    int fFirstShow = 1;
    QPushButton* fButtonAccept = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
};

// Created on first use; lives as long as the process.
extern TFormProjectFolder* FormProjectFolder;
