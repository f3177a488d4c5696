// Small scans over the characters of one row or one buffer: word stops, word runs, leading and trailing
// whitespace, columns and character bounds.

#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RListInt.h"
#include "RUtilInterface.h"

#include <QChar>
#include <algorithm>
#include <vector>

namespace {

bool IsSpaceChar(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || QChar::isSpace(c);
}

// 0 word, 1 whitespace, 2 other: the classes of the word-stop scan.
int StopClass(char32_t c)
{
    if (c < 128) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            return 0;
    } else if (QChar::isLetterOrNumber(c)) {
        return 0;
    }
    return IsSpaceChar(c) ? 1 : 2;
}

char32_t CodePointAt(const QString& text, int i)
{
    const QChar u = text[i];
    if (u.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(u, text[i + 1]);
    return u.unicode();
}

} // namespace

int REditZyq::ScanBufferForSpaces(const unsigned char* bytes, int count)
{
    if (count <= 0)
        return -1;
    RLineState state;
    QChar units[2];
    int charStart = 0;
    for (int offset = 0; offset + fLayout.fBytesPerChar <= count; offset += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + offset, 1, nullptr, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = offset + fLayout.fBytesPerChar;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (!IsSpaceChar(c) && QChar(char16_t(c)) != textBlankChar)
            return start;
    }
    return -1;
}

Rint64 REditZyq::ScanTextLineForSpaces(Rint64 line, int subline)
{
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!FetchRow(line, subline, start, width, lf, false))
        return 0;
    RLineState state;
    QChar units[2];
    int after = 0;
    for (int offset = 0; offset + fLayout.fBytesPerChar <= width; offset += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, fRowData.get() + offset, 1, nullptr, 0);
        if (n == 0)
            continue;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (!IsSpaceChar(c))
            break;
        after = offset + fLayout.fBytesPerChar;
    }
    return start + after;
}

int REditZyq::CalculateFirstNonWhitespaceColumn(const unsigned char* bytes, int count, int& column, int& offset,
                                                int tabSize, int* found)
{
    column = 0;
    offset = 0;
    if (found)
        *found = 0;
    RLineState state;
    QChar units[2];
    for (int at = 0; at + fLayout.fBytesPerChar <= count; at += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, nullptr, 1);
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
        offset = at + fLayout.fBytesPerChar;
    }
    return column;
}

int REditZyq::CalculateLastWhitespacePosition(const unsigned char* bytes, int count, int)
{
    RLineState state;
    QChar units[2];
    int run = -1;
    int charStart = 0;
    for (int at = 0; at + fLayout.fBytesPerChar <= count; at += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, nullptr, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = at + fLayout.fBytesPerChar;
        if (n == 1 && (units[0] == QLatin1Char(' ') || units[0] == QLatin1Char('\t'))) {
            if (run < 0)
                run = start;
        } else {
            run = -1;
        }
    }
    return run;
}

int REditZyq::CalculatePositionFromColumn(const unsigned char* bytes, int count, int column, int tabSize)
{
    if (column == 0)
        return 0;
    if (count <= 0)
        return -1;
    RLineState state;
    QChar units[2];
    int col = 0;
    for (int at = 0; at + fLayout.fBytesPerChar <= count; at += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, nullptr, 1);
        if (n == 0)
            continue;
        if (n == 1 && units[0] == QLatin1Char('\t'))
            col += tabSize > 0 ? tabSize - col % tabSize : 1;
        else
            ++col;
        if (col >= column)
            return at + fLayout.fBytesPerChar;
    }
    return -1;
}

int REditZyq::CalculateColumnFromPosition(const unsigned char* bytes, int count, int offset, int tabSize)
{
    if (count <= 0)
        return offset > 0 ? -1 : 0;
    RLineState state;
    QChar units[2];
    int col = 0;
    int charStart = 0;
    for (int at = 0; at + fLayout.fBytesPerChar <= count; at += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes + at, 1, nullptr, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        charStart = at + fLayout.fBytesPerChar;
        if (n == 1 && units[0] == QLatin1Char('\t'))
            col += tabSize > 0 ? tabSize - col % tabSize : 1;
        else
            ++col;
        if (start >= offset)
            return col;
    }
    return -1;
}

