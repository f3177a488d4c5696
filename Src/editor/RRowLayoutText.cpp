// The characters of a text row: decoding with the document's character set, which characters can be drawn, and
// going between byte positions and x in the text area.

#include "RCharSet.h"
#include "RListInt.h"
#include "RRowLayout.h"
#include "RRowSource.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

int RRowLayout::DecodeChar(QChar* out, RLineState* state, const unsigned char* bytes, int joinSurrogates)
{
    const auto one = [&](QChar u) {
        out[0] = u;
        if (u.isLowSurrogate() && state->pendingHighSurrogate && joinSurrogates) {
            out[0] = QChar(char16_t(state->pendingHighSurrogate));
            out[1] = u;
            state->pendingHighSurrogate = 0;
            return 2;
        }
        state->pendingHighSurrogate = u.isHighSurrogate() ? u.unicode() : 0;
        return 1;
    };
    // A set whose bytes decode alone needs no codec call (nor a string) for every byte.
    if (fCharSet && fBytesPerChar == 1)
        if (const char16_t* table = fCharSet->GetByteDecodeTable())
            return one(QChar(table[bytes[0]]));
    QString decoded;
    if (fCharSet)
        decoded =
            fCharSet->ToUnicode(fEndian, reinterpret_cast<const char*>(bytes), fBytesPerChar, &state->converterState);
    else
        decoded = QString(QChar(char16_t(bytes[0])));
    if (decoded.isEmpty())
        return 0;
    if (decoded.size() == 1)
        return one(decoded[0]);
    out[0] = decoded[0];
    out[1] = decoded[1];
    state->pendingHighSurrogate = 0;
    return 2;
}

int RRowLayout::ExtractByte(QChar* out, RLineState* state, const unsigned char* bytes, int textMode, int display)
{
    const int n = DecodeChar(out, state, bytes, display);
    if (n == 0 || !display)
        return n;
    if (!IsPrintable(out, n, textMode)) {
        out[0] = QChar(textMode ? kTextBlank : kHexBlank);
        return 1;
    }
    return n;
}

QString RRowLayout::ExtractLine(const unsigned char* bytes, int count, int* map, int* index, RListInt* boundaries,
                                int wordBoundaries)
{
    RLineState state;
    QString text;
    const int unit = fBytesPerChar;
    const int wanted = index ? *index : 0;
    int charStart = 0;
    int offset = 0;
    QChar units[2];
    while (offset < count) {
        unsigned char padded[4] = {0, 0, 0, 0};
        const unsigned char* at = bytes + offset;
        if (offset + unit > count) {
            // A partial unit at the end reads as if zero-filled, never past the caller's bytes.
            std::memcpy(padded, at, size_t(count - offset));
            at = padded;
        }
        const int n = ExtractByte(units, &state, at, 1, 0);
        offset += unit;
        if (n == 0)
            continue;
        if (index && wanted >= charStart)
            *index = int(text.size());
        for (int k = 0; k < n; ++k) {
            map[text.size()] = charStart;
            text.append(units[k]);
        }
        charStart = offset;
    }
    map[text.size()] = offset;
    if (boundaries) {
        boundaries->Clear();
        boundaries->SetCapacity(int(text.size()) + 1);
        QTextBoundaryFinder finder(wordBoundaries ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text);
        for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary())
            boundaries->Add(int(p));
    }
    return text;
}

int RRowLayout::IsPrintable(const QChar* units, int count, int textMode)
{
    if (count == 1 && units[0] == QLatin1Char('\t') && textMode)
        return 1;
    const bool sevenBit = fCharSet && fCharSet->fLimit128;
    for (int i = 0; i < count; ++i) {
        const QChar u = units[i];
        if (u.isHighSurrogate() && i + 1 < count && units[i + 1].isLowSurrogate()) {
            if (QChar::isPrint(QChar::surrogateToUcs4(u, units[i + 1])))
                return 1;
            ++i;
            continue;
        }
        if (sevenBit && u.unicode() > 127)
            continue;
        if (u.unicode() >= 0xE000 && u.unicode() <= 0xF8FF) {
            // Private-use characters are drawable only where the font has a glyph for them.
            if (fSource && fSource->HasPrivateGlyph(u))
                return 1;
        } else if (u.isPrint()) {
            return 1;
        }
    }
    return 0;
}

QString RRowLayout::ConvertToPrintableCharacterStr(const QChar* units, int count, int textMode)
{
    if (count == 1 && units[0].unicode() == 0xAD)
        return QStringLiteral("-");
    if (IsPrintable(units, count, textMode))
        return QString(units, count);
    return QString(QChar(textMode ? kTextBlank : kHexBlank));
}

double RRowLayout::SegmentAdvance(const QString& text, int from, int to)
{
    return fSource->TextAdvance(ConvertToPrintableCharacterStr(text.constData() + from, to - from, 1));
}

