// Small scans over the characters of one row or one buffer: word stops, word runs, leading and trailing
// whitespace, columns and character bounds.

#include "RLinefeeds.h"
#include "RListInt.h"
#include "RRowLayout.h"
#include "RRowSource.h"
#include "RUtilInterface.h"

#include <QChar>
#include <algorithm>
#include <vector>

namespace {

bool IsRowSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || QChar::isSpace(c);
}

// 0 word, 1 whitespace, 2 other: the classes of the word-stop scan.
int RowStopClass(char32_t c)
{
    if (c < 128) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            return 0;
    } else if (QChar::isLetterOrNumber(c)) {
        return 0;
    }
    return IsRowSpace(c) ? 1 : 2;
}

char32_t RowCodePointAt(const QString& text, int i)
{
    const QChar u = text[i];
    if (u.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(u, text[i + 1]);
    return u.unicode();
}

} // namespace

int RRowLayout::ScanBufferForSpaces(const unsigned char* bytes, int count)
{
    if (count <= 0)
        return -1;
    RLineState state;
    QChar units[2];
    int charStart = 0;
    for (int offset = 0; offset + fBytesPerChar <= count; offset += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + offset, 1, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = offset + fBytesPerChar;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (!IsRowSpace(c) && char16_t(c) != kTextBlank)
            return start;
    }
    return -1;
}

Rint64 RRowLayout::ScanTextLineForSpaces(Rint64 line, int subline)
{
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!ReadRow(line, subline, start, width, lf, false))
        return 0;
    RLineState state;
    QChar units[2];
    int after = 0;
    for (int offset = 0; offset + fBytesPerChar <= width; offset += fBytesPerChar) {
        const int n = ExtractByte(units, &state, RowBytes() + offset, 1, 0);
        if (n == 0)
            continue;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (!IsRowSpace(c))
            break;
        after = offset + fBytesPerChar;
    }
    return start + after;
}

int RRowLayout::CalculateFirstNonWhitespaceColumn(const unsigned char* bytes, int count, int& column, int& offset,
                                                  int tabSize, int* found)
{
    column = 0;
    offset = 0;
    if (found)
        *found = 0;
    RLineState state;
    QChar units[2];
    for (int at = 0; at + fBytesPerChar <= count; at += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, 1);
        if (n == 0)
            continue;
        if (n == 1 && units[0] == QLatin1Char(' ')) {
            ++column;
        } else if (n == 1 && units[0] == QLatin1Char('\t')) {
            column += tabSize > 0 ? tabSize - column % tabSize : 0;
        } else {
            if (found)
                *found = 1;
            break;
        }
        offset = at + fBytesPerChar;
    }
    return column;
}

int RRowLayout::CalculateLastWhitespacePosition(const unsigned char* bytes, int count)
{
    RLineState state;
    QChar units[2];
    int run = -1;
    int charStart = 0;
    for (int at = 0; at + fBytesPerChar <= count; at += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = at + fBytesPerChar;
        if (n == 1 && (units[0] == QLatin1Char(' ') || units[0] == QLatin1Char('\t'))) {
            if (run < 0)
                run = start;
        } else {
            run = -1;
        }
    }
    return run;
}

int RRowLayout::CalculatePositionFromColumn(const unsigned char* bytes, int count, int column, int tabSize)
{
    if (column == 0)
        return 0;
    if (count <= 0)
        return -1;
    RLineState state;
    QChar units[2];
    int col = 0;
    for (int at = 0; at + fBytesPerChar <= count; at += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, 1);
        if (n == 0)
            continue;
        if (n == 1 && units[0] == QLatin1Char('\t'))
            col += tabSize > 0 ? tabSize - col % tabSize : 1;
        else
            ++col;
        if (col >= column)
            return at + fBytesPerChar;
    }
    return -1;
}

int RRowLayout::CalculateColumnFromPosition(const unsigned char* bytes, int count, int offset, int tabSize)
{
    if (count <= 0)
        return offset > 0 ? -1 : 0;
    RLineState state;
    QChar units[2];
    int col = 0;
    int charStart = 0;
    for (int at = 0; at + fBytesPerChar <= count; at += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = at + fBytesPerChar;
        if (n == 1 && units[0] == QLatin1Char('\t'))
            col += tabSize > 0 ? tabSize - col % tabSize : 1;
        else
            ++col;
        if (start >= offset)
            return col;
    }
    return -1;
}

int RRowLayout::CalculateFoldColumn(Rint64 pos, int tabSize)
{
    if (!fLinefeeds || !fSource)
        return 0;
    const Rint64 line = fLinefeeds->GetLineNumber(pos);
    const Rint64 start = fLinefeeds->GetLineAddress(line);
    if (line < 0 || start < 0)
        return 0;
    const int span = int(std::min<Rint64>(pos - start, 8096));
    if (span <= 0)
        return 0;
    std::vector<unsigned char> bytes(size_t(span) + 4, 0);
    fSource->ReadRowBytes(start, span, bytes.data());
    RLineState state;
    QChar units[2];
    int column = 0;
    for (int at = 0; at + fBytesPerChar <= span; at += fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes.data() + at, 1, 0);
        if (n == 0)
            continue;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (c == '\t')
            column += tabSize > 0 ? tabSize - column % tabSize : 0;
        else if (c != 0x09 && IsRowSpace(c))
            ++column;
        else
            break;
    }
    return column;
}

