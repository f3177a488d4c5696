#pragma once

#include "RColor.h"
#include "RDocumentLink.h"
#include "REditDocumentSlots.h"
#include "REditPage.h"
#include "RFileListener.h"
#include "RFileViewBase.h"
#include "RTypes.h"
#include "ui_FormEdit.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

class QFont;
class QPainter;
class QRect;
class QLabel;
class QMenu;
class QReadWriteLock;
class RBookmark;
class RBreakpoints;
class RDebugHint;
class RCharSet;
class RChecksumPass;
class RCompareRanges;
class RCompile;
class RConfig;
class RFindRanges;
class RHighlight;
class RListInt;
class RProcess;
class RHistogramResults;
class RDockHeader;
class RInterface;
class RLinefeeds;
class RList;
class RDocumentSymbols;
class RMiniMap;
class RRangeList;
class RRuler;
class RDocumentSyntax;
class RTemplateGrid;
class RDocumentFindThread;
class RDocumentWorker;
class TSortOptions;
class RToolButton;
class RVariant;
class RVariableViewList;
class TFormEdit;
class TFormFileBarList;
class TFormMiniMapOptions;

// The active document (null when none) and every open document page, in the order they were opened.
extern TFormEdit* gEdit;
extern QList<TFormEdit*> gEditList;
// The main thread alone changes gEditList, through these two, under the lock that the interpreter thread takes to
// copy it (R_GetOpenDocuments): a run's built-ins list the open documents while the user opens and closes others.
void R_EditListAppend(TFormEdit* edit);
void R_EditListRemove(TFormEdit* edit);

