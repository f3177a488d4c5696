// The break search of word wrap: where one row of bytes ends within the wrap width.

#include "RRowLayout.h"
#include "RRowSource.h"

#include <cmath>

namespace {

bool IsWordChar(char32_t c)
{
    if (c < 128) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;
    } else if (QChar::isLetterOrNumber(c)) {
        return true;
    }
    return QChar::isPunct(c) || QChar::isSymbol(c);
}

bool IsWhitespace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || QChar::isSpace(c);
}

} // namespace

int RRowLayout::ScanForWrap(int wrapWidth, const unsigned char* bytes, int count, int wrapOnLetters, int* breakOffset,
                            int* overflowEnd)
{
    *breakOffset = 0;
    if (overflowEnd)
        *overflowEnd = 0;
    if (!fSource)
        return 0;
    const int unit = fBytesPerChar;
    RLineState state;
    double width = 0.0;
    bool inWord = false;
    bool firstWord = true;
    int charStart = 0;
    QChar units[2];
    for (int offset = 0; offset + unit <= count; offset += unit) {
        const int n = ExtractByte(units, &state, bytes + offset, 1, 1);
        if (n == 0)
            continue;
        const int start = charStart;
        const int end = offset + unit;
        charStart = end;
        const char32_t c = n == 2 && units[0].isHighSurrogate() && units[1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(units[0], units[1])
                               : units[0].unicode();
        double advance;
        if (c == '\t')
            advance = fTabWidth > 0 ? fTabWidth - std::fmod(width, double(fTabWidth)) : 0.0;
        else
            advance = fSource->CharAdvance(units[0]);

        if (c == '-') {
            *breakOffset = start;
            inWord = false;
            firstWord = false;
        } else if (IsWordChar(c)) {
            if (!inWord) {
                *breakOffset = start;
                inWord = true;
            } else if (firstWord || wrapOnLetters) {
                *breakOffset = start;
            }
        } else {
            inWord = false;
            firstWord = false;
            *breakOffset = IsWhitespace(c) ? end : start;
        }

        width += advance;
        if (width > wrapWidth) {
            if (overflowEnd)
                *overflowEnd = end;
            return *breakOffset > 0 ? 1 : 0;
        }
    }
    return 0;
}
