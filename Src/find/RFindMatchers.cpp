// The matchers that search one window: plain bytes (quick search), case-insensitive or whole-word text, wildcard
// patterns and floating-point values within a tolerance, with the whole-word and case rules they share.

#include "RFind.h"
#include "RFindSink.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RUtilText.h"

#include <QChar>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsWordLetter(char16_t c)
{
    if (c < 128)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return QChar(c).isLetter();
}

bool IsWordDigit(char16_t c)
{
    if (c < 128)
        return c >= '0' && c <= '9';
    return QChar(c).isNumber();
}

char16_t CharAt(const unsigned char* p, int charSet, int byteOrder)
{
    if (charSet == 4)
        return R_BytesToQChar(p, byteOrder).unicode();
    if (charSet == 3)
        return R_EbcdicToAscii(*p);
    return *p;
}

// Forwards over the candidates p in [from, end) where the first and the last byte of the value may match (each
// in one of two forms, the same twice for case-sensitive values): sixteen positions per step, and the whole value
// compared (accept) only there. onHit gets each accepted position and returns the next position to go on from, or
// -1 to stop. Reads never go past end + length - 2, the window's last byte. Returns the position it stopped at or
// -1 when the candidates ran out.
template <class Accept, class OnHit>
int ScanFirstAndLast(const unsigned char* buffer, int from, int end, int length, const unsigned char firstForms[2],
                     const unsigned char lastForms[2], Accept accept, OnHit onHit)
{
    int p = from;
#if defined(__SSE2__)
    const __m128i first0 = _mm_set1_epi8(char(firstForms[0]));
    const __m128i first1 = _mm_set1_epi8(char(firstForms[1]));
    const __m128i last0 = _mm_set1_epi8(char(lastForms[0]));
    const __m128i last1 = _mm_set1_epi8(char(lastForms[1]));
    while (p + 16 <= end) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p + length - 1));
        const __m128i firstFits = _mm_or_si128(_mm_cmpeq_epi8(a, first0), _mm_cmpeq_epi8(a, first1));
        const __m128i lastFits = _mm_or_si128(_mm_cmpeq_epi8(b, last0), _mm_cmpeq_epi8(b, last1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(firstFits, lastFits)));
        int next = p + 16;
        while (mask) {
            const int q = p + __builtin_ctz(mask);
            mask &= mask - 1;
            if (!accept(q))
                continue;
            const int resume = onHit(q);
            if (resume < 0)
                return q;
            // Hits do not overlap: candidates before the resume position are skipped.
            if (resume >= next) {
                next = resume;
                break;
            }
            mask &= ~0u << (resume - p);
        }
        p = next;
    }
#endif
    for (; p < end; ++p) {
        const unsigned char a = buffer[p];
        const unsigned char b = buffer[p + length - 1];
        if ((a != firstForms[0] && a != firstForms[1]) || (b != lastForms[0] && b != lastForms[1]) || !accept(p))
            continue;
        const int resume = onHit(p);
        if (resume < 0)
            return p;
        p = resume - 1;
    }
    return -1;
}

} // namespace

void RFind::BuildSkipTable(int direction)
{
    const int length = fFindLength;
    std::fill(std::begin(fSkipTable), std::end(fSkipTable), length + 1);
    const bool otherForm = IsCaseInsensitive() && fFindBytesOther.size() >= size_t(length);
    for (int form = 0; form < (otherForm ? 2 : 1); ++form) {
        const unsigned char* bytes = form ? fFindBytesOther.data() : fFindBytes.data();
        for (int i = 0; i < length; ++i) {
            int& entry = fSkipTable[bytes[i]];
            entry = std::min(entry, direction == 1 ? length - i : i + 1);
        }
    }
    fSkipTableDirty = 0;
    fSkipTableDirection = direction;
}

int RFind::FindNormal(MatchWindow& window, RFindSink& sink)
{
    const int first = window.first;
    const int last = window.last;
    const int direction = window.direction;
    const Rint64 position = window.position;
    const unsigned char* buffer = fBuffer.data();
    const unsigned char* value = fFindBytes.data();
    const int length = fFindLength;
    const unsigned char firstByte = value[0];
    int p = first;
    if (direction > 0) {
        const unsigned char firstForms[2] = {value[0], value[0]};
        const unsigned char lastForms[2] = {value[length - 1], value[length - 1]};
        int answer = RFindSink::kGoOn;
        const int at = ScanFirstAndLast(
            buffer, p, last, length, firstForms, lastForms,
            [&](int q) { return std::memcmp(buffer + q, value, size_t(length)) == 0; },
            [&](int q) {
                answer = sink.Hit(position + q, length);
                return answer == RFindSink::kGoOn ? q + length : -1;
            });
        if (answer < 0)
            return answer;
        return answer == RFindSink::kStop ? at : -1;
    }
    while (p > last) {
        if (buffer[p] == firstByte && std::memcmp(buffer + p, value, size_t(length)) == 0) {
            const int answer = sink.Hit(position + p, length);
            if (answer == RFindSink::kStop)
                return p;
            if (answer < 0)
                return answer;
            p -= length;
            continue;
        }
        if (p == 0)
            break;
        p -= fSkipTable[buffer[p - 1]];
    }
    return -1;
}