// One document window: one view of one open file. It owns the view's results and colour layers, serves its two
// editors bytes and colours from a cached window, and merges their repaints during long operations.
//
// Threads: widgets, result lists and the byte window belong to the main thread. The file engine, the interpreter
// and the find thread call the RFileListener, RFileViewBase and RDocumentLink members from their own threads (each
// interface says which): there the document only sets its atomic dirty marks, updates the repaint queue under its
// own lock and emits its own signals (which arrive queued on the main thread); UpdateRanges is carried over to the
// main thread by a blocking queued call.
class TFormEdit : public REditPage,
                  public Ui_FormEdit,
                  public RFileListener,
                  public RFileViewBase,
                  public RDocumentLink,
                  public REditDocumentSlots
{
    Q_OBJECT

public:
    explicit TFormEdit(QWidget* parent = nullptr);
    ~TFormEdit() override;
    TFormEdit(const TFormEdit&) = delete;
    TFormEdit& operator=(const TFormEdit&) = delete;

    // Identity and lists.
    void SetFile(RFile* file) { fFile = file; }
    void Initialize();
    TFormEdit* MoveToTopOfList(TFormEdit* head);
    TFormEdit* RemoveFromList(TFormEdit* head);
    TFormEdit* GetPrevEdit() const { return fPrevEdit; }
    TFormEdit* GetNextEdit() const { return fNextEdit; }
    // Joins the file-bar buttons of one of the document's two editor frames to the document.
    void ConnectScrollArea(RScrollAreaZyq* area);
    REditZyq* GetCurrentEditor() const { return fCurrentEditor; }
    REditZyq* GetMainEditor() const;
    REditZyq* GetSplitEditor() const;
    RTemplateGrid* GetGrid() const { return fGrid.get(); }
    bool IsSplitVisible() const;
    bool IsTemplateVisible(int checkSize) const;
    // The document is the one the user works in.
    bool IsActiveDocument() const { return gEdit == this; }
    void SetTitle() override;

    // Bytes and colours.
    Rint64 ApplyColors(Rint64 pos, Rint64 count, const uchar* bytes, RTextColor* colors);
    void ApplyLockedFindRangeHighlighting(Rint64 pos, Rint64 count, RTextColor* colors);
    // Colours the bytes in place by the template's HighlightLineRealtime, or else HighlightBytesRealtime, function,
    // over the colours already there. Line states are kept in the line index, so a window deep in the file warms up
    // at most 1000 lines before it. Main thread.
    void ApplySyntaxHighlighting(Rint64 pos, Rint64 size, const uchar* bytes, RTextColor* colors);
    void SetLockedFindRange(int locked);
    int GetLockedFindRange() const { return fLockedFindRange; }
    void SetLockedFindSpan(Rint64 start, Rint64 size)
    {
        fLockedFindStart = start;
        fLockedFindSize = size;
    }
    Rint64 GetLockedFindStart() const { return fLockedFindStart; }
    Rint64 GetLockedFindSize() const { return fLockedFindSize; }
    void UpdateLockedFindRange(int type, Rint64 pos, Rint64 count);
    // Printing of a big file reads past the block cache while it runs.
    void SetReadThroughCache(int on) { fReadThroughCache = on; }
    int GetReadThroughCache() const { return fReadThroughCache; }
    int GetDataCapacity() const { return fDataCapacity; }
    Rint64 GetDataStart() const { return fDataStart; }
    int GetWindowSize() const { return fDataSize; }
    bool IsDataDirty() const { return fDataDirty.load(); }
    bool IsColorsDirty() const { return fColorsDirty.load(); }
    // The repaint queue's clock, milliseconds; null restores R_GetTime. For tests.
    using Clock = Ruint64 (*)();
    static void SetClock(Clock clock);

    // Result objects this Part's colours read. The document owns what it is given, except a cached compile and
    // the compare object, which is shared with the other compared document.
    void SetHistogram(RHistogramResults* histogram);
    void SetChecksum(RChecksumPass* checksum);
    void SetCompare(RCompareRanges* compare) { fCompare = compare; }
    RCompareRanges* GetCompare() const { return fCompare; }
    void SetFindRanges(RFindRanges* ranges);
    void SetFindCountRanges(RFindRanges* ranges);
    void SetTemplate(RCompile* compile);
    RCompile* GetTemplate() const { return fTemplate; }
    // The script run in this document, if any.
    RCompile* GetScript() const { return fScript; }
    RRangeList* GetTemplateRanges(int create) override;
    void SetBookmarkRanges(RRangeList* ranges);
    RRangeList* GetBookmarkRanges() const { return fBookmarkRanges; }
    void SetSyntaxTree(RDocumentSyntax* tree);
    void SetThreadFind(RDocumentFindThread* thread);
    // Worker threads of this document (FormEditWorkers.cpp). The list is changed under the worker lock for
    // writing, on the main thread (creation) and on the worker's thread (removal when its run ends); readers hold
    // it for reading.
    void AddWorker(RDocumentWorker* worker);
    // A new worker from the document result factory, added to the list; null without a factory.
    RDocumentWorker* CreateWorkerThread();
    void RemoveWorkerThread(RDocumentWorker* worker);
    RDocumentWorker* FindWorkerThread(int kind);
    bool IsSortRunning();
    // Read without locking: callers hold the lock through WorkerThreadLockForRead (1 takes, 0 releases).
    int GetWorkerThreadCount() const;
    RDocumentWorker* GetWorkerThread(int index) const;
    void WorkerThreadLockForRead(int lock);
    // Main thread: cancels every worker and waits until all have left the list, serving the calls they hand to
    // the main thread meanwhile.
    void WorkerThreadCancelAll();
    // Main thread: starts a sort on a worker thread; 0, or -1 when no worker could be made.
    int SortStart(const TSortOptions& options);
    // The highlight rules in force; the list owns its rules, the first listed wins where rules overlap.
    QList<RHighlight*>& GetHighlights() { return fHighlights; }
    // The highlight rules the user turned on for this file (ids of the configuration's rules, in the order added).
    int GetNumFileHighlights() const { return fFileHighlightIDs ? int(fFileHighlightIDs->size()) : 0; }
    // Index in the file highlights, -1 when absent.
    int FindFileHighlight(int id) const;
    // Adds the id when it is not there yet.
    void AddFileHighlight(int id);
    void RemoveFileHighlight(int id);
    void ClearFileHighlights();
    // The ids joined by "," as workspaces store them; empty without ids.
    QString GetFileHighlights() const;
    // Replaces the ids with each nonzero 32-bit decimal part of the text (others are skipped); the caller resolves
    // the highlighters afterwards.
    void SetFileHighlights(const QString& text);
    // Rebuilds the rules in force from the profile's ids, then the file highlights not already listed (ids the
    // configuration no longer has are skipped), as copies of the configuration's rules, and gives both editors the
    // expression rules among them. Main thread.
    void ResolveHighlighters();
    void SetLinefeeds(RLinefeeds* linefeeds);
    // The file's breakpoints (not owned): the document gives them its line index and edits, the editors paint them.
    void SetBreakpoints(RBreakpoints* breakpoints);
    RBreakpoints* GetBreakpoints() const { return fBreakpoints; }

    // Locks (see the class comment of the document's concurrency).
    QReadWriteLock* GetSyntaxLock() const { return fSyntaxLock; }
    QReadWriteLock* GetSyntaxTreeLock() const { return fSyntaxTreeLock; }
    QReadWriteLock* GetSymbolLock() const { return fSymbolLock; }
    // A standard lock, so that race checkers see the ordering between the workers and the main thread.
    std::shared_mutex* GetWorkerLock() const { return fWorkerLock.get(); }
    // The running worker threads, or null; read under GetWorkerLock().
    const std::vector<RDocumentWorker*>* GetWorkers() const { return fWorkers.get(); }

    // Profile state read by the colours and the editors.
    RInterface* GetInterface() const { return fInterface; }
    void SetInterfacePointer(RInterface* profile) { fInterface = profile; }
    bool IsTextMode() const;
    int GetCharSetIDValue() const { return fCharSetID; }
    void SetCharSetIDValue(int id) { fCharSetID = id; }
    int GetBOMSize() const { return fBOMSize; }
    // Template and script sources are shown through their own profiles.
    static constexpr int kTemplateInterfaceID = -200;
    static constexpr int kScriptInterfaceID = -100;
    int IsTemplate() const;
    int IsScript() const;

    // Shared template-grid options.
    static int fColWidths[7];
    static int fDisplayFormats[7];
    static int fStartAddressesType;
    static int fSelectByCells;
    static int fMouseWheelSelects;

    // RFileListener: the bytes of the file changed.
    void SetDirty(bool dirty) override;
    int UpdateRanges(int kind, Rint64 position, Rint64 count) override;
    void QueuedInvalidateRange(Rint64 start, Rint64 end) override;
    void SetQueuedInvalidate(bool on) override;
    bool IsQueuedInvalidate() const override { return fQueueInvalidate.load(); }
    void CheckQueuedInvalidate(bool force) override;

    // RFileViewBase: the file's requests to its window.
    void UpdateTitle() override;
    void ApplyInterface(int flags) override;
    void LocateRepositoryID() override;
    void SetSelection(Rint64 start, Rint64 size, int scroll, int editor, int scrollHints) override;
    void SetCursor(Rint64 position, int subPos, int area, int scroll, int navReason) override;
    void UpdateMenuEditUndo() override;
    void TriggerAutoRecovery() override;
    void UpdateInspector() override;
    void SetEndian(int endian) override;
    Rint64 GetSelStart() const override;
    Rint64 GetSelSize() const override;
    int ExportToFile(RFile* file, Rint64 start, Rint64 size, int exportFormat, RFile* target) override;
    int InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType, int flag) override;

    // RDocumentLink.
    QString GetFilename() const override;
    RFile* GetFile() const override { return fFile; }
    int GetEndian() const override { return fEndian.load(); }
    Rint64 GetScriptPosition() const override { return fScriptPosition.load(); }
    void SetScriptPosition(Rint64 position) override { fScriptPosition = position; }
    int SaveToTempFile(int showErrors, QString* fileName) override;
    void TagUndoStack() override;
    RCompile* GetTemplateCompile() const override { return fTemplate; }
    RCompile* GetBookmarkCompile() const override { return fBookmarks; }
    Rint64 GetCursorPos() const override;
    int GetCharSetID() const override { return fCharSetID; }
    void CheckUndoStatus(int mode) override;
    void SaveUndoStatus() override;
    // What the script built-ins read (FormEditScriptLink.cpp); widget state is read on the main thread.
    int GetShownBytesPerLine() const override;
    int GetBytesPerLineSetting() const override { return fBytesPerLine; }
    QString GetInterfaceName() const override;
    int GetInterfaceSectorSize() const override;
    bool IsEditorFocused() const override;
    int ExportTemplateResults(const QString& fileName, int xml) override;
    bool HasLineIndex() const override;
    // Main thread. While a big file's lines are still counted, the index's last line stands for the bytes not yet
    // counted, and an edit starts the count over: a caller that needs every line's place waits for the count here.
    void WaitForLineCount() const;
    Rint64 GetTextNumLines() const override;
    Rint64 GetTextLineAddress(Rint64 line) const override;
    Rint64 GetTextLineWidth(Rint64 line, int* linefeedWidth) const override;
    Rint64 GetTextLineNumber(Rint64 position) const override;
    int GetTextColumn(Rint64 position) const override;
    Rint64 GetTextColumnPosition(Rint64 line, int column) const override;

    // REditDocument.
    int GetSynchronizing() override;
    int GetBytesPerChar() override;
    QObject* GetObject() override { return this; }
    QString GetFilename() override { return std::as_const(*this).GetFilename(); }
    Rint64 PosToLine(Rint64 pos) override;
    Rint64 GetDataSize() override;
    int ReadLine(Rint64 line, QString* text, Rint64 byteLimit) override;
    RFile* GetFile() override { return fFile; }
    RLinefeeds* GetLinefeeds() override;

    // ---- Positions, cursor, selection and byte order (their own member file). ----
    void SetSelection(Rint64 start, Rint64 size, int showStatus, int mode, double x1, double x2);
    void SetDataSize(Rint64 size);
    void ReadBOMSize();
    void SetBOMSize(int size);
    void CheckCursorOnBOM();
    int GetOperatorEndian() const;
    void SetOperatorEndian(int endian);
    void CheckUnicodeBOM();
    void CheckAddBOMMark();
    // Queued moves for worker threads: the move happens on the main thread.
    void SetCursorQueued(Rint64 position, int subPos, int area, int scroll, int navReason);
    void SetSelectionQueued(Rint64 start, Rint64 size, int showStatus);
    int GetCursorSubPos() const;
    Rint64 GetIncrementalSearchPos() const;
    void SetIncrementalSearchPos(Rint64 position);
    Rint64 GetCursorLine() const;
    int GetCursorSubLine() const;
    Rint64 GetCursorColumn() const;
    Rint64 GetScrollX() const;
    void SetScrollX(Rint64 x);
    Rint64 GetScrollY() const;
    void SetScrollY(Rint64 line);
    void ShowShadowCursor(int show);
    void UpdateCursor();
    Rint64 LineToPos(Rint64 line);
    Rint64 GetLineWidth(Rint64 line, int* linefeedBytes);
    Rint64 PosToStartOfLine(Rint64 pos);
    Rint64 PosToEndOfLine(Rint64 pos);
    int TextPointToPos(int x, Rint64 line, int subLine, Rint64* pos);
    Rint64 GetNumLines();
    void PosToLineCol(Rint64 pos, Rint64* line, int* column);
    double GetCharWidth() const;
    double GetSpaceBeforeLine() const;
    int GetDataWidth() const;
    int GetGroupBy() const;
    int GetDivisionLines() const;
    // The address text of a row (export); text needs room for 64 bytes.
    int AddressToString(Rint64 line, Rint64 pos, char* text);
    // The current editor's rendering of one area of a row and its print layout (see REditZyq).
    void AreaToString(Rint64 pos, int count, int type, int mode, char* out, int room, const RListInt* table);
    void PrintBegin(QFont* font, int bytesPerLine, int wrapWidth);
    void PrintEnd();
    void PrintLine(QPainter* painter, const QRect& rect, Rint64 line, int subLine, Rint64 end);
    // The print layout's colours on paper and the width of a full hex row in it (see REditZyq).
    void SetPrintColorMap(REditZyq::PrintColorMap map);
    int GetHexRowWidth();
    // Moves (line, subLine) by n rows, back for a negative n; returns the rows that could not be moved.
    int CalculateLineOffset(int n, Rint64 line, int subLine, Rint64& outLine, int& outSubLine);
    // Wrapped sub-lines count as rows in text mode with a line index.
    Rint64 GetNumRows(int flag);
    Rint64 LineToRow(Rint64 line, int subLine);
    int RowToLine(Rint64 row, Rint64& line, int& subLine);
    // A drive's own sector size wins over the profile's sector settings; a size of 0 gives no sectors.
    Rint64 GetSectorSize() const;
    Rint64 GetNumSectors();
    Rint64 GetCursorSector(Rint64* offset);
    // Moves the cursor to a 1-based line (0 gives position 0) and clears the selection there. A column above 0 adds
    // that many bytes; with visualColumn in a text view it counts character cells from 1 instead.
    void GotoLine(Rint64 line, int column, int visualColumn, int navReason);
    // Moves the cursor to the start of a sector, plus offset unless it is -1, and clears the selection there.
    void GotoSector(Rint64 sector, int offset, int navReason);
    Rint64 LocalToVirtualAddress(Rint64 address) const;
    Rint64 VirtualToLocalAddress(Rint64 address) const;
    Rint64 GetVirtualCursorPos() const;
    Rint64 GetVirtualSelStart() const;
    Rint64 GetStartingAddress() const override;
    int SetStartingAddress(Rint64 address, int force);
    // The file's address map cleared, then one range per heap of the process; without a process only cleared.
    void BuildAddresMapForProcess(RProcess* process);
    // Scrolls this document's editors (not source) by the given amounts; code documents follow code documents.
    void SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode);
    void SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy);
    // ---- end of the positions block ----

    // ---- Edit As profile and editor configuration (their own member file). ----
    // Takes on a profile; reset (or a first profile) also takes its byte order. The frame follows with
    // ApplyInterface.
    int SetInterface(RInterface* profile, int reset);
    void ApplyInterface(REditZyq* editor, RRuler* ruler, RMiniMap* miniMap, int splitShown);
    void ApplyEditorConfig();
    void ApplyEditorConfig(REditZyq* editor, RRuler* ruler, RMiniMap* miniMap, RDockHeader* header);
    void ApplyHighlightLineColor(REditZyq* editor);
    int ApplyWrapOptions();
    int GetInsertMode();
    void ApplyCursorSize();
    void ApplyTemplateResultsFont();
    int HasHexInterface() const;
    int HasTextInterface() const;
    int HasTaggedInterface() const;
    int GetInterfaceID() const { return fInterfaceID; }
    int GetHexInterfaceID() const { return fHexInterfaceID; }
    int GetTextInterfaceID() const { return fTextInterfaceID; }
    void SetCharSet(RCharSet* set);
    void SetCharSetID(int id);
    // Looks the set up again by the document's ID, for after the list of sets was replaced; the choice of set is
    // unchanged.
    void RelocateCharSet();
    RCharSet* GetCharSet() const { return fCharSet; }
    void SetUseDefaultCharSet(int on) { fUseDefaultCharSet = on; }
    int GetUseDefaultCharSet() const { return fUseDefaultCharSet; }
    void SetWordWrap(int on);
    int GetWordWrap() const { return fWordWrap; }
    void SetDetectWordWrap(bool on) { fDetectWordWrap = on; }
    bool GetDetectWordWrap() const { return fDetectWordWrap; }
    // -1 the profile decides, 0 automatic width, above 0 that many bytes per line.
    void SetBytesPerLine(int bytes) { fBytesPerLine = bytes; }
    int GetBytesPerLine() const { return fBytesPerLine; }
    RLinefeeds* CreateLinefeeds();
    // Any thread (the index's scan): the editors measure the grown index again, once per turn of the main loop.
    void PostLinesCounted();
    void ReloadLinefeeds();
    void ClearLinefeeds();
    void SetDebugActiveLine(Rint64 line);
    void SetDebugEnabled(int on);
    int GetDebugIsModified() const;
    void SetDebugIsModified(int on);
    int GetColumnMode() const { return fColumnMode; }
    // The profiles the hex/text toggle switches back to.
    void SetHexInterfaceID(int id) { fHexInterfaceID = id; }
    void SetTextInterfaceID(int id) { fTextInterfaceID = id; }
    // The syntax the document is highlighted with (-1 none); chosen marks one the user picked, which is
    // remembered for the file.
    // A new id makes the document's syntax tree afresh (none for a syntax without tree-sitter) and repaints; the
    // same id changes only the chosen flag.
    void SetSyntaxID(int id, int chosen);
    // Before the syntax list is replaced: the tree and the tables built from the old definitions go, and with them
    // every parse of the old tree.
    void ReleaseSyntax();
    // After it was replaced: the stored id is looked up in the new list and the tree built anew.
    void RefreshSyntaxID();
    // Main thread. Both editors show that a reparse is pending (their brace highlight waits for it).
    void SetParsingActive(int on);
    // The smallest syntax node around the selection: true with it in newStart and newSize.
    bool ExpandSelectionBySyntax(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize);
    int GetSyntaxID() const { return fSyntaxID; }
    int IsSyntaxChosen() const { return fSyntaxChosen; }
    // The template file whose results colour the document as its syntax; empty when the syntax is not a template.
    void SetSyntaxTemplate(const QString& fileName) { fSyntaxTemplate = fileName; }
    const QString& GetSyntaxTemplate() const { return fSyntaxTemplate; }
    // ---- end of the profile block ----

    // ---- Undo and redo (their own member file). ----
    // The Edit menu's Undo and Redo of the file's newest step, with status reports; nothing on a read-only file.
    void EditorUndo();
    void EditorRedo();
    // ---- Clipboard (their own member file). ----
    // Copy of the selection into the current clipboard slot: -1 as the bytes stand, 0 to 16 an export format.
    // 1, 0 with "No bytes selected.", -1 when the copy failed.
    int EditorCopy(int format);
    // Copies the selection as it stands, then deletes it with that undo mode.
    void EditorCut(int undo);
    // Pastes the current slot (or the system clipboard's type when one is named) over the selection, else at the
    // cursor by the insert mode; format 0 to 7 decodes an import format first. A position of 0 or more inserts
    // there; noOverwrite makes a hex view in overwrite mode insert. The count written, 0 or -1.
    int EditorPaste(int format, int undo, const QString& type, Rint64 position, int noOverwrite);
    // The export format a copy from a hex view promises for rendering as text: 0 hex, 1 decimal, 2 binary by the
    // cursor's area; -1 in text views and the character area.
    int CalculateClipboardAutoConvertFormat() const;
    // ---- end of the clipboard block ----

    // ---- Selection commands, marks and the saved selection (FormEditSelection.cpp). Main thread only. ----
    // Mark Selection Start (0) or End (1); both marks set select the range between them.
    void MarkSelection(int end);
    // Keeps the marks on their bytes: kind 1 deletion, 2 insertion.
    void UpdateMarkSelection(int kind, Rint64 position, Rint64 size);
    Rint64 GetMarkStart() const { return fMarkStart; }
    Rint64 GetMarkEnd() const { return fMarkEnd; }
    // The cursor to the selection's start (0) or end (1), or to the mark without a selection.
    void GotoSelection(int end);
    void ReverseSelection();
    // Moves the selection by its own length, kept inside the file; 0, or -1 without a selection.
    int MoveSelection(int forward);
    // Widens a range to whole lines; a range ending at a line start keeps that end. 1.
    int ExpandRangeByLines(Rint64* start, Rint64* size);
    void SelectByWord();
    void SelectByLine();
    // Lines a selection touches (a column selection counts to the line after it); 0 without one.
    Rint64 GetNumSelectedLines();
    // The line's bytes without its line break into a buffer grown as needed (new[]; the caller frees it). 0, or -1
    // without a line index or for a line that cannot be read.
    int ReadLine(Rint64 line, Rint64* position, int* length, unsigned char** buffer, int* capacity,
                 int* linefeedLength);
    // Replaces the line's text, its line break kept, as one undo step. 0, or -1 for a missing line or a failed edit.
    int WriteLine(Rint64 line, const QString& text);
    // Inserts the text and a line break before the line as one undo step. 0 (also for a missing line), -1 on
    // failure.
    int InsertLine(Rint64 line, const QString& text);
    // In hex layout a document keeps no line index, and the whole-line services above find no lines: between these
    // two calls it scans one over its bytes, which its edits keep in step, and drops it at the end. Nothing while it
    // has its own index; an index made meanwhile for a text layout takes over.
    void BeginLineEdits();
    void EndLineEdits();
    // The language's line comment and block start and end; empty for none.
    void GetCommentStrs(QString& line, QString& start, QString& end) const;
    // The name of a syntax by its id, from the layer that keeps the definitions.
    using SyntaxNameSource = QString (*)(int syntaxID);
    static void SetSyntaxNameSource(SyntaxNameSource source);
    // The beautify mode of the document's syntax, else of its display profile; -1 for none. Set does nothing
    // without either. Main thread.
    int GetBeautifyMode() const;
    void SetBeautifyMode(int mode);
    // Where a syntax keeps its beautify mode, from the layer that keeps the definitions; null for an unknown id.
    using SyntaxBeautifyModeSource = int* (*)(int syntaxID);
    static void SetSyntaxBeautifyModeSource(SyntaxBeautifyModeSource source);
    int HasColumnSelection() const;
    double GetSelColumnStart() const;
    double GetSelColumnSize() const;
    // The column selection's width in bytes (hex) or characters (text).
    int GetNumSelectedColumns() const;
    // The innermost template variable strictly around the range; false without results or one.
    bool ExpandSelectionByTemplate(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize);
    RDocumentSyntax* GetSyntaxTree() const { return fSyntaxTree; }
    void SaveSelection();
    void RestoreSelection();
    // Keeps the saved selection on its bytes: kind 1 deletion, 2 insertion.
    void UpdateSavedSelection(int kind, Rint64 position, Rint64 size);
    bool HasSavedSelection() const { return fSelectionSaved; }
    Rint64 GetSavedSelStart() const { return fSavedSelStart; }
    Rint64 GetSavedSelSize() const { return fSavedSelSize; }
    Rint64 GetSavedCursor() const { return fSavedCursor; }

