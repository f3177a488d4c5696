#pragma once

#include <QString>

class RFile;
class RProject;
class RTreeWorkspace;
class TFormEdit;
struct RProjectRecord;

// What the workspace trees ask of the main window: finding, showing, opening, saving and closing documents, the
// recent lists and the project commands. The main window registers itself (RTreeWorkspace::fLink) at start-up;
// to add a request, add a pure function here and answer it in the window. Main thread only.
class RWorkspaceLink
{
public:
    // Window commands that take no argument.
    enum Command : int
    {
        kClearRecentFiles,
        kClearRecentProjects,
        // Rebuild the recent lists wherever they are shown (the trees and the start page).
        kUpdateRecentFiles,
        kUpdateRecentProjects,
        kProjectNew,
        kProjectOpen,
        kProjectSave,
        kProjectSaveAs,
        kProjectClose,
        kProjectOptions,
        kProjectRefresh,
        kProjectEdit,
        kWorkspaceOptions
    };
    // The add commands on a folder of a project.
    enum AddCommand : int
    {
        kAddExistingFiles,
        kAddExistingFolder,
        kAddNewFolder,
        kAddCurrentFile,
        kAddOpenFiles
    };

    virtual ~RWorkspaceLink() = default;

    // The document whose caption that is, or null.
    virtual TFormEdit* FindEditPtr(const QString& caption) = 0;
    virtual RFile* FindFilePtr(const QString& name) = 0;
    virtual void SelectFile(TFormEdit* document) = 0;
    virtual void ShowFileProperties(TFormEdit* document) = 0;
    virtual void CloseFile(TFormEdit* document) = 0;
    virtual void SaveFile(TFormEdit* document) = 0;
    // Selects the file's editor when it is open, else opens it.
    virtual void ShowFile(const QString& name) = 0;
    virtual void OpenFile(const QString& name) = 0;
    // 0 when opened.
    virtual int ProjectOpen(const QString& name) = 0;
    virtual void RunCommand(Command command) = 0;
    // False while the command has no handler yet (its menu entry is then disabled).
    virtual bool CanRunCommand(Command command) = 0;
    virtual void ProjectAdd(AddCommand command, RProject* project, RProjectRecord* folder) = 0;
    // Its count of removed records.
    virtual int ProjectRemove(RProject* project, RProjectRecord* record) = 0;
    virtual int ProjectSetModified(int modified, int autoSave) = 0;
    // Rebuild the project rows of both trees, or those of one record.
    virtual void UpdateProject() = 0;
    virtual void UpdateProjectNode(RProjectRecord* record) = 0;
};
