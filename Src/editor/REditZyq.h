#pragma once

#include "RColumnIterator.h"
#include "REditBase.h"
#include "REditOptions.h"
#include "RHighlightWorker.h"
#include "RLineState.h"
#include "RListUInt64.h"
#include "RRangeList.h"
#include "RRowSource.h"
#include "RTypes.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMutex>
#include <QPointF>
#include <QPointer>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QInputMethodEvent;
class QPainter;
class QPixmap;
class QRectF;
class QRegion;
class RAddressMap;
class RBreakpointSource;
class QAction;
class RCharSet;
class REditDocument;
class RHighlight;
class RList;
class RListInt;

// The hex and text editor widget: a pure view of one document. It owns no file data; it asks its document for
// bytes and colours through OnGetHexData and hands every change the user asks for back through signals. It holds
// layout, cursor, selection, scroll position, colours, options and per-row caches.
//
// Main thread only, except OnInvalidateRangeLocal, which the highlight worker emits from its thread and which
// arrives queued; fRegExLock guards the worker's highlight ranges.
class REditZyq : public REditBase, public RRowSource
{
    Q_OBJECT

public:
    explicit REditZyq(QWidget* parent = nullptr);
    ~REditZyq() override;

    // Area types: how a data area shows each byte. A typed key reaches the document with the cursor's type.
    enum : int
    {
        kAreaHex = 0,
        kAreaChar = 1,
        kAreaOctal = 2,
        kAreaBinary = 3,
        kAreaDecimal = 4
    };
    // Characters per byte of an area type: hex 2, character 1, octal 3, binary 8, decimal 3, else 0.
    static int TypeToSize(int type);

    void SetDocument(REditDocument* document) { fDocument = document; }
    REditDocument* GetDocument() const { return fDocument; }

    // Colours (0xBBGGRR; -1 none, -2 to -5 palette roles) and alphas (0 to 255).
    void SetBackgroundColor(RColor c);
    void SetBackgroundColor2(RColor c);
    void SetForegroundColor(RColor c);
    void SetSelectForeColor(RColor c);
    void SetSelectBackColor(RColor c);
    void SetSelectForeAlpha(int alpha);
    void SetSelectBackAlpha(int alpha);
    void SetHighlightLine(bool on);
    void SetHighlightLineOverlay(bool on);
    void SetHighlightLineColor(RColor c);
    void SetHighlightLineAlpha(int alpha);
    void SetHighlightByte(bool on);
    void SetHighlightByteColor(RColor c);
    void SetShadowCursor(bool on);
    void SetCaretColor(RColor c);
    void SetInactiveCaretColor(RColor c);
    void SetInactiveCaretAlpha(int alpha);
    void SetAddressColor(RColor c);
    void SetAddressTextColor(RColor c);
    void SetLineColor(RColor c);
    void SetAddressEndColor(RColor c);
    void SetHoverLineColor(RColor c);
    void SetSeparatorColor(RColor c);
    void SetWrapLineColor(RColor c);
    void SetWordWrapIndicatorColor(RColor c);
    void SetEmptyAreaColor(RColor c);
    void SetDivisionColor(RColor c);
    void SetSectorLinesColor(RColor c);
    void SetTearColor(RColor c);
    void SetTearAlpha(int alpha);
    void SetShowWhitespaceForeColor(RColor c);
    void SetShowWhitespaceBackColor(RColor c);
    void SetBreakpointForeColor(RColor c);
    void SetBreakpointBackColor(RColor c);
    void SetDebugLineForeColor(RColor c);
    void SetDebugLineBackColor(RColor c);
    void SetIMEForeColor(RColor c);
    void SetIMEBackColor(RColor c);
    void SetMatchBraceForeColor(RColor c);
    void SetMatchBraceBackColor(RColor c);
    void SetAutoHighlightForeColor(RColor c);
    void SetAutoHighlightBackColor(RColor c);
    void SetHighlightVariableColor(RColor c);
    void SetHighlightVariableAlpha(int alpha);
    void SetHighlightBracketsColor(RColor c);
    void SetHighlightStructColor(RColor c);
    void SetHighlightStructAlpha(int alpha);

    // Options the document decides and the widget only reads; SetOptions repaints when they change.
    const REditOptions& GetOptions() const { return fOptions; }
    void SetOptions(const REditOptions& options);
    void SetSwapLittleHexBytes(int on);
    void SetLowercaseHex(int on);
    void SetDivisionLines(int n);
    void SetDivisionLinesOffset(int offset);
    void SetSectorLines(int on);
    void SetSectorLinesSize(int size);
    void SetSectorLinesOffset(int offset);
    void SetShowWhitespace(int on);
    void SetShowLinefeeds(int on);
    void SetShowLinefeedsIfDifferent(int on);
    void SetDrawTear(int on);
    void SetDebugEnabled(int on);
    void SetDebugIsModified(int on);
    void SetDebugActiveLine(Rint64 line);
    // The line the debugger stopped at, -1 for none.
    Rint64 GetDebugActiveLine() const { return fDebugActiveLine; }
    void SetBreakpoints(RBreakpointSource* breakpoints) { fBreakpoints = breakpoints; }
    void SetAllowAddressClick(int on) { fAllowAddressClick = on; }
    void SetIndentSize(int size) { fIndentSize = size; }
    void SetBOMSize(int size) { fLayout.fBOMSize = size; }
    // The column ruler above the widget; it only reads the layout, the widget only asks it to repaint.
    void SetRuler(QWidget* ruler) { fRuler = ruler; }
    void SetEndian(int bigEndian);
    void SetAddressType(int type);
    void SetCanHaveBreakpoints(int on);
    void SetMinAddressDigitsHex(int digits);
    void SetMinAddressDigitsText(int digits);
    void SetShowColonInAddress(int on);
    void SetShowColonAfterAddress(int on);
    void SetShowTypeSpecifiers(int on);
    void SetMinimizeAddressDigits(int on);
    void SetSpaceBeforeAddresses(int on);
    void SetAddressMap(RAddressMap* map, int force);
    void SetAddressAutoHide(int on);
    void SetAddressFlat(int on);
    void SetLineWidth(int width);
    void SetSeparatorSpacing(int spacing);
    void SetLineSpacing(int spacing);
    void SetCursorWidth(int width);
    void SetCursorHeight(int height);
    void SetCursorStyle(int style);
    void SetActive(int active);
    void SetTextMode(int mode) override;

    // Hex layout and address column.
    void ResizeColumns();
    int ResizeArea(double x, int charsPerByte, double* xs);
    double GetCharWidthForSize(int charsPerByte) const { return fLayout.GetCharWidthForSize(charsPerByte); }
    double GetCharWidthForArea(int area) const { return fLayout.GetCharWidthForArea(area); }
    void ResizeControl();
    // The line index grew (its background scan): the widest line and the scroll ranges are measured again.
    void LinesCounted();
    void ResizeAddressColumn();
    void CalculateAutoWidth();
    void SetDataWidth(int width);
    void SetGroupBy(int group);
    void SetAutoWidth(bool on);
    void SetEditorFont(QFont* font);
    void SetMinCharWidth(double width);
    void SetAutoResizeCharArea(int on);
    void SetTypeLeft(int type);
    void SetTypeRight(int type);
    void SetDataSize(long long size, int quiet);
    void AllocateArrays();
    void CheckArraySizes(int n);
    // The address text of a row (line, or the row holding pos when line is -1; pos -1 is the line's first byte).
    // Returns the hex digits printed for the hex types, else 0. text needs room for 64 bytes.
    int AddressToString(long long line, long long pos, char* text);
    int HexAddressToString(long long pos, char* text);

