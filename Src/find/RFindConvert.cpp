// The find engine's value conversion: type suffixes, text, hex and numbers to search bytes, the case forms, the
// compiled wildcard pattern, the replacement bytes and their display.

#include "RFind.h"
#include "RUtilCharBuffer.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"
#include "RUtilTyped.h"

#include <algorithm>
#include <memory>

const char* const RFind::gFindTypeId[RFind::kNumFindTypes] = {
    "t", "h", "a", "u", "e", "i8", "ui8", "i16", "ui16", "i32", "ui32", "i64", "ui64", "f", "lf", "n", "v", "c"};

namespace {

QByteArray Encode(const QString& text, int charSet, int byteOrder)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(text, charSet, byteOrder, &length, 0));
    return QByteArray(bytes.get(), length);
}

void Append(std::vector<unsigned char>& out, int& length, const char* bytes, int count)
{
    if (size_t(length + count) > out.size())
        out.resize(size_t(length + count) + 256);
    std::copy(bytes, bytes + count, out.begin() + length);
    length += count;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

int CharFlags(QChar c, int letterFlag, int digitFlag)
{
    if (c.unicode() < 128) {
        if (IsAsciiLetter(c))
            return letterFlag;
        return c.isDigit() ? digitFlag : 0;
    }
    return (c.isLetter() ? letterFlag : 0) | (c.isNumber() ? digitFlag : 0);
}

// The text of a find or replace value: data (UTF-8 bytes) when given, else value; a type suffix in it overrides
// type, and plain is the text without the suffix.
QString SearchText(const QString& value, const unsigned char* data, int dataLength, int documentCharSet,
                   int allowSuffix, int& type, QString& plain)
{
    QString text = value;
    if (data) {
        text = dataLength < 0 ? QString::fromUtf8(reinterpret_cast<const char*>(data))
                              : QString::fromUtf8(reinterpret_cast<const char*>(data), dataLength);
        type = documentCharSet == 4 ? RFind::kTypeAscii : RFind::kTypeText;
    }
    const int suffix = RFind::ParseType(text, &plain, allowSuffix);
    if (suffix >= 0)
        type = suffix;
    return text;
}

} // namespace

int RFind::ParseType(const QString& value, QString* plainValue, int allowSuffix)
{
    const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
    if (allowSuffix && comma >= 0) {
        const QString suffix = value.mid(comma + 1).toLower();
        for (int type = 0; type < kNumFindTypes; ++type) {
            if (suffix == QLatin1String(gFindTypeId[type])) {
                if (plainValue)
                    *plainValue = value.left(comma);
                return type;
            }
        }
    }
    if (plainValue)
        *plainValue = value;
    return -1;
}

int RFind::ConvertFindType(int valueType)
{
    switch (valueType) {
    case 8:
        return kTypeFloat;
    case 9:
        return kTypeDouble;
    case 100:
        return kTypeText;
    case 103:
        return kTypeUnicode;
    default:
        return kTypeHex;
    }
}

int RFind::IsFindTypeText(int type)
{
    return type == kTypeText || type == kTypeAscii || type == kTypeUnicode || type == kTypeEbcdic;
}

int RFind::IsFindTypeTextOrHex(int type)
{
    return type >= kTypeText && type <= kTypeEbcdic;
}

int RFind::CalculateFindCharSet(int documentCharSet, int type)
{
    switch (type) {
    case kTypeText:
        return documentCharSet;
    case kTypeAscii:
        return 1;
    case kTypeUnicode:
        return 4;
    case kTypeEbcdic:
        return 3;
    default:
        return -1;
    }
}

int RFind::CheckStartsOrEndsWithChar(const QString& value, int type)
{
    if (!IsFindTypeText(type) || value.isEmpty())
        return 0;
    return CharFlags(value.front(), 1, 4) | CharFlags(value.back(), 2, 8);
}

