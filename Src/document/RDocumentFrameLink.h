#pragma once

#include "RHook.h"
#include "RTypes.h"

#include <QString>

class QPoint;
class RClipboard;
class RFile;
class QWidget;
class REditZyq;
class RFindRanges;
class TFormEdit;

// What a document window asks of the main window: navigation history, status-bar fields, synchronized scrolling,
// the shared template-results refresh, the editors' context menus and the panels that follow the active document.
// The main window implements it and registers itself; without one the document does its own part and skips these.
// Main thread only, except where a call says otherwise.
//
// Every call is pure: a frame that does not answer one does not compile. Where the main window has no panel for a
// call yet, its no-op lives there with a comment naming the panel. To add one: declare it here, answer it in
// TFormZyqEd and in the test frames (tests/document/QuietFrame.h), and call it from the document.
class RDocumentFrameLink
{
public:
    virtual ~RDocumentFrameLink() = default;

    // ---- Navigation history: a jump's two ends, and forgetting a closing document ----
    virtual void PushNavigationHistory(TFormEdit* document, Rint64 position, int reason) = 0;
    virtual void UpdateNavigation(TFormEdit* document, int type, Rint64 position, Rint64 count) = 0;
    virtual void RemoveNavigationHistory(TFormEdit* document) = 0;

    // ---- Status-bar fields of the active document ----
    virtual void UpdateStatusBarSize() = 0;
    virtual void UpdateStatusBarPosition() = 0;
    virtual void UpdateStatusBarEndian() = 0;
    virtual void UpdateStatusBarCharSet() = 0;
    virtual void UpdateStatusBarValue() = 0;
    virtual void UpdateStatusBarInterface() = 0;
    virtual void UpdateStatusBarSyntax() = 0;
    virtual void UpdateStatusBarLinefeeds() = 0;
    virtual void UpdateStatusBarTabs() = 0;
    virtual void UpdateStatusBarInsert() = 0;

    // ---- Scrolling and the active document ----
    // Whether the View menu's synchronized scrolling of editors (0) or of template results (1) is on.
    virtual int GetSynchronizing(int kind) = 0;
    // Passes one document's scroll on to every document.
    virtual void SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode) = 0;
    virtual void SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy) = 0;
    // One grid changed the shared column settings: every document's grid follows.
    virtual void UpdateAllTemplateResults(int rebuild, QWidget* source) = 0;
    virtual void SelectFile(TFormEdit* document) = 0;
    // The Inspector shows the bytes of the document at its cursor in the given byte order.
    virtual void UpdateInspector(TFormEdit* document, int endian) = 0;

    // ---- Typing ----
    // The document's file is in insert (1) or overwrite (0) mode.
    virtual int GetInsertMode() = 0;
    // The main window keeps one insert mode for documents with a hex profile (0) and one for those with a text
    // profile (1); a frame with a single mode answers it for both.
    virtual int GetProfileInsertMode(int textProfile) = 0;

    // ---- The editors' context menus and clicks ----
    // The menu of an editor's data area (kind 0), address column (1) or ruler (2) at a global point.
    virtual void On_EditorContextMenu(const QPoint& globalPoint, int kind) = 0;
    // A click on a line's address while address clicks are allowed (0-based line).
    virtual void On_EditorAddressClicked(Rint64 line) = 0;
    // The debugger's tool tip for a position of the document and its selection; empty when there is none.
    virtual QString GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize) = 0;

    // ---- Undo, redo and the clipboard ----
    // The Edit menu's Undo and Redo commands follow the active document's undo stack. Main thread, unless
    // QueuesMenuEditUndo says the frame carries a call from another thread over to the main thread itself.
    virtual void UpdateMenuEditUndo() = 0;
    virtual bool QueuesMenuEditUndo() const = 0;
    // Cut, Copy and Paste follow the active document's selection. Main thread.
    virtual void UpdateMenuEditCopy() = 0;
    // The clipboard manager that Cut, Copy and Paste go through; null without one.
    virtual RClipboard* GetClipboard() = 0;

    // ---- Titles, files on disk and recovery ----
    // The list of open files shows the document under its title; the active one's title is the window's.
    virtual void UpdateOpenedList(TFormEdit* document, const QString& title) = 0;
    virtual void ShowWindowTitle(TFormEdit* document, const QString& title) = 0;
    // A bookmark definition changed its file name: the workspace rebuilds its bookmarked files.
    virtual void UpdateBookmarkedFiles() = 0;
    // On-disk checks: CheckForDelete gives 1 when the file was deleted and closed; CheckForChange gives 1 reloaded,
    // 0 declined, -1 no change (force asks without looking at the disk).
    virtual int CheckForDelete(RFile* file) = 0;
    virtual int CheckForChange(RFile* file, int force) = 0;
    // Starts an auto-recovery save of the file.
    virtual void TriggerAutoRecovery(RFile* file) = 0;

    // ---- Panels that show a document's results: they refresh after an edit moved them ----
    virtual void RefreshFindResults() = 0;
    virtual void RefreshFindInFiles() = 0;
    virtual void RefreshCompare() = 0;
    virtual void RefreshBreakpoints() = 0;
    virtual void RefreshBookmarks() = 0;
    virtual void RefreshVariables() = 0;
    // The hits of the last find in files (one record per file), made when create is set; null when none.
    virtual RFindRanges* GetFindInFileRanges(int create) = 0;

    // ---- Document layout ----
    // The View menu's entries follow the active document's panes.
    virtual void UpdateMenuView(int rebuild) = 0;
    // Whether the View menu shows the template results as visible; -1 when it has no such entry.
    virtual int GetTemplateResultsChecked() = 0;
    // Every open document applies its profile and panel position again (after the panel moved to another side).
    virtual void ApplyAllInterfaces() = 0;

    // ---- The file bar's run commands ----
    // The Run Template and Run Script commands on the active document; fromSource runs a template or script
    // document on its run target. The command's result (-90 cancelled, -1 nothing ran).
    virtual int RunTemplate(int fromSource, int stepMode) = 0;
    virtual int RunScript(int fromSource, int stepMode) = 0;
    // The template results header's offset menu on the active document: ask for a new offset and run there, or
    // run from the file's start again.
    virtual void TemplateChangeOffset() = 0;
    virtual void TemplateClearOffset() = 0;
    // Binds a template or script file to the target document (null: only remembered as the last one); an open
    // source document of it runs on the target from then on.
    virtual void ActivateTemplate(TFormEdit* target, TFormEdit* templateWindow, const QString& fileName,
                                  int chosen) = 0;
    virtual void ActivateScript(TFormEdit* target, TFormEdit* scriptWindow, const QString& fileName, int chosen) = 0;
};

inline void R_SetDocumentFrameLink(RDocumentFrameLink* link)
{
    RHook<RDocumentFrameLink>::instance = link;
}
inline RDocumentFrameLink* R_GetDocumentFrameLink()
{
    return RHook<RDocumentFrameLink>::instance;
}