    // Line operations that hide the difference between the modes.
    Rint64 LineToPos(Rint64 line) { return fLayout.LineToPos(line); }
    Rint64 LineToPos(Rint64 line, int subline) { return fLayout.LineToPos(line, subline); }
    Rint64 GetNumLines() { return fLayout.GetNumLines(); }
    void GetLastLine(Rint64& line, int& subline) { fLayout.GetLastLine(line, subline); }
    Rint64 GetLineWidth(Rint64 line, int* linefeedWidth = nullptr) { return fLayout.GetLineWidth(line, linefeedWidth); }
    Rint64 PosToStartOfLine(Rint64 pos) { return fLayout.PosToStartOfLine(pos); }
    Rint64 PosToEndOfLine(Rint64 pos) { return fLayout.PosToEndOfLine(pos); }

    // Text layout and position mapping. Text area x values start at the text origin; widget x values include
    // the address column and the horizontal scroll.
    void SetTabSize(int columns);
    int TextPosToPoint(Rint64 pos, Rint64 line, int subline, double& x, int* column = nullptr)
    {
        return fLayout.TextPosToPoint(pos, line, subline, x, column);
    }
    int TextPointToPos(int x, Rint64 line, int subline, Rint64& pos, double* outX = nullptr, int* rowEnd = nullptr)
    {
        return fLayout.TextPointToPos(x, line, subline, pos, outX, rowEnd);
    }
    int PosToLineCol(Rint64 pos, int preferPrevious, Rint64& line, int& subline, Rint64& column)
    {
        return fLayout.PosToLineCol(pos, preferPrevious, line, subline, column);
    }
    int PosToPoint(Rint64 pos, int charIndex, int area, int& x, int& y);
    double PosToColumn(Rint64 pos, int charIndex, int area);
    Rint64 ColumnToPos(Rint64 line, int subline, double x);
    int PointToPos(int x, int y, Rint64& pos, int& charIndex, int& area, int* rowEnd = nullptr);
    int HexPointToPos(double x, Rint64& pos, int& charIndex, Rint64 line, int digitWidth, const double* xs,
                      int charsPerByte)
    {
        return fLayout.HexPointToPos(x, pos, charIndex, line, digitWidth, xs, charsPerByte);
    }

    // Row and buffer scans; each decodes with a fresh decoder state.
    Rint64 ScanTextLineNextChar(Rint64 pos, int direction) { return fLayout.ScanTextLineNextChar(pos, direction); }
    int ScanTextLineForWord(Rint64 pos, Rint64& start, Rint64& length, int wordOnly,
                            const unsigned char* rowBytes = nullptr)
    {
        return fLayout.ScanTextLineForWord(pos, start, length, wordOnly, rowBytes);
    }
    Rint64 ScanTextLineForSpaces(Rint64 line, int subline) { return fLayout.ScanTextLineForSpaces(line, subline); }
    int ScanBufferForSpaces(const unsigned char* bytes, int count) { return fLayout.ScanBufferForSpaces(bytes, count); }
    int CalculateFirstNonWhitespaceColumn(const unsigned char* bytes, int count, int& column, int& offset, int tabSize,
                                          int* found = nullptr)
    {
        return fLayout.CalculateFirstNonWhitespaceColumn(bytes, count, column, offset, tabSize, found);
    }
    int CalculateLastWhitespacePosition(const unsigned char* bytes, int count, int)
    {
        return fLayout.CalculateLastWhitespacePosition(bytes, count);
    }
    int CalculatePositionFromColumn(const unsigned char* bytes, int count, int column, int tabSize)
    {
        return fLayout.CalculatePositionFromColumn(bytes, count, column, tabSize);
    }
    int CalculateColumnFromPosition(const unsigned char* bytes, int count, int offset, int tabSize)
    {
        return fLayout.CalculateColumnFromPosition(bytes, count, offset, tabSize);
    }
    int CalculateFoldColumn(Rint64 pos) { return fLayout.CalculateFoldColumn(pos, fTabSize); }
    int GetCharBounds(Rint64 pos, Rint64& start, Rint64& length) { return fLayout.GetCharBounds(pos, start, length); }

    // Character decoding.
    void SetCharSet(RCharSet* set);
    void SetCharSetID(int id);
    RCharSet* GetCharSet() const { return fLayout.fCharSet; }
    int IsEditingUnicode(int area);
    int ExtractByte(QChar* out, RLineState* state, const unsigned char* bytes, int textMode, int* sameWidth,
                    int display);
    QString ExtractLine(const unsigned char* bytes, int count, int* map, int* index, RListInt* boundaries,
                        int wordBoundaries)
    {
        return fLayout.ExtractLine(bytes, count, map, index, boundaries, wordBoundaries);
    }
    void ClearLineStates();
    void SetNumLineStates(int count);
    static void CopyLineState(const RLineState* from, RLineState* to);
    int GetLineState(Rint64 line, RLineState* state);
    void SetLineState(Rint64 line, const RLineState* state);
    void ScrollLineStates(Rint64 firstLine);
    static const QChar textBlankChar;
    static const QChar hexBlankChar;

    // Printable characters and whitespace display.
    int IsPrintable(const QChar* units, int count, int textMode) { return fLayout.IsPrintable(units, count, textMode); }
    int ConvertToPrintableCharacter(QChar* out, const QChar* units, int count, int textMode);
    QString ConvertToPrintableCharacterStr(const QChar* units, int count, int textMode)
    {
        return fLayout.ConvertToPrintableCharacterStr(units, count, textMode);
    }
    static int IsPrivateChar(QChar unit) { return unit.unicode() >= 0xE000 && unit.unicode() <= 0xF8FF ? 1 : 0; }
    int GetPrivateCharPrintable(QChar unit);
    void ClearPrivateCharPrintableTable();
    void SetShowWhitespaceCharacters(const int* symbols);
    void DrawWhitespace(QPainter* painter, QRectF& rect, double x, double baseline, double width, int rightLimit,
                        RColor background, int tab, int linefeedKind);
    void CalculateFirstNonWhitespace(double& x, double startX, const QString& text);

    // Word wrap: the break offset of one row of bytes within the wrap width (RRowLayout::ScanForWrap).
    int ScanForWrap(int wrapWidth, const unsigned char* bytes, int count, int wrapOnLetters, int* breakOffset);
    int GetApproxBytesPerWrapRow();

    // Emits OnScroll with the scroll-report flag set, so that the scroll bars' echo is ignored.
    void UpdateScrollInfo();
    void UpdateRuler();
    // Asks the document for the variable and structure under the pointer (hex mode) and repaints what changed;
    // clear drops both without asking.
    void UpdateHighlightVariable(int repaint, int clear);
    void SetHighlightVariable(int on);
    void SetHighlightStruct(int on);
    int GetHighlightVariable() const { return fHighlightVariable; }
    int GetHighlightStruct() const { return fHighlightStruct; }
    Rint64 GetHighlightVarStart() const { return fHighlightVarStart; }
    Rint64 GetHighlightVarEnd() const { return fHighlightVarEnd; }
    Rint64 GetHighlightStructStart() const { return fHighlightStructStart; }
    Rint64 GetHighlightStructEnd() const { return fHighlightStructEnd; }
    // The pointer in widget coordinates; tests and the mouse handling override it.
    virtual QPoint GetMousePosition() const;
    // Repaints the row of one byte, or the cursor's row.
    void InvalidateByte(Rint64 pos);
    void InvalidateCursorLine();

    // The matching brace pair of text mode, asked of the document while the cursor row is painted.
    void SetMatchingBraces(int on);
    int GetMatchingBraces() const { return fMatchingBraces; }
    void CalculateMatchingBraces();
    void ClearMatchingBraces();
    void InvalidateMatchingBraces();
    const RRangeList* GetBraceRanges() const { return fBraceRanges.get(); }
    int GetBraceFlags(int index) const { return index == 0 || index == 1 ? fBraceFlags[index] : 0; }
    // While a syntax parse runs the pair may be out of date: the painter leaves its colours out.
    void SetParsingActive(int on);
    int GetParsingActive() const { return fParsingActive; }