private:
    Rint64 fMarkStart = -1;
    Rint64 fMarkEnd = -1;
    bool fSelectionSaved = false;
    Rint64 fSavedSelStart = 0;
    Rint64 fSavedSelSize = 0;
    Rint64 fSavedCursor = 0;

public:
    // ---- end of the selection block ----

    // ---- Column editing (FormEditColumns.cpp). Main thread only; each edit is one undo step. ----
    // The rectangle's rows into target (text rows joined by the line break): the bytes written, -90 cancelled.
    int EditorCopyColumns(RFile* target);
    // Deletes the rectangle's bytes on every row. afterwards: 0 leaves cursor and selection, 1 puts the cursor at
    // the top left, 2 leaves a zero-width column there. 0, or -90 cancelled.
    int EditorDeleteColumns(double startColumn, double width, int markUndo, int afterwards);
    // Pastes source (or bytes) as a column at position's row: fillRows repeats one line on every selected row.
    // The bytes written, -1 nothing to paste or no row, -400 out of memory.
    int EditorPasteColumns(Rint64 position, Rint64 size, RFile* source, const uchar* bytes, double startColumn,
                           double width, int fillRows, int finish);
    // A keystroke on every row of the rectangle.
    void EditorEditColumns(Ruint64 Pos, int SubPos, QChar c, int Type, int& count, bool& Cancel);
    void SetColumnMode(int on);

