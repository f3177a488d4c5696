#pragma once

#include "RWorkspaceLink.h"

class TFormZyqEd;

// The main window as the workspace trees reach it: each call forwards to the window's own operation. Registered
// by the window for its lifetime (RTreeWorkspace::fLink). Main thread only.
class RMainWorkspaceLink : public RWorkspaceLink
{
public:
    explicit RMainWorkspaceLink(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* FindEditPtr(const QString& caption) override;
    RFile* FindFilePtr(const QString& name) override;
    void SelectFile(TFormEdit* document) override;
    void ShowFileProperties(TFormEdit* document) override;
    void CloseFile(TFormEdit* document) override;
    void SaveFile(TFormEdit* document) override;
    void ShowFile(const QString& name) override;
    void OpenFile(const QString& name) override;
    int ProjectOpen(const QString& name) override;
    void RunCommand(Command command) override;
    bool CanRunCommand(Command command) override;
    void ProjectAdd(AddCommand command, RProject* project, RProjectRecord* folder) override;
    int ProjectRemove(RProject* project, RProjectRecord* record) override;
    int ProjectSetModified(int modified, int autoSave) override;
    void UpdateProject() override;
    void UpdateProjectNode(RProjectRecord* record) override;

private:
    TFormZyqEd* fWindow;
};
