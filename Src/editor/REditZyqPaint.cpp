#include "RBreakpointSource.h"
#include "RCharSet.h"
#include "RColor.h"
#include "REditZyq.h"
#include "RFoldGuideProvider.h"
#include "RLinefeeds.h"
#include "RListInt.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxTextRun = 256;

QString LocalText(const char* text, int length)
{
    return QString::fromLatin1(text, length);
}

// Unicode spaces that show a whitespace symbol; line and paragraph separators do not.
bool IsVisibleBlank(char16_t c)
{
    if (c == 0x20 || c == 0x85 || c == 0xA0)
        return true;
    return c > 0x1F && c != 0x2028 && c != 0x2029 && QChar(c).isSpace();
}

} // namespace

void REditZyq::SetBrushColor(QPainter* painter, RColor color, int alpha)
{
    painter->setBrush(QBrush(R_MakeQColor(R_MapPaletteColor(color), alpha)));
}

void REditZyq::SetPenColor(QPainter* painter, RColor color, int alpha)
{
    painter->setPen(QPen(R_MakeQColor(R_MapPaletteColor(color), alpha)));
}

void REditZyq::ApplyColor(RColor& color, RColor fallback)
{
    if (color < 0)
        color = fallback;
}

double REditZyq::NextTabStop(double x, double margin, int tabWidth)
{
    if (tabWidth <= 0)
        return x;
    return x + (tabWidth - std::fmod(x - margin, double(tabWidth)));
}

void REditZyq::paintEvent(QPaintEvent* event)
{
    if (fPrintingLines)
        return;
    StartAutoHighlight();
    if (fLayout.fTextMode && fLayout.fLayoutDirty)
        LayoutLines();
    const QRect bounds = event->region().boundingRect();
    int firstRow = 0, endRow = 0;
    CalculateRowsForRectangle(bounds, firstRow, endRow);
    QPainter painter(this);

    int drawCursor = 0;
    if (IsCursorRect(bounds)) {
        drawCursor = 1;
        if (!fCursorCache) {
            QPainter* cache = StartCursorCacheDraw(bounds);
            int unused = 0;
            DrawEditor(cache, firstRow, endRow, unused, bounds, QRegion(bounds));
            EndCursorCacheDraw(cache);
        } else {
            ++fCursorCacheCopies;
        }
        DrawCursorCache(&painter, bounds);
    } else {
        ClearCursorCache();
        DrawEditor(&painter, firstRow, endRow, drawCursor, bounds, event->region());
    }
    if (drawCursor) {
        painter.setClipRect(rect());
        DrawCursor(&painter);
    }
    if (fScrollerDirections && !fScrollerPendingClick) {
        painter.setClipRect(rect());
        DrawScroller(&painter);
    }
}

