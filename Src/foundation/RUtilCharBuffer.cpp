#include "RUtilCharBuffer.h"

#include "RAssert.h"
#include "RCharCodec.h"
#include "RUtilCore.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace {

// Byte pairs are read and written in the requested order whatever the machine's.
char16_t ReadUnit(const unsigned char* bytes, int bigEndian)
{
    return bigEndian ? char16_t((bytes[0] << 8) | bytes[1]) : char16_t((bytes[1] << 8) | bytes[0]);
}

void WriteUnit(char16_t unit, unsigned char* bytes, int bigEndian)
{
    const auto high = static_cast<unsigned char>(unit >> 8);
    const auto low = static_cast<unsigned char>(unit & 0xFF);
    bytes[0] = bigEndian ? high : low;
    bytes[1] = bigEndian ? low : high;
}

QByteArray EncodeLatin1(QStringView text, int invalidToNull)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[i] = u < 0x100 ? char(u) : (invalidToNull ? '\0' : '?');
    }
    return bytes;
}

QByteArray Encode(QStringView text, int charSet, int bigEndian, int invalidToNull)
{
    if (const RCharCodec* codec = R_LocateCharCodec(charSet))
        return codec->FromUnicode(text, bigEndian, invalidToNull);
    return EncodeLatin1(text, invalidToNull);
}

// Per-call caches of byte mappings, so that a long buffer asks the codec at most once per byte value.
class ByteToUnicodeTable
{
public:
    explicit ByteToUnicodeTable(int charSet) : fCharSet(charSet)
    {
        std::fill(std::begin(fKnown), std::end(fKnown), false);
    }
    char16_t Map(unsigned char byte)
    {
        if (!fKnown[byte]) {
            fUnits[byte] = R_MapCharacterToUnicode(fCharSet, byte);
            fKnown[byte] = true;
        }
        return fUnits[byte];
    }

private:
    int fCharSet;
    bool fKnown[256];
    char16_t fUnits[256];
};

class UnicodeToByteTable
{
public:
    explicit UnicodeToByteTable(int charSet) : fCharSet(charSet)
    {
        std::fill(std::begin(fBytes), std::end(fBytes), -1);
    }
    unsigned char Map(char16_t unit)
    {
        if (unit >= 256)
            return Store(R_MapCharacterFromUnicode(fCharSet, unit));
        if (fBytes[unit] < 0)
            fBytes[unit] = Store(R_MapCharacterFromUnicode(fCharSet, unit));
        return static_cast<unsigned char>(fBytes[unit]);
    }

private:
    static unsigned char Store(int mapped) { return mapped == 256 ? 0 : static_cast<unsigned char>(mapped); }
    int fCharSet;
    int fBytes[256];
};

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

char* NewBuffer(const QByteArray& bytes)
{
    // Four terminating zeros end the text for readers of 8-, 16- and 32-bit units alike.
    char* buffer = new char[size_t(bytes.size()) + 4];
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    std::memset(buffer + bytes.size(), 0, 4);
    return buffer;
}

} // namespace

char16_t R_MapCharacterToUnicode(int charSet, unsigned char byte)
{
    if (byte < 0x80 && charSet != kCharSetEBCDIC)
        return byte;
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    if (!codec)
        return byte;
    const char data = static_cast<char>(byte);
    const QString text = codec->ToUnicode(&data, 1, 0);
    return text.isEmpty() ? char16_t(0) : text[0].unicode();
}

int R_MapCharacterFromUnicode(int charSet, char16_t unit)
{
    if (unit < 0x80 && charSet != kCharSetEBCDIC)
        return unit;
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    if (!codec)
        return unit < 0x100 ? int(unit) : 256;
    const QChar c(unit);
    const QByteArray bytes = codec->FromUnicode(QStringView(&c, 1), 0, 0);
    return bytes.isEmpty() ? 256 : static_cast<unsigned char>(bytes[0]);
}

unsigned char R_AsciiToEbcdic(unsigned char byte)
{
    const int mapped = R_MapCharacterFromUnicode(kCharSetEBCDIC, byte);
    return mapped == 256 ? 0 : static_cast<unsigned char>(mapped);
}

unsigned char R_EbcdicToAscii(unsigned char byte)
{
    return static_cast<unsigned char>(R_MapCharacterToUnicode(kCharSetEBCDIC, byte) & 0xFF);
}