int RFind::FindChar(MatchWindow& window, RFindSink& sink)
{
    const unsigned char* buffer = fBuffer.data();
    const unsigned char* upper = fFindBytes.data();
    const unsigned char* lower = fFindBytesOther.data();
    const int length = fFindLength;
    const bool units = fCharSet == 4;
    auto equal = [&](const unsigned char* c) {
        if (!window.caseInsensitive)
            return std::memcmp(c, upper, size_t(length)) == 0;
        if (units) {
            for (int i = 0; i + 1 < length; i += 2) {
                if (!((c[i] == upper[i] && c[i + 1] == upper[i + 1]) || (c[i] == lower[i] && c[i + 1] == lower[i + 1])))
                    return false;
            }
            return true;
        }
        for (int i = 0; i < length; ++i) {
            if (c[i] != upper[i] && c[i] != lower[i])
                return false;
        }
        return true;
    };
    int p = window.Begin();
    const int end = window.End();
    if (window.direction > 0) {
        const unsigned char* other = window.caseInsensitive ? lower : upper;
        const unsigned char firstForms[2] = {upper[0], other[0]};
        const unsigned char lastForms[2] = {upper[length - 1], other[length - 1]};
        int answer = RFindSink::kGoOn;
        const int at = ScanFirstAndLast(
            buffer, p, end, length, firstForms, lastForms,
            [&](int q) { return equal(buffer + q) && IsWholeWordAt(window, q, length); },
            [&](int q) {
                answer = sink.Hit(window.HitPosition(q), length);
                return answer == RFindSink::kGoOn ? q + length : -1;
            });
        if (answer < 0)
            return answer;
        return answer == RFindSink::kStop && at >= 0 ? at - window.leading : -1;
    }
    while (p > end) {
        if (equal(buffer + p) && IsWholeWordAt(window, p, length)) {
            const int answer = sink.Hit(window.HitPosition(p), length);
            if (answer == RFindSink::kStop)
                return p - window.leading;
            if (answer < 0)
                return answer;
            p -= length;
            continue;
        }
        if (p == 0)
            break;
        p -= fSkipTable[buffer[p - 1]];
    }
    return -1;
}

int RFind::CompareNoCase(int length, const unsigned char* pattern, const unsigned char* data) const
{
    switch (fCharSet) {
    case 1:
        for (int i = 0; i < length; ++i) {
            if (R_AnsiToUpper(pattern[i]) != R_AnsiToUpper(data[i]))
                return 0;
        }
        return 1;
    case 3:
        for (int i = 0; i < length; ++i) {
            if (std::toupper(R_EbcdicToAscii(pattern[i])) != std::toupper(R_EbcdicToAscii(data[i])))
                return 0;
        }
        return 1;
    case 4:
        for (int i = 0; i + 1 < length; i += 2) {
            if (R_BytesToQChar(pattern + i, fByteOrder).toUpper() != R_BytesToQChar(data + i, fByteOrder).toUpper())
                return 0;
        }
        return 1;
    default:
        for (int i = 0; i < length; ++i) {
            if (std::toupper(pattern[i]) != std::toupper(data[i]))
                return 0;
        }
        return 1;
    }
}

int RFind::CheckWholeWord(int flags, int length, int p, const unsigned char* buffer, int bufferLength, int charSet,
                          int byteOrder)
{
    const int w = charSet == 4 ? 2 : 1;
    if (p - w >= 0 && (flags & (1 | 4))) {
        const char16_t before = CharAt(buffer + p - w, charSet, byteOrder);
        if ((flags & 1) && IsWordLetter(before))
            return 0;
        if ((flags & (4 | 8)) && IsWordDigit(before))
            return 0;
    }
    if (p + length + w <= bufferLength && (flags & (2 | 8))) {
        const char16_t after = CharAt(buffer + p + length, charSet, byteOrder);
        if ((flags & 2) && IsWordLetter(after))
            return 0;
        if ((flags & (4 | 8)) && IsWordDigit(after))
            return 0;
    }
    return 1;
}

