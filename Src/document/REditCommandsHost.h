#pragma once

class QAction;
class QString;
class QWidget;
class RClipboard;
class TFormEdit;

// What the Edit and Select menus' commands need of the window that runs them, which lives in a higher layer and
// hands itself over when it makes the commands. Main thread only, except UpdateUndoMenuLater.
class REditCommandsHost
{
public:
    virtual ~REditCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // After a paste or an insert: text pasted into bytes may call for another view of the document.
    virtual void CheckViews(TFormEdit* document) = 0;
    // After an undo or a redo: the views, the inspector and the results panels follow the bytes.
    virtual void FollowUndo(TFormEdit* document) = 0;
    // The parent of the range, paste and colour dialogs.
    virtual QWidget* DialogParent() = 0;
    // Keeps the focus before a dialog; gives it back to the document after a command that went through a menu.
    virtual void SaveFocus() = 0;
    virtual void ReturnFocus() = 0;
    virtual void ShowStatus(const QString& text) = 0;
    // The whole Edit menu's states.
    virtual void UpdateMenu() = 0;
    // The Undo and Redo actions, and the clipboard slots' (0 the system clipboard, 1 to 9).
    virtual QAction* UndoAction() = 0;
    virtual QAction* RedoAction() = 0;
    virtual QAction* ClipboardAction(int slot) = 0;
    // The one way for menu updates to enable or disable an action.
    virtual void EnableAction(QAction* action, bool enabled) = 0;
    // Calls UpdateUndoMenu once the main thread runs its events; from any thread.
    virtual void UpdateUndoMenuLater() = 0;

    // The numbered clipboards; null without them. Slot 0 is the system clipboard.
    virtual RClipboard* Clipboards() = 0;
    // The status bar's size and position fields as they read now.
    virtual QString SizeText() = 0;
    virtual QString PositionText() = 0;
    // The status bar's clipboard and insert fields after the slot or a mode changed.
    virtual void ShowClipboardSlot() = 0;
    virtual void ShowInsertMode() = 0;

    // Asks for a file and inserts it at the active document's cursor, or writes it over the bytes there.
    virtual void InsertFile(int overwrite) = 0;
    // Triggers the window's action whose first key is the one given.
    virtual void ActivateKey(const QString& key) = 0;
    // Shows the select bar over the active document.
    virtual void ShowSelectBar() = 0;
    // The check of Column Mode, which follows the active document.
    virtual void SetColumnModeChecked(bool on) = 0;
};