int RFind::ValueToHex(int isFind, int method, const QString& value, int type, std::vector<unsigned char>& out,
                      std::vector<unsigned char>* otherOut, int* length, int byteOrder, int documentCharSet,
                      int keepCase)
{
    QString plain;
    const int suffix = ParseType(value, &plain, fFindOptions.fTypeSpecifiers);
    if (suffix >= 0)
        type = suffix;
    if (isFind) {
        fRegexMode = 0;
        fCaptureReplace = 0;
        fInvalidCapture.clear();
        fWildcardMode = 0;
        fRegexError = 0;
        if (method == RFindOptions::kMethodWildcards && IsFindTypeTextOrHex(type) &&
            (plain.contains(QLatin1Char('*')) || plain.contains(QLatin1Char('?')))) {
            fWildcardMode = 1;
            return ValueToHexWildcards(plain, type, out, length, byteOrder, documentCharSet);
        }
        static const QString kRegexChars = QStringLiteral(".[]^$()\\/*{}?+|:&");
        if (method == RFindOptions::kMethodRegex && IsFindTypeTextOrHex(type) &&
            std::any_of(plain.begin(), plain.end(), [](QChar c) { return kRegexChars.contains(c); })) {
            fRegexMode = 1;
            fRegexHasCaret = plain.contains(QLatin1Char('^'));
            fRegexHasDollar = plain.contains(QLatin1Char('$'));
            return ValueToHexRegEx(plain, type, out, length, byteOrder, documentCharSet);
        }
        return ValueToHexSimple(plain, type, out, otherOut, length, byteOrder, documentCharSet, 0, keepCase);
    }
    if (fRegexMode && IsFindTypeTextOrHex(type) && HasRegExCaptureGroup(plain)) {
        fCaptureReplace = 1;
        return ValueToHexRegExCapture(plain, type, out, length, byteOrder, documentCharSet);
    }
    fCaptureReplace = 0;
    return ValueToHexSimple(plain, type, out, nullptr, length, byteOrder, documentCharSet,
                            method == RFindOptions::kMethodRegex, 0);
}

int RFind::ValueToHexSimple(const QString& value, int type, std::vector<unsigned char>& out,
                            std::vector<unsigned char>* otherOut, int* length, int byteOrder, int documentCharSet,
                            int escapes, int keepCase)
{
    *length = 0;
    if (IsFindTypeText(type)) {
        const int charSet = CalculateFindCharSet(documentCharSet, type);
        if (fFindOptions.fMatchCase || !otherOut) {
            if (escapes) {
                for (int i = 0; i < value.size();) {
                    int count = 0;
                    int used = 0;
                    std::unique_ptr<char[]> bytes(R_RegExCharToCString(0, value, i, charSet, byteOrder, &count, &used));
                    Append(out, *length, bytes.get(), count);
                    i += std::max(1, used);
                }
            } else {
                const QByteArray bytes = Encode(value, charSet, byteOrder);
                Append(out, *length, bytes.constData(), int(bytes.size()));
            }
            return 0;
        }
        const QByteArray upper = Encode(keepCase ? value : value.toUpper(), charSet, byteOrder);
        const QByteArray lower = Encode(value.toLower(), charSet, byteOrder);
        int upperLength = 0;
        Append(out, upperLength, upper.constData(), int(upper.size()));
        Append(*otherOut, *length, lower.constData(), int(lower.size()));
        // Both forms are compared byte by byte at the same index: the shorter one is padded.
        if (out.size() < otherOut->size())
            out.resize(otherOut->size());
        return 0;
    }
    if (type == kTypeHex) {
        const QByteArray text = value.toLocal8Bit();
        if (out.size() < size_t(text.size()) / 2 + 1)
            out.resize(size_t(text.size()) / 2 + 1);
        bool bad = false;
        const int count = R_HexToBinary(text.constData(), out.data(), int(text.size()), &bad);
        if (bad)
            return -1;
        *length = count;
        return 0;
    }
    if (type >= 15)
        return 0;
    if (out.size() < 16)
        out.resize(512);
    int size = 0;
    const int result = R_StringToType(value, type - 5, out.data(), &size, byteOrder == 1 ? 1 : 0);
    if (result < 0)
        return result;
    *length = size;
    return 0;
}