int RFind::FindWildcards(MatchWindow& window, RFindSink& sink)
{
    const unsigned char* buffer = fBuffer.data();
    const unsigned char* pattern = fFindBytes.data();
    const int bufferLength = window.BufferLength();
    const int direction = window.direction;
    const int w = CharWidth();
    if (fStarData.size() < size_t(fPatternLength) + 1) {
        fStarData.assign(size_t(fPatternLength) + 1, 0);
        fStarIndex.assign(size_t(fPatternLength) + 1, 0);
        fStarSpan.assign(size_t(fPatternLength) + 1, 0);
    }
    if (fFirstFixedIndex < 0)
        return -1;
    const int end = window.End();
    for (int p = window.Begin(); p != end && (direction > 0 ? p < end : p > end); p += direction) {
        int index = fFirstFixedIndex;
        int d = p;
        Rint64 budget = Rint64(bufferLength) - p - fFindLength;
        int stars = 0;
        bool matched = false;
        for (;;) {
            if (index >= fPatternLength) {
                matched = true;
                break;
            }
            const int kind = pattern[index];
            bool ok = true;
            if (kind == kWildStar) {
                fStarData[size_t(stars)] = d;
                fStarIndex[size_t(stars)] = index + 1;
                fStarSpan[size_t(stars)] = 0;
                ++stars;
                ++index;
                continue;
            }
            if (kind == kWildAny) {
                ok = d + 1 <= bufferLength;
                ++d;
                ++index;
            } else if (kind >= kWildHigh) {
                ok = d < bufferLength && (buffer[d] >> 4) == kind - kWildHigh;
                ++d;
                ++index;
            } else if (kind >= kWildLow) {
                ok = d < bufferLength && (buffer[d] & 15) == kind - kWildLow;
                ++d;
                ++index;
            } else {
                ok = d + kind <= bufferLength &&
                     (window.caseInsensitive ? CompareNoCase(kind, pattern + index + 1, buffer + d) != 0
                                             : std::memcmp(pattern + index + 1, buffer + d, size_t(kind)) == 0);
                d += kind;
                index += kind + 1;
            }
            if (ok)
                continue;
            // Grow the most recent star that still may; close the ones that may not.
            bool resumed = false;
            while (stars > 0) {
                const size_t top = size_t(stars - 1);
                if (budget >= w && fStarSpan[top] < fMaxWildcardSpan) {
                    fStarSpan[top] += w;
                    budget -= w;
                    index = fStarIndex[top];
                    d = fStarData[top] + fStarSpan[top];
                    resumed = true;
                    break;
                }
                budget += fStarSpan[top];
                --stars;
            }
            if (!resumed)
                break;
        }
        if (!matched)
            continue;
        const int length = d - p;
        if (!IsWholeWordAt(window, p, length))
            continue;
        const int answer = sink.Hit(window.HitPosition(p), length);
        if (answer == RFindSink::kStop) {
            window.length = length;
            return p - window.leading;
        }
        if (answer < 0)
            return answer;
        p += direction * (std::max(1, length) - 1);
    }
    return -1;
}

int RFind::MatchFloat(const unsigned char* data, const unsigned char* value, int length, double tolerance,
                      int byteOrder)
{
    unsigned char candidate[8];
    unsigned char searched[8];
    if (length != 4 && length != 8)
        return 0;
    if (byteOrder == 1) {
        R_QuickSwapBytes(data, length, candidate);
        R_QuickSwapBytes(value, length, searched);
    } else {
        std::memcpy(candidate, data, size_t(length));
        std::memcpy(searched, value, size_t(length));
    }
    double a = 0;
    double b = 0;
    if (length == 4) {
        float x = 0;
        float y = 0;
        std::memcpy(&x, candidate, 4);
        std::memcpy(&y, searched, 4);
        a = x;
        b = y;
    } else {
        std::memcpy(&a, candidate, 8);
        std::memcpy(&b, searched, 8);
    }
    if (std::isnan(a) || std::fabs(a) > std::numeric_limits<double>::max())
        return 0;
    return std::fabs(a - b) < tolerance ? 1 : 0;
}

int RFind::FindFloat(MatchWindow& window, RFindSink& sink)
{
    const int first = window.first;
    const int last = window.last;
    const int direction = window.direction;
    const Rint64 position = window.position;
    const unsigned char* buffer = fBuffer.data();
    for (int p = first; direction > 0 ? p < last : p > last; p += direction) {
        if (!MatchFloat(buffer + p, fFindBytes.data(), fFindLength, fToleranceValue, fByteOrder))
            continue;
        const int answer = sink.Hit(position + p, fFindLength);
        if (answer == RFindSink::kStop)
            return p;
        if (answer < 0)
            return answer;
        p += direction * (fFindLength - 1);
    }
    return -1;
}