private:
    int PasteHexColumns(Rint64 position, Rint64 size, const uchar* bytes, double startColumn, double width,
                        int fillRows, int finish);
    int PasteTextColumns(Rint64 position, Rint64 size, const uchar* bytes, double startColumn, double width,
                         int fillRows, int finish);
    std::vector<uchar> ColumnCharBytes(char character);
    std::vector<uchar> ColumnLinefeedBytes();
    // The rectangle the last column keystroke left; a keystroke on it continues typing there.
    bool fColumnTyping = false;
    double fColumnTypingLeft = -1;
    double fColumnTypingWidth = -1;
    Rint64 fColumnTypingStart = -1;

public:
    // ---- end of the column block ----

    // A self-check of the file engine and of Copy and Paste: 5000 seeded edits of lower-case letters and line
    // feeds, then no zero byte may be found. 0 passed, -1 failed or no line index (a hex document). The argument is
    // not used.
    int StressTest(int unused);

    // Set while an overwrite step is undone or redone, so that bookmarks inside it stay where they are.
    int GetKeepBookmarks() const { return fKeepBookmarks; }
    // ---- end of the undo block ----

    // ---- Titles, shared grid options and focus (their own member file). ----
    QString GetFilenameWithUID() const;
    // The view as a workspace records it; false for a never-saved file without recovery data, which could not be
    // reopened.
    bool GetWorkspaceEntry(RWorkspaceFileEntry* entry) const override;
    int GetViewIndex() const;
    int AppendViewNumber(QString& name) const;
    QString GetFilenameWithViewNumber() const;
    static QString GetFilenameFromTitle(const QString& title);
    // The document windows of a file in view order, and the first of them (null for none or a null file).
    static std::vector<TFormEdit*> GetFileViews(RFile* file);
    static TFormEdit* GetFirstFileView(RFile* file);
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);
    // Puts the shared grid options into the configuration file's handler table.
    static void RegisterOptions(RConfig& config);
    void SetActive(int active);
    void Focus();
    int IsFocused() const;
    void FocusEditor();
    void PushNavigationHistory(int reason);
    int GetRecoveryState() const;
    // A calculator document shows no modified mark and starts no auto-recovery.
    void SetCalculator(int on) { fCalculator = on; }
    int IsCalculator() const { return fCalculator; }

    // ---- Calculator documents (FormEditCalculator.cpp). Main thread only. ----
    // Turns the document into a calculator once: the flag, the keypad in the lower panel in place of the template
    // results. 0, or a second call, does nothing.
    void SetIsCalculator(int on);
    QWidget* GetCalculatorKeypad() const { return fCalculatorKeypad; }
    // A line longer than two bytes (without its line break) that starts with "<<<".
    bool IsCalculatorLineAResult(Rint64 line);
    // Runs the last block of expressions; its old result lines go first, as one undo step of their own.
    void ExecuteCalculator();
    // Appends the result line of the run that just ended.
    void ShowCalculatorResult();
    // Puts the last result on the system clipboard; nothing before the first result.
    void CopyLastCalculation();
    // Gives the lower panel the keypad's height; 1 when the sizes changed.
    int SizeCalculatorPanel();
    // The bookmark definition of the file; the configuration's list owns it.
    void SetBookmark(RBookmark* bookmark) { fBookmark = bookmark; }
    RBookmark* GetBookmark() const { return fBookmark; }
    bool IsGridFocused() const { return fGridFocused; }
    // ---- end of the titles block ----

