#include "RUtilNumber.h"

#include "RAssert.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RUtilCore.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum NumberFormat
{
    kFormatNone = 0,
    kFormatDecimal = 1,
    kFormatHex = 2,
    kFormatOctal = 3,
    kFormatBinary = 4,
    kFormatChar = 5,
    kFormatDecimalHex = 6,
};

// The longest text R_StringToInt reads; longer texts are refused rather than cut.
constexpr int kMaxNumberText = 255;

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Reads digits of one format from [p, end). Returns 0, -2 or -3.
int ParseDigits(const char* p, const char* end, int format, Ruint64* value)
{
    int base = 10;
    int maxDigits = 20;
    switch (format) {
    case kFormatHex:
        base = 16;
        maxDigits = 16;
        break;
    case kFormatOctal:
        base = 8;
        maxDigits = 22;
        break;
    case kFormatBinary:
        base = 2;
        maxDigits = 64;
        break;
    default:
        break;
    }
    Ruint64 result = 0;
    int digits = 0;
    for (; p < end; ++p) {
        if (format == kFormatBinary && *p == ' ')
            continue;
        const int digit = R_ConvertHexChar(*p);
        if (digit < 0 || digit >= base)
            return -2;
        if (++digits > maxDigits)
            return -3;
        // Decimal and octal texts within the digit limit can still exceed 64 bits; they must not wrap.
        if (__builtin_mul_overflow(result, Ruint64(base), &result) ||
            __builtin_add_overflow(result, Ruint64(digit), &result))
            return -3;
    }
    *value = result;
    return 0;
}

// The text between the apostrophes of a character literal. Returns 0 or -2.
int ParseCharLiteral(const char* p, const char* end, Ruint64* value)
{
    if (p >= end) {
        *value = '\'';
        return 0;
    }
    Rint64 result;
    if (*p == '\\' && p + 1 < end) {
        switch (p[1]) {
        case '"':
        case '\'':
        case '?':
        case '\\':
            result = p[1];
            break;
        case 'a':
            result = 7;
            break;
        case 'b':
            result = 8;
            break;
        case 'f':
            result = 12;
            break;
        case 'n':
            result = 10;
            break;
        case 'r':
            result = 13;
            break;
        case 't':
            result = 9;
            break;
        case 'v':
            result = 11;
            break;
        default:
            return -2;
        }
        p += 2;
    } else {
        result = static_cast<signed char>(*p);
        ++p;
    }
    if (p < end)
        return -2;
    *value = Ruint64(result);
    return 0;
}

const char* HexMarkerPrefix(int hexDisplayFormat)
{
    return hexDisplayFormat == 1 ? "0x" : "";
}

const char* HexMarkerSuffix(int hexDisplayFormat)
{
    return hexDisplayFormat == 0 ? "h" : "";
}

// Copies text into a sized target, cut to fit and terminated; returns the length written.
int CopyCut(const char* text, int length, char* target, int targetSize)
{
    R_ASSERT(target && targetSize > 0);
    const int n = std::min(length, targetSize - 1);
    std::memcpy(target, text, size_t(n));
    target[n] = '\0';
    return n;
}

// Formats into a local buffer large enough for any format with up to kMaxBinaryGroups groups.
constexpr int kMaxBinaryGroups = 32;
constexpr int kLocalNumberSize = kMaxBinaryGroups * 9 + 64;

// Appends text at out + n; returns the new length.
int AppendText(char* out, int n, const char* text)
{
    while (*text)
        out[n++] = *text++;
    return n;
}

// The digits of u in base 10 or 16 at out + n, most significant first; returns the new length. Spelled out
// rather than printed: the results grid and its exports format millions of starts and sizes.
int AppendDigits(char* out, int n, Ruint64 u, unsigned base, bool lower)
{
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = digits[u % base];
        u /= base;
    } while (u != 0);
    while (count > 0)
        out[n++] = reversed[--count];
    return n;
}