void REditZyq::DrawEditor(QPainter* painter, int firstRow, int lastRow, int& drawCursor, const QRect& rect,
                          const QRegion& region)
{
    const int top = RowToPixel(firstRow);
    const int bottom = RowToPixel(lastRow);

    Rint64 firstLine = 0;
    int firstSub = 0;
    RowToLine(firstRow - 1, firstLine, firstSub);
    if (fCursorLine >= firstLine && fCursorLine <= firstLine + fLayout.fNumRows + 1)
        drawCursor = 1;

    if (fLayout.fAddressWidth > 0 && rect.left() < fLayout.fAddressWidth) {
        const QRect column(0, top, fLayout.fAddressWidth, bottom - top);
        painter->setClipRect(column);
        DrawAddressBackground(painter, column);
        SetPenColor(painter, fAddressTextColor, 255);
        for (int row = firstRow; row < lastRow; ++row) {
            Rint64 line = 0;
            int subline = 0;
            RowToLine(row, line, subline);
            if (line < 0)
                continue;
            const QRect rowRect(0, RowToPixel(row), fLayout.fAddressWidth, fLayout.fRowHeight);
            DrawAddress(painter, line, subline, rowRect, line == fCursorLine && subline == fCursorSubLine);
        }
        if (fAddressHidden) {
            painter->setClipRect(QRect(0, 0, fLayout.fAddressWidth, height()));
            DrawHoverLine(painter);
            DrawEndFileMarker(painter);
        }
    }

    const int contentRight = int(fLayout.fAddressWidth + fLayout.fContentWidth - fScrollX);
    if (!fLayout.fTextMode && fLayout.fSpareWidth > 0 && rect.right() >= contentRight) {
        const QRect empty(contentRight, top, width() - contentRight, bottom - top);
        painter->setClipRect(empty);
        DrawEmptyArea(painter, empty);
    }

    const QRect dataArea(fLayout.fAddressWidth, 0, fLayout.fContentWidth, height());
    if (rect.right() >= fLayout.fAddressWidth && rect.left() < fLayout.fAddressWidth + fLayout.fContentWidth) {
        const int rowSlots = int(fLayout.fNumRows) + 3;
        std::vector<uint8_t> drawn(size_t(std::max(rowSlots, 0)), 0);
        for (const QRect& part : region) {
            int a = 0, b = 0;
            CalculateRowsForRectangle(part, a, b);
            a = std::max(a, 0);
            b = std::min(b, rowSlots);
            if (a >= b)
                continue;
            painter->setClipRect(
                QRect(fLayout.fAddressWidth, RowToPixel(a), fLayout.fContentWidth, RowToPixel(b) - RowToPixel(a)));
            for (int row = a; row < b; ++row) {
                if (drawn[size_t(row)])
                    continue;
                drawn[size_t(row)] = 1;
                Rint64 line = 0;
                int subline = 0;
                RowToLine(row, line, subline);
                const QRect rowRect(fLayout.fAddressWidth, RowToPixel(row), fLayout.fContentWidth, fLayout.fRowHeight);
                if (line == fCursorLine && subline == fCursorSubLine)
                    drawCursor = 1;
                if (line < 0) {
                    // Past the rows the layout knows: the plain background.
                    painter->fillRect(rowRect, R_MakeQColor(fBackgroundColor));
                    continue;
                }
                DrawCell(painter, line, subline, rowRect, double(fScrollX), 0);
            }
        }
    }

    const QRect painted(fLayout.fAddressWidth, top, fLayout.fContentWidth, bottom - top);
    if (!fLayout.fTextMode && fLayout.fCharsPerByteRight > 0) {
        painter->setClipRect(painted);
        DrawSeparatorLine(painter, painted);
    }
    if (fLayout.fTextMode) {
        painter->setClipRect(painted);
        DrawWordWrapLine(painter, painted);
    }
    if (fScrollX > 0 && fDrawTear) {
        QRect tear(fLayout.fAddressWidth, 0, 1, height());
        painter->setClipRect(tear);
        DrawTear(painter, tear, 0);
    }
    if (fLayout.fTextMode && !fAddressHidden &&
        ((fBreakpoints && fBreakpoints->GetNumBreakpoints() > 0) || fDebugActiveLine >= 0)) {
        painter->setClipRect(dataArea);
        for (int row = firstRow; row < lastRow; ++row) {
            Rint64 line = 0;
            int subline = 0;
            RowToLine(row, line, subline);
            if (line < 0 || subline != 0)
                continue;
            const QRect marker(fLayout.fAddressWidth, RowToPixel(row), fLayout.fContentWidth, fLayout.fRowHeight);
            const int hasBreakpoint = fBreakpoints && fBreakpoints->HasBreakpoint(line) ? 1 : 0;
            if (hasBreakpoint)
                DrawBreakpoint(painter, marker, 1);
            if (line == fDebugActiveLine)
                DrawDebugActiveLine(painter, marker, 1, hasBreakpoint);
        }
    }
}

void REditZyq::DrawAddressBackground(QPainter* painter, const QRect& rect)
{
    painter->fillRect(rect, R_MakeQColor(fAddressColor));
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), R_MakeQColor(fLineColor));
}

void REditZyq::DrawAddress(QPainter* painter, long long line, int subline, const QRect& rowRect, int isCursorRow)
{
    if (fLayout.fTextMode ? line >= GetNumLines() : line * fLayout.fBytesPerLine > fLayout.fDataSize)
        return;
    if (fLayout.fTextMode && isCursorRow && !fAddressHidden && fOptions.fAddressHighlightColor >= 0) {
        const RColor blended = R_BlendColor(R_MapPaletteColor(fAddressColor), fOptions.fAddressHighlightColor,
                                            fOptions.fAddressHighlightAlpha / 255.0);
        painter->fillRect(QRect(rowRect.left(), rowRect.top(), rowRect.width() - 1, rowRect.height()),
                          R_MakeQColor(blended));
    }
    const QFontMetricsF metrics(font());
    const int baseline = int(rowRect.bottom() - (metrics.descent() - 1.0) - fLineSpacing / 2);
    if (subline > 0) {
        const QString symbol(QChar(char16_t(fWhitespaceSymbols[9] & 0xFFFF)));
        SetPenColor(painter, fWordWrapIndicatorColor, 255);
        const int x = int(rowRect.right() + 1 - 2 - metrics.horizontalAdvance(symbol));
        DrawRowText(painter, QPointF(x, baseline), symbol);
        SetPenColor(painter, fAddressTextColor, 255);
        return;
    }
    if (fLayout.fTextMode) {
        const int hasBreakpoint = fBreakpoints && fBreakpoints->HasBreakpoint(line) ? 1 : 0;
        if (hasBreakpoint) {
            DrawBreakpoint(painter, rowRect, 0);
            if (fBreakpointForeColor >= 0)
                SetPenColor(painter, fBreakpointForeColor, 255);
        } else if (isCursorRow && fOptions.fAddressCursorTextColor >= 0) {
            SetPenColor(painter, fOptions.fAddressCursorTextColor, 255);
        }
        if (line == fDebugActiveLine) {
            DrawDebugActiveLine(painter, rowRect, 0, hasBreakpoint);
            if (fDebugLineForeColor >= 0)
                SetPenColor(painter, fDebugLineForeColor, 255);
        }
    }
    if (fAddressHidden)
        return;
    char text[64];
    AddressToString(line, -1, text);
    const QString shown = LocalText(text, int(std::strlen(text)));
    const int margin = fAddressType == 4 ? 4 : 2;
    const int x = int(rowRect.right() + 1 - margin - metrics.horizontalAdvance(shown));
    DrawRowText(painter, QPointF(x, baseline), shown);
    SetPenColor(painter, fAddressTextColor, 255);
}