int RFind::ValueToHexWildcards(const QString& value, int type, std::vector<unsigned char>& out, int* length,
                               int byteOrder, int documentCharSet)
{
    const int charSet = CalculateFindCharSet(documentCharSet, type);
    const int w = charSet == 4 ? 2 : 1;
    const bool hex = type == kTypeHex;
    fMaxWildcardSpan = int(std::clamp<double>(R_ToNumber(fFindOptions.fMaxWildcardLength), 1, kMaxStarSpan));
    fLeadingSpan = 0;
    fInnerSpan = 0;
    fFirstFixedIndex = -1;
    fFixedByteCount = 0;
    int minimum = 0;
    int used = 0;
    int runStart = -1; // index of the open literal run's length byte
    auto element = [&](int kind, int fixed, int advance) {
        if (fFirstFixedIndex < 0 && kind != kWildStar)
            fFirstFixedIndex = used;
        const char byte = char(kind);
        Append(out, used, &byte, 1);
        runStart = -1;
        fFixedByteCount += fixed;
        minimum += advance;
    };
    auto literal = [&](const char* bytes, int count, int fixed, int advance) {
        if (runStart < 0 || out[size_t(runStart)] + count > kWildMaxRun) {
            if (fFirstFixedIndex < 0)
                fFirstFixedIndex = used;
            runStart = used;
            const char zero = 0;
            Append(out, used, &zero, 1);
        }
        Append(out, used, bytes, count);
        out[size_t(runStart)] = static_cast<unsigned char>(out[size_t(runStart)] + count);
        fFixedByteCount += fixed;
        minimum += advance;
    };
    int leadingStars = 0;
    bool seenOther = false;
    auto star = [&] {
        if (seenOther)
            fInnerSpan += fMaxWildcardSpan;
        else
            ++leadingStars;
        element(kWildStar, 0, 0);
    };
    const int size = int(value.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = value[i];
        if (hex && c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('*')) {
            star();
            continue;
        }
        if (hex) {
            const int digit = R_ConvertHexChar(c);
            const bool next = i + 1 < size;
            if (c == QLatin1Char('?')) {
                seenOther = true;
                if (next && value[i + 1] == QLatin1Char('?')) {
                    element(kWildAny, 0, 1);
                    ++i;
                } else if (next && R_ConvertHexChar(value[i + 1]) >= 0) {
                    element(kWildLow + R_ConvertHexChar(value[i + 1]), 1, 1);
                    ++i;
                } else {
                    element(kWildAny, 0, 1);
                }
                continue;
            }
            if (c == QLatin1Char('0') && next &&
                (value[i + 1] == QLatin1Char('x') || value[i + 1] == QLatin1Char('X'))) {
                ++i;
                continue;
            }
            if (digit >= 0 && i + 1 < size && value[i + 1] == QLatin1Char('?')) {
                seenOther = true;
                element(kWildHigh + digit, 1, 1);
                ++i;
                continue;
            }
            if (digit >= 0 && i + 1 < size && R_ConvertHexChar(value[i + 1]) >= 0) {
                seenOther = true;
                const char byte = char(digit * 16 + R_ConvertHexChar(value[i + 1]));
                literal(&byte, 1, 1, 1);
                ++i;
                while (i + 1 < size && (value[i + 1] == QLatin1Char(' ') || value[i + 1] == QLatin1Char('h') ||
                                        value[i + 1] == QLatin1Char('H')))
                    ++i;
                continue;
            }
            if (i + 1 < size && value[i + 1] == QLatin1Char('?')) {
                // Not a hex digit: an any-byte in its own place; the "?" is read by itself.
                seenOther = true;
                element(kWildAny, 0, 1);
            }
            continue;
        }
        seenOther = true;
        if (c == QLatin1Char('?')) {
            element(kWildAny, 0, 1);
            if (type == kTypeUnicode || w == 2)
                element(kWildAny, 0, 1);
            else
                continue;
            // Two any-byte elements stand for one character: the minimum grows by w in all.
            continue;
        }
        QString character(c);
        if (c == QLatin1Char('\\') && i + 1 < size &&
            (value[i + 1] == QLatin1Char('*') || value[i + 1] == QLatin1Char('?') || value[i + 1] == QLatin1Char('\\')))
            character = value[++i];
        else if (c.isHighSurrogate() && i + 1 < size)
            character += value[++i];
        // UTF-16 literals are encoded in the search's own byte order so that they match UTF-16 data.
        const QByteArray bytes = Encode(character, charSet, byteOrder);
        literal(bytes.constData(), int(bytes.size()), int(bytes.size()), int(bytes.size()));
    }
    fLeadingSpan = Rint64(leadingStars) * fMaxWildcardSpan;
    fPatternLength = used;
    *length = minimum;
    return 0;
}