public:
    // ---- Range upkeep and per-view result objects (their own member file). ----
    // Create gives the object there is, else makes one; Clear frees it and forgets it. A cached compile belongs to
    // the template cache and the bookmark compile to its definition in the configuration: the document never
    // frees those. Histogram, comparison, find hits and find thread come from the installed result factory (none
    // without one). Main thread.
    RHistogramResults* CreateHistogram();
    void ClearHistogram();
    RHistogramResults* GetHistogram() const { return fHistogram; }
    RChecksumPass* CreateChecksum();
    void ClearChecksum();
    RChecksumPass* GetChecksum() const { return fChecksum; }
    RCompareRanges* CreateCompareRanges();
    // The other compared document forgets the comparison and repaints; this one keeps it, emptied.
    void ClearCompareRanges();
    RFindRanges* CreateFindRanges();
    void ClearFindRanges();
    RFindRanges* GetFindRanges() const { return fFindRanges; }
    // Where the Find Results panel stood while this document was active: its scroll positions and current cell.
    int fFindScrollX = 0;
    int fFindScrollY = 0;
    int fFindRow = -1;
    int fFindColumn = -1;
    RFindRanges* CreateFindCountRanges();
    RFindRanges* GetFindCountRanges() const { return fFindCountRanges; }
    // The hits become a copy of record index of source, which then follows this document's edits.
    void CopyFindInFilesRanges(RFindRanges* source, int index);
    void ClearFindInFilesRanges() { fFindInFilesIndex = -1; }
    int GetFindInFilesIndex() const { return fFindInFilesIndex; }
    RCompile* CreateDisasmResults();
    void ClearDisasmResults();
    RCompile* GetDisasmResults() const { return fDisasm; }
    // A new compile when there is none or the current one is cached.
    RCompile* CreateTemplate();
    void ClearTemplate();
    // The colours of the template's variables; edits leave them where they are until built again.
    void BuildTemplateRanges();
    RCompile* CreateScript();
    void ClearScript();
    // The bookmark compile, with a new definition for the file in the configuration when there is none.
    RCompile* CreateBookmarks();
    RCompile* GetBookmarks() const { return fBookmarks; }
    void BuildBookmarkRanges();
    int HasBookmarks() const;
    // After the bookmarks changed: ranges rebuilt, repaint, and the definition dropped when none is left.
    void UpdateBookmarks(int changed);
    void ClearBookmarks();
    // While set, edits neither move nor drop bookmarks (a replace that deletes and inserts).
    void SetKeepBookmarks(int keep) { fKeepBookmarks = keep; }
    // Where the Bookmarks panel stood in this document's bookmarks (row and column -1: no current cell).
    struct RBookmarksPanelState
    {
        int scrollX = 0, scrollY = 0, row = -1, column = -1;
    };
    RBookmarksPanelState fBookmarksPanelState;
    // The same for the disassembly panel in this document's disassembly; reset with it.
    RBookmarksPanelState fDisasmPanelState;
    // The same for the Variables panel in this document's results.
    RBookmarksPanelState fVariablesPanelState;
    RDocumentFindThread* CreateThreadFind();
    RDocumentFindThread* GetThreadFind() const { return fThreadFind; }
    // The symbol tables (0 code symbols, 1 folds); the document owns them. Replacing or deleting one first stops
    // its scanner for this document.
    void SetSymbolTable(int index, RDocumentSymbols* table);
    RDocumentSymbols* GetSymbolTable(int index) const
    {
        return index == 0 || index == 1 ? fSymbolTables[index] : nullptr;
    }
    // Whether the symbol at the cursor has a definition and a declaration to go to; both 0 in hex view or without
    // a code symbol table.
    void CheckCanGotoDefinition(int& canDefinition, int& canDeclaration) const;
    // Selects the definition (mode 1) or declaration (mode 0) of the symbol at the cursor, the cursor at its end;
    // 1 when there was one.
    int GotoDefinition(int mode);
    // Folding: a syntax with a fold map and a text profile with folding on. The fold table follows it; the symbol
    // table exists while the syntax has a symbol map.
    int IsFolding();
    int IsCreatingSymbols();
    RDocumentSymbols* CreateFolds() { return CreateSymbolTable(1); }
    RDocumentSymbols* CreateSymbols() { return CreateSymbolTable(0); }
    void ClearFolds();
    void DeleteFolds() { SetSymbolTable(1, nullptr); }
    void DeleteSymbols() { SetSymbolTable(0, nullptr); }
    // The editor a right-click menu was last asked for in, and the point (global) where it was asked.
    void SetContextMenuRequest(REditZyq* editor, const QPoint& globalPoint)
    {
        fContextMenuEditor = editor;
        fContextMenuPoint = globalPoint;
    }
    REditZyq* GetContextMenuEditor() const { return fContextMenuEditor; }
    QPoint GetContextMenuPoint() const { return fContextMenuPoint; }
    void UpdateTemplateResults(int rebuild, QWidget* source);
    // At most once a second after an insert or delete, the address columns fit the new size.
    void CheckColumnResize();

public slots:
    void On_UpdateAllTemplateResults(int rebuild, QWidget* source);

private:
    // The stored bookmarks of the file, when a definition for its name is free.
    void LoadStoredBookmarks();
    // On close: a never-saved file's definition goes, any other only forgets this document.
    void ReleaseBookmarks();
    RDocumentSymbols* CreateSymbolTable(int index);
    RDocumentSymbols* fSymbolTables[2] = {nullptr, nullptr};
    QPointer<REditZyq> fContextMenuEditor;
    QPoint fContextMenuPoint;
    // When an edit last asked for the address column's resize; invalid until the first.
    QElapsedTimer fLastColumnResize;

public:
    // ---- end of the range upkeep block ----

public:
    // ---- Typing, deleting and inserting bytes (their own member file). ----
    // Main thread only, except GetActiveTemplate.
    // The extra indentation step after a new line, from the active template's name: 0 none, 1 after "{" or "(",
    // 2 after ":".
    int CalculateAutoIndentMode() const;
    // Writes a block made elsewhere over the selection or at the cursor and tags the undo step with the first
    // type when it inserted, the second when it overwrote. The count written, or -1.
    int EditorInsertData(const uchar* data, int size, int insertUndoType, int overwriteUndoType);
    // The Insert Bytes command: size copies of fill at pos, selected afterwards.
    void InsertBytes(Rint64 pos, Rint64 size, uchar fill);
    // Delete Left Word (0) and Delete Right Word (1).
    void EditorDeleteWord(int forward);
    // The path of the document's active template; the interpreter thread reads it too.
    // A nonzero chosen marks it as picked by the user (a mark only ever set).
    void SetActiveTemplate(const QString& path, int chosen = 0);
    QString GetActiveTemplate() const override;
    int IsTemplateChosen() const { return fTemplateChosen; }
    // The path of the document's active script; main thread only.
    void SetActiveScript(const QString& path, int chosen = 0);
    QString GetActiveScript() const { return fActiveScript; }
    int IsScriptChosen() const { return fScriptChosen; }

public slots:
    // The editors' edit requests (connected by the frame); each changes the file with one undo step or refuses.
    void EditorEdit(Ruint64 Pos, int SubPos, QChar c, int Type, int& count, bool& Cancel) override;
    void EditorDelete(int undo, int autoIndentActive) override;
    void EditorProcessTab(int backwards) override;
    void EditorInputMethodEditRemove(Rint64 pos, Rint64 size, int undo, bool& Cancel) override;
    void EditorInputMethodEditInsert(Rint64 pos, uchar* data, int size, int undo, bool& Cancel) override;