void REditZyq::DrawCell(QPainter* painter, long long line, int subline, const QRect& rowRect, double scrollX,
                        int printing)
{
    ++fRowPaintCount;
    Rint64 pos = 0;
    int n = 0;
    int linefeedLength = 0;
    int linefeedKind = 0;
    if (fLayout.fTextMode) {
        if (!fLayout.fLinefeeds || line >= GetNumLines())
            n = -1;
        else {
            Rint64 textWidth = 0;
            int lf = 0;
            if (!fLayout.GetRowSpan(line, subline, true, pos, textWidth, lf)) {
                n = -1;
            } else {
                n = int(std::min<Rint64>(textWidth + lf, INT_MAX / 4));
                linefeedLength = lf;
                if (fShowWhitespace && lf > 0) {
                    linefeedKind = fLayout.fLinefeeds->GetLineType(line);
                    if (fShowLinefeedsIfDifferent && linefeedKind == fLayout.fLinefeeds->GetLinefeedTypeOrDefault())
                        linefeedKind = 0;
                }
                CheckArraySizes(n + 4);
            }
        }
    } else {
        pos = line * fLayout.fBytesPerLine;
        n = int(std::min<Rint64>(fLayout.fBytesPerLine, fLayout.fDataSize - pos));
    }

    const bool cursorRow = line == fCursorLine && subline == fCursorSubLine;
    RColor rowColor = fLayout.fTextMode || (line & 1) ? fBackgroundColor : fBackgroundColor2;
    rowColor = R_MapPaletteColor(rowColor);
    const bool highlightLine = cursorRow && fHighlightLine && !printing && (fLayout.fTextMode || fSelSize <= 0);
    if (highlightLine)
        rowColor = R_BlendColor(rowColor, R_MapPaletteColor(fHighlightLineColor), fHighlightLineAlpha / 255.0);

    const double x = std::trunc(rowRect.left() - scrollX);
    if (fLayout.fTextMode && cursorRow && !printing)
        CalculateMatchingBraces();
    // A long text row is read and coloured only as far as the screen shows it: a line cut at the maximum length
    // holds thousands of bytes past the right edge. Should the guess fall short (narrow or zero-width characters),
    // the row is drawn again from more bytes. Paper is cut at its edge, so a printed row takes all its bytes.
    int fetch = n;
    if (fLayout.fTextMode && !printing && n > 0 && !fWholeTextRows)
        fetch = std::min(n, TextBytesToFill(rowRect.right() + 1 - x));
    const RowCell cell{pos, n, linefeedKind, line, subline, x, rowColor, cursorRow, highlightLine};
    for (;;) {
        painter->fillRect(rowRect, R_MakeQColor(rowColor));
        if (fLayout.fTextMode && HasColumnSelection() && fColumnWidth > 0 && fSelSize > 0 && n >= 0 &&
            pos < fSelStart + fSelSize && pos + n >= fSelStart) {
            const double left = fColumnLeft - scrollX + fLayout.fAddressWidth;
            painter->fillRect(QRectF(left, rowRect.top(), fColumnWidth, rowRect.height()),
                              R_MakeQColor(fSelectBackColor));
        }
        if (DrawCellBytes(painter, cell, fetch, fetch < n ? 0 : linefeedLength, rowRect, printing) || fetch >= n)
            break;
        fetch = int(std::min<Rint64>(n, 2 * Rint64(fetch)));
    }
}

int REditZyq::TextBytesToFill(double width) const
{
    const double narrowest = fLayout.fFixedPitch ? fLayout.fCharWidth : fLayout.fCharWidth / 3;
    const double characters = std::ceil(std::max(width, 0.0) / std::max(narrowest, 1.0)) + kMaxTextRun + 4;
    // Characters of a multi-byte set take up to three units in most texts.
    const int units = fLayout.fCharSet && !fLayout.fCharSet->IsSingleByte() ? 3 : 1;
    return int(std::min(characters * units * std::max(1, fLayout.fBytesPerChar), double(INT_MAX / 4)));
}

