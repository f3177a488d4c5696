#pragma once

#include <QString>

class RFindCommands;
class RList;
class RToolsCommands;
class TFormEdit;

// What the command line needs of the window that carries its arguments out: opening and saving, the runs, the
// rooms that do the find and compare work, and the frame itself. Main thread only.
class RCommandLineHost
{
public:
    virtual ~RCommandLineHost() = default;

    // The document the options act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // Opens a file of that kind (0 document, 1 script, 2 template), made the active one with select; its
    // start-up scripts run with runScripts. askToCreate 1 offers to make a missing file. Files with recovery data
    // join recovery (for one question, AskRecovery) when it is given. The open's result: negative when it failed.
    virtual int OpenFile(const QString& path, bool select, int kind, bool runScripts, int askToCreate,
                         RList* recovery) = 0;
    virtual bool IsOpen(const QString& name) = 0;
    virtual void AskRecovery(RList* files) = 0;
    virtual void SelectFile(const QString& name) = 0;
    virtual void ReturnFocus() = 0;
    // A process's memory by name, or by id when the name is empty; negative when it failed.
    virtual int OpenProcess(const QString& name, int id) = 0;
    // Imports a text-encoded file into a new document; negative when it failed.
    virtual int ImportFile(const QString& path, int type) = 0;
    virtual int OpenProject(const QString& path) = 0;
    // A file as if dropped on the window.
    virtual int DropFile(const QString& name) = 0;
    // The Open Drive dialog, shown once the argument's work is done.
    virtual void ShowOpenDriveDialogLater() = 0;
    // Closes the document, asking about its changes; saves it under a name asked for, or under that name.
    virtual int CloseDocument(TFormEdit* document) = 0;
    virtual int SaveDocumentAs(TFormEdit* document) = 0;
    virtual int SaveDocument(TFormEdit* document, const QString& name) = 0;
    virtual void SaveAll() = 0;

    // Queues a run of a script (kind 1) or template (kind 2) on the active document, as the Run commands do.
    virtual int Run(int kind, const QString& path, const QString& arguments) = 0;
    // Whether a run is queued or running.
    virtual bool RunsPending() = 0;
    // The output of the last run, with what the interpreter posted so far.
    virtual QString RunOutput() = 0;

    virtual RFindCommands& FindCommands() = 0;
    virtual RToolsCommands& ToolsCommands() = 0;

    // The menus follow read-only and navigation changes; the panels follow a new starting address.
    virtual void UpdateMenus() = 0;
    virtual void ApplyStartingAddress() = 0;
    // Brings the window to the front; ends the program after its shutdown script.
    virtual void Raise() = 0;
    virtual void Exit() = 0;
};
