#pragma once

#include "RLineState.h"
#include "RTypes.h"

#include <QChar>
#include <QRect>
#include <QString>
#include <vector>

class RCharSet;
class RLinefeeds;
class RListInt;
class RRowSource;

// The editor's geometry without a widget: which line and sub-line each row of the view shows, which byte sits in
// which cell of the hex areas, and which row, byte and area lie under a point. In hex mode a line is one row of
// bytes-per-line bytes; in text mode a line of the line index (the word-wrap table), which word wrap or the maximum
// line length splits into sub-lines of one row each. Row 0 is the top row of the view; pixels are the view's.
//
// In text mode it also decodes the characters of a row with the document's character set, maps text positions to x
// and back, and scans rows for words, whitespace and columns. The bytes of a row and the widths of characters come
// from fSource (the editor answers from its document and font), so none of this needs a widget.
//
// The owner (REditBase and the editor) keeps the inputs below current and calls ResizeAreas after a change of the
// widths, the grouping or the area types.
//
// To add a query: compute it from the fields here and fSource only, so a test can build the layout from numbers.
//
// Main thread only, like its owner.
class RRowLayout
{
public:
    // Characters per byte of an area type: hex 2, character 1, octal 3, binary 8, decimal 3, else 0.
    static int TypeToSize(int type);

    // Inputs and the area positions derived from them. The owner writes the inputs; the layout writes the row
    // tables, fLayoutDirty, fNumHexLines, fLeftAreaWidth and the x positions.
    int fTextMode = 0;
    RLinefeeds* fLinefeeds = nullptr; // the document's, text mode only
    int fLayoutDirty = 1;
    Rint64 fNumRows = 0; // whole rows of the view; the tables hold one more for a partly visible row
    int fRowHeight = 1;
    Rint64 fTopLine = 0;
    int fTopSubLine = 0;
    int fTopPixelOffset = 0; // pixels row 0 is pushed up by while scrolling smoothly
    int fBytesPerLine = 16;
    Rint64 fDataSize = 0;
    Rint64 fNumHexLines = 0; // data size / bytes per line, rounded up

    int fAddressWidth = 0;
    int fContentWidth = 0; // the data areas' width (hex mode) or the text area's (text mode)
    int fSpareWidth = 0;
    int fTypeLeft = 0;
    int fTypeRight = 1; // -1 hides the right area
    int fCharsPerByteLeft = 2;
    int fCharsPerByteRight = 1;
    int fBytesPerChar = 1; // the character set's code unit size
    int fGroupBy = 1;      // bytes per group; 0 no gaps
    double fCharWidth = 8.0;
    double fHexDigitWidth = 8.0;
    double fSpaceWidth = 8.0;
    int fSeparatorWidth = 4;
    int fSeparatorSpacing = 3;
    int fLeftAreaWidth = 0;
    std::vector<double> fXLeft;  // x of each byte's cell relative to the data area; the last entry ends the area
    std::vector<double> fXRight; // the same for the right area

    // Text-mode characters and their measures; the owner sets the widths from its font.
    RCharSet* fCharSet = nullptr; // none: one byte is one Latin-1 character
    int fEndian = 0;
    int fBOMSize = 0; // a leading byte-order mark, never a text position
    int fFixedPitch = 1;
    double fTextLeftMargin = 0.0;
    int fTabWidth = 0; // pixels
    RRowSource* fSource = nullptr;

    static constexpr char16_t kTextBlank = 0x25A1; // shown for an unprintable character in text mode
    static constexpr char16_t kHexBlank = 0x002E;  // the same in a character area

    void SetDataSize(Rint64 size);
    void SetBytesPerLine(int width);
    void SetAreaTypes(int left, int right);

