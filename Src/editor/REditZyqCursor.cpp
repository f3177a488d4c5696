// The cursor and the selection: setting, clamping, Shift-moves, upkeep after edits and selection colours.

#include "RColor.h"
#include "REditZyq.h"
#include "RFileListener.h"
#include "RHighlightWorker.h"
#include "RLinefeeds.h"

#include <algorithm>
#include <cmath>

void REditZyq::SetCursor(Rint64 pos, int charIndex, int rowEnd, int area, int scrollMode, int rememberX)
{
    fAfterIndent = 0;
    fBracesDirty = 1;
    if (fLayout.fTextMode && fLayout.fBOMSize > 0 && pos < fLayout.fBOMSize)
        pos = fLayout.fBOMSize;
    if (area == -1)
        area = fCursorArea;
    if (area == 0 && charIndex >= fLayout.fCharsPerByteLeft)
        charIndex = 0;
    if (area == 1 && charIndex >= fLayout.fCharsPerByteRight)
        charIndex = 0;
    if ((pos & 1) && IsEditingUnicode(area))
        ++pos;

    const Rint64 oldPos = fCursorPos;
    const int oldChar = fCursorSubPos;
    const int oldArea = fCursorArea;
    const Rint64 oldLine = fCursorLine;
    const int oldSubLine = fCursorSubLine;
    fCursorPos = pos;
    fCursorSubPos = charIndex;
    fCursorRowEnd = rowEnd;
    fCursorArea = area;

    UpdateIncrementalSearchPos();
    CheckCursorRange();
    UpdateCursorAttributes(rememberX);

    const int lineMargin = fCursorHeight;
    // The cached rows under the caret belong to its old place.
    ClearCursorCache();
    if (fCursorPos == oldPos && fCursorSubPos == oldChar && fCursorArea == oldArea && fCursorLine == oldLine &&
        fCursorSubLine == oldSubLine) {
        if (scrollMode != kScrollNone && scrollMode != kScrollNoneQuiet)
            ScrollToCursor(scrollMode);
        return;
    }
    if (scrollMode == kScrollNoneQuiet) {
        InvalidateLine(oldLine, oldSubLine, lineMargin);
        InvalidateLine(fCursorLine, fCursorSubLine, lineMargin);
        ShowCursor();
        emit OnLineChanged(oldLine, oldSubLine, fCursorLine, fCursorSubLine);
        return;
    }
    if (scrollMode != kScrollNone)
        ScrollToCursor(scrollMode);
    InvalidateLine(oldLine, oldSubLine, lineMargin);
    InvalidateLine(fCursorLine, fCursorSubLine, lineMargin);
    ShowCursor();
    emit OnLineChanged(oldLine, oldSubLine, fCursorLine, fCursorSubLine);
    emit OnCursorMove();
}

void REditZyq::CheckCursorRange()
{
    if (fCursorPos < 0) {
        fCursorPos = 0;
        fCursorSubPos = 0;
        UpdateIncrementalSearchPos();
    } else if (fCursorPos > fLayout.fDataSize) {
        fCursorPos = fLayout.fDataSize;
        fCursorSubPos = 0;
        UpdateIncrementalSearchPos();
    }
}

void REditZyq::UpdateCursorAttributes(int rememberX)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (PosToLineCol(fCursorPos, fCursorRowEnd, line, subline, column)) {
        fCursorLine = line;
        fCursorSubLine = subline;
    }
    double x = fCursorX;
    if (fLayout.fTextMode) {
        TextPosToPoint(fCursorPos, fCursorLine, fCursorSubLine, x);
    } else if (column >= 0 && column <= fLayout.fBytesPerLine) {
        const int cpb = fCursorArea == 0 ? fLayout.fCharsPerByteLeft : fLayout.fCharsPerByteRight;
        x = GetXPositions(fCursorArea)[column] + fCursorSubPos * GetCharWidthForSize(cpb);
    }
    fCursorX = x;
    if (rememberX)
        fRememberX = x;
    UpdateRuler();
}

void REditZyq::UpdateIncrementalSearchPos()
{
    fIncSearchPos = fSelSize > 0 ? fSelStart : fCursorPos;
}

void REditZyq::ClearAutoHighlight(int repaint)
{
    if (RHighlightWorker* worker = R_GetHighlightWorker())
        worker->StopHighlighting(this);
    if (repaint)
        InvalidateAutoHighlightRanges();
    fAutoHighlightRanges.Clear();
}