int FormatNumber(Rint64 value, char* out, int format, int addMarker, int minBytes, int hexDisplayFormat)
{
    const Ruint64 u = Ruint64(value);
    const bool lower = gSettings->lowercaseHex != 0;
    switch (format) {
    case kFormatDecimal: {
        int n = 0;
        if (value < 0)
            out[n++] = '-';
        n = AppendDigits(out, n, value < 0 ? ~u + 1 : u, 10, false);
        out[n] = '\0';
        return n;
    }
    case kFormatHex: {
        if (!addMarker)
            hexDisplayFormat = -1;
        int n = AppendText(out, 0, HexMarkerPrefix(hexDisplayFormat));
        n = AppendDigits(out, n, u, 16, lower);
        n = AppendText(out, n, HexMarkerSuffix(hexDisplayFormat));
        out[n] = '\0';
        return n;
    }
    case kFormatOctal:
        return std::snprintf(out, kLocalNumberSize, "%llo%s", static_cast<unsigned long long>(u),
                             addMarker ? ",o" : "");
    case kFormatBinary: {
        int used = 1;
        for (int i = 7; i > 0; --i) {
            if ((u >> (i * 8)) & 0xFF) {
                used = i + 1;
                break;
            }
        }
        const int groups = std::clamp(std::max(used, minBytes), 1, kMaxBinaryGroups);
        int n = 0;
        for (int g = groups - 1; g >= 0; --g) {
            const unsigned byte = g < 8 ? unsigned((u >> (g * 8)) & 0xFF) : 0;
            for (int bit = 7; bit >= 0; --bit)
                out[n++] = char('0' + ((byte >> bit) & 1));
            if (g > 0)
                out[n++] = ' ';
        }
        if (addMarker) {
            out[n++] = ',';
            out[n++] = 'b';
        }
        out[n] = '\0';
        return n;
    }
    case kFormatDecimalHex: {
        int n = FormatNumber(value, out, kFormatDecimal, addMarker, 0, hexDisplayFormat);
        n = AppendText(out, n, " [");
        n += FormatNumber(value, out + n, kFormatHex, addMarker, 0, hexDisplayFormat);
        out[n++] = ']';
        out[n] = '\0';
        return n;
    }
    default:
        out[0] = '\0';
        return 0;
    }
}

bool IsLengthLetter(char c)
{
    switch (c) {
    case 'i':
    case 'I':
    case 'l':
    case 'L':
    case 'h':
    case 'j':
    case 'z':
    case 't':
    case 'q':
        return true;
    default:
        return false;
    }
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Applies the hex settings to a printf format; see R_SPrintfHex.
std::string RewriteHexFormat(const char* format, bool lower, int hexDisplayFormat)
{
    std::string out;
    out.reserve(std::strlen(format) + 8);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += "%%";
            p += 2;
            continue;
        }
        const size_t start = out.size();
        out += *p++;
        while (*p && (!IsAsciiLetter(*p) || IsLengthLetter(*p)))
            out += *p++;
        if (!*p)
            break;
        const char conversion = *p++;
        if (conversion != 'X') {
            out += conversion;
            continue;
        }
        out += lower ? 'x' : 'X';
        if (*p == 'h') {
            if (hexDisplayFormat == 0)
                out += 'h';
            else if (hexDisplayFormat == 1)
                out.insert(start, "0x");
            ++p;
        }
    }
    return out;
}

int GuidByteIndex(int pair)
{
    static const int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    return kOrder[pair];
}

std::uint32_t FloatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

Ruint64 DoubleBits(double value)
{
    Ruint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The half nearest to a finite, normal value given by its sign, unbiased exponent and fraction with the hidden bit
// at position `hidden`; ties away from zero.
unsigned short RoundToHalf(unsigned short sign, int exponent, std::uint32_t mantissa, int hidden)
{
    const int halfExponent = exponent + 15;
    if (halfExponent >= 31)
        return sign | 0x7C00;
    int shift;
    std::uint32_t bits;
    if (halfExponent <= 0) {
        // Subnormal: count in units of 2^-24.
        shift = hidden - 10 + (1 - halfExponent);
        if (shift > hidden + 1)
            return sign;
        bits = mantissa >> shift;
    } else {
        shift = hidden - 10;
        bits = (std::uint32_t(halfExponent) << 10) | ((mantissa >> shift) & 0x3FF);
    }
    // A carry out of the fraction runs into the exponent; 0x7BFF + 1 is infinity.
    bits += (mantissa >> (shift - 1)) & 1;
    return sign | static_cast<unsigned short>(bits);
}

} // namespace