void R_ConvertASCIIToUNICODE(const unsigned char* source, unsigned char* target, int count, int bigEndian, int charSet)
{
    ByteToUnicodeTable table(charSet);
    // Backwards, so that the target may be the source itself.
    for (int i = count - 1; i >= 0; --i)
        WriteUnit(table.Map(source[i]), target + 2 * i, bigEndian);
}

void R_ConvertUNICODEToASCII(const unsigned char* source, unsigned char* target, int count, int bigEndian, int charSet)
{
    UnicodeToByteTable table(charSet);
    for (int i = 0; i < count; ++i)
        target[i] = table.Map(ReadUnit(source + 2 * i, bigEndian));
}

void R_ConvertASCIIToEBCDIC(const unsigned char* source, unsigned char* target, int count)
{
    UnicodeToByteTable table(kCharSetEBCDIC);
    for (int i = 0; i < count; ++i)
        target[i] = table.Map(source[i]);
}

void R_ConvertQStringToUNICODE(const QString& text, unsigned char* target, int byteCount, int bigEndian)
{
    const int units = byteCount / 2;
    for (int i = 0; i < units; ++i)
        WriteUnit(i < text.size() ? text[i].unicode() : char16_t(0), target + 2 * i, bigEndian);
}

QString R_ConvertUNICODEToQString(const unsigned char* source, int byteCount, int bigEndian)
{
    if (!source || byteCount <= 0 || (byteCount & 1))
        return QString();
    const int units = byteCount / 2;
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < units; ++i)
        out[i] = QChar(ReadUnit(source + 2 * i, bigEndian));
    return text;
}

void R_BytesToWString(const unsigned char* bytes, char16_t* units, int count, int bigEndian)
{
    for (int i = 0; i < count; ++i)
        units[i] = ReadUnit(bytes + 2 * i, bigEndian);
}

void R_WStringToBytes(const char16_t* units, unsigned char* bytes, int count, int bigEndian)
{
    for (int i = 0; i < count; ++i)
        WriteUnit(units[i], bytes + 2 * i, bigEndian);
}

QChar R_BytesToQChar(const unsigned char* bytes, int bigEndian)
{
    return QChar(ReadUnit(bytes, bigEndian));
}

void R_ConvertLocalToWString(const char* text, char16_t* target, int count)
{
    const QString decoded = QString::fromLocal8Bit(text ? text : "");
    const int n = count < 0 ? int(decoded.size()) : std::min(count, int(decoded.size()));
    std::memcpy(target, decoded.utf16(), size_t(n) * sizeof(char16_t));
    target[n] = 0;
}

void R_ASCIICharToBytes(char character, unsigned char* output, int* outputLength, int charSet, int bigEndian)
{
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    const bool wide = charSet == kCharSetUTF16 || (codec && codec->GetUnitSize() == 2);
    if (wide) {
        WriteUnit(static_cast<unsigned char>(character), output, bigEndian);
        *outputLength = 2;
    } else {
        output[0] = static_cast<unsigned char>(character);
        *outputLength = 1;
    }
}

unsigned char* R_MakeRepeatedBuffer(unsigned char* buffer, const unsigned char* unit, int unitLength, int count,
                                    int& capacity)
{
    R_ASSERT(unit && unitLength > 0);
    count = std::max(count, 0);
    const Rint64 needed = Rint64(count) * unitLength;
    int copies = count;
    if (!buffer || capacity < needed) {
        delete[] buffer;
        const Rint64 size = Rint64(count + 8) * unitLength;
        R_ASSERT(size <= 0x7FFFFFFF);
        buffer = new unsigned char[size_t(size)];
        capacity = int(size);
        copies = count + 8;
    }
    // Always refilled: the buffer may still hold copies of an earlier unit, or of a unit of another length.
    const size_t filled = size_t(copies) * size_t(unitLength);
    if (filled > 0) {
        std::memcpy(buffer, unit, size_t(unitLength));
        for (size_t done = size_t(unitLength); done < filled;) {
            const size_t chunk = std::min(done, filled - done);
            std::memcpy(buffer + done, buffer, chunk);
            done += chunk;
        }
    }
    return buffer;
}

