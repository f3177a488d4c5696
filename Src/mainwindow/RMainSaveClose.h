#pragma once

#include "RTypes.h"

#include <QString>

class RFile;
class REditPage;
class RTabWidget;
class TFormEdit;
class TFormZyqEd;

// The window's saving and closing of documents: the kinds of save and their dialogs, the close questions with
// their save, keep-for-later and discard answers, and the closing of pages, files and insert sources. The File
// menu's save and close commands are its members. The window owns one. Main thread only.
class RMainSaveClose
{
public:
    explicit RMainSaveClose(TFormZyqEd& window) : fWindow(window) {}

    // Kinds of save; the titles of the save dialog follow this order.
    enum
    {
        kSave = 0,
        kSaveAs,
        kSaveCopy,
        kRenameFile,
        kSaveSelection
    };
    // Front: asks for a name when one is needed. 0 saved or nothing to save, -1 refused or cancelled.
    int SaveFile(TFormEdit* edit, int kind, Rint64 start, Rint64 size);
    // Central: every write goes through here. 0, -1 refused before writing, -2 same-name rename or no room
    // for the temporary file, -90 cancelled, else the engine's error code (already shown).
    int SaveFile(TFormEdit* edit, const QString& name, int kind, Rint64 start, Rint64 size);
    // Saves every changed document; stops at -1 and -90, else goes on and returns the first failure.
    int SaveAll();

    // The close question of one document: 0 nothing to save or discarded, 1 saved, 201 kept for later, -1 cancelled
    // or not saved. Keeping is offered only with allowKeep and a recovery manager.
    int AskToSaveFile(TFormEdit* edit, int allowKeep);
    // The same for every modified document at once: 0 go on, -1 cancel.
    int AskToSaveFiles();
    // 1 kept, 0 the user chose to discard the changes, -1 failed or cancelled.
    int KeepChangesForLater(RFile* file);
    // Closes one page (unlink: undo byte sharing and close an insert source of the same name; autoStart: hide an
    // empty floating group when so configured): 1, or -1 when refused.
    int CloseFile(REditPage* page, bool unlink, bool ask, bool autoStart);
    // Closes every view of the file, the last first: 0, or -1 when the close of its last view was refused.
    int CloseFile(RFile* file, bool unlink, bool ask);
    // Takes the page's tab away and deletes a document view (the start page is kept).
    void CloseEditWindow(REditPage* page, int floatMode);
    // Closes every document view: 0, or -1 when the save questions were cancelled or a document is busy.
    int CloseAll(int ask);
    // A tab's close button in that group.
    void CloseTab(RTabWidget* group, int index);
    // True, with a status warning naming the action ("close", "save"...), when a save or another operation that
    // holds the file on the stack runs on the file (on any open file without one): such a file must not go, be
    // written again or be asked about until that operation has returned.
    bool RefuseWhileBusy(RFile* file, const QString& action);
    // When the window itself goes: deletes every document, and each file once no view holds it, without
    // questions, so that nothing of this window stays in the open-file list or points at a deleted view.
    void ReleaseDocuments();
    // The insert-source file of that name: 0 closed, -1 none open.
    int CloseInsertFile(const QString& name);
    int CloseUnusedInsertFiles();
    // Other documents forget a closing one: their run target and the document their runs worked on.
    void ClearEditReferences(TFormEdit* edit);

    // The File menu's commands on the active document.
    void SaveActive(int kind); // Save, Save As, Save a Copy
    void SaveActiveSelection();
    void RenameActive();
    void RevertActive();
    void CloseActive();
    void CloseAllExceptActive();
    void EmailActive();

private:
    void ShowSaveError(RFile* file, const QString& name, int result);
    // A save's own status line: plain, shown whatever hold is running.
    void ShowSaveStatus(const QString& text);

    TFormZyqEd& fWindow;
};
