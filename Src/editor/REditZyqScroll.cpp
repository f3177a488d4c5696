// Vertical and horizontal scrolling, the scroll animation, the wheel and keeping the cursor in view.

#include "REditDocument.h"
#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RUtilCore.h"

#include <QMutexLocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

void REditZyq::SetAnimationClock(std::function<Ruint64()> clock)
{
    fClock = std::move(clock);
}

void REditZyq::SetScrollY(Rint64 line, int subline, int fullRepaint, int pixelOffset, int noSynchronize)
{
    const Rint64 n = GetNumLines() - 1;
    if (line >= n)
        pixelOffset = 0;
    if (line > n)
        GetLastLine(line, subline);
    if (line < 0) {
        line = 0;
        subline = 0;
        pixelOffset = 0;
    }
    if ((line == fLayout.fTopLine && subline == fLayout.fTopSubLine && pixelOffset == fLayout.fTopPixelOffset) ||
        fScrollReport)
        return;
    const Rint64 d = CalculateRowDistance(fLayout.fTopLine, fLayout.fTopSubLine, line, subline, int(fLayout.fNumRows));
    const Rint64 oldLine = fLayout.fTopLine;
    const int oldPixel = fLayout.fTopPixelOffset;
    // A shift of the pixels carries the caret along; where it lands is painted again without it.
    QRect caret;
    const bool caretShown = GetCursorRect(caret);
    fLayout.fTopLine = line;
    fLayout.fTopSubLine = subline;
    fLayout.fTopPixelOffset = pixelOffset;
    ScrollLineStates(line);
    fLayout.fLayoutDirty = 1;
    fAutoHighlightDirty = 1;
    fRegExHighlightDirty = 1;

    Rint64 amount;
    ClearCursorCache();
    if (std::llabs(d) < fLayout.fNumRows && !fullRepaint) {
        const Rint64 dy = -(d * fLayout.fRowHeight + pixelOffset - oldPixel);
        scroll(0, int(dy), rect());
        if (caretShown)
            update(caret.translated(0, int(dy)));
        amount = d;
    } else {
        if (fPendingMinCharWidth > 0.0 && fPendingMinCharWidth >= fLayout.fHexDigitWidth &&
            fPendingMinCharWidth < fLayout.fCharWidth)
            SetMinCharWidth(fPendingMinCharWidth);
        fPendingMinCharWidth = 0.0;
        Repaint();
        amount = line - oldLine;
    }
    ResizeAddressColumn();
    if (fScrollFriend)
        fScrollFriend->ResizeAddressColumn();
    UpdateScrollInfo();
    PublishVisibleRange();
    // Other bytes now lie under the pointer.
    UpdateHighlightVariable(1, 0);
    ShowCursor();
    if (!noSynchronize && amount != 0)
        emit OnSynchronize(0, amount, fLayout.fTextMode);
}

void REditZyq::GetScrollYTarget(Rint64& line, int& subline)
{
    int pixel = 0;
    GetScrollYTarget(line, subline, pixel);
}

void REditZyq::GetScrollYTarget(Rint64& line, int& subline, int& pixelOffset)
{
    if (fAnimating) {
        line = fAnimTargetLine;
        subline = fAnimTargetSubLine;
        pixelOffset = fAnimTargetPixel;
    } else {
        line = fLayout.fTopLine;
        subline = fLayout.fTopSubLine;
        pixelOffset = fLayout.fTopPixelOffset;
    }
}

void REditZyq::ScrollY(int rows, int fullRepaint, int pixels, int animated, int noSynchronize)
{
    Rint64 targetLine = 0;
    int targetSub = 0, targetPixel = 0;
    GetScrollYTarget(targetLine, targetSub, targetPixel);
    int p = pixels + targetPixel;
    const int whole = int(std::floor(double(p) / fLayout.fRowHeight));
    rows += whole;
    p -= whole * fLayout.fRowHeight;
    if (targetLine + rows < 0)
        p = 0;

    long long line = 0;
    int subline = 0;
    if (fLayout.fTextMode && fLayout.fLinefeeds && fLayout.fLinefeeds->IsLongTextFile() &&
        std::abs(rows) > 2 * fLayout.fNumRows) {
        if (!fLayout.fLinefeeds->fWordWrap) {
            line = targetLine + rows;
            subline = 0;
        } else {
            Rint64 a = fLayout.LineToPos(targetLine, targetSub) + Rint64(rows) * GetApproxBytesPerWrapRow() / 2;
            a = std::clamp<Rint64>(a, 0, fLayout.fDataSize);
            Rint64 l = 0;
            int s = 0;
            if (!fLayout.PosToLineSubline(a, l, s))
                GetLastLine(l, s);
            line = l;
            subline = s;
        }
    } else {
        CalculateLineOffset(rows, targetLine, targetSub, line, subline);
    }
    if (animated)
        AnimatedScrollY(line, subline, p, noSynchronize);
    else
        SetScrollY(line, subline, fullRepaint, p, 0);
}