void REditZyq::SetSelection(Rint64 start, Rint64 size, int showStatus, int mode, double x1, double x2)
{
    start = std::clamp<Rint64>(start, 0, fLayout.fDataSize);
    size = std::clamp<Rint64>(size, 0, fLayout.fDataSize - start);
    const bool column = mode == 1 || mode == 2 || (mode == 0 && fColumnMode);
    const Rint64 oldStart = fSelStart;
    const Rint64 oldEnd = fSelStart + fSelSize;
    const Rint64 end = start + size;

    if (!column) {
        if (start == fSelStart && size == fSelSize && !HasColumnSelection() && (x1 < 0 || x2 < 0))
            return;
        if (end <= oldStart || oldEnd <= start) {
            emit OnInvalidateRange(oldStart, oldEnd, 0, 0);
            emit OnInvalidateRange(start, end, 0, 0);
        } else {
            emit OnInvalidateRange(std::min(start, oldStart), std::max(start, oldStart), 0, 0);
            emit OnInvalidateRange(std::min(end, oldEnd), std::max(end, oldEnd), 0, 0);
        }
        if (HasColumnSelection())
            emit OnInvalidateRange(oldStart, oldEnd, 0, 0);
        fSelStart = start;
        fSelSize = size;
        fColumnLeft = -1.0;
        fColumnWidth = -1.0;
        if (size >= 1 && size <= 1023) {
            fAutoHighlightDirty = 1;
        } else {
            ClearAutoHighlight(1);
            fAutoHighlightDirty = 0;
        }
    } else {
        if (start == fSelStart && size == fSelSize && HasColumnSelection() && (x1 < 0 || x2 < 0))
            return;
        double left = 0.0, widthX = 0.0;
        if (x1 == kNoX || x2 == kNoX) {
            const double c1 = std::trunc(PosToColumn(start, 0, fCursorArea));
            double c2 = PosToColumn(end, 0, fCursorArea);
            if (c2 == 0.0)
                c2 = fLayout.fBytesPerLine;
            c2 = std::trunc(c2);
            left = std::min(c1, c2);
            widthX = std::fabs(c2 - c1);
        } else if (mode == 2 || !fLayout.fTextMode) {
            left = std::trunc(x1);
            widthX = std::trunc(x2 - x1);
        } else {
            auto snap = [this](double x) {
                x = std::max(x, fLayout.fTextLeftMargin);
                const double v = std::trunc(x + fLayout.fCharWidth / 2);
                return v - std::fmod(v, fLayout.fCharWidth);
            };
            const double a = snap(x1), b = snap(x2);
            left = std::min(a, b);
            widthX = std::max(a, b) - left;
        }
        if (start == fSelStart && size == fSelSize && left == fColumnLeft && widthX == fColumnWidth)
            return;
        emit OnInvalidateRange(start, end, 0, 0);
        emit OnInvalidateRange(oldStart, oldEnd, 0, 0);
        fSelStart = start;
        fSelSize = size;
        fColumnLeft = left;
        fColumnWidth = widthX;
        ClearAutoHighlight(1);
    }
    if (fBraceRanges) {
        InvalidateMatchingBraces();
        ClearMatchingBraces();
    }
    UpdateIncrementalSearchPos();
    emit OnSelect(showStatus);
}

void REditZyq::AdjustSelection(Rint64 oldPos, Rint64 newPos, bool extend, int mode)
{
    if (!extend) {
        if (fSelSize != 0)
            SetSelection(0, 0, 1, mode);
        return;
    }
    const Rint64 lo = std::min(oldPos, newPos);
    const Rint64 hi = std::max(oldPos, newPos);
    if (fSelSize == 0) {
        SetSelection(lo, hi - lo, 1, mode);
        return;
    }
    const Rint64 s = fSelStart;
    const Rint64 e = fSelStart + fSelSize;
    if (lo == e)
        SetSelection(s, hi - s, 1, mode);
    else if (hi == s)
        SetSelection(lo, e - lo, 1, mode);
    else if (hi == e)
        s < lo ? SetSelection(s, lo - s, 1, mode) : SetSelection(lo, s - lo, 1, mode);
    else if (lo == s)
        hi < e ? SetSelection(hi, e - hi, 1, mode) : SetSelection(e, hi - e, 1, mode);
    else
        SetSelection(lo, hi - lo, 1, mode);
}