bool REditZyq::DrawCellBytes(QPainter* painter, const RowCell& cell, int fetch, int linefeedLength,
                             const QRect& rowRect, int printing)
{
    const Rint64 pos = cell.pos;
    const int n = cell.n;
    const double x = cell.x;
    const bool cursorRow = cell.cursorRow;
    const bool highlightLine = cell.highlightLine;
    bool reachedEdge = true;
    if (n > 0) {
        GetHexDataWithColors(pos, fetch, fRowData.get(), fRowFore.get(), fRowBack.get(), linefeedLength);
        // The widget's foreground may be a palette role; the flag bits need a plain colour.
        const RColor foreground = R_MapPaletteColor(fForegroundColor) & 0xFFFFFF;
        for (int i = 0; i < fetch; ++i)
            if (fRowFore[i] < 0)
                fRowFore[i] = foreground;
        if (!printing && fSelSize <= 0 && fBraceRanges && !fParsingActive) {
            for (int b = 0; b < fBraceRanges->GetCount(); ++b) {
                const RRangeRecord* brace = fBraceRanges->Get(b);
                const Rint64 from = std::max<Rint64>(brace->start, pos);
                const Rint64 to = std::min<Rint64>(brace->End(), pos + fetch);
                for (Rint64 p = from; p < to; ++p) {
                    if (fMatchBraceForeColor >= 0)
                        fRowFore[p - pos] |= kOutlineBrace;
                    if (fMatchBraceBackColor >= 0)
                        fRowBack[p - pos] = fMatchBraceBackColor;
                }
            }
        }
        if (fAutoHighlightRanges.GetCount() > 0)
            ApplyAutoHighlightColors(pos, fetch);
        if (cursorRow && fSelSize <= 0 && fHighlightLineOverlay && fHighlightLine && !printing) {
            for (int i = 0; i < fetch; ++i)
                if (fRowBack[i] >= 0)
                    fRowBack[i] = R_BlendColor(R_MapPaletteColor(fRowBack[i]), R_MapPaletteColor(fHighlightLineColor),
                                               fHighlightLineAlpha / 255.0);
        }

        if (fHighlightVarStart >= 0)
            HighlightVariable(pos, fetch, fRowFore.get(), fRowBack.get(), cell.rowColor);
        const int baseY = rowRect.bottom() + 1;
        int markIndex = -1;
        int markCount = 0;
        if (!fLayout.fTextMode && cursorRow && fHighlightByte && fSelSize <= 0 && !printing && fCursorPos >= pos &&
            fCursorPos < pos + n) {
            markIndex = int(fCursorPos - pos);
            markCount = 1;
        }
        RColor saved[2] = {0, 0};
        auto mark = [&](int area) {
            // The other area's cell of the cursor byte; a 2-byte character area marks both of its bytes.
            int count = markCount;
            int first = markIndex;
            if (area == 1 && fLayout.fTypeRight == 1 && fLayout.fBytesPerChar == 2) {
                first &= ~1;
                count = std::min(2, n - first);
            }
            for (int k = 0; k < count; ++k) {
                saved[k] = fRowBack[first + k];
                fRowBack[first + k] = fHighlightByteColor;
            }
            return std::pair<int, int>(first, count);
        };
        auto unmark = [&](std::pair<int, int> marked) {
            for (int k = 0; k < marked.second; ++k)
                fRowBack[marked.first + k] = saved[k];
        };

        std::pair<int, int> marked(0, 0);
        if (markIndex >= 0 && fCursorArea == 1)
            marked = mark(0);
        // A column selection of no width still shows where it is: a two-pixel line in each area.
        const bool zeroColumn =
            HasColumnSelection() && fColumnWidth == 0.0 && pos <= fSelStart + fSelSize && pos + n >= fSelStart;
        auto drawColumn = [&](const double* xs) {
            if (!zeroColumn)
                return;
            const double cx =
                fLayout.fTextMode ? x + fColumnLeft : x + xs[std::clamp(int(fColumnLeft), 0, fLayout.fBytesPerLine)];
            painter->fillRect(QRectF(cx, rowRect.top(), 2, rowRect.height()), R_MakeQColor(fSelectBackColor));
        };
        reachedEdge = DrawArea(painter, x, baseY, fetch, fLayout.fTextMode ? -1 : fLayout.fTypeLeft,
                               fLayout.fXLeft.data(), rowRect, highlightLine, pos, cell.line, cell.subline,
                               linefeedLength, cell.linefeedKind, printing, fetch < n);
        drawColumn(fLayout.fXLeft.data());
        unmark(marked);
        marked = {0, 0};
        if (!fLayout.fTextMode && fLayout.fCharsPerByteRight > 0) {
            if (markIndex >= 0 && fCursorArea == 0)
                marked = mark(1);
            DrawArea(painter, x, baseY, n, fLayout.fTypeRight, fLayout.fXRight.data(), rowRect, highlightLine, pos,
                     cell.line, cell.subline, 0, 0, printing);
            drawColumn(fLayout.fXRight.data());
            unmark(marked);
        }
        if (fHighlightVarStart >= 0) {
            DrawHighlightVariable(painter, fLayout.fTextMode ? 1 : fLayout.fCharsPerByteLeft, fLayout.fXLeft.data(),
                                  pos, rowRect);
            if (!fLayout.fTextMode && fLayout.fCharsPerByteRight > 0)
                DrawHighlightVariable(painter, fLayout.fCharsPerByteRight, fLayout.fXRight.data(), pos, rowRect);
        }
    } else if (fLayout.fTextMode) {
        return true;
    }

    if (!fLayout.fTextMode && fHighlightStructStart >= 0 && n > -fLayout.fBytesPerLine) {
        DrawStructOutline(painter, fLayout.fBytesPerLine, fLayout.fCharsPerByteLeft, fLayout.fXLeft.data(), pos,
                          rowRect);
        if (fLayout.fCharsPerByteRight > 0)
            DrawStructOutline(painter, fLayout.fBytesPerLine, fLayout.fCharsPerByteRight, fLayout.fXRight.data(), pos,
                              rowRect);
    }
    return reachedEdge;
}