int RFind::CalculateFindBytes(int type, const QString& value, const unsigned char* data, int dataLength, int byteOrder,
                              int documentCharSet)
{
    if (data && type != kTypeText) {
        AllocateFindArray(dataLength);
        std::copy(data, data + dataLength, fFindBytes.begin());
        fFindLength = dataLength;
        fFindType = type;
        fFindText.clear();
        fWholeWordFlags = 0;
        fWildcardMode = 0;
        fRegexMode = 0;
        fCaptureReplace = 0;
        fSkipTableDirty = 1;
        return 0;
    }
    QString plain;
    const QString text =
        SearchText(value, data, dataLength, documentCharSet, fFindOptions.fTypeSpecifiers, type, plain);
    AllocateFindArray(int(text.size()) * 4 + 16);
    fFindLength = 0;
    ValueToHex(1, fFindOptions.fMethod, text, type, fFindBytes, &fFindBytesOther, &fFindLength, byteOrder,
               documentCharSet, 0);
    fFindBytesOther.resize(std::max(fFindBytesOther.size(), fFindBytes.size()));
    fFindType = type;
    fFindText = plain;
    fWholeWordFlags = CheckStartsOrEndsWithChar(plain, type);
    if (fRegexMode) {
        fCaptureReplace = 0;
        fFindLength = fRegex ? fRegexCharWidth : 0;
    }
    fSkipTableDirty = 1;
    return 0;
}

void RFind::PadReplacement()
{
    if (fFindOptions.fPadWithZeros && !fCaptureReplace && fReplaceLength < fFindLength) {
        AllocateReplaceArray(fFindLength, 1);
        std::fill(fReplaceBytes.begin() + fReplaceLength, fReplaceBytes.begin() + fFindLength, 0);
        fReplaceLength = fFindLength;
    }
}

int RFind::CalculateReplaceBytes(int type, const QString& value, const unsigned char* data, int dataLength,
                                 int byteOrder, int documentCharSet)
{
    fReplaceLength = 0;
    if (data && type != kTypeText) {
        AllocateReplaceArray(dataLength, 0);
        std::copy(data, data + dataLength, fReplaceBytes.begin());
        fReplaceLength = dataLength;
        fReplaceType = type;
        fReplaceText.clear();
        fCaptureReplace = 0;
        PadReplacement();
        return 0;
    }
    QString plain;
    const QString text =
        SearchText(value, data, dataLength, documentCharSet, fFindOptions.fTypeSpecifiers, type, plain);
    AllocateReplaceArray(int(text.size()) * 4 + 16, 0);
    ValueToHex(0, fFindOptions.fMethod, plain, type, fReplaceBytes, nullptr, &fReplaceLength, byteOrder,
               documentCharSet, 0);
    fReplaceType = type;
    fReplaceText = plain;
    PadReplacement();
    return 0;
}