    // Rows. LayoutLines rebuilds the row tables (text mode only).
    void LayoutLines();
    // A batch of the index's background count landed after the tables were made: they may name rows it took.
    bool LinesCountedSinceLayout() const;
    bool LineToRow(Rint64 line, int subline, Rint64& row);
    void RowToLine(int row, Rint64& line, int& subline);
    int CalculateLineOffset(int n, Rint64 line, int subline, Rint64& outLine, int& outSubline);
    Rint64 CalculateRowDistance(Rint64 line1, int subline1, Rint64 line2, int subline2, int limit);
    int PixelToRow(int y) const { return (y + fTopPixelOffset) / fRowHeight; }
    int RowToPixel(int row) const { return row * fRowHeight - fTopPixelOffset; }

    // Lines and positions, the same calls in both modes.
    Rint64 PosToLine(Rint64 pos);
    // 0 in text mode when no line holds the position.
    int PosToLineSubline(Rint64 pos, Rint64& line, int& subline);
    Rint64 LineToPos(Rint64 line);
    Rint64 LineToPos(Rint64 line, int subline);
    Rint64 GetNumLines();
    void GetLastLine(Rint64& line, int& subline);
    Rint64 GetLineWidth(Rint64 line, int* linefeedWidth = nullptr);
    Rint64 PosToStartOfLine(Rint64 pos);
    Rint64 PosToEndOfLine(Rint64 pos);
    // Line, sub-line and byte column of a position; with preferPrevious a position at a wrap point stays at the end
    // of the upper row. 0 in text mode when no line holds the position.
    int PosToLineCol(Rint64 pos, int preferPrevious, Rint64& line, int& subline, Rint64& column);
    // Rows of one line: 1 in hex mode and for a line word wrap leaves whole.
    int GetSubLineCount(Rint64 line);
    // The start, width and linefeed width of one sub-line (text mode). 0 when it does not exist.
    int GetSubLine(Rint64 line, int subline, Rint64& start, Rint64& width, int& linefeedWidth);
    // One sub-line as the text area shows it: its start (past a leading byte-order mark with skipBOM), the width of
    // its text without the linefeed, and the linefeed's width. 0 when it does not exist.
    int GetRowSpan(Rint64 line, int subline, bool skipBOM, Rint64& start, Rint64& textWidth, int& linefeedWidth);
    // GetRowSpan, then the row's text and linefeed read into RowBytes(). 0 without a row or a source.
    int ReadRow(Rint64 line, int subline, Rint64& start, int& textWidth, int& linefeedWidth, bool skipBOM = true);
    const unsigned char* RowBytes() const { return fRowBytes.data(); }

    // Characters: one code unit of the character set at a time, with the decoder state carried between calls.
    // DecodeChar gives the units as decoded (a surrogate pair joined only with joinSurrogates); ExtractByte with
    // display also puts the blank character in place of one that cannot be drawn. Both return the units written
    // (0 while a character is incomplete).
    int DecodeChar(QChar* out, RLineState* state, const unsigned char* bytes, int joinSurrogates);
    int ExtractByte(QChar* out, RLineState* state, const unsigned char* bytes, int textMode, int display);
    // The characters of count bytes; map receives each unit's first byte offset and, after the last unit, the end.
    // boundaries receives the ends of graphemes (or words), index the unit of byte *index.
    QString ExtractLine(const unsigned char* bytes, int count, int* map, int* index, RListInt* boundaries,
                        int wordBoundaries);
    int IsPrintable(const QChar* units, int count, int textMode);
    QString ConvertToPrintableCharacterStr(const QChar* units, int count, int textMode);

    // Text positions. x values start at the text origin (the address column and the scroll are not in them).
    int TextPosToPoint(Rint64 pos, Rint64 line, int subline, double& x, int* column = nullptr);
    int TextPointToPos(int x, Rint64 line, int subline, Rint64& pos, double* outX = nullptr, int* rowEnd = nullptr);

