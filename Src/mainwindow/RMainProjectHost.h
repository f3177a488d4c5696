#pragma once

#include "RProjectCommandsHost.h"

class TFormZyqEd;

// The main window as the project commands see it: the current project, the parts that show it, the open documents
// and the window's layouts.
class RMainProjectHost : public RProjectCommandsHost
{
public:
    explicit RMainProjectHost(TFormZyqEd* window) : fWindow(window) {}

    RProject* Project() override;
    void ReplaceProject(RProject* project) override;
    void ShowTitle() override;
    void UpdateMenu() override;
    void UpdateTrees() override;
    void UpdateRecentProjects() override;
    void ShowStatusMessage(const QString& text) override;
    void ShowCountMessage(int count, int folders, int removed) override;
    int Ask(const QString& text, const QString& label1, int role1, const QString& label2, int role2,
            const QString& label3, int role3, const QString& label4, int role4) override;
    RFile* DocumentFile(const QString& fileName) override;
    void CheckDocument(const QString& fileName) override;
    void ShowFile(const QString& fileName) override;
    int AskToSaveDocuments() override;
    int SaveProjectWorkspace(int showErrors) override;
    void StoreShownWorkspace() override;
    void SaveAppWorkspace() override;
    void SaveWorkspaceAs(const QString& fileName) override;
    void LoadWorkspace(RWorkspace* workspace) override;
    void NewWorkspace() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;

private:
    TFormZyqEd* fWindow;
};
