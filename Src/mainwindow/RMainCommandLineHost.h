#pragma once

#include "RCommandLineHost.h"

class TFormZyqEd;

// The main window as the command line sees it: its open, save and close operations, the run queue, the find and
// tools rooms and the frame.
class RMainCommandLineHost : public RCommandLineHost
{
public:
    explicit RMainCommandLineHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    int OpenFile(const QString& path, bool select, int kind, bool runScripts, int askToCreate,
                 RList* recovery) override;
    bool IsOpen(const QString& name) override;
    void AskRecovery(RList* files) override;
    void SelectFile(const QString& name) override;
    void ReturnFocus() override;
    int OpenProcess(const QString& name, int id) override;
    int ImportFile(const QString& path, int type) override;
    int OpenProject(const QString& path) override;
    int DropFile(const QString& name) override;
    void ShowOpenDriveDialogLater() override;
    int CloseDocument(TFormEdit* document) override;
    int SaveDocumentAs(TFormEdit* document) override;
    int SaveDocument(TFormEdit* document, const QString& name) override;
    void SaveAll() override;
    int Run(int kind, const QString& path, const QString& arguments) override;
    bool RunsPending() override;
    QString RunOutput() override;
    RFindCommands& FindCommands() override;
    RToolsCommands& ToolsCommands() override;
    void UpdateMenus() override;
    void ApplyStartingAddress() override;
    void Raise() override;
    void Exit() override;

private:
    TFormZyqEd* fWindow;
};
