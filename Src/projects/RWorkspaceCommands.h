#pragma once

#include <QString>
#include <memory>

class RWorkspace;
class RWorkspaceCommandsHost;

// The window's layouts: filling a workspace from the tab stacks, writing it to its file, rebuilding the window from
// one, and the program's own workspace that travels in the configuration from one run to the next. The project
// commands reach it through their host. Main thread only.
class RWorkspaceCommands
{
public:
    explicit RWorkspaceCommands(RWorkspaceCommandsHost& host);
    ~RWorkspaceCommands();

    // Empties the workspace and fills it from the main stack, then from each floating stack in list order, with
    // the current page as its selected entry; the number of floating windows.
    int StoreWorkspace(RWorkspace* workspace);
    // The window into the application workspace, unless an open project keeps a workspace of its own.
    void SaveAppWorkspace();
    // Writes the workspace to the file, letting a document of that file release its handle meanwhile: 0, or -1
    // after "Could not write workspace file" as an error box (showErrors) or a status-bar warning.
    int SaveWorkspace(RWorkspace* workspace, const QString& fileName, int showErrors);
    // The window into the open project's own workspace file: its result, or -1 without such a project.
    int SaveProjectWorkspace(int showErrors);
    // The window into whichever workspace it shows now, quietly.
    void StoreShownWorkspace();
    // The window into a workspace file of its own; errors are shown in a box.
    void SaveWorkspaceAs(const QString& fileName);
    // Replaces every page by the workspace's documents in their stacks and groups, restoring each view's state as
    // far as the settings ask; files that do not open are listed together at the end. Nothing when the
    // application workspace is to be loaded and already shown.
    void LoadWorkspace(RWorkspace* workspace);
    // Closes every document, asking about unsaved ones; the window no longer shows the application workspace. 0.
    int NewWorkspace();
    // At start-up: the previous run's layout comes back unless an open project brings its own.
    void RestoreAppWorkspace();
    // An automatic recovery file was written: the layout is stored with the configuration, so that the next start
    // after a crash finds the documents whose edits it can give back.
    void AutoRecoveryWritten();

    // The layout that travels in the configuration from one run to the next.
    RWorkspace* GetAppWorkspace() const { return fAppWorkspace.get(); }
    // 1 while the window shows the application workspace (so that storing the window updates it), else 0.
    int AppWorkspaceShown() const { return fAppWorkspaceShown; }
    // True while LoadWorkspace rebuilds the window.
    bool IsLoading() const { return fLoading; }

private:
    RWorkspaceCommandsHost& fHost;
    std::unique_ptr<RWorkspace> fAppWorkspace;
    int fAppWorkspaceShown = 0;
    bool fLoading = false;
};