void REditZyq::GetHexDataWithColors(long long pos, int count, uchar* data, RColor* fore, RColor* back, int lineFlags)
{
    emit OnGetHexData(Ruint64(pos), count, data, fore, back);
    if (!fRegExHighlighters.empty())
        ApplyRegExHighlightColors(pos, count, fore, back);
    if (fSelSize > 0)
        ApplySelectionColoring(pos, count, data, lineFlags, fore, back);
    if (fPreeditLength > 0)
        ApplyIMEColoring(pos, count, data, fore, back);
    if (!fLayout.fTextMode && fSwapLittleHexBytes && fLayout.fGroupBy > 1 && !fLayout.fEndian)
        SwapHexBytes(count, data, fore, back);
}

void REditZyq::SwapHexBytes(int count, uchar* data, RColor* fore, RColor* back)
{
    const int g = fLayout.fGroupBy;
    if (g <= 1)
        return;
    for (int start = 0; start + g <= count; start += g) {
        std::reverse(data + start, data + start + g);
        std::reverse(fore + start, fore + start + g);
        std::reverse(back + start, back + start + g);
    }
}

Rint64 REditZyq::ComputeSwappedBytePos(Rint64 pos)
{
    if (fLayout.fTextMode || !fSwapLittleHexBytes || fLayout.fGroupBy <= 1 || fLayout.fEndian)
        return pos;
    return pos + fLayout.fGroupBy - 1 - 2 * (pos % fLayout.fGroupBy);
}

