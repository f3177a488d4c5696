#pragma once

#include "RListUInt64.h"
#include "RTypes.h"

#include <QWidget>
#include <memory>

class RLinefeeds;

// The row model that the editor widget and the mini map share: which line and sub-line each visible row shows,
// the row height and count, and the horizontal split into address column and content. In hex mode a line is one
// row of bytes per line bytes; in text mode a line of the document's line index, which word wrap may split into
// several rows.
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
    void LayoutLines();
    bool LineToRow(long long line, int subline, long long& row);
    void RowToLine(int row, long long& line, int& subline);
    int CalculateLineOffset(int n, long long line, int subline, long long& outLine, int& outSubline);
    Rint64 CalculateRowDistance(long long line1, int subline1, long long line2, int subline2, int limit);
    Rint64 PosToLine(long long pos);
    void PosToLineSubline(long long pos, long long& line, int& subline);
    int PixelToRow(int y) const { return (y + fTopPixelOffset) / fRowHeight; }
    int RowToPixel(int row) const { return row * fRowHeight - fTopPixelOffset; }
    void InvalidateRow(int row, int margin);
    void InvalidateLine(long long line, int subline, int margin);
    void InvalidateRange(long long start, long long end);
    void SetLinefeeds(RLinefeeds* index);
    RLinefeeds* GetLinefeeds() const { return fLinefeeds; }

    // The editor and the mini map override it; declared after every QWidget virtual.
    virtual void SetTextMode(int mode);

    int GetTextMode() const { return fTextMode; }
    Rint64 GetNumRows() const { return fNumRows; }
    int GetRowHeight() const { return fRowHeight; }
    Rint64 GetTopLine() const { return fTopLine; }
    int GetTopSubLine() const { return fTopSubLine; }
    int GetDataWidth() const { return fBytesPerLine; }
    int GetAddressWidth() const { return fAddressWidth; }
    int GetContentWidth() const { return fContentWidth; }
    int GetSpareWidth() const { return fSpareWidth; }
    Rint64 GetDataSize() const { return fDataSize; }
    bool IsLayoutDirty() const { return fLayoutDirty != 0; }

protected:
    int fTextMode = 0;
    RLinefeeds* fLinefeeds = nullptr; // the document's, text mode only
    std::unique_ptr<RListUInt64> fRowLines;
    std::unique_ptr<RListUInt64> fRowSubLines;
    int fLayoutDirty = 1;
    Rint64 fNumRows = 0;
    int fRowHeight = 1;
    Rint64 fTopLine = 0;
    int fTopSubLine = 0;
    int fTopPixelOffset = 0;
    int fBytesPerLine = 16;
    std::unique_ptr<unsigned char[]> fRowFlags; // only the mini map allocates it
    int fNumRowFlags = 0;
    int fAddressWidth = 0;
    int fContentWidth = 0;
    int fSpareWidth = 0;
    Rint64 fDataSize = 0;
};