    // The automatic highlight of the selection's other occurrences, computed by the highlight worker.
    void SetAutoHighlight(int on);
    int GetAutoHighlight() const { return fAutoHighlight; }
    void StartAutoHighlight();
    void InvalidateAutoHighlightRanges();
    // Byte ranges repainted by the overlays since construction.
    int GetOverlayRepaintCount() const { return fOverlayRepaints; }

    // Scroll modes of a cursor move: how far the view follows, animated or at once; the quiet one neither
    // scrolls nor emits OnCursorMove.
    enum : int
    {
        kScrollNone = 0,
        kScrollMinimal = 1,
        kScrollCentred = 2,
        kScrollMinimalAtOnce = 3,
        kScrollCentredAtOnce = 4,
        kScrollNoneQuiet = 5
    };
    // Cursor and selection. Selection modes: 0 the column-mode setting, 1 column,
    // 2 column with exact x bounds, else plain; kNoX means no x is passed.
    static constexpr double kNoX = -1000000.0;
    void SetCursor(Rint64 pos, int charIndex, int rowEnd, int area, int scrollMode, int rememberX);
    void CheckCursorRange();
    void UpdateCursorAttributes(int rememberX);
    void UpdateIncrementalSearchPos();
    void SetSelection(Rint64 start, Rint64 size, int showStatus, int mode, double x1 = kNoX, double x2 = kNoX);
    void AdjustSelection(Rint64 oldPos, Rint64 newPos, bool extend, int mode);
    void UpdateSelection(int type, Rint64 pos, Rint64 count);
    void SelectByLines(Rint64 a, Rint64 b, Rint64* result);
    void SelectByLine();
    void SelectByWord();
    void SelectCursorByte();
    bool HasColumnSelection() const { return fColumnWidth >= 0.0; }
    void SetColumnMode(int on) { fColumnMode = on; }
    void ApplySelectionColoring(Rint64 pos, int count, const unsigned char* data, int linefeedWidth, RColor* fore,
                                RColor* back);

    // Column selection rows: the bytes of one row inside the block, and walking the block row by row.
    // Operations: 10 first row, 11 last row, 12 next row, 13 previous row; x2 == -1.0 uses the stored bounds.
    int ComputeColumnSelectionBytes(Rint64 rowPos, int count, const unsigned char* bytes, double left, double width,
                                    int linefeedWidth, int* start, int* length, RColumnIterator* it,
                                    const unsigned char* insert, int insertLength);
    int IterateColumnSelectionBytes(int operation, RColumnIterator* it, qint64* position, int* length, double x1 = 0.0,
                                    double x2 = -1.0);
    Rint64 CalculateColumnInsertionPoint(Rint64 line, int subline, double left, double width,
                                         const unsigned char* insert, int insertLength, RColumnIterator* it);
    static void ClearIteratorExtraInfo(RColumnIterator* it);

    // Middle-button scroller and drag auto-scroll. Directions: bits 1 up, 2 down, 4 left, 8 right; 0 is off.
    void SetScrollerOn(int directions);
    int GetScrollerOn() const { return fScrollerDirections; }
    void SetScrollerActive(int directions) { fScrollerActive = directions; }
    int GetScrollerActive() const { return fScrollerActive; }
    int GetScrollerPendingClick() const { return fScrollerPendingClick; }
    void SetScrollerPendingClick(int on) { fScrollerPendingClick = on; }
    void SetScrollerAnchor(const QPoint& at) { fScrollerAnchor = at; }
    QPoint GetScrollerAnchor() const { return fScrollerAnchor; }
    QRect GetScrollerRect() const;
    void DrawScroller(QPainter* painter);
    int CalculateScrollerVelocity(int distance, int linear);
    int CalculateScrollVelocity(int distance);
    void SetMiddleClickOption(int on) { fOptions.fMiddleClickOption = on; }
    // One tick of each timer; the timers call them, tests may too.
    void ScrollerTick();
    void DragScrollTick();
    // The mouse handling's drag state: button state 1 is a selection drag.
    void SetDragState(int buttonState, const QPoint& mouse, Qt::KeyboardModifiers modifiers);
    int GetButtonState() const { return fButtonState; }
    bool IsScrollerTimerActive() const { return fScrollerTimer.isActive(); }
    Rint64 GetCursorPos() const { return fCursorPos; }
    int GetCursorSubPos() const { return fCursorSubPos; }
    int GetCursorRowEnd() const { return fCursorRowEnd; }
    int GetCursorArea() const { return fCursorArea; }
    Rint64 GetCursorLine() const { return fCursorLine; }
    int GetCursorSubLine() const { return fCursorSubLine; }
    double GetCursorX() const { return fCursorX; }
    double GetRememberedX() const { return fRememberX; }
    Rint64 GetSelStart() const { return fSelStart; }
    Rint64 GetSelSize() const { return fSelSize; }
    double GetColumnLeft() const { return fColumnLeft; }
    double GetColumnWidth() const { return fColumnWidth; }
    int GetColumnMode() const { return fColumnMode; }
    Rint64 GetIncrementalSearchPos() const { return fIncSearchPos; }
    void SetIncrementalSearchPos(Rint64 pos) { fIncSearchPos = pos; }
    int GetAfterIndent() const { return fAfterIndent; }
    void SetAfterIndent(int on) { fAfterIndent = on; }
    int GetBracesDirty() const { return fBracesDirty; }
    int GetAutoHighlightDirty() const { return fAutoHighlightDirty; }
    int GetRegExHighlightDirty() const { return fRegExHighlightDirty; }
    // Set by the mouse handling while a drag runs; points outside the widget then still map to positions.
    void SetMouseDragging(int on) { fMouseDragging = on; }

    // Typing: a key becomes bytes in the notation of the cursor's area; the document makes the edit through
    // OnEdit and calls back for the arithmetic below.
    int GetCursorAreaType() const;
    bool ProcessEdit(QChar& c, int key, int& count);
    int ChangeByte(QChar value, int digit, int type, unsigned char old, unsigned char* out, int* count);
    bool CharToBytes(QChar c, unsigned char* out, int* count);
    int CalculateAutoIndent(Rint64 pos, int unused, unsigned char* out, int type, int& length, int capacity,
                            int unindent, int useTabs);
    int CalculateTabifiedLine(int toTabs, const unsigned char* in, int inLength, unsigned char* out, int& outLength,
                              int tabSize);