private:
    bool TypeOverSelection(Ruint64 pos, int subPos, QChar c, int type, int& count);
    bool TypeInsert(Ruint64 pos, QChar c, int type, int& count);
    bool TypeOverwriteText(Ruint64 pos, QChar c, int& count);
    bool TypeOverwriteHex(Ruint64 pos, int subPos, QChar c, int type, int& count);
    // Appends the indentation of the cursor's line after a typed line feed; 1 when it added any.
    int AppendAutoIndent(Ruint64 pos, int subPos, uchar* bytes, int& count);
    // The byte at pos, from the byte window when it holds it.
    uchar ReadOldByte(Rint64 pos);
    // Moves the cursor to the range's start and drops the selection, before the range is deleted.
    void DeleteRange(Rint64 start, Rint64 size, int undo, int showMessage);
    void TagUndoStep(int type);
    int FinishBlockWrite(Rint64 start, Rint64 written, bool replacedSelection, const char* verb, int undoType);
    void MoveTabFocus(int backwards);

    mutable std::mutex fActiveTemplateLock;
    QString fActiveTemplate;
    QString fActiveScript;
    int fTemplateChosen = 0;
    int fScriptChosen = 0;
    // ---- end of the typing block ----

public:
    // ---- Layout: split view, template panel, address column (their own member file). ----
    // Main thread only.
    void SplitWindow();
    // Collapses one part: 0 the split view, 1 the main view, 2 or more the template panel.
    void HideScrollArea(int index);
    void CheckSplitterOrientation();
    void CheckSplitterPositions();
    void RecordSplitterPositions();
    // Sizes the panel to fraction of the editors' and panel's extent; 1 when the sizes changed.
    int ResizeTemplatePanel(float fraction);
    // Shows or hides the panel of the document that shows this document's results.
    void ShowTemplatePanel(int show);
    // After a template run: sizes the panel, binds the grid and titles the header.
    void ShowTemplateResults();
    // Binds the grid to this document's template; a line-highlighting template not run directly stays out of it.
    void AttachGrid();
    // The template becomes compile (a newer run of the same template) and the views show it.
    void SwitchTemplate(RCompile* compile);
    void RefreshTemplateResults();
    // Moves the shown floating buttons into the top right corner, beside the main view's vertical scroll bar, and
    // raises them above the editor.
    void PlaceFloatingButtons();

    // ---- Floating buttons (FormEditFloating.cpp). Main thread only. ----
    void CreateFloatingButtons();
    void CreateFloatingSyntaxButtons();
    // Shows the buttons for the document's kind and the run state, places them and keeps room above the mini map
    // of the area under them.
    void ApplyFloatingButtons();
    void ColorFloatingButtons();
    // Index 0 to 5 of the debug buttons: whether it shows in the current run state.
    bool GetFloatingDebugButtonVisible(int index) const;
    // A definition of syntax colouring that a Refresh Syntax button reloads: a template of a Syntax category.
    bool IsSyntax() const;
    RToolButton* GetFloatingRun() const { return fFloatingRun; }
    RToolButton* GetFloatingRepository() const { return fFloatingRepository; }
    const QList<RToolButton*>& GetFloatingDebug() const { return fFloatingDebug; }
    RToolButton* GetFloatingSyntax() const { return fFloatingSyntax; }

    // ---- Repository state and menu (FormEditRepository.cpp) ----
    // Icons and tool tips of the repository state on the file bar and the floating Repository button.
    void UpdateRepositoryIcon();
    // The document's "Repos&itory" menu, made on first use and shared by both buttons and the context menu.
    QMenu* BuildRepositoryMenu();
    int GetRepositoryID() const { return fRepositoryID; }
    QString GetRepositoryToolTip() const;
    QMenu* GetFloatingMenu() const { return fFloatingMenu.get(); }

    // ---- Mini map, ruler, grid menu and context help (FormEditChrome.cpp). Main thread only. ----
    // Before the first show only remembers the width.
    void ResizeMiniMap(RScrollAreaZyq* area, int width);
    void ResizeMiniMaps();
    void CreateMiniMapOptionsDialog();
    TFormMiniMapOptions* GetMiniMapOptions() const { return fMiniMapOptions; }
    RToolButton* GetMiniMapOptionsButton() const { return fMiniMapOptionsButton; }
    void ApplyMiniMapOptionsButtonColor();
    void CreateContextMenu();
    void ConfigureContextMenu();
    QMenu* GetGridMenu() const { return fGridMenu.get(); }
    // Opens the help topic of the word at the cursor in a script, template or calculator; true when it did.
    bool ContextSensitiveHelp();

    // The file bar's run state: whether a highlighting template was run on purpose, where the run started (with
    // the text shown for it), a second value, and the data document a template source runs on.
    void SetTemplateRunDirect(int direct) { fTemplateRunDirect = direct; }
    int GetTemplateRunDirect() const { return fTemplateRunDirect; }
    void SetTemplateStart(Rint64 offset, const QString& text)
    {
        fTemplateStart = offset;
        fTemplateStartText = text;
    }
    Rint64 GetTemplateStart() const { return fTemplateStart; }
    void SetTemplateSecondValue(Rint64 value, const QString& text)
    {
        fTemplateSecondValue = value;
        fTemplateSecondText = text;
    }
    // An address-column resize waits for its timer.
    bool IsColumnResizePending() const { return fColumnTimer.isActive(); }

    // ---- Run target and template offset (FormEditRunTarget.cpp). ----
    // The document a template or script source runs on: its name stays when the document closes (the pointer is
    // cleared), so that the next run can find the file again or ask for it. Main thread only.
    // Points at the target directly and takes its file name; null only drops the pointer.
    void SetFileTarget(TFormEdit* target);
    // The name, and the document it names (null looks it up by file name, with a view number when it has one); a
    // nonzero chosen marks the target as the user's choice.
    void SetFileTarget(const QString& name, int chosen, TFormEdit* target);
    TFormEdit* GetFileTarget() const { return fFileTarget; }
    QString GetFileTargetName() const { return fFileTargetName; }
    int IsFileTargetChosen() const { return fFileTargetChosen; }
    // The size limit of template runs on this document (0 none) is the second value of the run state.
    Rint64 GetTemplateLimitSize() const { return fTemplateSecondValue; }
    QString GetTemplateStartText() const { return fTemplateStartText; }
    QString GetTemplateLimitSizeText() const { return fTemplateSecondText; }
    void ClearTemplateOffset();
    // ---- end of the run target block ----

    // ---- File bar: choosers and run buttons above the editor (FormEditFileBar.cpp). ----
    // Main thread only. Area bits of the bar's flags.
    enum : int
    {
        kFileBarEditAs = 1,
        kFileBarRunScript = 2,
        kFileBarRunTemplate = 4,
        kFileBarSyntax = 8,
        kFileBarRepository = 16,
        kFileBarRunFile = 32
    };
    // The choosers' kinds, as their lists and SelectFileBarItem know them.
    enum : int
    {
        kChooseInterface = 0,
        kChooseScript = 1,
        kChooseTemplate = 2,
        kChooseFile = 3,
        kChooseSyntax = 4,
        kChooseNavigation = 5
    };
    // Shows the bar on the area that carries it (the upper one while the split view shows), hides the other's,
    // and places and labels its buttons by the area flags that apply.
    void ApplyFileBar();
    // The area flags for this kind of document: scripts and templates, text or hex documents.
    int GetFileBarAreaFlags() const;
    // The setting that shows the bar for this kind of document (scripts and templates, or all others).
    bool IsFileBarShown() const;
    RScrollAreaZyq* GetFileBarArea() const;
    // The lists the choosers offer, as texts: "<Title" opens a group, ">" closes it, "!>" closes it sorted, any
    // other text is an entry. The document may be null for the script list.
    static QStringList FileBarEntries(const TFormEdit* document, int kind, int syntaxMode);
    // Each fills the one chooser list of the process and pops it up under the anchor (above it with placeAbove);
    // every one but Edit As first makes its document the active one.
    static void DisplayFileBarInterfacePopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label);
    static void DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label);
    static void DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove, QWidget* anchor,
                                            QLabel* label);
    static void DisplayFileBarFilePopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label);
    // The status bar's syntax list of the document (templates and syntaxes).
    static void DisplayFileBarSyntaxPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label);
    // The one list of the process, made on first use as a pop-up of the main window; null before.
    static TFormFileBarList* CreateFileBarSyntaxPopup(QWidget* mainWindow);
    static TFormFileBarList* GetFileBarPopup();
    // The run buttons' tool tips follow the main window's run commands.
    void ApplyFileBarToolTips();
    // Makes the document active and runs it on its target: a calculator evaluates, a script or template runs.
    static void RunOnTarget(TFormEdit* document);
    // Applies a chooser's entry: a profile, a script or template to run on the document, or a source's target.
    static void SelectFileBarItem(TFormEdit* document, int kind, const QString& text);