bool REditZyq::DrawArea(QPainter* painter, double x, double baseY, int n, int type, double* xs, const QRect& rect,
                        bool highlightLine, long long pos, long long line, int subline, int linefeedLength,
                        int linefeedKind, int printing, bool rowGoesOn)
{
    (void)highlightLine;
    (void)subline;
    painter->setLayoutDirection(Qt::LeftToRight);
    const QFont plain = painter->font();
    QFont bold = plain;
    bold.setWeight(QFont::Weight(700));
    const QFontMetricsF metrics(plain);
    const double baseline = baseY - fLineSpacing / 2 - (metrics.descent() - 1.0);
    const double visibleLeft = rect.left() - x;
    const double visibleRight = rect.right() - x;
    const double top = rect.top();
    const double h = rect.height();
    const RColor* fore = fRowFore.get();
    const RColor* back = fRowBack.get();
    const unsigned char* data = fRowData.get();

    if (type >= 0 && type != 1) {
        // A numeric area of hex mode.
        if (n <= 0 || xs[0] >= visibleRight)
            return true;
        const int cpb = TypeToSize(type);
        const double half = fLayout.fSpaceWidth * 0.5;
        if (back[0] >= 0)
            DrawHexEditorSpace(painter, QRectF(x + xs[0] - fLayout.fSpaceWidth, top, fLayout.fSpaceWidth, h), -1,
                               back[0], 1);
        const char* digits = fLowercaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
        char* text = fTextChars.get();
        int length = 0;
        int runStart = -1;
        for (int i = 0; i < n; ++i) {
            const double cellEnd = xs[i] + cpb * fLayout.fHexDigitWidth;
            if (cellEnd < visibleLeft && runStart < 0)
                continue;
            if (runStart < 0) {
                runStart = i;
                length = 0;
            }
            const unsigned char b = data[i];
            switch (type) {
            case 0:
                text[length++] = digits[b >> 4];
                text[length++] = digits[b & 15];
                break;
            case 2:
                text[length++] = char('0' + (b >> 6));
                text[length++] = char('0' + ((b >> 3) & 7));
                text[length++] = char('0' + (b & 7));
                break;
            case 3:
                for (int bit = 7; bit >= 0; --bit)
                    text[length++] = (b >> bit) & 1 ? '1' : '0';
                break;
            default:
                length += std::snprintf(text + length, 8, "%03d", b);
                break;
            }
            const bool groupEnd = fLayout.fGroupBy > 0 && (i + 1) % fLayout.fGroupBy == 0;
            if (groupEnd)
                text[length++] = ' ';
            const bool last = i == n - 1;
            const bool beyond = xs[i + 1] > visibleRight;
            if (!last && fLayout.fFixedPitch && fore[i + 1] == fore[i] && back[i + 1] == back[i] && !beyond &&
                length + 16 <= fTextCapacity)
                continue;
            QRectF run(x + xs[runStart], top, xs[i + 1] - xs[runStart], h);
            if (groupEnd) {
                run.setWidth(run.width() - fLayout.fSpaceWidth);
                DrawHexEditorSpace(painter, QRectF(run.right(), top, fLayout.fSpaceWidth, h), back[i],
                                   last ? -1 : back[i + 1], 0);
            }
            if (back[runStart] >= 0)
                painter->fillRect(run, R_MakeQColor(back[runStart]));
            SetPenColor(painter, fore[runStart] & 0xFFFFFF, 255);
            DrawRowText(painter, QPointF(run.left(), baseline), LocalText(text, length), fLayout.fFixedPitch);
            if ((fore[runStart] & 0x7FFFFFFF) >= 0x2000000) {
                QRectF outline(x + xs[runStart] - half, top, xs[i + 1] - xs[runStart], h);
                DrawOutlines(painter, fore[runStart], outline);
            }
            runStart = -1;
            if (beyond)
                break;
        }
        if (fDivisionLines > 0)
            DrawSectionLines(painter, pos, fDivisionLinesOffset, fDivisionLines, fSelectBackColor, fDivisionColor, n,
                             rect, xs, int(x), 1);
        if (GetSectorSpacing() > 0)
            DrawSectionLines(painter, pos, fSectorLinesOffset, GetSectorSpacing(), fSelectBackColor, fSectorLinesColor,
                             n, rect, xs, int(x), 0);
        return true;
    }

    if (type == 1) {
        // The character area of hex mode.
        if (n <= 0 || xs[0] >= visibleRight)
            return true;
        RLineState state;
        const bool states = fKeepLineStates != 0;
        if (states)
            GetLineState(line, &state);
        const int unit = std::max(1, fLayout.fBytesPerChar);
        QString run;
        int runStart = -1;
        QChar units[4];
        QChar shown[4];
        int i = 0;
        for (; i < n; i += unit) {
            const int next = std::min(i + unit, n);
            const double cellEnd = xs[std::min(i + unit, fLayout.fBytesPerLine)];
            if (cellEnd < visibleLeft && runStart < 0) {
                if (states)
                    ExtractByte(units, &state, data + i, 0, nullptr, 1);
                continue;
            }
            int same = 1;
            unsigned char padded[4] = {0, 0, 0, 0};
            std::memcpy(padded, data + i, size_t(next - i));
            const int got = ExtractByte(units, &state, padded, 0, &same, 1);
            int count;
            if (got == 0) {
                shown[0] = QLatin1Char(' ');
                count = 1;
                same = fLayout.fFixedPitch;
            } else {
                count = ConvertToPrintableCharacter(shown, units, got, 0);
            }
            if (runStart < 0) {
                runStart = i;
                run.clear();
            }
            run.append(shown, count);
            const bool last = next >= n;
            const bool beyond = xs[std::min(next, fLayout.fBytesPerLine)] > visibleRight;
            const bool modifier = shown[0].category() == QChar::Symbol_Modifier;
            if (!last && same && !modifier && fore[next] == fore[runStart] && back[next] == back[runStart] && !beyond &&
                run.size() < kMaxTextRun)
                continue;
            QRectF cell(x + xs[runStart], top, xs[std::min(next, fLayout.fBytesPerLine)] - xs[runStart], h);
            if (back[runStart] >= 0)
                painter->fillRect(cell, R_MakeQColor(back[runStart]));
            SetPenColor(painter, fore[runStart] & 0xFFFFFF, 255);
            DrawRowText(painter, QPointF(cell.left(), baseline), run, fLayout.fFixedPitch);
            if ((fore[runStart] & 0x7FFFFFFF) >= 0x2000000)
                DrawOutlines(painter, fore[runStart], cell);
            runStart = -1;
            if (beyond) {
                i = next;
                break;
            }
        }
        if (fDivisionLines > 0 && fLayout.fBytesPerLine < fDivisionLines)
            DrawSectionLines(painter, pos, fDivisionLinesOffset, fDivisionLines, fSelectBackColor, fDivisionColor, n,
                             rect, xs, int(x), 1);
        if (GetSectorSpacing() > 0 && fLayout.fBytesPerLine < GetSectorSpacing())
            DrawSectionLines(painter, pos, fSectorLinesOffset, GetSectorSpacing(), fSelectBackColor, fSectorLinesColor,
                             n, rect, xs, int(x), 0);
        if (states) {
            for (i += unit; i < n; i += unit)
                ExtractByte(units, &state, data + i, 0, nullptr, 1);
            SetLineState(line + 1, &state);
        }
        return true;
    }

    // Text mode: one area of runs.
    const int unit = std::max(1, fLayout.fBytesPerChar);
    int count = n;
    if (linefeedLength > 0)
        count = n + unit - linefeedLength;
    std::vector<int> map(size_t(count) * 2 + 4);
    RListInt ends;
    const QString text = ExtractLine(data, count, map.data(), nullptr, &ends, 0);
    const int segments = ends.GetCount();
    double runX = fLayout.fTextLeftMargin;
    double firstNonBlank = -1.0;
    bool firstKnown = false;
    RFoldGuideProvider* guides = R_GetFoldGuideProvider();
    const int widgetLeft = int(-x);

    // The runs are laid out first and drawn once it is known that the bytes reach the edge.
    struct PendingRun
    {
        QString text;
        double x;
        double width;
        int firstByte;
        int kind;
        bool isLinefeed;
    };
    std::vector<PendingRun> runs;
    int from = 0;
    int k = 0;
    bool reachedEdge = false;
    while (k < segments) {
        const int runFirst = k;
        const int firstByte = map[size_t(from)];
        QString run;
        int kind = 0; // 1 tab, 2 visible blank
        // The first segment of the run.
        int to = ends.Get(k);
        auto classify = [&](int a, int b) {
            if (b - a != 1)
                return 0;
            const char16_t c = text[a].unicode();
            if (c == u'\t')
                return 1;
            return fShowWhitespace && IsVisibleBlank(c) ? 2 : 0;
        };
        kind = classify(from, to);
        if (kind != 1)
            run += ConvertToPrintableCharacterStr(text.constData() + from, to - from, 1);
        int lastK = k;
        from = to;
        ++k;
        while (kind == 0 && k < segments && k != segments - 1) {
            const int nextTo = ends.Get(k);
            const int b = map[size_t(from)];
            if (fore[b] != fore[firstByte] || back[b] != back[firstByte] || classify(from, nextTo) != 0 ||
                QChar::direction(text.at(from).unicode()) == QChar::DirR)
                break;
            const QString part = ConvertToPrintableCharacterStr(text.constData() + from, nextTo - from, 1);
            if (run.size() + part.size() > kMaxTextRun)
                break;
            run += part;
            lastK = k;
            from = nextTo;
            ++k;
        }
        const bool isLinefeed = linefeedLength > 0 && lastK == segments - 1;
        double width;
        QString drawn = run;
        if (kind == 1) {
            width = NextTabStop(runX, fLayout.fTextLeftMargin, fLayout.fTabWidth) - runX;
        } else if (isLinefeed) {
            drawn.chop(std::min<qsizetype>(drawn.size(), 1));
            width = metrics.horizontalAdvance(drawn) - fTrailingSpace +
                    (fShowLinefeeds && linefeedKind ? fLayout.fCharWidth : fLayout.fCharWidth * 0.5);
        } else {
            width = metrics.horizontalAdvance(drawn) - fTrailingSpace;
        }
        if (runX > visibleRight) {
            // A run that stops before the last segment stops as it would with the rest of the row after it.
            reachedEdge = runFirst < segments - 1;
            break;
        }
        if (rowGoesOn && lastK == segments - 1)
            break;
        // Paper does not scroll: what lies past the right edge of a printed row is left out, never drawn past it.
        const bool cut = printing && runX + width > visibleRight + 1;
        if (cut) {
            const double room = visibleRight + 1 - runX;
            int low = 0;
            int high = int(drawn.size());
            while (low < high) {
                const int mid = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(drawn.left(mid)) <= room)
                    low = mid;
                else
                    high = mid - 1;
            }
            if (low > 0 && drawn.at(low - 1).isHighSurrogate())
                --low;
            drawn.truncate(low);
            width = std::min(width, room);
        }
        if (runX + width >= widgetLeft)
            runs.push_back({std::move(drawn), runX, width, firstByte, kind, isLinefeed});
        runX += width;
        if (cut)
            break;
    }
    // Nothing is drawn from bytes that end short of the edge: the row is drawn again from more of them, and ink
    // reaching out of the row would be laid on twice.
    if (rowGoesOn && !reachedEdge)
        return false;
    for (const PendingRun& run : runs) {
        QRectF cell(x + run.x, top, run.width, h);
        if (back[run.firstByte] >= 0)
            painter->fillRect(cell, R_MakeQColor(back[run.firstByte]));
        if (guides && !firstKnown) {
            CalculateFirstNonWhitespace(firstNonBlank, fLayout.fTextLeftMargin, text);
            firstKnown = true;
        }
        if (!run.text.isEmpty() && run.kind != 2) {
            painter->setFont(fore[run.firstByte] & kBold ? bold : plain);
            SetPenColor(painter, fore[run.firstByte] & 0xFFFFFF, 255);
            DrawRowText(painter, QPointF(x + run.x, baseline), run.text);
            painter->setFont(plain);
        }
        if ((fore[run.firstByte] & 0x7FFFFFFF) >= 0x2000000)
            DrawOutlines(painter, fore[run.firstByte], cell);
        if (fShowWhitespace) {
            const int right = int(visibleRight + x);
            // A printed cell without a colour is the sheet's white, not the screen's whitespace colour.
            const RColor cellBack = printing && back[run.firstByte] < 0 ? RColor(0xFFFFFF) : back[run.firstByte];
            if (run.kind == 1)
                DrawWhitespace(painter, cell, x + run.x, baseline, run.width, right, cellBack, 1, 0);
            else if (run.kind == 2)
                DrawWhitespace(painter, cell, x + run.x, baseline, run.width, right, cellBack, 0, 0);
            else if (run.isLinefeed && fShowLinefeeds && linefeedKind) {
                const double lfX = x + run.x + run.width - fLayout.fCharWidth;
                DrawWhitespace(painter, cell, lfX, baseline, fLayout.fCharWidth, right, cellBack, 0, linefeedKind);
            }
        }
    }
    if (guides && fOptions.fShowFoldLines && !printing) {
        QRectF row(rect);
        DrawFoldLines(painter, pos, row, x + fLayout.fTextLeftMargin, firstNonBlank >= 0.0 ? x + firstNonBlank : 0.0);
    }
    CheckLongestLine(Rint64(runX));
    return reachedEdge;
}