    // Class-wide editor hotkeys: actions that only carry rebindable key sequences, read on every key press. They
    // live as long as the window that made them; a later window makes them again.
    static void InitializeEditorHotkeys(QWidget* parent);
    static QAction* CreateEditorHotkey(QWidget* parent, const char* name, const char* text,
                                       QKeySequence::StandardKey standard, unsigned key1, unsigned key2);
    static int MatchShortcut(const QKeySequence& pressed, const QAction* move, const QAction* select, int* extend);
    static inline QPointer<QAction> fActionEditorMoveToNextChar;
    static inline QPointer<QAction> fActionEditorMoveToNextLine;
    static inline QPointer<QAction> fActionEditorMoveToNextWord;
    static inline QPointer<QAction> fActionEditorMoveToNextPage;
    static inline QPointer<QAction> fActionEditorMoveToPreviousChar;
    static inline QPointer<QAction> fActionEditorMoveToPreviousLine;
    static inline QPointer<QAction> fActionEditorMoveToPreviousWord;
    static inline QPointer<QAction> fActionEditorMoveToPreviousPage;
    static inline QPointer<QAction> fActionEditorMoveToStartOfLine;
    static inline QPointer<QAction> fActionEditorMoveToEndOfLine;
    static inline QPointer<QAction> fActionEditorMoveToStartOfDoc;
    static inline QPointer<QAction> fActionEditorMoveToEndOfDoc;
    static inline QPointer<QAction> fActionEditorSelectToNextChar;
    static inline QPointer<QAction> fActionEditorSelectToNextLine;
    static inline QPointer<QAction> fActionEditorSelectToNextWord;
    static inline QPointer<QAction> fActionEditorSelectToNextPage;
    static inline QPointer<QAction> fActionEditorSelectToPreviousChar;
    static inline QPointer<QAction> fActionEditorSelectToPreviousLine;
    static inline QPointer<QAction> fActionEditorSelectToPreviousWord;
    static inline QPointer<QAction> fActionEditorSelectToPreviousPage;
    static inline QPointer<QAction> fActionEditorSelectToStartOfLine;
    static inline QPointer<QAction> fActionEditorSelectToEndOfLine;
    static inline QPointer<QAction> fActionEditorSelectToStartOfDoc;
    static inline QPointer<QAction> fActionEditorSelectToEndOfDoc;
    static inline QPointer<QAction> fActionEditorScrollLineUp;
    static inline QPointer<QAction> fActionEditorScrollLineDown;
    static inline QPointer<QAction> fActionEditorDeleteCurrent;
    static inline QPointer<QAction> fActionEditorDeletePrevious;
    static inline QPointer<QAction> fActionEditorNewLine;
    // Tab and Shift+Tab belong to the document, never to the focus chain.
    bool focusNextPrevChild(bool next) override;

    // Scrolling.
    void SetScrollY(Rint64 line, int subline, int fullRepaint, int pixelOffset, int noSynchronize);
    void ScrollY(int rows, int fullRepaint, int pixels, int animated, int noSynchronize);
    void AnimatedScrollY(Rint64 line, int subline, int pixelOffset, int noSynchronize);
    int UpdatedAnimatedScrolling();
    void GetScrollYTarget(Rint64& line, int& subline);
    void GetScrollYTarget(Rint64& line, int& subline, int& pixelOffset);
    void SetScrollX(Rint64 x);
    void ScrollX(Rint64 dx) { SetScrollX(fScrollX + dx); }
    Rint64 CalculateScrollXMax();
    int CheckLongestLine(Rint64 width);
    void ScrollToCursor(int flags);
    void ScrollToAvoid(int x, int y, int w, int h);
    void WheelEvent(QWheelEvent* event) { wheelEvent(event); }
    // Main thread. The highlight worker reads the published copy instead (GetPublishedVisibleRange).
    void CalculateVisibleRange(Rint64& start, Rint64& size);
    // For tests: runs once, in the next visible range, between the question for its first rows and the one for
    // its last.
    void SetVisibleRangeHook(std::function<void()> hook);
    // Computes the visible range on the main thread and publishes it under fRegExLock.
    void PublishVisibleRange();
    // Any thread: the range last published by the main thread.
    void GetPublishedVisibleRange(Rint64& start, Rint64& size);
    // Any thread: the range with the selection and the automatic highlight's settings of the same moment.
    RHighlightView GetPublishedHighlightView();
    void CalculateRowsForRectangle(const QRect& rect, int& first, int& end);
    void SetScrollFriend(REditZyq* other);
    REditZyq* GetScrollFriend() const { return fScrollFriend; }
    int GetTopPixelOffset() const { return fLayout.fTopPixelOffset; }
    Rint64 GetScrollXMax() const { return fScrollXMax; }
    Rint64 GetLongestLineWidth() const { return fWidestLine; }
    int IsAnimating() const { return fAnimating; }
    double GetAnimationDuration() const { return fAnimDuration; }
    int GetFarJump() const { return fAnimFarJump; }
    int GetWheelRemainder() const { return fWheelRemainder; }
    void SetSkipNextWheel(int on) { fSkipNextWheel = on; }
    void SetPendingMinCharWidth(double width) { fPendingMinCharWidth = width; }
    // The animation's millisecond clock; null restores R_GetTime. For tests and benchmarks.
    void SetAnimationClock(std::function<Ruint64()> clock);

    // Painting. Colours are RColor values: a foreground's high byte holds the flags below.
    static constexpr RColor kBold = 0x1000000;
    static constexpr RColor kOutlineRight = 0x4000000;
    static constexpr RColor kOutlineLeft = 0x8000000;
    static constexpr RColor kOutlineTopBottom = 0x10000000;
    static constexpr RColor kOutlineBrace = 0x20000000;
    void DrawEditor(QPainter* painter, int firstRow, int lastRow, int& drawCursor, const QRect& rect,
                    const QRegion& region);
    void DrawAddressBackground(QPainter* painter, const QRect& rect);
    void DrawAddress(QPainter* painter, long long line, int subline, const QRect& rowRect, int isCursorRow);
    void DrawCell(QPainter* painter, long long line, int subline, const QRect& rowRect, double scrollX, int printing);
    // One row as DrawCell found it, for drawing its bytes.
    struct RowCell
    {
        Rint64 pos = 0;
        int n = 0; // the row's bytes, its linefeed included
        int linefeedKind = 0;
        long long line = 0;
        int subline = 0;
        double x = 0; // the row's left edge, scrolled
        RColor rowColor = 0;
        bool cursorRow = false;
        bool highlightLine = false;
    };
    // Draws the row's first fetch bytes over its background; false when a text row ran out of them before its right
    // edge.
    bool DrawCellBytes(QPainter* painter, const RowCell& cell, int fetch, int linefeedLength, const QRect& rowRect,
                       int printing);
    // How many bytes of text can fill width pixels, a run's worth to spare.
    int TextBytesToFill(double width) const;
    void GetHexDataWithColors(long long pos, int count, uchar* data, RColor* fore, RColor* back, int lineFlags);
    void SwapHexBytes(int count, uchar* data, RColor* fore, RColor* back);
    Rint64 ComputeSwappedBytePos(Rint64 pos);
    // In text mode, true when the runs reached past the right edge before the last of the n bytes: what is drawn
    // is then what more bytes would draw. Of a row that goes on past the n bytes, the character they end in is left
    // out: it may be cut.
    bool DrawArea(QPainter* painter, double x, double baseY, int n, int type, double* xs, const QRect& rect,
                  bool highlightLine, long long pos, long long line, int subline, int linefeedLength, int linefeedKind,
                  int printing, bool rowGoesOn = false);
    void DrawHexEditorSpace(QPainter* painter, QRectF gap, RColor leftColor, RColor rightColor, int leading);
    void DrawOutlines(QPainter* painter, RColor flags, QRectF& rect);
    void DrawEmptyArea(QPainter* painter, const QRect& rect);
    static void SetBrushColor(QPainter* painter, RColor color, int alpha);
    static void SetPenColor(QPainter* painter, RColor color, int alpha);
    static void ApplyColor(RColor& color, RColor fallback);
    // The next tab stop right of x: stops every tabWidth pixels from margin.
    static double NextTabStop(double x, double margin, int tabWidth);
    // Rendering into other media. GenerateColoredText appends one run to out and returns the new end: plain in
    // mode 0 or in the default colours, else as an HTML font tag (mode 1) or RTF colour references (mode 2, by
    // the colour's 1-based place in table); a piece goes in only while room stays for the NUL. AreaToString writes
    // the text of count bytes at pos as one area type shows them, NUL-terminated, within room bytes.
    char* GenerateColoredText(char* out, const char* text, int length, int mode, int* room, RColor fore, RColor back,
                              const RListInt* table);
    void AreaToString(Rint64 pos, int count, int type, int mode, char* out, int room, const RListInt* table);
    // Between PrintBegin and PrintEnd rows are laid out with the given font and width (wrapWidth in pixels, 0 for
    // none) in black on white; PrintEnd restores the screen's layout, colours and scroll position.
    void PrintBegin(QFont* font, int bytesPerLine, int wrapWidth);
    void PrintEnd();
    // One display row into rect in the print layout; bytes from end on stay blank, and nothing is drawn past the
    // rect's right edge.
    void PrintLine(QPainter* painter, const QRect& rect, Rint64 line, int subline, Rint64 end);
    // Colours of the rows' text and cells as they go on paper (a dark look's colours taken to a light one's); empty
    // for the colours as they are. Kept until changed.
    using PrintColorMap = std::function<RColor(RColor color, bool background)>;
    void SetPrintColorMap(PrintColorMap map) { fPrintColorMap = std::move(map); }
    // The width in pixels a full hex row takes in the current layout: the address column and the data areas.
    int GetHexRowWidth() const;
    // Set while the document prints lines through this widget; paints draw nothing then.
    void SetPrintingLines(int on) { fPrintingLines = on; }
    int GetPrintingLines() const { return fPrintingLines; }
    // Text rows are read and coloured whole, however far they reach past the right edge: the picture the trimmed
    // rows must match. For tests.
    void SetWholeTextRows(bool whole) { fWholeTextRows = whole; }
    // Rows drawn by DrawCell and caret-only repaints served from the cache, since construction.
    int GetRowPaintCount() const { return fRowPaintCount; }
    int GetCursorCacheCopyCount() const { return fCursorCacheCopies; }
    bool HasCursorCache() const { return fCursorCache != nullptr; }