public slots:
    void On_ButtonFloatingRun_Clicked();
    void On_ButtonFloatingRun_Popup();
    void On_ButtonFloatingRunSyntax_Clicked();
    void On_FileBarFloating_customContextMenuRequested(const QPoint& pt);
    void on_ActionFileBarFloatingRun_triggered(bool checked);
    void on_ActionFileBarFloatingRepository_triggered(bool checked);
    void on_ActionFileBarFloatingDebug_triggered(bool checked);
    void On_RepositoryMenu_aboutToShow();
    void on_ActionRepositoryUpdate_triggered();
    void on_ActionRepositorySubmit_triggered();
    void on_ActionRepositoryCheck_triggered();
    void on_ActionRepositoryDiff_triggered();
    void on_ActionRepositoryRevert_triggered();
    void on_ActionRepositoryDelete_triggered();
    void on_ActionRepositoryViewInstalled_triggered();
    void on_ActionRepositoryViewLog_triggered();
    void on_ActionRepositoryView_triggered();
    void On_ButtonRepositoryIcon_Clicked();
    void On_SplitterMiniMap_splitterResized(int width);
    void On_ButtonMiniMap_clicked();
    void On_MiniMapOptions_miniMapUpdated();
    void on_GridAuto_customContextMenuRequested(const QPoint& pt);
    void On_ButtonEditAs_Clicked();
    void On_ButtonChooseScript_Clicked();
    void On_ButtonChooseTemplate_Clicked();
    void On_ButtonChooseFile_Clicked();
    void On_ButtonRunScript_Clicked();
    void On_ButtonRunTemplate_Clicked();
    // The template results header's refresh button and offset menu.
    void On_RefreshButton_clicked();
    void On_ChangeOffset_clicked();
    void On_ClearOffset_clicked();
    void On_ButtonRunFile_Clicked();
    void On_ButtonHide_Clicked();
    void On_ButtonShow_Clicked();
    // ---- end of the file bar block ----

public slots:
    void on_SplitterTop_splitterMoved(int pos, int index);
    void on_SplitterBottom_splitterMoved(int pos, int index);
    void On_Splitter_updated();
    void On_CloseButton_clicked();
    void on_ActionPositionBottom_triggered();
    void on_ActionPositionRight_triggered();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The buttons floating over the editor's top right corner, children of the document, made on first need: Run,
    // Repository, the six debug buttons (Continue, Pause, Stop, Step Over, Step Into, Step Out) and, on a syntax
    // definition, Refresh Syntax alone. Their visibility says which of them stand in the corner.
    RToolButton* fFloatingRun = nullptr;
    RToolButton* fFloatingRepository = nullptr;
    QList<RToolButton*> fFloatingDebug;
    RToolButton* fFloatingSyntax = nullptr;
    // The repository state of the file (LocateRepositoryID): the installed entry's id (0: not installed), its
    // record's version, and whether a newer version exists, the file differs from the installed one and a merge
    // conflict is still in it.
    int fRepositoryID = 0;
    QString fRepositoryVersion;
    bool fRepositoryUpdate = false;
    bool fRepositoryModified = false;
    bool fRepositoryConflict = false;
    std::unique_ptr<QMenu> fRepositoryMenu;
    std::unique_ptr<QMenu> fFloatingMenu;
    RToolButton* fMiniMapOptionsButton = nullptr;
    TFormMiniMapOptions* fMiniMapOptions = nullptr;
    std::unique_ptr<QMenu> fGridMenu;

private:
    void On_ColumnTimer();
    // The profile slot of the panel fraction for the attached template's kind.
    float* TemplatePanelSlot() const;

    int fTemplateRunDirect = 0;
    Rint64 fTemplateStart = 0;
    QString fTemplateStartText;
    Rint64 fTemplateSecondValue = 0;
    QString fTemplateSecondText;
    TFormEdit* fFileTarget = nullptr;
    QString fFileTargetName;
    int fFileTargetChosen = 0;
    // ---- end of the layout block ----

public:
    // ---- Search commands' calls (their own member file). ----
    // Main thread only. The brace or tag pair around pos from the syntax tree (see RDocumentSyntax); size1 0 when there
    // is none or no tree yet.
    void CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2, int* kind);
    // Selects the variable at the position in the document's own template grid: 0 found, -1 not.
    int JumpToTemplateVariable(Rint64 position, int subPos, int showStatus);
    int JumpToTemplateRow(int row, Rint64 position, int focus, int acceptLocal);
    void RecordIsAtLastLine();
    void RestoreIsAtLastLine();
    // The chain of rows (top-level ancestor first) of the last hit of a search in the template results, as copies,
    // with its full-match flag as the index. A null list only clears. The search thread stores, the main thread
    // reads and clears; fStoredFoundLock guards both.
    int SetStoredFoundNode(const RVariableViewList* nodes, int index);
    void ClearStoredFoundNode();
    // A copy of the stored chain (null when none) and the flag.
    std::unique_ptr<RVariableViewList> GetStoredFoundNode(int* index) const;
    // ---- end of the search commands block ----

signals:
    void onParseFinished(qint64 start, qint64 end);
    // A new syntax piece's first bytes are parsed and painted from; the whole piece's parse follows (parse thread).
    void onFirstBytesParsed(qint64 start, qint64 end);
    void onInvalidateRange(qint64 start, qint64 end, int refreshGrid);
    void onInvalidateByte(qint64 pos, int refreshGrid);
    void onInvalidateAll(int refreshGrid);
    void onSetDataSize(qint64 size);
    void onSetTitle();
    void onUpdateInspector();
    void onCheckResize();
    void onSetSelection(qint64 start, qint64 size, int showStatus);
    void onSetCursor(qint64 pos, int subPos, int area, int scroll, int navReason);
    void onEnsureFileFocused();