Rint64 R_StringToInt(const char* text, int defaultFormat, int* status, int allowSign, int cPrefix, int* negative)
{
    int dummyStatus;
    int& result = status ? *status : dummyStatus;
    bool minus = false;
    auto fail = [&](int code) -> Rint64 {
        result = code;
        if (negative)
            *negative = minus ? 1 : 0;
        return 0;
    };
    if (!text || !*text)
        return fail(-1);
    const size_t length = std::strlen(text);
    if (length > size_t(kMaxNumberText))
        return fail(-1);

    const char* p = text;
    const char* end = text + length;
    const char last = AsciiLower(end[-1]);
    while (p < end && *p == ' ')
        ++p;

    if (allowSign && p < end && (*p == '-' || *p == '+')) {
        minus = *p == '-';
        ++p;
        if (p == end)
            return fail(-1);
    }

    int format = kFormatNone;
    bool binaryPrefix = false;
    if (p + 1 < end && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        format = kFormatHex;
        p += 2;
    } else if (p < end && p[0] == '0') {
        if (!cPrefix) {
            ++p;
        } else if (p + 1 < end && (p[1] == 'b' || p[1] == 'B')) {
            if (last == 'h') {
                ++p;
            } else {
                format = kFormatBinary;
                binaryPrefix = true;
                p += 2;
            }
        } else {
            format = kFormatOctal;
            ++p;
        }
    }

    if (!binaryPrefix && last == 'h' && end > p) {
        --end;
        format = kFormatHex;
    }

    bool charLiteral = false;
    if (p < end && *p == '\'' && last == '\'') {
        --end; // the closing apostrophe (for a lone apostrophe, the opening one too)
        if (p + 2 < end && p[1] == '\\' && p[2] == 'x') {
            format = kFormatHex;
            p += 3;
        } else if (p + 2 < end && p[1] == '\\' && p[2] >= '0' && p[2] <= '9') {
            format = kFormatOctal;
            p += 2;
        } else {
            format = kFormatChar;
            p = std::min(p + 1, end);
        }
        charLiteral = true;
    }

    if (!charLiteral && end - p >= 2 && end[-2] == ',') {
        const char suffix = AsciiLower(end[-1]);
        end -= 2;
        switch (suffix) {
        case 'x':
            format = kFormatHex;
            break;
        case 'd':
            format = kFormatDecimal;
            break;
        case 'o':
            format = kFormatOctal;
            break;
        case 'b':
            format = kFormatBinary;
            break;
        default:
            break;
        }
    }

    if (format == kFormatNone)
        format = defaultFormat;

    Ruint64 value = 0;
    int code = 0;
    switch (format) {
    case kFormatDecimal:
    case kFormatHex:
    case kFormatOctal:
    case kFormatBinary:
        code = ParseDigits(p, end, format, &value);
        break;
    case kFormatChar:
        code = ParseCharLiteral(p, end, &value);
        break;
    default:
        break; // no default format: 0
    }
    if (code != 0)
        return fail(code);

    result = 0;
    if (negative)
        *negative = minus ? 1 : 0;
    if (minus)
        value = 0 - value;
    return Rint64(value);
}

Rint64 R_StringToInt(const QString& text, int defaultFormat, int* status, int allowSign, int cPrefix, int* negative)
{
    const QByteArray local = text.toLocal8Bit();
    return R_StringToInt(local.constData(), defaultFormat, status, allowSign, cPrefix, negative);
}

int R_IntToStringC(Rint64 value, char* target, int targetSize, int format, int addMarker, int minBytes,
                   int hexDisplayFormat)
{
    char local[kLocalNumberSize];
    const int n = FormatNumber(value, local, format, addMarker, minBytes, hexDisplayFormat);
    return CopyCut(local, n, target, targetSize);
}

QString R_IntToString(Rint64 value, int format, int addMarker, int hexDisplayFormat)
{
    char local[kLocalNumberSize];
    const int n = FormatNumber(value, local, format, addMarker, 0, hexDisplayFormat);
    return QString::fromLatin1(local, n);
}

void R_AddHexDisplayFormat(char* text, int targetSize, int hexDisplayFormat)
{
    R_ASSERT(text && targetSize > 0);
    if (hexDisplayFormat != 0 && hexDisplayFormat != 1)
        return;
    std::string marked = text;
    if (hexDisplayFormat == 0)
        marked += 'h';
    else
        marked.insert(0, "0x");
    CopyCut(marked.data(), int(marked.size()), text, targetSize);
}

void R_AddHexDisplayFormat(QString& text, int hexDisplayFormat)
{
    if (hexDisplayFormat == 0)
        text += QLatin1Char('h');
    else if (hexDisplayFormat == 1)
        text.prepend(QLatin1String("0x"));
}

int R_VSPrintfHex(char* target, int targetSize, const char* format, va_list args)
{
    R_ASSERT(target && targetSize > 0 && format);
    const bool lower = gSettings->lowercaseHex != 0;
    const int hexDisplayFormat = gSettings->hexDisplayFormat;
    int n;
    if (!lower && hexDisplayFormat == 0) {
        n = std::vsnprintf(target, size_t(targetSize), format, args);
    } else {
        const std::string rewritten = RewriteHexFormat(format, lower, hexDisplayFormat);
        n = std::vsnprintf(target, size_t(targetSize), rewritten.c_str(), args);
    }
    if (n < 0) {
        target[0] = '\0';
        return -1;
    }
    return std::min(n, targetSize - 1);
}