void REditZyq::AnimatedScrollY(Rint64 line, int subline, int pixelOffset, int noSynchronize)
{
    if (!fOptions.fAnimatedScrolling || fLayout.fNumRows <= 4) {
        SetScrollY(line, subline, 0, pixelOffset, noSynchronize);
        return;
    }
    fAnimTargetLine = line;
    fAnimTargetSubLine = subline;
    fAnimTargetPixel = pixelOffset;
    fAnimLastTick = fClock ? fClock() : R_GetTime();
    fAnimElapsed = 0.0;
    // Capped at two pages in text mode (so a far jump starts there), exact in hex mode.
    const Rint64 d =
        CalculateRowDistance(fLayout.fTopLine, fLayout.fTopSubLine, line, subline, int(2 * fLayout.fNumRows));
    fAnimStartOffset = -d;
    fAnimDuration = std::clamp(0.2 * double(std::llabs(d)) / double(fLayout.fNumRows), 0.05, 0.2);
    fAnimNoSync = noSynchronize;
    if (fDocument && !fDocument->GetSynchronizing())
        fAnimNoSync = 1;
    fAnimFarJump = std::llabs(d) == 2 * fLayout.fNumRows ? 1 : 0;
    fAnimating = 1;
    fAnimateScrollTimer.start(5, this);
}

int REditZyq::UpdatedAnimatedScrolling()
{
    const Ruint64 now = fClock ? fClock() : R_GetTime();
    fAnimElapsed += double(now - fAnimLastTick) / 1000.0;
    fAnimLastTick = now;
    if (fAnimElapsed < fAnimDuration) {
        const double f = (fAnimDuration - fAnimElapsed) / fAnimDuration;
        const double o = double(fAnimStartOffset) * (fAnimFarJump ? f * f : f);
        const double rowsPart = std::floor(o);
        const int pixel = std::min(fLayout.fRowHeight - 1, int((o - rowsPart) * fLayout.fRowHeight));
        long long line = fAnimTargetLine + Rint64(rowsPart);
        int subline = 0;
        // Hex distances are not capped and may pass the range of a row count.
        if (fLayout.fTextMode && fLayout.fLinefeeds)
            CalculateLineOffset(int(rowsPart), fAnimTargetLine, fAnimTargetSubLine, line, subline);
        if (line != fLayout.fTopLine || subline != fLayout.fTopSubLine || pixel != fLayout.fTopPixelOffset)
            SetScrollY(line, subline, 0, pixel, fAnimNoSync);
        return 0;
    }
    fAnimating = 0;
    SetScrollY(fAnimTargetLine, fAnimTargetSubLine, 0, fAnimTargetPixel, fAnimNoSync);
    fAnimNoSync = 0;
    return 1;
}

void REditZyq::wheelEvent(QWheelEvent* event)
{
    if (fSkipNextWheel) {
        fSkipNextWheel = 0;
        event->ignore();
        return;
    }
    const int a = event->angleDelta().y();
    const int b = event->angleDelta().x();
    if (a != 0) {
        if ((fWheelRemainder < 0 && a > 0) || (fWheelRemainder > 0 && a < 0))
            fWheelRemainder = 0;
        else
            fWheelRemainder += a;
        const int perNotch = std::max(1, fOptions.fWheelRows);
        const int rows = fWheelRemainder * perNotch / 120;
        if (rows != 0) {
            fWheelRemainder -= rows * 120 / perNotch;
            ScrollY(-rows, 0, 0, event->pixelDelta().isNull() ? 1 : 0, 0);
        }
    } else if (b != 0) {
        ScrollX(-(b / 8));
    }
    event->accept();
}

void REditZyq::SetScrollX(Rint64 x)
{
    x = std::clamp<Rint64>(x, 0, std::max<Rint64>(0, fScrollXMax));
    if (x == fScrollX || fScrollReport)
        return;
    const Rint64 old = fScrollX;
    fScrollX = x;
    ClearCursorCache();
    Repaint();
    UpdateRuler();
    UpdateScrollInfo();
    UpdateHighlightVariable(1, 0);
    ShowCursor();
    emit OnSynchronize(x - old, 0, fLayout.fTextMode);
}

