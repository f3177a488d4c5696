#pragma once

#include "RRowLayout.h"
#include "RTypes.h"

#include <QWidget>
#include <memory>

class RLinefeeds;

// The row model that the editor widget and the mini map share: which line and sub-line each visible row shows,
// the row height and count, and the horizontal split into address column and content. In hex mode a line is one
// row of bytes per line bytes; in text mode a line of the document's line index, which word wrap may split into
// several rows. The geometry itself lives in fLayout, a plain RRowLayout; the row functions here forward to it and
// add what needs the widget (repaints).
//
// Main thread only.
class REditBase : public QWidget
{
public:
    explicit REditBase(QWidget* parent = nullptr);
    ~REditBase() override;
    REditBase(const REditBase&) = delete;
    REditBase& operator=(const REditBase&) = delete;

    // Row layout. LayoutLines rebuilds the row tables (text mode only).
    void LayoutLines() { fLayout.LayoutLines(); }
    bool LineToRow(long long line, int subline, long long& row) { return fLayout.LineToRow(line, subline, row); }
    void RowToLine(int row, long long& line, int& subline) { fLayout.RowToLine(row, line, subline); }
    int CalculateLineOffset(int n, long long line, int subline, long long& outLine, int& outSubline)
    {
        return fLayout.CalculateLineOffset(n, line, subline, outLine, outSubline);
    }
    Rint64 CalculateRowDistance(long long line1, int subline1, long long line2, int subline2, int limit)
    {
        return fLayout.CalculateRowDistance(line1, subline1, line2, subline2, limit);
    }
    Rint64 PosToLine(long long pos) { return fLayout.PosToLine(pos); }
    void PosToLineSubline(long long pos, long long& line, int& subline)
    {
        fLayout.PosToLineSubline(pos, line, subline);
    }
    int PixelToRow(int y) const { return fLayout.PixelToRow(y); }
    int RowToPixel(int row) const { return fLayout.RowToPixel(row); }
    void InvalidateRow(int row, int margin);
    void InvalidateLine(long long line, int subline, int margin);
    void InvalidateRange(long long start, long long end);
    void SetLinefeeds(RLinefeeds* index);
    RLinefeeds* GetLinefeeds() const { return fLayout.fLinefeeds; }
    const RRowLayout& GetLayout() const { return fLayout; }
    RRowLayout& GetLayout() { return fLayout; }

    // The editor and the mini map override it; declared after every QWidget virtual.
    virtual void SetTextMode(int mode);

    int GetTextMode() const { return fLayout.fTextMode; }
    Rint64 GetNumRows() const { return fLayout.fNumRows; }
    int GetRowHeight() const { return fLayout.fRowHeight; }
    Rint64 GetTopLine() const { return fLayout.fTopLine; }
    int GetTopSubLine() const { return fLayout.fTopSubLine; }
    int GetDataWidth() const { return fLayout.fBytesPerLine; }
    int GetAddressWidth() const { return fLayout.fAddressWidth; }
    int GetContentWidth() const { return fLayout.fContentWidth; }
    int GetSpareWidth() const { return fLayout.fSpareWidth; }
    Rint64 GetDataSize() const { return fLayout.fDataSize; }
    bool IsLayoutDirty() const { return fLayout.fLayoutDirty != 0; }

protected:
    RRowLayout fLayout;
    std::unique_ptr<unsigned char[]> fRowFlags; // only the mini map allocates it
    int fNumRowFlags = 0;
};