    // Overlays laid over a row's colours: the automatic highlight's ranges on the row arrays, and the highlighted
    // variable blended into a background array (negative backgrounds count as defaultBack).
    void ApplyAutoHighlightColors(Rint64 pos, Rint64 count);
    void HighlightVariable(Rint64 pos, int count, RColor* fore, RColor* back, RColor defaultBack);
    RRangeList& GetAutoHighlightRanges() { return fAutoHighlightRanges; }
    void ClearAutoHighlight(int repaint);

    // Expression rules: the widget keeps its own copies, whose match lists the highlight worker fills. The list
    // and each copy's match list are guarded by fRegExLock; GetRegExHighlighters is for holders of that lock.
    void SetRegExHighlighters(const RList* list);
    void ClearRegExHighlighters();
    void ApplyRegExHighlightColors(Rint64 pos, Rint64 count, RColor* fore, RColor* back);
    QMutex& GetRegExLock() { return fRegExLock; }
    const std::vector<std::unique_ptr<RHighlight>>& GetRegExHighlighters() const { return fRegExHighlighters; }
    // Moves the overlay ranges after an edit of the document: type 1 delete, 2 insert, 3 change in place.
    void UpdateRanges(int type, Rint64 start, Rint64 size);

    // Decorations.
    void DrawSeparatorLine(QPainter* painter, const QRect& rect);
    void DrawWordWrapLine(QPainter* painter, const QRect& rect);
    void DrawTear(QPainter* painter, QRect& rect, int unused);
    void DrawHoverLine(QPainter* painter);
    void DrawEndFileMarker(QPainter* painter);
    void DrawHighlightVariable(QPainter* painter, int charsPerByte, double* xs, long long rowStart,
                               const QRect& rowRect);
    void DrawStructOutline(QPainter* painter, int bytesPerLine, int charsPerByte, double* xs, long long rowStart,
                           const QRect& rowRect);
    void DrawStructOutlineLine(QPainter* painter, const QColor& color, double* xs, int charsPerByte,
                               const QRect& rowRect, int column1, int column2, int y1, int y2, int bytesPerLine);
    bool CheckDrawDivisionLine(long long pos);
    void DrawSectionLines(QPainter* painter, long long rowStart, long long offset, int spacing, RColor selectionColor,
                          RColor color, int n, const QRect& rect, double* xs, int originX, int isDivision);
    void DrawFoldLines(QPainter* painter, long long rowStart, QRectF& rowRect, double originX, double firstNonBlankX);
    void DrawBreakpoint(QPainter* painter, const QRect& rect, int overlay);
    void DrawDebugActiveLine(QPainter* painter, const QRect& rect, int overlay, int hasBreakpoint);
    void DrawMarkerArrow(QPainter* painter, const QRect& rect, int overlay, const QColor& color, int inset, int arrow);
    bool DrawSmallBreakpoints() const { return fAddressHidden || fSpaceBeforeAddresses; }
    // Written by the highlight overlays and the mouse handling.
    void SetHighlightedVariable(Rint64 start, Rint64 end);
    void SetHighlightedStruct(Rint64 start, Rint64 end, const RListUInt64* elementStarts);
    void SetHoverLine(Rint64 line, int subline);
    void SetShowWrapLine(int on);
    int GetSectorSpacing() const { return fSectorLines ? fSectorLinesSize : 0; }

    // Caret.
    bool GetCursorRect(QRect& rect);
    void RepaintCursor();
    void ShowCursor();
    void HideCursor();
    void AnimateCursor();
    void DrawCursor(QPainter* painter);
    bool IsCursorRect(const QRect& rect);
    QPainter* StartCursorCacheDraw(const QRect& rect);
    void EndCursorCacheDraw(QPainter* painter);
    void DrawCursorCache(QPainter* painter, const QRect& rect);
    void ClearCursorCache();
    void ShowShadowCursor(int show);
    // The caret's millisecond clock and flash time (-1: the system's); for tests and benchmarks.
    void SetCaretClock(std::function<Ruint64()> clock) { fCaretClock = std::move(clock); }
    void SetCursorFlashTime(int ms) { fFlashTimeOverride = ms; }
    int GetCursorFlashTime() const;
    // Focus as the caret sees it; -1 asks the widget. Offscreen tests have no window activation.
    void SetFocusOverride(int focus) { fFocusOverride = focus; }
    bool CaretHasFocus() const;
    double GetFadeLevel() const { return fFadeLevel; }
    bool IsCaretTimerActive() const { return fCaretTimer.isActive(); }
    int IsCaretStopped() const { return fCaretStopped; }