Rint64 REditZyq::CalculateScrollXMax()
{
    const int w = width();
    Rint64 result;
    if (fLayout.fTextMode && fLayout.fLinefeeds) {
        if (fWidestLine == 0) {
            const Rint64 longest = fLayout.fLinefeeds->GetLongestLineNumber();
            Rint64 a = 0, rowWidth = 0;
            int lf = 0;
            double x = 0.0;
            if (longest >= 0 && fLayout.GetSubLine(longest, 0, a, rowWidth, lf) &&
                TextPosToPoint(a + rowWidth - lf, longest, 0, x))
                fWidestLine = Rint64(x);
        }
        result = Rint64(double(fWidestLine + fLayout.fAddressWidth - w) + fLayout.fCharWidth);
    } else {
        result = fLayout.fContentWidth + fLayout.fAddressWidth - w;
    }
    return std::max<Rint64>(0, result);
}

int REditZyq::CheckLongestLine(Rint64 width)
{
    if (width <= fWidestLine)
        return 0;
    fWidestLine = width;
    fScrollXMax = fLayout.fLinefeeds && fLayout.fLinefeeds->fWordWrap ? 0 : CalculateScrollXMax();
    UpdateScrollInfo();
    return 1;
}

void REditZyq::ScrollToCursor(int flags)
{
    Rint64 cursorLine = 0, column = 0;
    int cursorSub = 0;
    if (!PosToLineCol(fCursorPos, fCursorRowEnd, cursorLine, cursorSub, column))
        return;
    CheckCursorRange();
    const int mode = flags & ~0x100;
    const bool centre = mode == kScrollCentred || mode == kScrollCentredAtOnce;
    const bool now = mode == kScrollMinimalAtOnce || mode == kScrollCentredAtOnce;

    Rint64 targetLine = 0;
    int targetSub = 0;
    GetScrollYTarget(targetLine, targetSub);
    const Rint64 r = CalculateRowDistance(targetLine, targetSub, cursorLine, cursorSub, int(fLayout.fNumRows));
    if (r < 0 || r >= fLayout.fNumRows) {
        long long line = cursorLine;
        int subline = cursorSub;
        if (centre)
            CalculateLineOffset(-int(fLayout.fNumRows / 2), cursorLine, cursorSub, line, subline);
        else if (r >= fLayout.fNumRows)
            CalculateLineOffset(1 - int(fLayout.fNumRows), cursorLine, cursorSub, line, subline);
        if (line < 0) {
            line = 0;
            subline = 0;
        }
        if (now)
            SetScrollY(line, subline, 0, 0, 0);
        else
            AnimatedScrollY(line, subline, 0, 0);
    }

    const double c = fLayout.fCharWidth;
    double cx, m;
    if (fLayout.fTextMode) {
        double x = 0.0;
        TextPosToPoint(fCursorPos, cursorLine, cursorSub, x);
        if (x > fWidestLine)
            CheckLongestLine(Rint64(x));
        cx = x - fScrollX;
        m = c;
    } else {
        const int cpb = fCursorArea == 0 ? fLayout.fCharsPerByteLeft : fLayout.fCharsPerByteRight;
        cx = GetXPositions(fCursorArea)[std::clamp<Rint64>(column, 0, fLayout.fBytesPerLine)] - fScrollX;
        m = (cpb + 1) * GetCharWidthForSize(cpb);
    }
    if (fSelSize > 0 && fSelStart == fCursorPos) {
        int ex = 0, ey = 0;
        if (PosToPoint(fSelStart + fSelSize, 0, fCursorArea, ex, ey) >= 0) {
            const double selX = ex - fLayout.fAddressWidth;
            if (selX > cx)
                m = std::max(m, selX - cx);
        }
    }
    const double v = width() - fLayout.fAddressWidth;
    const double rightmost = std::min(cx + fScrollX - c, cx + fScrollX - (v - m));
    if ((flags & 0x100) && fOptions.fMinimizeHScroll)
        SetScrollX(Rint64(rightmost));
    else if (cx < c)
        SetScrollX(Rint64(cx + fScrollX - c));
    else if (cx >= v - m)
        SetScrollX(Rint64(rightmost));
}

