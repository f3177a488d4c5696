#pragma once

class QString;
class QWidget;
class RFile;
class RProject;
class RWorkspace;

// What the project and workspace commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands: the current project, the parts that show it, the open documents and the
// window's layouts. Main thread only.
class RProjectCommandsHost
{
public:
    virtual ~RProjectCommandsHost() = default;

    // The current project, null when none is open; the window keeps it for its other parts.
    virtual RProject* Project() = 0;
    // Makes the project current and deletes the one before.
    virtual void ReplaceProject(RProject* project) = 0;

    // The parts that show the project: the title bar, the Project menu's states, both trees, the recent lists.
    virtual void ShowTitle() = 0;
    virtual void UpdateMenu() = 0;
    virtual void UpdateTrees() = 0;
    virtual void UpdateRecentProjects() = 0;
    virtual void ShowStatusMessage(const QString& text) = 0;
    // "Added 3 files to the project." and its kin.
    virtual void ShowCountMessage(int count, int folders, int removed) = 0;
    // A question with up to four buttons, each with its role; the role of the one pressed.
    virtual int Ask(const QString& text, const QString& label1, int role1, const QString& label2, int role2,
                    const QString& label3, int role3, const QString& label4, int role4) = 0;

    // The open document's file of that name, or null.
    virtual RFile* DocumentFile(const QString& fileName) = 0;
    // When the current document is that file, it is checked against the disk.
    virtual void CheckDocument(const QString& fileName) = 0;
    // Shows the file as a document, opening it when needed.
    virtual void ShowFile(const QString& fileName) = 0;
    // Asks about every unsaved document: -1 when the user cancelled.
    virtual int AskToSaveDocuments() = 0;

    // The open project's own workspace file from the window's layout: its result, -1 without one.
    virtual int SaveProjectWorkspace(int showErrors) = 0;
    // The layout into whichever workspace it shows now, quietly.
    virtual void StoreShownWorkspace() = 0;
    // The layout into the program's workspace, unless the project keeps its own.
    virtual void SaveAppWorkspace() = 0;
    // The layout into a workspace file of its own; errors are shown in a box.
    virtual void SaveWorkspaceAs(const QString& fileName) = 0;
    // Rebuilds the window from the workspace (null: the program's own).
    virtual void LoadWorkspace(RWorkspace* workspace) = 0;
    // Closes every document; the window then shows no workspace.
    virtual void NewWorkspace() = 0;

    // The parent of the commands' dialogs, and the keyboard focus around them.
    virtual QWidget* DialogParent() = 0;
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
};
