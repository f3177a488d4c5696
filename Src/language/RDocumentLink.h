#pragma once

#include "RTypes.h"

#include <QString>
#include <vector>

class RCompile;
class RFile;
class RRangeList;

// What the interpreter uses of a document window, one view of one open file. The document layer implements it and
// tests use fakes, so the language library never depends on the window classes.
//
// Threads: the main thread compiles and so calls everything here; a run on the interpreter thread reads GetFile,
// GetEndian, the script position, the cursor, the selection and the character set, and calls the two undo members
// before and after the run (an implementation that touches widgets posts that part to the main thread).
class RDocumentLink
{
public:
    virtual ~RDocumentLink() = default;

    // The full name of the document's file; include look-up compares it exactly with a located path.
    virtual QString GetFilename() const = 0;
    // The document's file. A run's target file is always the file of its target document.
    virtual RFile* GetFile() const = 0;
    // The document's byte order: 1 big-endian, 0 little-endian.
    virtual int GetEndian() const = 0;
    // The read position that scripts run on this document remember between runs.
    virtual Rint64 GetScriptPosition() const = 0;
    virtual void SetScriptPosition(Rint64 position) = 0;
    // Writes the current bytes, unsaved edits included, into a new temporary file and gives its name: 0, -3 when
    // no temporary file can be made, -4 when writing fails.
    virtual int SaveToTempFile(int showErrors, QString* fileName) = 0;
    // Tags the file's undo stack so that later edits undo separately from those before the tag.
    virtual void TagUndoStack() = 0;
    // The document's template colour ranges (flag 1).
    virtual RRangeList* GetTemplateRanges(int flag) = 0;
    // The interpreter of the document's template results, whose functions and types a run targeting the document
    // falls back on; null when the document has no results.
    virtual RCompile* GetTemplateCompile() const { return nullptr; }
    // The interpreter that holds the document's bookmarks as its top-level variables; null while it has none. Main
    // thread only: the bookmarks change there.
    virtual RCompile* GetBookmarkCompile() const { return nullptr; }
    // The full name of the template chosen for the document, or empty when none is.
    virtual QString GetActiveTemplate() const { return QString(); }

    // The cursor and the selection of the document's current editor, as absolute byte positions.
    virtual Rint64 GetCursorPos() const = 0;
    virtual Rint64 GetSelStart() const = 0;
    virtual Rint64 GetSelSize() const = 0;
    // The id of the character set the document shows its bytes in.
    virtual int GetCharSetID() const = 0;
    // A run's edits of the file: SaveUndoStatus remembers the file's undo position (R_GetUndoPosition) when a run
    // starts; CheckUndoStatus (mode -1 at the end of a run) closes what was recorded since into one undo step that
    // marks the file modified (R_CloseRunUndoStep), refreshes the document's undo menu and remembers the position
    // again.
    virtual void CheckUndoStatus(int mode) = 0;
    virtual void SaveUndoStatus() = 0;

    // Editor settings the script built-ins read: the bytes per row the editor shows, the document's own
    // bytes-per-line setting (-1 the profile decides), the starting address, the display profile's name as the
    // menus show it, and whether the document's editor has the keyboard focus. A document without an editor
    // answers as below. Any thread: an implementation reads widget state on the main thread.
    virtual int GetShownBytesPerLine() const { return 0; }
    virtual int GetBytesPerLineSetting() const { return -1; }
    virtual Rint64 GetStartingAddress() const { return 0; }
    virtual QString GetInterfaceName() const { return QString(); }
    // The sector size of the display profile.
    virtual int GetInterfaceSectorSize() const { return 512; }
    virtual bool IsEditorFocused() const { return false; }
    // Writes the document's template results to a file, as CSV (xml 0) or XML (xml 1); 1 written, else 0 after
    // the view's own message. Any thread: the view is read on the main thread.
    virtual int ExportTemplateResults(const QString& fileName, int xml) = 0;

    // The text line index of the document, absolute positions; a document without one (hex mode) has no lines:
    // -1 for every question. The line width includes its terminator, whose length goes to linefeedWidth. Asked
    // before the line questions: a document whose lines are still being counted answers once they are.
    virtual bool HasLineIndex() const { return false; }
    virtual Rint64 GetTextNumLines() const { return -1; }
    virtual Rint64 GetTextLineAddress(Rint64 /*line*/) const { return -1; }
    virtual Rint64 GetTextLineWidth(Rint64 /*line*/, int* linefeedWidth) const
    {
        if (linefeedWidth)
            *linefeedWidth = 0;
        return -1;
    }
    virtual Rint64 GetTextLineNumber(Rint64 /*position*/) const { return -1; }
    // The column of the character at position in the editor's text layout (tabs expanded), and the position of a
    // column on a line (-1 when the layout finds none).
    virtual int GetTextColumn(Rint64 /*position*/) const { return -1; }
    virtual Rint64 GetTextColumnPosition(Rint64 /*line*/, int /*column*/) const { return -1; }
};

// The newest undo record's serial in the file's undo stack: 0 when the file has no stack or no record.
Ruint64 R_GetUndoPosition(const RFile* file);
// When the file's undo position differs from saved: closes the records added since into one undo step, marks the
// file modified and shows "File was modified by script." in the status bar; true then, else false.
bool R_CloseRunUndoStep(RFile* file, Ruint64 saved);

// The open documents in the order of the global document list. The document layer installs the provider at start-up
// (tests install their own); without one the list is empty. Compiles ask on the main thread; a run asks again when
// it starts and when it ends, on its own thread, to settle the undo steps of the files it changed.
using RDocumentListProvider = std::vector<RDocumentLink*> (*)();
// Each setter answers the provider it replaced, for a caller that puts it back.
RDocumentListProvider R_SetDocumentListProvider(RDocumentListProvider provider);
std::vector<RDocumentLink*> R_GetOpenDocuments();

// The document the user works in (the active window), or null. Installed like the list provider.
using RActiveDocumentProvider = RDocumentLink* (*)();
RActiveDocumentProvider R_SetActiveDocumentProvider(RActiveDocumentProvider provider);
RDocumentLink* R_GetActiveDocument();
