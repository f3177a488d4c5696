#include "RCharSet.h"
#include "REditZyq.h"
#include "RLineState.h"
#include "RLinefeeds.h"

#include <vector>

int REditZyq::GetCursorAreaType() const
{
    if (fLayout.fTextMode)
        return kAreaChar;
    return fCursorArea == 0 ? fLayout.fTypeLeft : fLayout.fTypeRight;
}

bool REditZyq::ProcessEdit(QChar& c, int key, int& count)
{
    const int type = GetCursorAreaType();
    QChar sent = c;
    if (type != kAreaChar) {
        // The key code decides, so a and A are the same digit.
        int value;
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            value = key - 0x30;
        else if (key >= Qt::Key_A && key <= Qt::Key_Z)
            value = key - 0x37;
        else
            return c.isNull();
        int limit;
        switch (type) {
        case kAreaHex:
            limit = 15;
            break;
        case kAreaOctal:
            limit = fCursorSubPos == 0 ? 3 : 7;
            break;
        case kAreaBinary:
            limit = 1;
            break;
        default:
            limit = fCursorSubPos == 0 ? 2 : 9;
            break;
        }
        if (value > limit)
            return c.isNull();
        sent = QChar(char16_t(value));
    }
    bool cancel = false;
    emit OnEdit(Ruint64(ComputeSwappedBytePos(fCursorPos)), fCursorSubPos, sent, type, count, cancel);
    c = QChar();
    return !cancel;
}

int REditZyq::ChangeByte(QChar value, int digit, int type, unsigned char old, unsigned char* out, int* count)
{
    *count = 1;
    const int v = value.unicode();
    int result = old;
    switch (type) {
    case kAreaHex:
        result = digit == 0 ? (v << 4) | (old & 0x0F) : (old & 0xF0) | (v & 0x0F);
        break;
    case kAreaOctal:
        if (digit == 0)
            result = (v << 6) | (old & 0x3F);
        else if (digit == 1)
            result = (old & 0xC7) | ((v & 7) << 3);
        else
            result = (old & 0xF8) | (v & 7);
        break;
    case kAreaBinary: {
        const int bit = 1 << (7 - digit);
        result = v ? (old | bit) : (old & ~bit);
        break;
    }
    case kAreaDecimal:
        if (digit == 0) {
            result = v * 100 + old % 100;
            if (result > 255)
                result = 200;
        } else if (digit == 1) {
            result = (old / 100) * 100 + v * 10 + old % 10;
            if (result > 255)
                result = v == 5 ? 250 : old;
        } else {
            result = (old / 10) * 10 + v;
            if (result > 255)
                result = old;
        }
        break;
    case 1:
        return CharToBytes(value, out, count) ? 1 : 0;
    default:
        break;
    }
    out[0] = static_cast<unsigned char>(result & 0xFF);
    return 1;
}

bool REditZyq::CharToBytes(QChar c, unsigned char* out, int* count)
{
    if (c.unicode() == 10) {
        if (fLayout.fLinefeeds) {
            fLayout.fLinefeeds->GetLinefeedBytesToInsert(out, count);
        } else {
            out[0] = 0x0D;
            out[1] = 0x0A;
            *count = 2;
        }
        return true;
    }
    QByteArray bytes;
    if (fLayout.fCharSet) {
        // A character the set cannot hold is refused rather than typed as a substitute.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        bytes = fLayout.fCharSet->FromUnicode(fLayout.fEndian, &c, 1, &state);
        if (state.invalidChars > 0)
            bytes.clear();
    } else if (c.unicode() < 256)
        bytes = QByteArray(1, char(c.unicode()));
    *count = int(bytes.size());
    std::copy(bytes.begin(), bytes.end(), out);
    return *count > 0;
}

