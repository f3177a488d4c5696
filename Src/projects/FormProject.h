#pragma once

#include "FormProjectOptions.h"
#include "ui_FormProject.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QPushButton;
class RConfig;
class RProject;
struct RProjectRecord;

// The project options dialog (mode 100 for a new project, 101 for the open one), and the commands that add files
// and folders to a project folder (null for the top level). Created once with the main window as parent. Main
// thread only.
class TFormProject : public QDialog, public Ui_FormProject
{
    Q_OBJECT

public:
    enum : int
    {
        kModeNew = 100,
        kModeEdit = 101
    };

    explicit TFormProject(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Goes with its parent window; the global pointer must not outlive it.
    ~TFormProject() override;

    void Setup(int mode, RProject* project);
    // The project's include-workspace option as it was at Setup.
    int GetOldIncludeWorkspace() const { return fOldIncludeWorkspace; }
    QPushButton* GetAcceptButton() const { return fButtonAccept; }
    // Runs the modal loop, or the test answer when one is installed.
    int exec() override;

    void StoreOptions();
    static void RegisterOptions(RConfig& config);
    static TFormProjectOptions fOptions;
    // Tests answer in place of a user: called with the dialog shown instead of the modal loop.
    static std::function<void(TFormProject*)> fAnswer;

    // The number of files added; existing ones in the folder are skipped.
    static int AddExistingFiles(RProject* project, RProjectRecord* folder);
    // 1 when a live folder was added (its options dialog may have been cancelled), 0 when the chooser was.
    static int AddExistingFolder(RProject* project, RProjectRecord* folder);
    static RProjectRecord* AddNewFolder(RProject* project, RProjectRecord* folder);
    // 1 added, 0 already there, -1 without a project or an active document.
    static int AddCurrentFile(RProject* project, RProjectRecord* folder);
    static int AddAllOpenFiles(RProject* project, RProjectRecord* folder);
    // Takes the record out of the whole tree and deletes it: 1 when found.
    static int RemoveFile(RProject* project, RProjectRecord* record);

public slots:
    void AcceptDialog();
    void on_ButtonBox_clicked(QAbstractButton* button);
    void on_ActionHelp_triggered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int fMode = kModeNew;
    RProject* fProject = nullptr;
    int fOldIncludeWorkspace = 0;
    int fFirstShow = 1;
    QPushButton* fButtonAccept = nullptr;
    QPushButton* fButtonCancel = nullptr;
    QPushButton* fButtonHelp = nullptr;
};

// Created on first use; lives as long as the process.
extern TFormProject* FormProject;