    // Read access for layout users and tests.
    int GetTypeLeft() const { return fLayout.fTypeLeft; }
    int GetTypeRight() const { return fLayout.fTypeRight; }
    int GetCharsPerByteLeft() const { return fLayout.fCharsPerByteLeft; }
    int GetCharsPerByteRight() const { return fLayout.fCharsPerByteRight; }
    int GetBytesPerChar() const { return fLayout.fBytesPerChar; }
    int GetGroupBy() const { return fLayout.fGroupBy; }
    bool GetAutoWidth() const { return fAutoWidth; }
    double GetCharWidth() const { return fLayout.fCharWidth; }
    double GetHexDigitWidth() const { return fLayout.fHexDigitWidth; }
    double GetSpaceWidth() const { return fLayout.fSpaceWidth; }
    double GetMinCharWidth() const { return fMinCharWidth; }
    double GetWidestChar() const { return fWidestChar; }
    int GetFixedPitch() const { return fLayout.fFixedPitch; }
    double GetTextLeftMargin() const { return fLayout.fTextLeftMargin; }
    int GetTabSize() const { return fTabSize; }
    int GetTabWidth() const { return fLayout.fTabWidth; }
    const double* GetXPositions(int area) const { return fLayout.GetXPositions(area); }
    int GetLeftAreaWidth() const { return fLayout.fLeftAreaWidth; }
    int GetSeparatorWidth() const { return fLayout.fSeparatorWidth; }
    int GetSeparatorSpacing() const { return fLayout.fSeparatorSpacing; }
    int GetLineSpacing() const { return fLineSpacing; }
    int GetRowCapacity() const { return fRowCapacity; }
    int GetTextCapacity() const { return fTextCapacity; }
    Rint64 GetNumHexLines() const { return fLayout.fNumHexLines; }
    int GetAddressType() const { return fAddressType; }
    int GetCurHexDigits() const { return fCurHexDigits; }
    int GetMinAddressDigitsHex() const { return fMinHexDigits; }
    int GetMinAddressDigitsText() const { return fMinTextDigits; }
    int GetEndian() const { return fLayout.fEndian; }
    int GetCodeUnitSize() const { return fLayout.fBytesPerChar; }
    int GetKeepLineStates() const { return fKeepLineStates; }
    int GetNumLineStates() const { return fNumLineStates; }
    Rint64 GetFirstStateLine() const { return fFirstStateLine; }
    const int* GetWhitespaceSymbols() const { return fWhitespaceSymbols; }
    bool HasPrivateCharTable() const { return fPrivateChars != nullptr; }
    int GetSectorLinesSize() const { return fSectorLinesSize; }
    int GetSectorLinesOffset() const { return fSectorLinesOffset; }
    int GetDivisionLines() const { return fDivisionLines; }
    int GetDebugIsModified() const { return fDebugIsModified; }
    int GetCursorWidth() const { return fCursorWidth; }
    int GetAddressFlat() const { return fAddressFlat; }
    RColor GetCaretColor() const { return fCaretColor; }
    RColor GetSelectForeColor() const { return fSelectForeColor; }
    RColor GetAddressTextColor() const { return fAddressTextColor; }
    Rint64 GetScrollX() const { return fScrollX; }
    // Colours and alphas in the order of their setters.
    RColor GetBackgroundColor() const { return fBackgroundColor; }
    RColor GetBackgroundColor2() const { return fBackgroundColor2; }
    RColor GetSelectBackColor() const { return fSelectBackColor; }
    int GetSelectForeAlpha() const { return fSelectForeAlpha; }
    int GetSelectBackAlpha() const { return fSelectBackAlpha; }
    int GetHighlightLineAlpha() const { return fHighlightLineAlpha; }
    int GetInactiveCaretAlpha() const { return fInactiveCaretAlpha; }
    int GetTearAlpha() const { return fTearAlpha; }
    int GetHighlightStructAlpha() const { return fHighlightStructAlpha; }
    int GetHighlightVariableAlpha() const { return fHighlightVariableAlpha; }
    RColor GetAddressColor() const { return fAddressColor; }
    RColor GetLineColor() const { return fLineColor; }
    RColor GetEmptyAreaColor() const { return fEmptyAreaColor; }
    RColor GetHighlightLineColor() const { return fHighlightLineColor; }
    // Whole-widget repaints asked for so far; a setter given its current value asks for none.
    int GetRepaintCount() const { return fRepaintCount; }

