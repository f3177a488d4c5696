// Column (block) selections turned into the bytes of each row.

#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RUtilCore.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <vector>

void REditZyq::ClearIteratorExtraInfo(RColumnIterator* it)
{
    if (!it)
        return;
    it->leftTabInside = 0;
    it->rightTabInside = 0;
    it->leftTabWidth = 0;
    it->rightTabWidth = 0;
    it->padBefore = 0;
    it->padAfter = 0;
    it->leftTabLead = 0;
}

int REditZyq::ComputeColumnSelectionBytes(Rint64 rowPos, int count, const unsigned char* bytes, double left,
                                          double width, int linefeedWidth, int* start, int* length, RColumnIterator* it,
                                          const unsigned char* insert, int insertLength)
{
    (void)rowPos;
    if (!fLayout.fTextMode) {
        *start = int(std::trunc(left));
        *length = std::max(0, int(std::trunc(width)));
        return 1;
    }
    ClearIteratorExtraInfo(it);
    const double cw = fLayout.fCharWidth > 0 ? fLayout.fCharWidth : 1.0;
    const double right = left + width;
    const int unit = std::max(1, fLayout.fBytesPerChar);
    const int text = count - linefeedWidth;

    double x = fLayout.fTextLeftMargin;
    double tabAdvance = 0.0;
    int blockStart = -1, blockEnd = -1;
    bool ended = false, usingInsert = false;
    const unsigned char* src = bytes;
    int srcCount = std::max(0, text);
    int offset = 0;
    RLineState state{};
    const QFontMetricsF metrics(font());

    while (!ended) {
        // The block opens at the first character boundary at or past its left edge (one pixel of tolerance).
        if (blockStart < 0 && x >= left - 1) {
            blockStart = blockEnd = offset;
            if (x >= right + 1) {
                // A tab jumped over the whole block: it is the block's only content and is not selected.
                if (it && tabAdvance > 0) {
                    it->leftTabInside = R_Round(width / cw);
                    it->leftTabLead = R_Round((left - (x - tabAdvance)) / cw);
                    it->leftTabWidth = R_Round(tabAdvance / cw);
                }
                break;
            }
            if (it && tabAdvance > 0) {
                it->leftTabInside = R_Round((x - left) / cw);
                it->leftTabWidth = R_Round(tabAdvance / cw);
            }
            if (insert) {
                if (insertLength <= 0) {
                    if (it)
                        it->padAfter = R_Round(width / cw);
                    break;
                }
                // The block's content is what will be inserted: measure that instead of the row.
                x = left;
                src = insert;
                srcCount = insertLength;
                offset = 0;
                state = RLineState{};
                usingInsert = true;
            }
        }
        if (offset + unit > srcCount)
            break;

        QChar out[4];
        int n = 0;
        while (offset + unit <= srcCount) {
            QChar part[2];
            const int got = ExtractByte(part, &state, src + offset, 1, nullptr, 0);
            offset += unit;
            for (int k = 0; k < got && n < 4; ++k)
                out[n++] = part[k];
            if (got > 0 && !(n == 1 && out[0].isHighSurrogate()))
                break;
        }
        if (n == 0)
            break;
        double advance;
        if (out[0] == QLatin1Char('\t')) {
            advance = fLayout.fTabWidth > 0
                          ? fLayout.fTabWidth - std::fmod(x - fLayout.fTextLeftMargin, double(fLayout.fTabWidth))
                          : 0.0;
            tabAdvance = advance;
        } else {
            advance = metrics.horizontalAdvance(ConvertToPrintableCharacterStr(out, n, 1)) - fTrailingSpace;
            tabAdvance = 0.0;
        }
        x += advance;

        if (blockStart < 0)
            continue;
        if (x < right - 1) {
            if (!usingInsert)
                blockEnd = offset;
            else if (offset + unit > srcCount) {
                if (it && right - x > 0)
                    it->padAfter = R_Round((right - x) / cw);
                ended = true;
            }
        } else if (x <= right + 1) {
            if (!usingInsert)
                blockEnd = offset;
            ended = true;
        } else {
            if (it && tabAdvance > 0) {
                it->rightTabWidth = R_Round(tabAdvance / cw);
                it->rightTabInside = it->rightTabWidth - R_Round((x - right) / cw);
            }
            ended = true;
        }
    }

    if (blockStart < 0) {
        // The row ends left of the block.
        *start = std::max(0, text);
        *length = 0;
        if (it)
            it->padBefore = std::max(0, R_Round((left - x) / cw));
        return 1;
    }
    *start = blockStart;
    *length = std::max(0, blockEnd - blockStart);
    return 1;
}

