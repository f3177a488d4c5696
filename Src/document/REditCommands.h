#pragma once

#include <utility>

class QString;
class REditCommandsHost;
class RFile;
class TFormEdit;
class TFormPasteSpecial;
class TFormSelect;

// The Edit menu's commands: undo and redo, the clipboard commands and their formats and slots, inserting and
// overwriting bytes, the file size, the date and colour inserts, the insert mode, the file's flags and properties,
// and the navigation history's two moves. Those that act on the host's active document do nothing without one.
// The window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class REditCommands
{
public:
    explicit REditCommands(REditCommandsHost& host) : fHost(host) {}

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

    // Makes slot 0 (the system clipboard) or 1 to 9 current.
    void SetClipboard(int index);
    void ClearClipboards();
    void CopyFilePath();
    void CopySize();
    void CopyPosition();
    // Switches between insert and overwrite for the kind of view the active document shows.
    void ToggleInsertMode();

    void ToggleReadOnly();
    void ToggleKeepFileTime();
    void Properties();
    // The hidden stand-in for Properties: it runs whichever action has Alt+Enter as its first key.
    void PropertiesByKey();
    // Insert Symbol is hidden; a user's key for it does nothing rather than fail.
    void NoOperation() {}

    // The range dialog of a mode (TFormSelect's kInsertBytes, kOverwriteBytes, kSetFileSize or
    // kStartingAddress), made once under the host's dialog parent.
    TFormSelect* AllocateSelectDialog(int mode);
    // Names the file's newest undo step by an undo kind, under the file's byte lock, for the undo menu.
    static void NameNewestStep(RFile* file, int type);

private:
    // The active document and its file; both null without a document.
    std::pair<TFormEdit*, RFile*> ActiveFile();
    TFormPasteSpecial* MakePasteSpecialDialog();
    // Copies the status bar's field to the system clipboard and says so.
    void CopyStatusField(QString (REditCommandsHost::*field)());

    REditCommandsHost& fHost;
};