int REditZyq::CalculateAutoIndent(Rint64 pos, int unused, unsigned char* out, int type, int& length, int capacity,
                                  int unindent, int useTabs)
{
    (void)unused;
    if (!fLayout.fLinefeeds || !fLayout.fTextMode)
        return 0;
    const Rint64 lineStart = fLayout.fLinefeeds->GetLineStart(pos);
    if (lineStart < 0 || lineStart >= pos)
        return 0;
    const int before = int(std::min<Rint64>(pos - lineStart, 1 << 20));
    const int unit = std::max(1, fLayout.fBytesPerChar);
    std::vector<unsigned char> bytes(size_t(before) + 4, 0);
    emit OnGetHexData(Ruint64(pos - before), before, bytes.data(), nullptr, nullptr);

    RLineState state;
    QChar units[2];
    QChar lastNonBlank;
    bool sawNonBlank = false;
    int column = 0;
    int gathered = 0;
    int newestStop = 0;
    int previousStop = 0;
    for (int offset = 0; offset + unit <= before; offset += unit) {
        if (ExtractByte(units, &state, bytes.data() + offset, 1, nullptr, 0) <= 0)
            continue;
        const QChar ch = units[0];
        if (ch == u' ' || ch == u'\t') {
            if (sawNonBlank)
                continue;
            const int advance = ch == u' ' ? 1 : fTabSize - column % std::max(1, fTabSize);
            column += advance;
            gathered += advance;
            if (gathered >= fTabSize) {
                previousStop = newestStop;
                newestStop = offset + unit;
                gathered = 0;
            }
        } else {
            sawNonBlank = true;
            lastNonBlank = ch;
        }
    }

    if (unindent) {
        length = before - (before == newestStop ? previousStop : newestStop);
        return length > 0 ? 1 : 0;
    }
    if ((type == 1 && (lastNonBlank == u'{' || lastNonBlank == u'(')) || (type == 2 && lastNonBlank == u':'))
        column += fIndentSize;
    if (column <= 0)
        return 0;

    unsigned char space[8];
    unsigned char tab[8];
    int spaceLength = 0;
    int tabLength = 0;
    if (!CharToBytes(QChar(u' '), space, &spaceLength) || !CharToBytes(QChar(u'\t'), tab, &tabLength))
        return 0;
    while (column > 0) {
        if (useTabs && column >= fTabSize && length + tabLength <= capacity) {
            std::copy(tab, tab + tabLength, out + length);
            length += tabLength;
            column -= fTabSize;
        } else if (length + spaceLength <= capacity) {
            std::copy(space, space + spaceLength, out + length);
            length += spaceLength;
            column -= 1;
        } else {
            break;
        }
    }
    return 1;
}

int REditZyq::CalculateTabifiedLine(int toTabs, const unsigned char* in, int inLength, unsigned char* out,
                                    int& outLength, int tabSize)
{
    tabSize = std::max(1, tabSize);
    unsigned char fill[8];
    int fillLength = 0;
    if (!CharToBytes(QChar(toTabs ? u'\t' : u' '), fill, &fillLength))
        fillLength = 0;

    const int unit = std::max(1, fLayout.fBytesPerChar);
    RLineState state;
    QChar units[2];
    int written = 0;
    int replacements = 0;
    int column = 0;
    int pending = 0;             // start of bytes not yet written
    std::vector<int> runOffsets; // where each space of the current run was written
    int offset = 0;
    for (; offset + unit <= inLength; offset += unit) {
        if (ExtractByte(units, &state, in + offset, 1, nullptr, 0) <= 0)
            continue;
        const int end = offset + unit;
        const QChar ch = units[0];
        // Undecoded bytes before this character travel with it.
        const int head = offset - pending;
        std::copy(in + pending, in + offset, out + written);
        written += head;
        pending = end;
        if (ch == u'\t') {
            const int span = tabSize - column % tabSize;
            column += span;
            runOffsets.clear();
            if (!toTabs && fillLength > 0) {
                for (int i = 0; i < span; ++i) {
                    std::copy(fill, fill + fillLength, out + written);
                    written += fillLength;
                }
                ++replacements;
                continue;
            }
        } else if (ch == u' ') {
            column += 1;
            if (toTabs && fillLength > 0) {
                runOffsets.push_back(written);
                if (runOffsets.size() >= 2 && column % tabSize == 0) {
                    const int replaced = std::min<int>(int(runOffsets.size()), tabSize);
                    written = runOffsets[runOffsets.size() - size_t(replaced)];
                    std::copy(fill, fill + fillLength, out + written);
                    written += fillLength;
                    replacements += replaced;
                    runOffsets.clear();
                    continue;
                }
            }
        } else {
            column += 1;
            runOffsets.clear();
        }
        std::copy(in + offset, in + end, out + written);
        written += unit;
    }
    std::copy(in + pending, in + inLength, out + written);
    written += inLength - pending;
    outLength = written;
    return replacements;
}
