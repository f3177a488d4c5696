#include "RUtilMask.h"

#include "RUtilCore.h"

#include <climits>

namespace {

inline char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? char16_t(c - ('a' - 'A')) : c;
    return QChar(c).toUpper().unicode();
}

// Greedy matching with one backtrack point: on a mismatch only the most recent "*" is widened by one unit. An
// earlier "*" never needs widening, because whatever it would swallow the later one can swallow as well, so this
// gives the same answers as trying every split, without the exponential cost.
bool MatchMask(const char16_t* pattern, qsizetype patternLength, const char16_t* text, qsizetype textLength,
               bool noCase)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (t < textLength) {
        if (p < patternLength) {
            const char16_t pc = pattern[p];
            if (pc == u'*') {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc == u'?' || pc == text[t] || (noCase && FoldCase(pc) == FoldCase(text[t]))) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < patternLength && pattern[p] == u'*')
        ++p;
    return p == patternLength;
}

inline bool IsMaskSeparator(QChar c)
{
    return c == u',' || c == u';' || c == u'|';
}

inline bool IsGenericChar(QChar c)
{
    return c == u' ' || c == u'*' || c == u'.' || c == u'?';
}

bool IsGenericPiece(QStringView piece)
{
    for (QChar c : piece)
        if (!IsGenericChar(c))
            return false;
    return true;
}

// An integer in C notation (decimal, 0x hexadecimal, leading 0 octal) with an optional sign, spaces around it
// allowed; false when it is empty, malformed or outside the int range.
bool ParseSkipCount(QStringView text, int* value)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    } else if (text.size() >= 2 && text[0] == u'0') {
        base = 8;
        text = text.mid(1);
    }
    if (text.isEmpty())
        return false;
    Rint64 magnitude = 0;
    for (QChar c : text) {
        const int digit = R_ConvertHexChar(c);
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > Rint64(INT_MAX) + 1)
            return false;
    }
    const Rint64 result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        return false;
    *value = int(result);
    return true;
}

} // namespace

bool R_MatchMask(const QString& pattern, const QString& text, bool noCase)
{
    return MatchMask(reinterpret_cast<const char16_t*>(pattern.utf16()), pattern.size(),
                     reinterpret_cast<const char16_t*>(text.utf16()), text.size(), noCase);
}

bool R_MatchMask(const char16_t* pattern, const char16_t* text, bool noCase)
{
    if (!pattern)
        pattern = u"";
    if (!text)
        text = u"";
    return MatchMask(pattern, std::char_traits<char16_t>::length(pattern), text,
                     std::char_traits<char16_t>::length(text), noCase);
}

bool R_MatchMaskMultiple(const QString& masks, const QString& fileName, bool noCase, int allowGeneric)
{
    const QStringView all(masks);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = start;
        while (end < all.size() && !IsMaskSeparator(all[end]))
            ++end;
        const QStringView piece = all.mid(start, end - start);
        start = end + 1;
        if (piece.isEmpty())
            continue;
        if (allowGeneric == 0 && IsGenericPiece(piece))
            continue;
        if (piece == u"*.*" || piece == u"*")
            return true;
        if (MatchMask(reinterpret_cast<const char16_t*>(piece.utf16()), piece.size(),
                      reinterpret_cast<const char16_t*>(fileName.utf16()), fileName.size(), noCase))
            return true;
    }
    return false;
}

bool R_CheckMaskGeneric(const QString& mask)
{
    if (mask.isEmpty())
        return true;
    int separators = 0;
    bool pieceGeneric = true;
    for (QChar c : mask) {
        if (IsMaskSeparator(c)) {
            if (pieceGeneric)
                return true;
            ++separators;
            pieceGeneric = true;
        } else if (!IsGenericChar(c)) {
            pieceGeneric = false;
        }
    }
    return separators >= 8 || pieceGeneric;
}

bool R_MatchIDBytes(const QString& pattern, const unsigned char* data, Rint64 count, QString* errorText)
{
    const bool checkOnly = errorText != nullptr;
    if (checkOnly)
        errorText->clear();

    QStringView text(pattern);
    const qsizetype comment = text.indexOf(u"//");
    if (comment >= 0)
        text = text.left(comment);

    auto fail = [&](const QString& message) {
        if (errorText)
            *errorText = message;
        return false;
    };

    Rint64 position = 0;
    int pending = 0;
    int digits = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();

    // While only checking, every byte counts as matched, so that the whole pattern is read.
    auto compare = [&]() {
        const int value = pending;
        pending = 0;
        digits = 0;
        if (checkOnly || (position < count && data[position] == value)) {
            ++position;
            return true;
        }
        return false;
    };

    while (i < n) {
        const QChar c = text[i];
        const int hex = R_ConvertHexChar(c);
        bool matched = true;
        if (hex >= 0) {
            pending = pending * 16 + hex;
            if (++digits == 2)
                matched = compare();
        } else if (c == u' ' || c == u',') {
            if (digits == 1)
                matched = compare();
            if (matched && c == u',') {
                if (!checkOnly && position > 0)
                    return true;
                position = 0;
            }
        } else if (c == u'[') {
            if (digits == 1)
                return fail(QStringLiteral("Invalid number before '[' character"));
            if (i + 1 >= n || text[i + 1] != u'+')
                return fail(QStringLiteral("Missing '+' after '[' character"));
            const qsizetype close = text.indexOf(u']', i + 2);
            if (close < 0)
                return fail(QStringLiteral("Missing ']' after '[' character"));
            int skip = 0;
            if (!ParseSkipCount(text.mid(i + 2, close - i - 2), &skip))
                return fail(QStringLiteral("Invalid number inside brackets [ and ]"));
            if (skip > 0)
                position += skip;
            i = close;
        } else {
            return fail(QStringLiteral("Invalid character at position %1").arg(i + 1));
        }

        if (!matched) {
            // The rest of this alternative is not read, not even for its syntax.
            const qsizetype comma = text.indexOf(u',', i);
            if (comma < 0)
                return false;
            i = comma;
            position = 0;
            pending = 0;
            digits = 0;
        }
        ++i;
    }
    return !checkOnly && position > 0;
}

bool R_CheckIDBytesValid(const QString& pattern, QString* errorText)
{
    static const unsigned char zeroes[1024] = {};
    QString message;
    R_MatchIDBytes(pattern, zeroes, sizeof zeroes, &message);
    if (errorText)
        *errorText = message;
    return message.isEmpty();
}
