#pragma once

#include "RTypes.h"

#include <QRect>
#include <vector>

class RLinefeeds;

// The editor's geometry without a widget: which line and sub-line each row of the view shows, which byte sits in
// which cell of the hex areas, and which row, byte and area lie under a point. In hex mode a line is one row of
// bytes-per-line bytes; in text mode a line of the line index (the word-wrap table), which word wrap or the maximum
// line length splits into sub-lines of one row each. Row 0 is the top row of the view; pixels are the view's.
//
// The owner (REditBase and the editor) keeps the inputs below current and calls ResizeAreas after a change of the
// widths, the grouping or the area types. Text-mode x positions need the font and the decoded characters, so they
// stay with the editor; this class only says which row a text position is on.
//
// To add a query: compute it from the fields here only, so a test can build the layout from numbers alone.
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

    void SetDataSize(Rint64 size);
    void SetBytesPerLine(int width);
    void SetAreaTypes(int left, int right);

    // Rows. LayoutLines rebuilds the row tables (text mode only).
    void LayoutLines();
    bool LineToRow(Rint64 line, int subline, Rint64& row);
    void RowToLine(int row, Rint64& line, int& subline);
    int CalculateLineOffset(int n, Rint64 line, int subline, Rint64& outLine, int& outSubline);
    Rint64 CalculateRowDistance(Rint64 line1, int subline1, Rint64 line2, int subline2, int limit);
    int PixelToRow(int y) const { return (y + fTopPixelOffset) / fRowHeight; }
    int RowToPixel(int row) const { return row * fRowHeight - fTopPixelOffset; }

    // Lines and positions, the same calls in both modes.
    Rint64 PosToLine(Rint64 pos);
    void PosToLineSubline(Rint64 pos, Rint64& line, int& subline);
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

private:
    std::vector<Rint64> fRowLines; // per row: its line (text mode)
    std::vector<int> fRowSubLines; // per row: its sub-line (text mode)
};