int R_SPrintfHex(char* target, int targetSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = R_VSPrintfHex(target, targetSize, format, args);
    va_end(args);
    return n;
}

QString R_FormatHex(const char* format, ...)
{
    char local[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The length the full text needs, measured on a copy of the arguments.
    const int needed = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    QString result;
    if (needed >= 0) {
        // A "0x" per conversion can make the rewritten text longer than the plain one.
        const int size = needed + 2 * int(std::strlen(format)) + 1;
        QByteArray heap;
        char* buffer = local;
        if (size > int(sizeof local)) {
            heap.resize(size);
            buffer = heap.data();
        }
        const int n = R_VSPrintfHex(buffer, std::max(size, int(sizeof local)), format, args);
        if (n >= 0)
            result = QString::fromLocal8Bit(buffer, n);
    }
    va_end(args);
    return result;
}

void R_SwapBytes(void* data, int length)
{
    if (!data || length < 2)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    std::reverse(bytes, bytes + length);
}

void R_SwapShorts(void* data, int length)
{
    if (!data || length < 2)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (int i = 0; i + 1 < length; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

unsigned char* R_QuickSwapBytes(const void* source, int length, unsigned char* target)
{
    // One buffer per thread, so that callers on any thread may pass a null target.
    static thread_local unsigned char sSwapBuffer[16];
    unsigned char* out = target ? target : sSwapBuffer;
    if (length > 16) {
        R_ShowError(QStringLiteral("Internal Error: Swap"));
        return out;
    }
    const auto* in = static_cast<const unsigned char*>(source);
    unsigned char temp[16];
    for (int i = 0; i < length; ++i)
        temp[i] = in[length - 1 - i];
    if (length > 0)
        std::memcpy(out, temp, size_t(length));
    return out;
}

char* R_ConvertHexBytesToNumber(const unsigned char* bytes, int length, int base)
{
    int digitsPerByte;
    switch (base) {
    case 2:
        digitsPerByte = 8;
        break;
    case 8:
    case 10:
        digitsPerByte = 3;
        break;
    case 16:
        digitsPerByte = 2;
        break;
    default:
        return nullptr;
    }
    if (!bytes || length <= 0)
        return nullptr;
    const int size = length * digitsPerByte;
    std::string digits(size_t(size), '\0');
    // Only the digits from `top` to the end can be non-zero; multiplying starts there.
    int top = size - 1;
    for (int i = 0; i < length; ++i) {
        unsigned carry = bytes[i];
        for (int d = size - 1; d >= 0; --d) {
            if (d < top && carry == 0)
                break;
            const unsigned v = unsigned(static_cast<unsigned char>(digits[size_t(d)])) * 256u + carry;
            digits[size_t(d)] = char(v % unsigned(base));
            carry = v / unsigned(base);
            if (d < top)
                top = d;
        }
    }
    int first = 0;
    while (first < size - 1 && digits[size_t(first)] == 0)
        ++first;
    char* result = new char[size_t(size - first) + 1];
    int n = 0;
    for (int d = first; d < size; ++d) {
        const int v = digits[size_t(d)];
        result[n++] = char(v < 10 ? '0' + v : 'A' + v - 10);
    }
    result[n] = '\0';
    return result;
}

QString R_ConvertHexBytesToStr(const unsigned char* bytes, int count, int format)
{
    QString result;
    if (!bytes || count <= 0)
        return result;
    result.reserve(count * (format == 4 ? 9 : 4));
    char piece[16];
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            result += QLatin1Char(' ');
        const unsigned v = bytes[i];
        switch (format) {
        case 1:
            std::snprintf(piece, sizeof piece, "%d", int(v));
            break;
        case 2:
            std::snprintf(piece, sizeof piece, "%02X", v);
            break;
        case 3:
            std::snprintf(piece, sizeof piece, "%o", v);
            break;
        case 4:
            for (int bit = 7; bit >= 0; --bit)
                piece[7 - bit] = char('0' + ((v >> bit) & 1));
            piece[8] = '\0';
            break;
        default:
            piece[0] = '\0';
            break;
        }
        result += QLatin1String(piece);
    }
    return result;
}

QString R_ConvertHexBytesToRegExStr(const unsigned char* bytes, int count)
{
    QString result;
    if (!bytes || count <= 0)
        return result;
    result.reserve(count * 4);
    char piece[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(piece, sizeof piece, "\\x%02X", unsigned(bytes[i]));
        result += QLatin1String(piece);
    }
    return result;
}

int R_StringToHexBytes(const char* text, int format, unsigned char* output)
{
    if (!text)
        return -1;
    const size_t length = std::strlen(text);
    std::string piece;
    int count = 0;
    size_t start = 0;
    while (start <= length) {
        size_t stop = start;
        while (stop < length && text[stop] != ' ')
            ++stop;
        // Runs of spaces leave empty pieces; they hold no byte.
        if (stop > start) {
            piece.assign(text + start, stop - start);
            int status = 0;
            const Rint64 value = R_StringToInt(piece.c_str(), format, &status, 1, 0, nullptr);
            if (status != 0 || value < -128 || value > 255)
                return -1;
            output[count++] = static_cast<unsigned char>(value & 0xFF);
        }
        start = stop + 1;
    }
    return count > 0 ? count : -1;
}

QString R_GUIDToString(const unsigned char* bytes)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[3],
                  bytes[2], bytes[1], bytes[0], bytes[5], bytes[4], bytes[7], bytes[6], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return QString::fromLatin1(text);
}

int R_StringToGUID(const QString& text, unsigned char* bytes)
{
    std::memset(bytes, 0, 16);
    const int size = int(text.size());
    int pairs = 0;
    for (int i = 0; i < size && pairs < 16;) {
        const QChar c = text[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('-') || c == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const int high = R_ConvertHexChar(c);
        if (high < 0)
            return -1;
        int value = high;
        if (i + 1 < size) {
            const int low = R_ConvertHexChar(text[i + 1]);
            if (low < 0)
                return -1;
            value = high * 16 + low;
        }
        bytes[GuidByteIndex(pairs++)] = static_cast<unsigned char>(value);
        i += 2;
    }
    return pairs > 0 ? 0 : -1;
}

unsigned short R_Float2HFloat(float value)
{
    const std::uint32_t bits = FloatBits(value);
    const unsigned short sign = static_cast<unsigned short>((bits >> 16) & 0x8000);
    const int exponent = int((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (exponent == 0)
        return sign;
    if (exponent == 0xFF)
        return fraction == 0 ? (sign | 0x7C00) : 0xFE00;
    return RoundToHalf(sign, exponent - 127, fraction | 0x800000, 23);
}

unsigned short R_Double2HFloat(double value)
{
    const Ruint64 bits = DoubleBits(value);
    const unsigned short sign = static_cast<unsigned short>((bits >> 48) & 0x8000);
    const int exponent = int((bits >> 52) & 0x7FF);
    const Ruint64 fraction = bits & 0xFFFFFFFFFFFFFull;
    if (exponent == 0)
        return sign;
    if (exponent == 0x7FF)
        return fraction == 0 ? (sign | 0x7C00) : 0xFE00;
    // The upper 20 fraction bits decide alone; the lower ones cannot change a half's rounding of the value.
    return RoundToHalf(sign, exponent - 1023, std::uint32_t(fraction >> 32) | 0x100000, 20);
}

float R_HFloat2Float(unsigned short half)
{
    const std::uint32_t sign = std::uint32_t(half & 0x8000) << 16;
    int exponent = (half >> 10) & 0x1F;
    std::uint32_t fraction = half & 0x3FF;
    std::uint32_t bits;
    if (exponent == 0x1F) {
        bits = fraction ? 0xFFC00000u : (sign | 0x7F800000u);
    } else if (exponent == 0) {
        if (fraction == 0) {
            bits = sign;
        } else {
            exponent = 1;
            while (!(fraction & 0x400)) {
                fraction <<= 1;
                --exponent;
            }
            bits = sign | (std::uint32_t(exponent - 15 + 127) << 23) | ((fraction & 0x3FF) << 13);
        }
    } else {
        bits = sign | (std::uint32_t(exponent - 15 + 127) << 23) | (fraction << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double R_HFloat2Double(unsigned short half)
{
    // Every half, NaN included, is exact in a float, and float to double is exact.
    return double(R_HFloat2Float(half));
}

void R_Float2HFloat(unsigned short* target, const float* source, int count)
{
    if (!target || !source)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = R_Float2HFloat(source[i]);
}

void R_Double2HFloat(unsigned short* target, const double* source, int count)
{
    if (!target || !source)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = R_Double2HFloat(source[i]);
}

void R_HFloat2Float(float* target, const unsigned short* source, int count)
{
    if (!target || !source)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = R_HFloat2Float(source[i]);
}

void R_HFloat2Double(double* target, const unsigned short* source, int count)
{
    if (!target || !source)
        return;
    for (int i = 0; i < count; ++i)
        target[i] = R_HFloat2Double(source[i]);
}