QString RFind::FindValueToHexBytes(const QString& value, int type, int byteOrder, int documentCharSet,
                                   const RFindOptions& options, int* error)
{
    fFindOptions = options;
    if (error)
        *error = -1;
    AllocateFindArray(int(value.size()) * 4 + 16);
    fSkipTableDirty = 1;
    fFindLength = 0;
    if (ValueToHex(1, options.fMethod, value, type, fFindBytes, &fFindBytesOther, &fFindLength, byteOrder,
                   documentCharSet, 1) < 0) {
        fFindLength = 0;
        return QString();
    }
    if (fRegexMode)
        fFindLength = fRegex ? fRegexCharWidth : 0;
    if (error)
        *error = fWildcardMode && fFixedByteCount == 0 ? kNoFixedBytes : fFindLength == 0 ? kNoBytes : 0;
    if (fWildcardMode)
        return ConvertWildcardHexBytesToStr();
    return R_ConvertHexBytesToStr(fFindBytes.data(), fFindLength, 2);
}

QString RFind::ReplaceValueToHexBytes(const QString& value, int type, int byteOrder, int documentCharSet,
                                      const RFindOptions& options, int* error)
{
    fFindOptions = options;
    if (error)
        *error = -1;
    AllocateReplaceArray(int(value.size()) * 4 + 16, 0);
    fReplaceLength = 0;
    if (ValueToHex(0, options.fMethod, value, type, fReplaceBytes, nullptr, &fReplaceLength, byteOrder, documentCharSet,
                   0) < 0)
        return QString();
    PadReplacement();
    if (error)
        *error = !value.isEmpty() && fReplaceLength == 0 ? kNoBytes : 0;
    if (fCaptureReplace)
        return ConvertRegExCaptureHexBytesToStr(fReplaceBytes.data(), fReplaceLength);
    return R_ConvertHexBytesToStr(fReplaceBytes.data(), fReplaceLength, 2);
}

QString RFind::ConvertWildcardHexBytesToStr() const
{
    QStringList parts;
    for (int i = 0; i < fPatternLength;) {
        const int kind = fFindBytes[size_t(i)];
        if (kind == kWildStar) {
            parts << QStringLiteral("**");
            ++i;
        } else if (kind == kWildAny) {
            parts << QStringLiteral("??");
            ++i;
        } else if (kind >= kWildHigh) {
            parts << QString(QChar(R_ValueToHexChar(kind - kWildHigh))) + QLatin1Char('?');
            ++i;
        } else if (kind >= kWildLow) {
            parts << QLatin1Char('?') + QString(QChar(R_ValueToHexChar(kind - kWildLow)));
            ++i;
        } else {
            parts << R_ConvertHexBytesToStr(fFindBytes.data() + i + 1, kind, 2);
            i += kind + 1;
        }
    }
    return parts.join(QLatin1Char(' '));
}

void RFind::AllocateFindArray(int size)
{
    const size_t wanted = size_t(std::max(size, 512));
    if (fFindBytes.size() < wanted) {
        fFindBytes.assign(wanted, 0);
        fFindBytesOther.assign(wanted, 0);
    }
    fFindArraySize = int(fFindBytes.size());
}

void RFind::AllocateReplaceArray(int size, int keep)
{
    const size_t wanted = size_t(std::max({size, fFindArraySize, 512}));
    if (fReplaceBytes.size() < wanted) {
        if (!keep)
            fReplaceBytes.clear();
        fReplaceBytes.resize(wanted);
    }
}

void RFind::AllocateReplaceExpandedArray(int size, int keep)
{
    const size_t wanted = size_t(std::max({size, fFindArraySize, 512}));
    if (fExpandedReplace.size() < wanted) {
        if (!keep)
            fExpandedReplace.clear();
        fExpandedReplace.resize(wanted);
    }
}