namespace {

// The row's text with grapheme segments: map gives each unit's first byte, ends each segment's end unit.
struct RowText
{
    QString text;
    std::vector<int> map;
    RListInt ends;
};

} // namespace

int RRowLayout::TextPosToPoint(Rint64 pos, Rint64 line, int subline, double& x, int* column)
{
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!ReadRow(line, subline, start, width, lf))
        return 0;
    int col = fFixedPitch ? 0 : -1;
    const Rint64 n = std::min<Rint64>(width, pos - start);
    double at = fTextLeftMargin;
    if (n > 0) {
        RowText row;
        row.map.resize(size_t(n) * 2 + 2);
        row.text = ExtractLine(RowBytes(), int(n), row.map.data(), nullptr, &row.ends, 0);
        int from = 0;
        for (int k = 0; k < row.ends.GetCount(); ++k) {
            const int to = row.ends.Get(k);
            if (row.map[size_t(from)] >= n)
                break;
            if (row.text[from] == QLatin1Char('\t')) {
                const double advance = fTabWidth > 0 ? fTabWidth - std::fmod(at - fTextLeftMargin, fTabWidth) : 0.0;
                at += advance;
                // Rounded: the tab width is truncated to whole pixels, so with a fractional character width a
                // truncated quotient would lose a column.
                if (col >= 0)
                    col += int(std::lround(advance / fCharWidth));
            } else {
                at += SegmentAdvance(row.text, from, to);
                if (col >= 0)
                    ++col;
            }
            from = to;
        }
    }
    x = at;
    if (column)
        *column = col;
    return 1;
}

int RRowLayout::TextPointToPos(int x, Rint64 line, int subline, Rint64& pos, double* outX, int* rowEnd)
{
    if (line < 0) {
        line = 0;
        subline = 0;
    } else if (line >= GetNumLines()) {
        GetLastLine(line, subline);
        x = INT_MAX;
    }
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!ReadRow(line, subline, start, width, lf))
        return 0;
    RowText row;
    row.map.resize(size_t(width) * 2 + 2);
    row.text = ExtractLine(RowBytes(), width, row.map.data(), nullptr, &row.ends, 0);
    double at = fTextLeftMargin;
    int from = 0;
    for (int k = 0; k < row.ends.GetCount(); ++k) {
        const int to = row.ends.Get(k);
        const double advance = row.text[from] == QLatin1Char('\t')
                                   ? (fTabWidth > 0 ? fTabWidth - std::fmod(at - fTextLeftMargin, fTabWidth) : 0.0)
                                   : SegmentAdvance(row.text, from, to);
        if (at + advance / 2 > x) {
            pos = start + row.map[size_t(from)];
            if (outX)
                *outX = at;
            if (rowEnd)
                *rowEnd = 0;
            return 1;
        }
        at += advance;
        from = to;
    }
    pos = start + width;
    if (outX)
        *outX = at;
    if (rowEnd)
        *rowEnd = lf == 0 ? 1 : 0;
    return 1;
}

int RRowLayout::PointToPos(QPoint point, Rint64 scrollX, Rint64& pos, int& charIndex, int& area, int* rowEnd)
{
    if (rowEnd)
        *rowEnd = 0;
    if (!fTextMode)
        return PointToHexPos(point, scrollX, pos, charIndex, area);
    Rint64 line = 0;
    int subline = 0;
    RowToLine(PixelToRow(point.y()), line, subline);
    if (line < 0)
        return 0;
    charIndex = 0;
    area = 0;
    if (!TextPointToPos(int(point.x() + scrollX - fAddressWidth), line, subline, pos, nullptr, rowEnd))
        return 0;
    if (pos < 0 || pos > fDataSize)
        pos = std::clamp<Rint64>(pos, 0, fDataSize);
    return 1;
}

int RRowLayout::PosToPoint(Rint64 pos, int charIndex, int area, Rint64 scrollX, int& x, int& y)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!PosToLineCol(pos, 0, line, subline, column))
        return -1;
    // Counting rows through the row tables keeps wrapped rows above the position in the count.
    Rint64 row = 0;
    const bool shown = LineToRow(line, subline, row);
    y = RowToPixel(int(std::clamp<Rint64>(row, -1, fNumRows + 1)));
    double px = 0.0;
    if (fTextMode) {
        if (!TextPosToPoint(pos, line, subline, px))
            return -1;
    } else {
        const int cpb = area == 0 ? fCharsPerByteLeft : fCharsPerByteRight;
        px = GetXPositions(area)[column] + charIndex * GetCharWidthForSize(cpb);
    }
    x = int(px + fAddressWidth - scrollX);
    return shown && row >= 0 && row <= fNumRows && x >= fAddressWidth ? 1 : 0;
}