void REditZyq::ScrollToAvoid(int x, int y, int w, int h)
{
    const QPoint topLeft = mapFromGlobal(QPoint(x, y));
    const QPoint bottomRight = mapFromGlobal(QPoint(x + w, y + h));
    const QRect area(topLeft, bottomRight);
    int px = 0, py = 0;
    if (PosToPoint(fCursorPos, fCursorSubPos, fCursorArea, px, py) < 0 || !area.contains(px, py))
        return;
    const int rh = fLayout.fRowHeight;
    Rint64 top = fLayout.fTopLine;
    const int below = height() - area.bottom();
    const Rint64 k = (area.bottom() - py) / rh + 2;
    if (below > 2 * rh && fLayout.fTopLine >= k)
        top -= k;
    else if (area.top() > 2 * rh)
        top += (py - area.top()) / rh + 2;
    else
        return;
    SetScrollY(top, 0, 0, 0, 0);
}

void REditZyq::CalculateVisibleRange(Rint64& start, Rint64& size)
{
    RLinefeeds* index = fLayout.fTextMode ? fLayout.fLinefeeds : nullptr;
    if (!index) {
        CalculateRangeOfRows(start, size);
        return;
    }
    // Rows laid out before a batch of the background count may name rows it took (the line over the bytes not yet
    // counted had thousands), and a batch may land between the questions: then they are asked again with the
    // batches held off.
    const Ruint64 version = index->GetCountVersion();
    if (fLayout.LinesCountedSinceLayout())
        fLayout.fLayoutDirty = 1;
    CalculateRangeOfRows(start, size);
    if (index->GetCountVersion() == version)
        return;
    index->RunBetweenBatches([&] {
        fLayout.fLayoutDirty = 1;
        CalculateRangeOfRows(start, size);
    });
}

void REditZyq::CalculateRangeOfRows(Rint64& start, Rint64& size)
{
    long long line = 0;
    int subline = 0;
    // The last laid-out row first: laying out settles the top row. Two rows on from it rather than a walk from the
    // top again.
    RowToLine(int(fLayout.fNumRows), line, subline);
    start = std::max<Rint64>(0, LineToPos(fLayout.fTopLine, fLayout.fTopSubLine));
    if (line >= 0)
        CalculateLineOffset(2, line, subline, line, subline);
    if (fVisibleRangeHook)
        std::exchange(fVisibleRangeHook, nullptr)();
    Rint64 end = fLayout.fDataSize;
    if (line >= 0 && line < GetNumLines()) {
        end = LineToPos(line, subline);
        // A row that is gone ends at its line's end, not at the file's.
        if (end < 0)
            end = line + 1 < GetNumLines() ? LineToPos(line + 1) : fLayout.fDataSize;
    }
    end = std::clamp<Rint64>(end, start, fLayout.fDataSize);
    size = end - start;
}

void REditZyq::SetVisibleRangeHook(std::function<void()> hook)
{
    fVisibleRangeHook = std::move(hook);
}

void REditZyq::PublishVisibleRange()
{
    Rint64 start = 0, size = 0;
    CalculateVisibleRange(start, size);
    QMutexLocker lock(&fRegExLock);
    fPublished.fVisibleStart = start;
    fPublished.fVisibleSize = size;
    fPublished.fSelStart = fSelStart;
    fPublished.fSelSize = HasColumnSelection() ? 0 : fSelSize;
    fPublished.fTextMode = fLayout.fTextMode ? 1 : 0;
    fPublished.fAutoHighlight = fAutoHighlight;
    fPublished.fMatchCase = fOptions.fAutoHighlightMatchCase;
    fPublished.fWholeWord = fOptions.fAutoHighlightWholeWord;
    fPublished.fBackColor = fAutoHighlightBackColor;
}

void REditZyq::GetPublishedVisibleRange(Rint64& start, Rint64& size)
{
    QMutexLocker lock(&fRegExLock);
    start = fPublished.fVisibleStart;
    size = fPublished.fVisibleSize;
}

RHighlightView REditZyq::GetPublishedHighlightView()
{
    QMutexLocker lock(&fRegExLock);
    return fPublished;
}

void REditZyq::CalculateRowsForRectangle(const QRect& rect, int& first, int& end)
{
    first = PixelToRow(rect.top());
    end = PixelToRow(rect.bottom());
    if (rect.bottom() >= RowToPixel(end))
        ++end;
}

void REditZyq::SetScrollFriend(REditZyq* other)
{
    if (other == fScrollFriend)
        return;
    fScrollFriend = other;
    ResizeControl();
}