    // Input methods compose in the document: the preedit string is written as bytes at the cursor and removed or
    // replaced with every update; in overwrite mode the bytes it covers are kept and put back. Main thread.
    void SetAllowIMEs(int on);
    int GetAllowIMEs() const { return fAllowIMEs; }
    // The text of the cursor's row (hex mode: decoded); the counts are UTF-16 units of it. rangeStart and
    // rangeLength go in as characters relative to the cursor and come out as a byte position (-1 none) and count.
    QString CalcInputMethodString(int* cursorChars, int* selStartChars, int* selLengthChars, Rint64* rangeStart,
                                  int* rangeLength);
    void CalcInputMethodOverwrite(Rint64 pos, const QString& text);
    // The mouse handling calls it while a composition exists (GetPreeditLength() > 0): a position inside the
    // composition puts the cursor at its start, any other position moves the composition there.
    void MovePreeditString(Rint64 position, int area);
    void ApplyIMEColoring(Rint64 pos, int count, const unsigned char* data, RColor* fore, RColor* back);
    Rint64 GetPreeditStart() const { return fPreeditStart; }
    Rint64 GetPreeditLength() const { return fPreeditLength; }
    const QByteArray& GetOverwrittenBytes() const { return fOverwrittenBytes; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Widget events, the hover line of a hidden address column and the hints over the data.
    void CalculateHoverLine(const QPoint& point);
    void UpdateHoverLine();
    void ClearHoverLine();
    Rint64 GetHoverLine() const { return fHoverLine; }
    int GetHoverSubLine() const { return fHoverSubLine; }
    void SetShowHint(int on);
    int GetShowHint() const { return fShowHint; }
    void ShowHoverLineHint(const QPoint& point, int unused);
    // One tick of the 10 ms check after the pointer left: the highlighted variable goes once it is outside.
    void HoverCheckTick();
    bool IsHoverCheckTimerActive() const { return fHintTimer.isActive(); }

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The visible range from the rows as they are laid out now, once they are laid out.
    void CalculateRangeOfRows(Rint64& start, Rint64& size);
    QByteArray EncodeInputMethodText(const QString& text) const;
    // The document's answers to the input-method edits: false when it refused.
    bool InputMethodRemove(Rint64 pos, Rint64 size, int undo);
    bool InputMethodInsert(Rint64 pos, QByteArray& bytes, int undo);
    void MoveCursorEmptySelection(Rint64 pos, int area);
    void KeepCursorBeforePreedit(Rint64 start, int area);
    // Removes a composition and puts back what it overwrote, as the input method's cancel does.
    void CancelPreedit();

    int fAllowIMEs = 0;
    Rint64 fPreeditStart = -1;
    Rint64 fPreeditLength = 0;
    QByteArray fPreeditBytes;
    QString fPreeditText;
    QByteArray fOverwrittenBytes;
    int fShowHint = 1;
    int fArrowShown = 0;

signals:
    void OnGetHexData(Ruint64 Pos, int Width, uchar* Data, RColor* ForeColors, RColor* BackColors);
    void OnScroll();
    void OnResize();
    void OnCursorMove();
    void OnWrapWidthChanged();
    void OnSelect(int showStatusMessage);
    void OnEdit(Ruint64 Pos, int SubPos, QChar c, int Type, int& count, bool& Cancel);
    void OnDelete(int undo, int autoIndentActive);
    void OnFocus(Qt::FocusReason reason);
    void OnSynchronize(Rint64 deltaX, Rint64 deltaY, int isText);
    void OnHighlightVar(Rint64 Pos, int highlightVar, Rint64& start, Rint64& end, int highlightStruct,
                        Rint64& startStruct, Rint64& endStruct, RListUInt64* ranges);
    void OnContextMenu(const QPoint& pt, int area);
    void OnMiddleClick(const QPoint& pt);
    void OnTabPress(int backwards);
    void OnTemplateHint(Rint64 pos, int subpos, QString& hint);
    void OnDebugHint(Rint64 pos, int subpos, Rint64 selstart, Rint64 selsize, QString& hint);
    void OnInputMethodEditRemove(Rint64 pos, Rint64 size, int undo, bool& Cancel);
    void OnInputMethodEditInsert(Rint64 pos, uchar* data, int insertsize, int undo, bool& Cancel);
    void OnAddressClicked(Rint64 line);
    void OnInvalidateRange(qlonglong b1, qlonglong b2, int dataChanged, int dirty);
    void OnInvalidateRangeLocal(qlonglong b1, qlonglong b2);
    void OnInvalidateByte(qlonglong b, int dataChanged);
    void OnLineChanged(qlonglong oldline, int oldsubline, qlonglong newline, int newsubline);
    void OnHighlightStructChanged(qlonglong b1, qlonglong b2);
    void OnCalculateMatchingBraces(qlonglong pos, qint64* start1, qint64* size1, qint64* start2, qint64* size2);
    void OnPushNavigationHistory(int reason);

public slots:
    void On_InvalidateRangeLocal(qlonglong b1, qlonglong b2);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Keyboard: the editor hotkeys in their fixed order, then the typed-character path.
    void keyPressEvent(QKeyEvent* event) override;
    enum class KeyMove
    {
        NextWord,
        PreviousWord,
        StartOfDoc,
        EndOfDoc,
        StartOfLine,
        EndOfLine,
        NextChar,
        PreviousChar,
        NextLine,
        PreviousLine,
        PreviousPage,
        NextPage
    };
    // Where a movement key puts the cursor; dropSelection means the key already placed it.
    struct KeyTarget
    {
        Rint64 pos = 0;
        int charIndex = 0;
        int rowEnd = 0;
        int scrollMode = 1;
        int rememberX = 1;
        Rint64 adjustFrom = 0; // the old position as AdjustSelection sees it
        bool dropSelection = false;
    };
    void MoveCursorByKey(KeyMove move, int extend, int mode);
    // False when the key moves nothing.
    bool HexKeyTarget(KeyMove move, int extend, KeyTarget& target);
    bool TextKeyTarget(KeyMove move, int extend, KeyTarget& target);
    void DropSelectionAt(Rint64 pos, int rowEnd);
    void DeletePreviousByKey();
    // True when the key's character was consumed.
    bool TypeKey(QKeyEvent* event);
    // Bytes per cursor step and characters per byte of the cursor's area.
    int KeyStep();
    int KeyCharsPerByte() const;

private:
    // The row layout's questions: bytes through OnGetHexData, widths from the editor font.
    void ReadRowBytes(Rint64 pos, int count, unsigned char* bytes) override;
    double TextAdvance(const QString& text) override;
    double CharAdvance(QChar unit) override;
    // The whole-pixel advance of one character (its units as decoded), remembered per font: the hex panes measure
    // every character past ASCII they draw, and shaping one took microseconds.
    int CharPixels(char32_t codePoint, const QChar* units, int count);
    // Makes fCharMetrics and the width caches the font's again after a change of font.
    void FollowFont();
    bool HasPrivateGlyph(QChar unit) override;
    void Repaint();
    void SetColorField(RColor& field, RColor value);
    void SetAlphaField(int& field, int value, bool clamp);
    void SetAddressOption(int& field, int value, bool repaint);
    void SetHighlightColorField(RColor& field, RColor value);
    void SetHighlightAlphaField(int& field, int value);
    void ReallocateTextBuffers(int capacity);
    double GetFontAdvance(const QString& text) const;
    RLineState* LineStateAt(int index);
    // The length of the widest address text the column must hold, and the hex digits addresses then pad to.
    int MeasureAddressText(int& hexDigits);

    REditDocument* fDocument = nullptr;
    int fRepaintCount = 0;
    REditOptions fOptions;

    // Colours.
    RColor fBackgroundColor = 0xFFFFFF;
    RColor fBackgroundColor2 = 0xFDF5F5;
    RColor fForegroundColor = 0x000000;
    RColor fSelectForeColor = 0xFFFFFF;
    RColor fSelectBackColor = 0xF67745;
    int fSelectForeAlpha = 180;
    int fSelectBackAlpha = 180;
    bool fHighlightLine = true;
    bool fHighlightLineOverlay = true;
    RColor fHighlightLineColor = 0xA0FFFF;
    int fHighlightLineAlpha = 255;
    bool fHighlightByte = true;
    RColor fHighlightByteColor = 0xE0E0E0;
    bool fShadowCursor = true;
    RColor fCaretColor = 0x000000;
    RColor fInactiveCaretColor = 0xD0D0D0;
    int fInactiveCaretAlpha = 255;
    RColor fAddressColor = -2;
    RColor fAddressTextColor = 0x000000;
    RColor fLineColor = -4;
    RColor fAddressEndColor = 0xFFFFFF;
    RColor fHoverLineColor = 0xFFFFFF;
    RColor fSeparatorColor = -2;
    RColor fWrapLineColor = -2;
    RColor fWordWrapIndicatorColor = 0x808080; // the document sets it before the first paint
    RColor fEmptyAreaColor = -5;
    RColor fDivisionColor = 0xE0E0E0;
    RColor fSectorLinesColor = 0x808080;
    RColor fTearColor = 0x000000;
    int fTearAlpha = 51;
    RColor fShowWhitespaceForeColor = 0xA0FFFF;
    RColor fShowWhitespaceBackColor = 0xFFFFFF;
    RColor fBreakpointForeColor = -1;
    RColor fBreakpointBackColor = 0x0000FF;
    RColor fDebugLineForeColor = -1;
    RColor fDebugLineBackColor = 0x808080;
    RColor fIMEForeColor = -1;
    RColor fIMEBackColor = -1;
    RColor fMatchBraceForeColor = -1;
    RColor fMatchBraceBackColor = -1;
    RColor fAutoHighlightForeColor = -1;
    RColor fAutoHighlightBackColor = -1;
    RColor fHighlightVariableColor = 0xFFFFFF;
    int fHighlightVariableAlpha = 40;
    RColor fHighlightBracketsColor = 0xFFFFFF;
    RColor fHighlightStructColor = 0xFFFFFF;
    int fHighlightStructAlpha = 40;

    // Hex layout the widget keeps besides fLayout: the font measures and the per-row buffers.
    bool fAutoWidth = false;
    double fTrailingSpace = 0.0; // subtracted from every advance
    // The metrics CharAdvance measures with, made again when the font changes (it runs for every wrapped character).
    std::optional<QFontMetricsF> fCharMetrics;
    QFont fCharMetricsFont;
    // TextAdvance's shaped widths of single Latin-1 characters for fCharMetricsFont, NaN until measured: a long row
    // is measured one character at a time, and shaping each took microseconds.
    std::array<double, 256> fLatinAdvances{};
    // CharPixels' widths for fCharMetricsFont: Latin-1 by code point (-1 until measured), the others in the map.
    std::array<int, 256> fLatinPixels{};
    std::unordered_map<char32_t, int> fCharPixels;
    double fMinCharWidth = 0.0;
    double fWidestChar = 0.0;
    int fAutoResizeCharArea = 1;
    int fLineSpacing = 2;
    int fRowCapacity = 16;
    std::unique_ptr<unsigned char[]> fRowData;
    std::unique_ptr<RColor[]> fRowFore;
    std::unique_ptr<RColor[]> fRowBack;
    int fTextCapacity = 256;
    std::unique_ptr<char[]> fTextChars;     // fTextCapacity + 1
    std::unique_ptr<char16_t[]> fTextUnits; // fTextCapacity + 1, zeroed
    std::unique_ptr<int[]> fTextInts;       // fTextCapacity + 1

    // Address column.
    int fAddressType = 0;
    int fAddressHidden = 0;
    int fAddressFlat = 0;
    int fMinHexDigits = 4;
    int fMinTextDigits = 2;
    int fMinimizeDigits = 0;
    int fCurHexDigits = 4;
    int fAddressTextLength = 0; // of the widest address the column was last sized for
    int fColonInAddress = 1;
    int fColonAfterAddress = 0;
    int fTypeSpecifiers = 0;
    int fSpaceBeforeAddresses = 1;
    RAddressMap* fAddressMap = nullptr;
    int fCanHaveBreakpoints = 0;
    int fAllowAddressClick = 0;

    // Decorations.
    int fSwapLittleHexBytes = 0;
    int fLowercaseHex = 0;
    int fDivisionLines = 4;
    int fDivisionLinesOffset = 0;
    int fSectorLines = 0;
    int fSectorLinesSize = 512;
    int fSectorLinesOffset = 0;
    int fDrawTear = 1;
    RBreakpointSource* fBreakpoints = nullptr;
    int fDebugEnabled = 1;
    int fDebugIsModified = 0;
    Rint64 fDebugActiveLine = -1;
    Rint64 fHoverLine = -1;

    // Caret.
    int fCursorWidth = 1;
    int fCursorHeight = 0;
    int fCursorStyle = 1;
    int fActive = 0;
    double fFadeLevel = 1.0;
    double fFadePhase = 0.0;
    Ruint64 fCaretLastTick = 0;
    int fCaretStopped = 1;
    int fShadowSuppressed = 0;
    int fFlashTimeOverride = -1;
    int fFocusOverride = -1;
    std::function<Ruint64()> fCaretClock;
    std::unique_ptr<QPixmap> fCursorCache;
    int fCursorCacheCopies = 0;

    // Painting.
    int fPrintingLines = 0;
    bool fWholeTextRows = false;
    int fRowPaintCount = 0;
    Rint64 fHighlightVarStart = -1;
    Rint64 fHighlightVarEnd = -1;
    Rint64 fHighlightStructStart = -1;
    Rint64 fHighlightStructEnd = -1;
    RListUInt64 fStructElements;
    int fHoverSubLine = -1;

    // Cursor and selection.
    Rint64 fCursorPos = 0;
    int fCursorSubPos = 0;
    int fCursorArea = 0;
    int fCursorRowEnd = 0;
    Rint64 fCursorLine = 0;
    int fCursorSubLine = 0;
    double fCursorX = 0.0;
    double fRememberX = 0.0;
    int fAfterIndent = 0;
    Rint64 fIncSearchPos = 0;
    Rint64 fSelStart = 0;
    Rint64 fSelSize = 0;
    double fColumnLeft = -1.0;
    double fColumnWidth = -1.0;
    int fColumnMode = 0;
    int fMouseDragging = 0;
    int fBracesDirty = 1;
    int fRegExHighlightDirty = 0;

    // Text layout.
    int fTabSize = 4;
    int fIndentSize = 4;
    int fShowWhitespace = 0;
    int fShowLinefeeds = 1;
    int fShowLinefeedsIfDifferent = 0;
    int fWhitespaceSymbols[10] = {};
    int fKeepLineStates = 0;
    std::vector<std::unique_ptr<RLineState>> fLineStates; // capacity = size; entries may be empty
    int fNumLineStates = 0;
    Rint64 fFirstStateLine = 0;
    std::unique_ptr<uint8_t[]> fPrivateChars; // U+E000..U+F8FF: 0 unknown, 1 glyph, 2 none

    // Scrolling.
    Rint64 fScrollX = 0;
    Rint64 fScrollXMax = 0;
    int fScrollReport = 0;  // set while OnScroll is emitted
    Rint64 fWidestLine = 0; // pixels of the widest text row met; 0 not yet measured
    REditZyq* fScrollFriend = nullptr;
    int fWheelRemainder = 0;
    int fSkipNextWheel = 0;
    int fAnimating = 0;
    Rint64 fAnimTargetLine = 0;
    int fAnimTargetSubLine = 0;
    int fAnimTargetPixel = 0;
    Rint64 fAnimStartOffset = 0; // rows from the target back to the start
    int fAnimFarJump = 0;
    Ruint64 fAnimLastTick = 0;
    double fAnimElapsed = 0.0;
    double fAnimDuration = 0.0;
    int fAnimNoSync = 0;
    double fPendingMinCharWidth = 0.0;
    std::function<Ruint64()> fClock;
    std::function<void()> fVisibleRangeHook;
    // The visible range for the highlight worker, written on the main thread; guarded by fRegExLock.
    RHighlightView fPublished;

    QPointer<QWidget> fRuler;

    // Overlays: automatic word highlights, the worker's regular-expression ranges, the brace pair.
    RRangeList fAutoHighlightRanges;
    int fAutoHighlightDirty = 0;
    QMutex fRegExLock;
    std::vector<std::unique_ptr<RHighlight>> fRegExHighlighters; // guarded by fRegExLock
    std::unique_ptr<RRangeList> fBraceRanges;
    int fBraceFlags[2] = {0, 0};
    int fHighlightVariable = 1;
    int fHighlightStruct = 1;
    int fMatchingBraces = 1;
    int fParsingActive = 0;
    int fAutoHighlight = 1;
    int fOverlayRepaints = 0;
    void RepaintOverlayRange(Rint64 start, Rint64 end);

    std::unique_ptr<QFont> fPrintFont;
    // The screen state PrintBegin keeps for PrintEnd; wrapWidth 0 when the line index's was not changed.
    struct PrintState
    {
        QFont font;
        int wrapWidth = 0;
        int bytesPerLine = 0;
        bool autoWidth = false;
        Rint64 topLine = 0;
        int topSubLine = 0;
        int groupBy = 0;
        RColor addressColor = 0;
        RColor addressTextColor = 0;
        bool highlightLine = false;
        RColor background = 0;
        RColor foreground = 0;
    };
    PrintState fPrintState;
    PrintColorMap fPrintColorMap;
    // A printed row's texts, drawn at its end (DrawRowTexts).
    struct RowText
    {
        QPointF at;
        QString text;
        QFont font;
        QColor color;
    };
    std::vector<RowText> fRowTexts;
    bool fGatherRowTexts = false;
    // The font's raw form for the last font and resolution drawn with: text that needs no shaping goes straight
    // to glyphs. A font compares equal on devices of other resolutions, so the resolution is kept beside it.
    QRawFont fRawFont;
    QFont fRawFontOf;
    int fRawFontDpi = 0; // 0 before the first look-up
    const QRawFont& RawFontFor(const QFont& font, int dpi);
    // Draws the text now, or while a row prints, keeps it for the row's end. Text in a grid (the areas of hex mode
    // in a fixed-pitch font, a character a cell) needs no shaping, so on pixels the characters the font has go
    // straight to their glyphs: shaping a row of them cost as much as drawing it.
    void DrawRowText(QPainter* painter, const QPointF& at, const QString& text, bool grid = false);
    void DrawRowTexts(QPainter* painter);
    void PrintRow(QPainter* painter, const QRect& rect, Rint64 line, int subline, Rint64 end);

    QBasicTimer fCaretTimer;
    QBasicTimer fDragScrollTimer;
    QBasicTimer fScrollerTimer;
    int fScrollerDirections = 0;
    int fScrollerPendingClick = 0;
    int fScrollerActive = 0;
    QPoint fScrollerAnchor;
    QPoint fScrollerMouse;
    double fScrollerAccumX = 0.0;
    double fScrollerAccumY = 0.0;
    int fButtonState = 0;
    QPoint fLastMouse;
    Qt::KeyboardModifiers fLastModifiers;
    QBasicTimer fHintTimer;
    QBasicTimer fAnimateScrollTimer;
    QElapsedTimer fClickClock;

    // Mouse input: clicks, multiple clicks, Shift-clicks, drags, the context menu and the middle button.
public:
    // The clock of clicks and hover times, in milliseconds; null restores the widget's elapsed timer. For tests.
    void SetClickClock(std::function<Ruint64()> clock) { fClickClockFn = std::move(clock); }
    int GetClickCount() const { return fClickCount; }
    int GetMouseDragging() const { return fMouseDragging; }
    QPoint GetHoverPosition() const { return fHoverPos; }
    Ruint64 GetHoverTime() const { return fHoverTime; }
    // The drag timer's id, for tests that drive its ticks through timerEvent.
    int GetDragScrollTimerId() const { return fDragScrollTimer.timerId(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Ruint64 ClickTime() const;
    void MouseDragTo(const QPoint& point);

    double fPressX = 0.0; // document coordinates: the first x bound of a column drag
    Rint64 fAnchorPos = 0;
    int fAnchorChar = 0;
    Rint64 fLastClickTime = -1; // -1: no click yet
    int fClickCount = 0;
    int fWordSelect = 0;
    Rint64 fWordAnchor = 0;
    int fLineSelect = 0;
    Rint64 fAnchorLine = 0;
    int fClicked = 0; // the release records a navigation entry
    QPoint fHoverPos;
    Ruint64 fHoverTime = 0;
    std::function<Ruint64()> fClickClockFn;
};