Rint64 RRowLayout::ScanTextLineNextChar(Rint64 pos, int direction)
{
    if (!fLinefeeds)
        return pos;
    Rint64 line = -1;
    int subline = 0;
    if (fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return pos;
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!ReadRow(line, subline, start, width, lf, false))
        return pos;
    const Rint64 textEnd = start + width;

    if (direction > 0 && pos >= textEnd) {
        if (line + 1 >= fLinefeeds->GetNumLines())
            return pos;
        const Rint64 next = fLinefeeds->GetLineAddress(line + 1);
        return next >= 0 ? next : pos;
    }
    if (direction < 0 && pos <= start) {
        if (line == 0 && subline == 0)
            return pos;
        long long prevLine = 0;
        int prevSub = 0;
        if (CalculateLineOffset(-1, line, subline, prevLine, prevSub) != 0)
            return pos;
        if (!ReadRow(prevLine, prevSub, start, width, lf, false))
            return pos;
        if (subline == 0)
            return start + width;
        pos = start + width; // a continuation row: go on scanning in the row above
    }

    std::vector<int> map(size_t(width) * 2 + 2);
    const QString text = ExtractLine(RowBytes(), width, map.data(), nullptr, nullptr, 0);
    const int units = int(text.size());
    const int offset = int(pos - start);
    int i = 0;
    while (i < units && map[size_t(i)] < offset)
        ++i;
    auto classAt = [&](int k) { return RowStopClass(RowCodePointAt(text, k)); };
    auto unitEnd = [&](int k) { return k + (QChar::requiresSurrogates(RowCodePointAt(text, k)) ? 2 : 1); };
    auto unitBefore = [&](int k) {
        return k >= 2 && text[k - 1].isLowSurrogate() && text[k - 2].isHighSurrogate() ? k - 2 : k - 1;
    };

    if (direction > 0) {
        if (i < units) {
            const int cls = classAt(i);
            if (cls != 1)
                while (i < units && classAt(i) == cls)
                    i = unitEnd(i);
            while (i < units && classAt(i) == 1)
                i = unitEnd(i);
        }
        return start + (i < units ? map[size_t(i)] : width);
    }
    if (i <= 0)
        return start;
    int k = unitBefore(i);
    while (k >= 0 && classAt(k) == 1)
        k = k > 0 ? unitBefore(k) : -1;
    if (k < 0)
        return start;
    const int cls = classAt(k);
    int first = k;
    while (first > 0) {
        const int before = unitBefore(first);
        if (classAt(before) != cls)
            break;
        first = before;
    }
    return start + map[size_t(first)];
}

int RRowLayout::ScanTextLineForWord(Rint64 pos, Rint64& start, Rint64& length, int wordOnly,
                                    const unsigned char* rowBytes)
{
    if (!fLinefeeds)
        return 0;
    Rint64 line = -1;
    int subline = 0;
    if (fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return 0;
    Rint64 rowStart = 0, textWidth = 0;
    int lf = 0;
    if (!GetRowSpan(line, subline, false, rowStart, textWidth, lf))
        return 0;
    const int width = int(textWidth);
    const unsigned char* bytes = rowBytes;
    if (!bytes) {
        int fetched = 0;
        if (!ReadRow(line, subline, rowStart, fetched, lf, false))
            return 0;
        bytes = RowBytes();
    }
    start = pos;
    length = 0;
    if (pos >= rowStart + width)
        return 1;
    std::vector<int> map(size_t(width) * 2 + 2);
    const QString text = ExtractLine(bytes, width, map.data(), nullptr, nullptr, 0);
    const int units = int(text.size());
    const int offset = int(pos - rowStart);
    int i = 0;
    while (i + 1 < units && map[size_t(i + 1)] <= offset)
        ++i;
    if (units == 0)
        return 1;
    const int cls = R_GetCharType(text[i], 1);
    if (wordOnly && cls != 4)
        return 1;
    int left = i, right = i;
    while (left > 0 && R_GetCharType(text[left - 1], 1) == cls)
        --left;
    while (right + 1 < units && R_GetCharType(text[right + 1], 1) == cls)
        ++right;
    start = rowStart + map[size_t(left)];
    length = rowStart + map[size_t(right + 1)] - start;
    return 1;
}

int RRowLayout::GetCharBounds(Rint64 pos, Rint64& start, Rint64& length)
{
    start = 0;
    length = 0;
    if (!fLinefeeds)
        return 0;
    Rint64 line = -1;
    int subline = 0;
    if (fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return 0;
    Rint64 rowStart = 0;
    int width = 0, lf = 0;
    if (!ReadRow(line, subline, rowStart, width, lf))
        return 0;
    if (pos >= rowStart + width) {
        start = rowStart + width;
        length = lf;
        return 1;
    }
    std::vector<int> map(size_t(width) * 2 + 2);
    RListInt ends;
    const QString text = ExtractLine(RowBytes(), width, map.data(), nullptr, &ends, 0);
    const int offset = int(std::max<Rint64>(0, pos - rowStart));
    int from = 0;
    for (int k = 0; k < ends.GetCount(); ++k) {
        const int to = ends.Get(k);
        const int end = to < int(text.size()) ? map[size_t(to)] : width;
        if (offset < end) {
            start = rowStart + map[size_t(from)];
            length = end - map[size_t(from)];
            return 1;
        }
        from = to;
    }
    start = rowStart + width;
    length = lf;
    return 1;
}