    // Row and buffer scans; each decodes with a fresh decoder state.
    Rint64 ScanTextLineNextChar(Rint64 pos, int direction);
    int ScanTextLineForWord(Rint64 pos, Rint64& start, Rint64& length, int wordOnly,
                            const unsigned char* rowBytes = nullptr);
    Rint64 ScanTextLineForSpaces(Rint64 line, int subline);
    int ScanBufferForSpaces(const unsigned char* bytes, int count);
    int CalculateFirstNonWhitespaceColumn(const unsigned char* bytes, int count, int& column, int& offset, int tabSize,
                                          int* found = nullptr);
    int CalculateLastWhitespacePosition(const unsigned char* bytes, int count);
    int CalculatePositionFromColumn(const unsigned char* bytes, int count, int column, int tabSize);
    int CalculateColumnFromPosition(const unsigned char* bytes, int count, int offset, int tabSize);
    int CalculateFoldColumn(Rint64 pos, int tabSize);
    int GetCharBounds(Rint64 pos, Rint64& start, Rint64& length);

    // Word wrap: the break offset of one row of bytes within wrapWidth pixels. 1 when the bytes overflow the width
    // and a break offset greater than 0 exists; overflowEnd receives the end offset of the character that passed
    // the width (0 when none did).
    int ScanForWrap(int wrapWidth, const unsigned char* bytes, int count, int wrapOnLetters, int* breakOffset,
                    int* overflowEnd = nullptr);

    // Hex cells.
    double GetCharWidthForSize(int charsPerByte) const { return charsPerByte == 1 ? fCharWidth : fHexDigitWidth; }
    double GetCharWidthForArea(int area) const
    {
        return GetCharWidthForSize(area == 0 ? fCharsPerByteLeft : fCharsPerByteRight);
    }
    const double* GetXPositions(int area) const { return area == 0 ? fXLeft.data() : fXRight.data(); }
    // Fills the x positions of one area from x; returns the area's end x, truncated.
    int ResizeArea(double x, int charsPerByte, double* xs) const;
    // Both areas from the current widths; returns the end of the right area, the data areas' width.
    int ResizeAreas();
    // Grows the x position tables to hold capacity bytes.
    void ReserveCells(int capacity);
    // Hex mode: the cell of a byte in view pixels (scrollX is the horizontal scroll), also off the view; an
    // empty rectangle in text mode, for a negative position or for a hidden area.
    QRect CellRect(Rint64 pos, int area, Rint64 scrollX);
    // The byte and the character within it at an x of one area (area coordinates). 0 when x is right of the row.
    int HexPointToPos(double x, Rint64& pos, int& charIndex, Rint64 line, int digitWidth, const double* xs,
                      int charsPerByte) const;
    // Hex mode: the byte, character and area under a point of the view, clamped to the data; a point in the
    // address column gives the row's first byte. 0 when the point lies in no cell or on no line.
    int PointToHexPos(QPoint point, Rint64 scrollX, Rint64& pos, int& charIndex, int& area);
    // Both modes: the byte, character and area under a point of the view (PointToHexPos in hex mode); in text mode
    // rowEnd is set when the point lies right of a row that continues below. 0 when the point is on no line.
    int PointToPos(QPoint point, Rint64 scrollX, Rint64& pos, int& charIndex, int& area, int* rowEnd = nullptr);
    // Both modes: the left of a position's character and the top of its row in view pixels. 1 when its row is in
    // the view and it lies right of the address column, 0 when not, -1 when the position has no place.
    int PosToPoint(Rint64 pos, int charIndex, int area, Rint64 scrollX, int& x, int& y);

private:
    double SegmentAdvance(const QString& text, int from, int to);

    std::vector<unsigned char> fRowBytes; // the row ReadRow read last, padded for a partial code unit
    std::vector<Rint64> fRowLines;        // per row: its line (text mode)
    std::vector<int> fRowSubLines;        // per row: its sub-line (text mode)
    Ruint64 fLaidOutCount = 0;            // the index's count version the tables were made at
};