int REditZyq::CalculateFoldColumn(Rint64 pos)
{
    if (!fLayout.fLinefeeds || !fDocument)
        return 0;
    const Rint64 line = fLayout.fLinefeeds->GetLineNumber(pos);
    const Rint64 start = fLayout.fLinefeeds->GetLineAddress(line);
    if (line < 0 || start < 0)
        return 0;
    const int span = int(std::min<Rint64>(pos - start, 8096));
    if (span <= 0)
        return 0;
    // The widget reads document bytes only through its document's answer to OnGetHexData.
    std::vector<unsigned char> bytes(size_t(span) + 4, 0);
    emit OnGetHexData(Ruint64(start), span, bytes.data(), nullptr, nullptr);
    RLineState state;
    QChar units[2];
    int column = 0;
    for (int at = 0; at + fLayout.fBytesPerChar <= span; at += fLayout.fBytesPerChar) {
        const int n = ExtractByte(units, &state, bytes.data() + at, 1, nullptr, 0);
        if (n == 0)
            continue;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : units[0].unicode();
        if (c == '\t')
            column += fTabSize > 0 ? fTabSize - column % fTabSize : 0;
        else if (c != 0x09 && IsSpaceChar(c))
            ++column;
        else
            break;
    }
    return column;
}

Rint64 REditZyq::ScanTextLineNextChar(Rint64 pos, int direction)
{
    if (!fLayout.fLinefeeds)
        return pos;
    Rint64 line = -1;
    int subline = 0;
    if (fLayout.fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return pos;
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!FetchRow(line, subline, start, width, lf, false))
        return pos;
    const Rint64 textEnd = start + width;

    if (direction > 0 && pos >= textEnd) {
        if (line + 1 >= fLayout.fLinefeeds->GetNumLines())
            return pos;
        const Rint64 next = fLayout.fLinefeeds->GetLineAddress(line + 1);
        return next >= 0 ? next : pos;
    }
    if (direction < 0 && pos <= start) {
        if (line == 0 && subline == 0)
            return pos;
        long long prevLine = 0;
        int prevSub = 0;
        if (CalculateLineOffset(-1, line, subline, prevLine, prevSub) != 0)
            return pos;
        if (!FetchRow(prevLine, prevSub, start, width, lf, false))
            return pos;
        if (subline == 0)
            return start + width;
        pos = start + width; // a continuation row: go on scanning in the row above
    }

    std::vector<int> map(size_t(width) * 2 + 2);
    const QString text = ExtractLine(fRowData.get(), width, map.data(), nullptr, nullptr, 0);
    const int units = int(text.size());
    const int offset = int(pos - start);
    int i = 0;
    while (i < units && map[size_t(i)] < offset)
        ++i;
    auto classAt = [&](int k) { return StopClass(CodePointAt(text, k)); };
    auto unitEnd = [&](int k) { return k + (QChar::requiresSurrogates(CodePointAt(text, k)) ? 2 : 1); };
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

int REditZyq::ScanTextLineForWord(Rint64 pos, Rint64& start, Rint64& length, int wordOnly,
                                  const unsigned char* rowBytes)
{
    if (!fLayout.fLinefeeds)
        return 0;
    Rint64 line = -1;
    int subline = 0;
    if (fLayout.fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return 0;
    Rint64 rowStart = fLayout.fLinefeeds->GetSubLineAddress(line, subline);
    int lf = 0;
    const Rint64 rowWidth = fLayout.fLinefeeds->GetSubLineWidth(line, subline, &lf);
    if (rowStart < 0 || rowWidth < 0)
        return 0;
    const int width = int(rowWidth - lf);
    const unsigned char* bytes = rowBytes;
    if (!bytes) {
        int fetched = 0;
        if (!FetchRow(line, subline, rowStart, fetched, lf, false))
            return 0;
        bytes = fRowData.get();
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

int REditZyq::GetCharBounds(Rint64 pos, Rint64& start, Rint64& length)
{
    start = 0;
    length = 0;
    if (!fLayout.fLinefeeds)
        return 0;
    Rint64 line = -1;
    int subline = 0;
    if (fLayout.fLinefeeds->GetSubLineNumber(pos, &line, &subline) < 0 || line < 0)
        return 0;
    Rint64 rowStart = 0;
    int width = 0, lf = 0;
    if (!FetchRow(line, subline, rowStart, width, lf))
        return 0;
    if (pos >= rowStart + width) {
        start = rowStart + width;
        length = lf;
        return 1;
    }
    std::vector<int> map(size_t(width) * 2 + 2);
    RListInt ends;
    const QString text = ExtractLine(fRowData.get(), width, map.data(), nullptr, &ends, 0);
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