public slots:
    // The main editor changed its size: a text view wrapping at the window follows it.
    void EditorResize() { ApplyWrapOptions(); }
    void EditorGetHexData(Ruint64 pos, int count, uchar* bytes, RColor* foreground, RColor* background) override;
    void On_InvalidateRange(qint64 start, qint64 end, int refreshGrid) override;
    void On_InvalidateByte(qint64 pos, int refreshGrid) override;
    void On_InvalidateAll(int refreshGrid);
    void On_SetDataSize(qint64 size);
    void On_SetTitle();
    void On_UpdateInspector();
    void On_CheckResize();
    void On_SetSelection(qint64 start, qint64 size, int showStatus);
    void On_SetCursor(qint64 pos, int subPos, int area, int scroll, int navReason);
    void On_ParseFinished(qint64 start, qint64 end);
    void On_FirstBytesParsed(qint64 start, qint64 end);
    void EditorFocus(Qt::FocusReason reason) override;
    void On_GridAuto_Focused(Qt::FocusReason reason);
    void On_CheckModifications();
    void On_PushNavigationHistory(int reason) override;
    void EditorCursorMove() override;
    void EditorSelect(int showStatus) override;
    void On_SplitterTop_doubleClicked();
    void On_SplitterBottom_doubleClicked();
    void On_GridAuto_horizontalScroll(int value);
    void On_GridAuto_verticalScroll(int value);
    void EditorSynchronize(Rint64 scrollX, Rint64 line, int isText) override;
    void On_CalculateMatchingBraces(qint64 pos, qint64* start1, qint64* size1, qint64* start2, qint64* size2) override;
    // The mini map of the sending editor's frame outlines the structure.
    void On_HighlightStructChanged(qint64 start, qint64 end) override;
    // Pastes the primary selection (else the current clipboard slot) at the byte under the point.
    void EditorMiddleClick(const QPoint& globalPoint) override;
    // The template's variables at the position, outermost first, one a line, with their values.
    void EditorTemplateHint(Rint64 pos, int subPos, QString& hint) override;
    // The frame's answer: the value of the expression under the mouse while a debugged run is stopped.
    void EditorDebugHint(Rint64 pos, int subPos, Rint64 selStart, Rint64 selSize, QString& hint) override;
    // The hover hint against a stopped run: the expression under the mouse evaluated by hint, whose cache the caller
    // keeps for one stop. Empty without a run, in a hex view, or with nothing to evaluate.
    QString GetDebugHint(RDebugHint* hint, RCompile* debugCompile, Rint64 position, Rint64 selStart, Rint64 selSize);
    // The selection when the position lies inside it (its first 512 bytes, cut at a zero byte, trimmed), else the
    // identifier with its member path around the position in its line; false when there is none.
    bool FindDebugHintExpression(Rint64 position, Rint64 selStart, Rint64 selSize, QString* expression,
                                 bool* fromSelection);
    void EditorGetHighlightVariable(Rint64 pos, int highlightVar, Rint64& start, Rint64& end, int highlightStruct,
                                    Rint64& startStruct, Rint64& endStruct, RListUInt64* ranges) override;
    // The file bar's area menu, the mini map's options and the ruler's menu (the main window's, kind 2).
    void On_FileBar_customContextMenuRequested(const QPoint& pt) override;
    void On_MiniMap_customContextMenuRequested(const QPoint& pt) override;
    void On_Ruler_customContextMenuRequested(const QPoint& pt) override;
    // Sets or clears a bit of the file bar's area flags that apply to this document (Run Template and Syntax
    // exclude each other).
    void UpdateFileBarAreaFlag(int bit, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The file bar's area menu, made on first use.
    std::unique_ptr<QMenu> fFileBarMenu;
    // Grows both window arrays to capacity, dropping their contents.
    void GrowWindow(int capacity);
    bool UsesRealtimeHighlighting() const;
    // One line (or, for the bytes function, one range) through the template's function. Colours may be null (a
    // warm-up line); with record the new state is stored for the line and stateChanged set when it differs from a
    // known one. False when the function made no call or failed, which ends the pass.
    bool ApplySyntaxHighlightingToLine(Rint64 line, const uchar* bytes, int count, RTextColor* colors, int* state,
                                       bool record, bool* stateChanged);
    void ReleaseCompare();
    void FlushQueueLocked(Ruint64 now);

    RFile* fFile = nullptr;
    TFormEdit* fPrevEdit = nullptr;
    TFormEdit* fNextEdit = nullptr;
    REditZyq* fCurrentEditor = nullptr;
    // The editor between PrintBegin and PrintEnd.
    REditZyq* fPrintEditor = nullptr;
    bool fGridFocused = false;
    std::unique_ptr<RTemplateGrid> fGrid;

    // Profile.
    RInterface* fInterface = nullptr;
    int fInterfaceID = -1;
    int fHexInterfaceID = -1;
    int fTextInterfaceID = -1;
    int fSyntaxID = -1;
    int fSyntaxChosen = 0;
    QString fSyntaxTemplate;
    std::atomic<int> fEndian{0};
    int fOperatorEndian = -1;
    int fWordWrap = 0;
    bool fDetectWordWrap = false;
    int fColumnMode = 0;
    int fBytesPerLine = -1;
    RCharSet* fCharSet = nullptr;
    std::atomic<int> fCharSetID{-1};
    int fUseDefaultCharSet = 1;

    // The byte and colour window.
    Rint64 fDataStart = 0;
    int fDataSize = 0;
    int fDataCapacity = 2048;
    std::unique_ptr<uchar[]> fData;
    std::unique_ptr<RTextColor[]> fColors;
    std::atomic<bool> fDataDirty{true};
    std::atomic<bool> fColorsDirty{true};
    int fReadThroughCache = 1;

    // Results.
    RHistogramResults* fHistogram = nullptr;
    RChecksumPass* fChecksum = nullptr;
    RCompareRanges* fCompare = nullptr;
    RFindRanges* fFindRanges = nullptr;
    RFindRanges* fFindCountRanges = nullptr;
    int fFindInFilesIndex = -1;
    RCompile* fTemplate = nullptr;
    RRangeList* fTemplateRanges = nullptr;
    RCompile* fScript = nullptr;
    RCompile* fDisasm = nullptr;
    RBookmark* fBookmark = nullptr;
    RCompile* fBookmarks = nullptr;
    RRangeList* fBookmarkRanges = nullptr;
    int fKeepBookmarks = 0;
    int fCalculator = 0;
    QWidget* fCalculatorKeypad = nullptr; // a child; deleted with the document
    QByteArray fLastCalculation;
    bool fHasLastCalculation = false;
    RLinefeeds* fLinefeeds = nullptr;
    bool fLineEditsIndex = false; // fLinefeeds is BeginLineEdits' and goes at EndLineEdits
    std::atomic<bool> fLinesCountedPosted{false};
    int fBOMSize = 0;
    RBreakpoints* fBreakpoints = nullptr;
    QList<RHighlight*> fHighlights;
    std::unique_ptr<std::vector<int>> fFileHighlightIDs;
    int fLockedFindRange = 0;
    Rint64 fLockedFindStart = 0;
    Rint64 fLockedFindSize = 0;
    RDocumentFindThread* fThreadFind = nullptr;
    std::unique_ptr<std::vector<RDocumentWorker*>> fWorkers;
    QReadWriteLock* fSyntaxLock = nullptr;
    QReadWriteLock* fSyntaxTreeLock = nullptr;
    QReadWriteLock* fSymbolLock = nullptr;
    std::unique_ptr<std::shared_mutex> fWorkerLock = std::make_unique<std::shared_mutex>();
    std::unique_ptr<RVariableViewList> fStoredFoundNodes;
    int fStoredFoundIndex = 0;
    mutable std::mutex fStoredFoundLock;
    RDocumentSyntax* fSyntaxTree = nullptr;
    // What the template's highlight function sees: the characters and one foreground and background per character.
    // Made on first use, they only grow.
    RVariant* fHighlightText = nullptr;
    RVariant* fHighlightFore = nullptr;
    RVariant* fHighlightBack = nullptr;
    std::atomic<Rint64> fScriptPosition{0};
    Ruint64 fSavedUndoPosition = 0;

    // Layout.
    int fSplitVisible = 0;
    bool fSyncingEditors = false;
    bool fSyncingGrid = false;
    int fGridScrollX = 0;
    int fGridScrollY = 0;
    int fLayoutPending = 1;
    float fPendingPanelSize = 0;
    int fPendingMiniMapWidth = 50;
    QTimer fColumnTimer;

    // The repaint queue; worker threads reach it too, so it has a lock of its own.
    mutable std::mutex fQueueLock;
    std::atomic<bool> fQueueInvalidate{false};
    bool fInvalidatePending = false;
    Ruint64 fLastQueuedFlush = 0;
    Rint64 fQueuedStart = -1;
    Rint64 fQueuedEnd = 0;
};