QString R_CStringToQString(const char* text, int charSet, int length, int bigEndian)
{
    if (!text)
        return QString();
    if (length < 0)
        length = int(std::strlen(text));
    QString result;
    if (const RCharCodec* codec = R_LocateCharCodec(charSet))
        result = codec->ToUnicode(text, length, bigEndian);
    else
        result = QString::fromLatin1(text, length);
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

char* R_QStringToCString(const QString& text, int charSet, int bigEndian, int* outputLength, int invalidToNull)
{
    const QByteArray bytes = Encode(text, charSet, bigEndian, invalidToNull);
    if (outputLength)
        *outputLength = int(bytes.size());
    return NewBuffer(bytes);
}

char* R_MakeCStr(const char* literal, int* outputLength)
{
    const size_t length = literal ? std::strlen(literal) : 0;
    char* out = new char[length + 1];
    int n = 0;
    const char* p = literal && *literal ? literal + 1 : "";
    while (*p && *p != '"') {
        if (*p != '\\') {
            out[n++] = *p++;
            continue;
        }
        ++p;
        const char c = *p;
        if (!c)
            break;
        ++p;
        switch (c) {
        case '"':
        case '\'':
        case '?':
        case '\\':
            out[n++] = c;
            break;
        case 'a':
            out[n++] = 7;
            break;
        case 'b':
            out[n++] = 8;
            break;
        case 'f':
            out[n++] = 12;
            break;
        case 'n':
            out[n++] = 10;
            break;
        case 'r':
            out[n++] = 13;
            break;
        case 't':
            out[n++] = 9;
            break;
        case 'v':
            out[n++] = 11;
            break;
        case 'x':
        case 'X': {
            int value = 0;
            for (int digits = 0; digits < 2 && R_ConvertHexChar(*p) >= 0; ++digits)
                value = value * 16 + R_ConvertHexChar(*p++);
            out[n++] = char(value);
            break;
        }
        default:
            if (IsOctalDigit(c)) {
                int value = c - '0';
                for (int digits = 1; digits < 3 && IsOctalDigit(*p); ++digits)
                    value = value * 8 + (*p++ - '0');
                out[n++] = char(value & 0xFF);
            }
            // Unknown escapes drop both characters.
            break;
        }
    }
    out[n] = '\0';
    if (outputLength)
        *outputLength = n;
    return out;
}

char* R_RegExCharToCString(int hexMode, const QString& text, int position, int charSet, int bigEndian,
                           int* outputLength, int* charsUsed, int /*unused*/)
{
    int lengthSink;
    int usedSink;
    if (!outputLength)
        outputLength = &lengthSink;
    if (!charsUsed)
        charsUsed = &usedSink;
    auto encoded = [&](QStringView characters, int used) {
        const QByteArray bytes = Encode(characters, charSet, bigEndian, 1);
        *outputLength = int(bytes.size());
        *charsUsed = used;
        return NewBuffer(bytes);
    };
    auto direct = [&](int byte, int used) {
        *outputLength = byte < 0 ? 0 : 1;
        *charsUsed = used;
        char* buffer = new char[2]();
        if (byte >= 0)
            buffer[0] = char(byte);
        return buffer;
    };

    const int size = int(text.size());
    if (position < 0 || position >= size)
        return direct(-1, 0);
    const QChar c = text[position];
    if (c == QLatin1Char('\\') && position + 1 < size) {
        char16_t escaped = 0;
        switch (text[position + 1].unicode()) {
        case '\\':
            escaped = '\\';
            break;
        case 'a':
            escaped = 7;
            break;
        case 'b':
            escaped = 8;
            break;
        case 'e':
            escaped = 27;
            break;
        case 'f':
            escaped = 12;
            break;
        case 'n':
            escaped = 10;
            break;
        case 'r':
            escaped = 13;
            break;
        case 't':
            escaped = 9;
            break;
        case 'v':
            escaped = 11;
            break;
        case 'x':
            if (position + 3 < size) {
                const int high = R_ConvertHexChar(text[position + 2]);
                const int low = R_ConvertHexChar(text[position + 3]);
                if (high >= 0 && low >= 0)
                    return direct(high * 16 + low, 4);
            }
            break;
        default:
            break;
        }
        if (escaped) {
            const QChar character(escaped);
            return encoded(QStringView(&character, 1), 2);
        }
    }
    if (hexMode) {
        if (position + 1 < size) {
            const int high = R_ConvertHexChar(c);
            const int low = R_ConvertHexChar(text[position + 1]);
            if (high >= 0 && low >= 0)
                return direct(high * 16 + low, 2);
        }
        return direct(-1, 1);
    }
    // A surrogate pair is one character; encoding its halves apart would lose it.
    if (c.isHighSurrogate() && position + 1 < size && text[position + 1].isLowSurrogate())
        return encoded(QStringView(text).mid(position, 2), 2);
    return encoded(QStringView(text).mid(position, 1), 1);
}