int REditZyq::IterateColumnSelectionBytes(int operation, RColumnIterator* it, qint64* position, int* length, double x1,
                                          double x2)
{
    if (!it || !position || !length)
        return 0;
    if (operation == 10 || operation == 11) {
        if (x2 != -1.0) {
            it->left = x1;
            it->width = x2;
        } else {
            it->left = fColumnLeft;
            it->width = fColumnWidth;
        }
        const Rint64 selEnd = fSelStart + fSelSize;
        if (fLayout.fTextMode) {
            if (!fLayout.fLinefeeds)
                return 0;
            if (!fLayout.PosToLineSubline(fSelStart, it->firstLine, it->firstSubLine) ||
                !fLayout.PosToLineSubline(selEnd, it->lastLine, it->lastSubLine))
                return 0;
        } else {
            if (fLayout.fBytesPerLine <= 0)
                return 0;
            const Rint64 left = Rint64(std::trunc(it->left));
            const Rint64 width = Rint64(std::trunc(it->width));
            it->firstLine = fSelStart / fLayout.fBytesPerLine;
            it->lastLine = selEnd / fLayout.fBytesPerLine;
            it->firstSubLine = it->lastSubLine = 0;
            if (fSelStart >= it->firstLine * fLayout.fBytesPerLine + left + width)
                ++it->firstLine;
            if (it->lastLine * fLayout.fBytesPerLine + left >= selEnd)
                --it->lastLine;
            if (it->firstLine > it->lastLine)
                return 0;
        }
        it->currentLine = operation == 10 ? it->firstLine : it->lastLine;
        it->currentSubLine = operation == 10 ? it->firstSubLine : it->lastSubLine;
    } else if (operation == 12) {
        if (it->currentSubLine + 1 < fLayout.GetSubLineCount(it->currentLine)) {
            ++it->currentSubLine;
        } else {
            ++it->currentLine;
            it->currentSubLine = 0;
        }
        if (it->currentLine > it->lastLine || (it->currentLine == it->lastLine && it->currentSubLine > it->lastSubLine))
            return 0;
    } else if (operation == 13) {
        if (it->currentSubLine > 0) {
            --it->currentSubLine;
        } else {
            --it->currentLine;
            it->currentSubLine = fLayout.GetSubLineCount(it->currentLine) - 1;
        }
        if (it->currentLine < it->firstLine ||
            (it->currentLine == it->firstLine && it->currentSubLine < it->firstSubLine))
            return 0;
    } else {
        return 0;
    }

    if (!fLayout.fTextMode) {
        ClearIteratorExtraInfo(it);
        const Rint64 pos = it->currentLine * fLayout.fBytesPerLine + Rint64(std::trunc(it->left));
        // A block reaching past the data end names only bytes that exist.
        const Rint64 len = std::min<Rint64>(Rint64(std::trunc(it->width)), fLayout.fDataSize - pos);
        *position = pos;
        *length = int(std::max<Rint64>(0, len));
        return 1;
    }
    Rint64 rowStart = 0, rowWidth = 0;
    int lf = 0;
    if (!fLayout.GetSubLine(it->currentLine, it->currentSubLine, rowStart, rowWidth, lf))
        return 0;
    const int count = int(std::min<Rint64>(rowWidth, INT_MAX / 4));
    std::vector<unsigned char> data(size_t(count) + 4, 0);
    std::vector<RColor> fore(size_t(count) + 4), back(size_t(count) + 4);
    if (count > 0)
        emit OnGetHexData(Ruint64(rowStart), count, data.data(), fore.data(), back.data());
    int start = 0, len = 0;
    ComputeColumnSelectionBytes(rowStart, count, data.data(), it->left, it->width, lf, &start, &len, it, nullptr, 0);
    *position = rowStart + start;
    *length = len;
    return 1;
}

Rint64 REditZyq::CalculateColumnInsertionPoint(Rint64 line, int subline, double left, double width,
                                               const unsigned char* insert, int insertLength, RColumnIterator* it)
{
    if (!fLayout.fTextMode) {
        ClearIteratorExtraInfo(it);
        return line * fLayout.fBytesPerLine + Rint64(std::trunc(left));
    }
    if (!fLayout.fLinefeeds)
        return -1;
    Rint64 rowStart = 0, rowWidth = 0;
    int lf = 0;
    if (!fLayout.GetSubLine(line, subline, rowStart, rowWidth, lf))
        return -1;
    const int count = int(std::min<Rint64>(rowWidth, INT_MAX / 4));
    std::vector<unsigned char> data(size_t(count) + 4, 0);
    std::vector<RColor> fore(size_t(count) + 4), back(size_t(count) + 4);
    if (count > 0)
        emit OnGetHexData(Ruint64(rowStart), count, data.data(), fore.data(), back.data());
    static const unsigned char kNothing = 0;
    int start = 0, len = 0;
    ComputeColumnSelectionBytes(rowStart, count, data.data(), left, width, lf, &start, &len, it,
                                insert ? insert : &kNothing, insert ? insertLength : 0);
    return rowStart + start;
}