void REditZyq::ApplyAutoHighlightColors(Rint64 pos, Rint64 count)
{
    const int n = int(std::min<Rint64>(count, fRowCapacity));
    RRangeList::Locker lock(fAutoHighlightRanges);
    if (fAutoHighlightForeColor != gColorNone)
        fAutoHighlightRanges.ApplyMask(pos, n, fRowFore.get(), kOutlineTopBottom, kOutlineLeft, kOutlineRight,
                                       std::max(1, fLayout.fBytesPerChar));
    if (fAutoHighlightBackColor != gColorNone)
        fAutoHighlightRanges.ColorArea(pos, n, fRowFore.get(), fRowBack.get());
}

void REditZyq::HighlightVariable(Rint64 pos, int count, RColor* fore, RColor* back, RColor defaultBack)
{
    (void)fore;
    if (fHighlightVariableColor == gColorNone || fHighlightVarEnd <= pos || fHighlightVarStart >= pos + count)
        return;
    const int from = int(std::max<Rint64>(fHighlightVarStart - pos, 0));
    const int to = int(std::min<Rint64>(fHighlightVarEnd - pos, count));
    const RColor color = R_MapPaletteColor(fHighlightVariableColor);
    for (int i = from; i < to; ++i)
        back[i] = R_BlendColor(back[i] >= 0 ? R_MapPaletteColor(back[i]) : defaultBack, color,
                               fHighlightVariableAlpha / 255.0);
}

