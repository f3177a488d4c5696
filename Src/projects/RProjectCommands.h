#pragma once

class QDockWidget;
class QString;
class RConfig;
class RProject;
class RProjectCommandsHost;
struct RProjectRecord;

// The Project menu's commands and the project's life in the window: making one current, opening, saving and closing
// it, its options, adding and removing files and the question when its file changes on disk. The window's command
// slots forward here (tools/catalogue/commands.tsv), and so do the trees' project commands. Main thread only.
class RProjectCommands
{
public:
    explicit RProjectCommands(RProjectCommandsHost& host) : fHost(host) {}

    // The menu's commands on the current project.
    void NewProject();
    // Closes the current project first; it stays closed even when the file dialog is then cancelled.
    void OpenProject();
    void SaveProject();
    void SaveProjectAs();
    void CloseProject();
    void SaveWorkspaceAs();
    void ProjectOptions();
    void AddExistingFiles();
    void AddExistingFolder();
    void AddNewFolder();
    void AddCurrentFile();
    void AddOpenFiles();
    void RefreshFolders();

    // Makes the project current, deleting the one before; the title, the Project menu, the trees and the
    // configuration's last-project name follow.
    void SetProject(RProject* project);
    // The "Project" row becomes current in both trees.
    void SelectProjectNodes();
    // A ".zwk" name opens as a workspace (202) and the current project stays; any other name opens as the project
    // (0), -1 when it could not be read; -90 when the user cancelled a save question.
    int Open(const QString& fileName);
    // Writes the current project under that name: 0, or -1 (an error box) without a project or when writing
    // failed, the project then keeping its old name.
    int Save(const QString& fileName);
    // 0 not modified or discarded, 1 saved, -1 cancelled or the save failed.
    int AskToSave(RProject* project);
    // 0 without a project or for a new one (which ignores it); else 1. Saves at once when both flags and the
    // project's auto-save option are on.
    int SetModified(int modified, int autoSave);
    // 0 closed (also without a project), -1 cancelled.
    int Close(int reloadAppWorkspace);
    // Shows the project file as a document.
    void Edit();
    // The add and remove commands on a folder (null for the top level): their counts, with the status message.
    int AddExistingFiles(RProject* project, RProjectRecord* folder);
    int AddCurrentFile(RProject* project, RProjectRecord* folder);
    int AddOpenFiles(RProject* project, RProjectRecord* folder);
    int AddExistingFolder(RProject* project, RProjectRecord* folder);
    RProjectRecord* AddNewFolder(RProject* project, RProjectRecord* folder);
    // 0 without a message for a file listed inside a live folder.
    int Remove(RProject* project, RProjectRecord* record);
    // Opens the project's file anew, keeping its reload choice: 0 without a project, else 1.
    int Reload(RProject* project);
    // 1 reloaded, 0 declined, -1 no change seen or always ignored.
    int CheckForChange(RProject* project);
    void ClearRecentProjects();
    // Start-up: puts the Explorer panel into its dock, which deletes it with itself, registers its option block and
    // opens the files it asks for through the host.
    void CreateExplorerPanel(QDockWidget* dock, RConfig& config);

private:
    // Opening a project file rather than a workspace, once the window's layout is stored.
    int OpenProjectFile(const QString& fileName);
    // After an add command: marks the project, reports the count and refreshes the trees; the count.
    int FinishAdd(int count);
    void AllocateProjectDialog();

    RProjectCommandsHost& fHost;
};
