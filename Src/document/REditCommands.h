#pragma once

#include <QDateTime>
#include <functional>
#include <memory>
#include <utility>

class QString;
class REditCommandsHost;
class RFile;
class RPropertiesDialogs;
class TFormEdit;
class TFormPasteSpecial;
class TFormSelect;

// The Edit menu's commands and state: undo and redo and their texts, the clipboard commands and their formats, the
// current clipboard slot, inserting and overwriting bytes, the file size, the date and colour inserts, the insert
// modes, the file's flags and properties, and the navigation history's two moves. Those that act on the host's
// active document do nothing without one. The window's command slots forward here (tools/catalogue/commands.tsv).
// Main thread only, except UpdateUndoMenu.
class REditCommands
{
public:
    explicit REditCommands(REditCommandsHost& host);
    ~REditCommands();

    void Undo();
    void Redo();
    void Cut();
    // A results grid or a text panel with the focus copies its own contents, document or not.
    void Copy();
    void Paste();
    void PasteSpecial();
    void Delete();
    // The selection as an export format (0 to 16), or a paste from an import format (0 to 7).
    void CopyAs(int format);
    void PasteFrom(int format);

    void InsertBytes();
    void OverwriteBytes();
    void SetFileSize();
    // overwrite 0 inserts the chosen file at the cursor, 1 writes it over the bytes there.
    void InsertFile(int overwrite);
    void InsertDateTime();
    void InsertColor();

    // Makes slot 0 (the system clipboard) or 1 to 9 current; Paste and the status field follow.
    void SetClipboard(int index);
    int ClipboardIndex() const { return fClipboardIndex; }
    // The check marks of the clipboard slot actions.
    void UpdateClipboardChecks();
    void ClearClipboards();
    void CopyFilePath();
    void CopySize();
    void CopyPosition();
    // Switches between insert and overwrite for the kind of view the active document shows.
    void ToggleInsertMode();
    // The insert mode (1 insert, 0 overwrite) kept for hex views when hex is set, else for text views.
    int InsertMode(int hex) const { return hex ? fHexInsertMode : fTextInsertMode; }
    // Stores the mode for that kind of view; a change refreshes the status field and every document's cursor.
    void SetInsertMode(int mode, int hex);
    // The stored mode itself, for the window's configuration block to read and write as it is.
    int& StoredInsertMode(int hex) { return hex ? fHexInsertMode : fTextInsertMode; }

    // Undo and Redo follow the active file's undo stack. Any thread: off the main thread, or while another
    // thread holds the file's bytes, the host asks again later on the main thread.
    void UpdateUndoMenu();

    void ToggleReadOnly();
    void ToggleKeepFileTime();
    void Properties();
    // Shows the properties of the view's file in the dialog of its source kind; nothing without a view or dialogs.
    void ShowFileProperties(TFormEdit* view);
    // The dialogs of Edit > Properties; null (and the command disabled) until the window installs them.
    void SetPropertiesDialogs(std::unique_ptr<RPropertiesDialogs> dialogs);
    bool HasPropertiesDialogs() const { return fPropertiesDialogs != nullptr; }
    // The hidden stand-in for Properties: it runs whichever action has Alt+Enter as its first key.
    void PropertiesByKey();
    // Insert Symbol is hidden; a user's key for it does nothing rather than fail.
    void NoOperation() {}

    // The range dialog of a mode (TFormSelect's kInsertBytes, kOverwriteBytes, kSetFileSize or
    // kStartingAddress), made once under the host's dialog parent.
    TFormSelect* AllocateSelectDialog(int mode);
    // Names the file's newest undo step by an undo kind, under the file's byte lock, for the undo menu.
    static void NameNewestStep(RFile* file, int type);
    // The clock of Insert Date/Time; null reads the local time. For tests.
    static std::function<QDateTime()> fInsertClock;

private:
    // The active document and its file; both null without a document.
    std::pair<TFormEdit*, RFile*> ActiveFile();
    TFormPasteSpecial* MakePasteSpecialDialog();
    // Copies the status bar's field to the system clipboard and says so.
    void CopyStatusField(QString (REditCommandsHost::*field)());

    REditCommandsHost& fHost;
    std::unique_ptr<RPropertiesDialogs> fPropertiesDialogs;
    // A new window starts hex views in overwrite and text views in insert; the configuration keeps both.
    int fHexInsertMode = 0;
    int fTextInsertMode = 1;
    int fClipboardIndex = 0;
    // The operation kinds the Undo and Redo texts were last built for.
    int fLastUndoType = 0;
    int fLastRedoType = 0;
};