void REditZyq::UpdateSelection(int type, Rint64 pos, Rint64 count)
{
    if (type == RFileListener::kEditInsert) {
        if (fSelStart > pos)
            fSelStart += count;
        else if (pos <= fSelStart + fSelSize)
            fSelSize += count;
        if (fCursorPos >= pos) {
            fCursorPos += count;
            UpdateCursorAttributes(1);
        }
        UpdateIncrementalSearchPos();
    } else if (type == RFileListener::kEditDelete) {
        const Rint64 end = pos + count;
        const Rint64 selEnd = fSelStart + fSelSize;
        if (fSelStart < pos) {
            if (pos < selEnd) {
                if (end <= selEnd)
                    fSelSize -= count;
                else
                    fSelSize = pos - fSelStart;
            }
        } else if (end < fSelStart) {
            fSelStart -= count;
        } else if (selEnd < end) {
            fSelStart = pos;
            fSelSize = 0;
        } else {
            fSelStart = pos;
            fSelSize = selEnd - end;
        }
        bool moved = false;
        if (fCursorPos > end) {
            fCursorPos -= count;
            moved = true;
        } else if (fCursorPos > pos) {
            fCursorPos = pos;
            moved = true;
        }
        if (moved)
            UpdateCursorAttributes(1);
        UpdateIncrementalSearchPos();
    }
}

void REditZyq::SelectByLines(Rint64 a, Rint64 b, Rint64* result)
{
    const Rint64 lo = std::min(a, b);
    const Rint64 hi = std::max(a, b);
    const Rint64 start = LineToPos(lo);
    const Rint64 end = LineToPos(hi) + GetLineWidth(hi);
    SetSelection(start, end - start, 1, -1);
    if (result)
        *result = b < a ? fSelStart : fSelStart + fSelSize;
}

void REditZyq::SelectByLine()
{
    Rint64 first, last;
    if (fSelSize > 0) {
        first = PosToLine(fSelStart);
        last = PosToLine(fSelStart + fSelSize);
    } else {
        first = last = PosToLine(fCursorPos);
    }
    const Rint64 start = LineToPos(first);
    Rint64 end = last + 1 < GetNumLines() ? LineToPos(last + 1) : fLayout.fDataSize;
    if (end <= start)
        end = fLayout.fDataSize;
    SetSelection(start, end - start, 1, -1);
    SetCursor(end, 0, 0, fCursorArea, 1, 1);
}

void REditZyq::SelectByWord()
{
    if (!fLayout.fTextMode)
        return;
    Rint64 start = 0, length = 0;
    if (!ScanTextLineForWord(fCursorPos, start, length, 0) || length <= 0)
        return;
    SetSelection(start, length, 1, -1);
    SetCursor(start + length, 0, 0, fCursorArea, 1, 1);
}

void REditZyq::SelectCursorByte()
{
    SetSelection(fCursorPos, 1, 1, -1);
}

void REditZyq::ApplySelectionColoring(Rint64 pos, int count, const unsigned char* data, int linefeedWidth, RColor* fore,
                                      RColor* back)
{
    const Rint64 selEnd = fSelStart + fSelSize;
    if (fSelSize <= 0 || pos + count <= fSelStart || pos >= selEnd)
        return;
    int from = int(std::max<Rint64>(0, fSelStart - pos));
    int to = int(std::min<Rint64>(count, selEnd - pos));
    if (HasColumnSelection() && fLayout.fTextMode) {
        // A text row's part of the block depends on its characters; the row is one paint call.
        int start = 0, length = 0;
        ComputeColumnSelectionBytes(pos, count, data, fColumnLeft, fColumnWidth, linefeedWidth, &start, &length,
                                    nullptr, nullptr, 0);
        from = std::max(from, start);
        to = std::min(to, start + length);
    }
    for (int i = from; i < to; ++i) {
        if (HasColumnSelection() && !fLayout.fTextMode) {
            const double column = double((pos + i) % fLayout.fBytesPerLine);
            if (column < fColumnLeft || column >= fColumnLeft + fColumnWidth)
                continue;
        }
        back[i] = R_BlendColor(back[i], fSelectBackColor, fSelectBackAlpha / 255.0);
        fore[i] = R_BlendColor(fore[i], fSelectForeColor, fSelectForeAlpha / 255.0);
    }
}