void REditZyq::DrawHexEditorSpace(QPainter* painter, QRectF gap, RColor leftColor, RColor rightColor, int leading)
{
    double half = gap.width() * 0.5;
    if (leading)
        half = std::floor(half);
    if (leftColor >= 0) {
        painter->fillRect(QRectF(gap.left(), gap.top(), half, gap.height()), R_MakeQColor(leftColor));
        leftColor = -1;
    }
    if (rightColor != leftColor && rightColor >= 0)
        painter->fillRect(QRectF(gap.left() + half, gap.top(), gap.width() - half, gap.height()),
                          R_MakeQColor(rightColor));
}

void REditZyq::DrawOutlines(QPainter* painter, RColor flags, QRectF& rect)
{
    const RColor color = flags & kOutlineBrace ? fMatchBraceForeColor : fAutoHighlightForeColor;
    if (color < 0)
        return;
    const QColor c = R_MakeQColor(color);
    const QRect r = rect.toRect();
    if (flags & (kOutlineTopBottom | kOutlineBrace))
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    if (flags & kOutlineTopBottom)
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    if (flags & kOutlineLeft)
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), c);
    if (flags & kOutlineRight)
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), c);
}

void REditZyq::DrawEmptyArea(QPainter* painter, const QRect& rect)
{
    painter->fillRect(rect, R_MakeQColor(fEmptyAreaColor));
}
