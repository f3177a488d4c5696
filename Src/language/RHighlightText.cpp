#include "RHighlightText.h"

#include "RRegexExpression.h"
#include "RUtilInterface.h"

#include <QChar>
#include <algorithm>

namespace rhighlight {

namespace {

// Highlighting runs while the editor paints: far tighter limits than the search built-ins take.
constexpr unsigned long kRetryLimitInMatch = 200000;
constexpr unsigned long kRetryLimitInSearch = 1000000;

const unsigned char* Bytes(const char16_t* units)
{
    return reinterpret_cast<const unsigned char*>(units);
}

int CompileExpression(RRegexExpression* expression, const Units& string, OnigOptionType options)
{
    static const char16_t empty = 0;
    const char16_t* pattern = string.length > 0 ? string.units : &empty;
    return expression->Compile(Bytes(pattern), size_t(std::max(string.length, 0)) * 2, ONIG_ENCODING_UTF16_LE, options,
                               kRetryLimitInMatch, kRetryLimitInSearch);
}

bool SameAt(const Text& text, const Units& string, int position, bool ignoreCase)
{
    if (Rint64(position) + string.length > text.count)
        return false;
    for (int i = 0; i < string.length; ++i) {
        const char16_t a = text.units[position + i];
        const char16_t b = string.units[i];
        if (ignoreCase ? ToUpperUnit(a) != ToUpperUnit(b) : a != b)
            return false;
    }
    return true;
}

} // namespace

char16_t ToUpperUnit(char16_t unit)
{
    const char32_t upper = QChar::toUpper(char32_t(unit));
    return upper > 0xFFFF ? unit : char16_t(upper);
}

int CharClass(char16_t unit)
{
    return R_GetCharType(char32_t(unit));
}

int MatchString(const Text& text, const Units& string, int position, int flags)
{
    if (position < 0 || position >= text.count)
        return 0;
    if (flags & kRegex) {
        RRegexExpression expression;
        const OnigOptionType options = (flags & kIgnoreCase) ? ONIG_OPTION_IGNORECASE : ONIG_OPTION_NONE;
        if (CompileExpression(&expression, string, options) != ONIG_NORMAL)
            return 0;
        const unsigned char* begin = Bytes(text.units);
        const int bytes = onig_match_with_param(expression.Regex(), begin, begin + size_t(text.count) * 2,
                                                begin + size_t(position) * 2, expression.Region(), ONIG_OPTION_NONE,
                                                expression.Param());
        return bytes > 0 ? bytes / 2 : 0;
    }
    if (string.length <= 0)
        return 0;
    return SameAt(text, string, position, (flags & kIgnoreCase) != 0) ? string.length : 0;
}

int FindString(const Text& text, const Units& string, int start, int* length, int flags)
{
    if (start < 0 || start >= text.count)
        return -1;
    if (flags & kRegex) {
        RRegexExpression expression;
        OnigOptionType options = ONIG_OPTION_FIND_LONGEST;
        if (flags & kIgnoreCase)
            options |= ONIG_OPTION_IGNORECASE;
        const int compiled = CompileExpression(&expression, string, options);
        if (compiled != ONIG_NORMAL)
            return compiled;
        const unsigned char* begin = Bytes(text.units);
        const unsigned char* end = begin + size_t(text.count) * 2;
        const int found = onig_search_with_param(expression.Regex(), begin, end, begin + size_t(start) * 2, end,
                                                 expression.Region(), ONIG_OPTION_NONE, expression.Param());
        // No match, and a search that ran out of retries, find nothing.
        if (found < 0)
            return -1;
        const OnigRegion* region = expression.Region();
        *length = int((region->end[0] - region->beg[0]) / 2);
        return found / 2;
    }
    const bool ignoreCase = (flags & kIgnoreCase) != 0;
    for (int p = start; p < text.count; ++p) {
        const char16_t unit = text.units[p];
        if ((flags & kCString) && unit == u'\\') {
            ++p;
            continue;
        }
        if ((flags & kXmlString) && unit == u'>' && string.length == 1) {
            *length = 1;
            return p;
        }
        if (string.length <= 0) {
            *length = 0;
            return p;
        }
        if (SameAt(text, string, p, ignoreCase)) {
            *length = string.length;
            return p;
        }
    }
    return -1;
}

int NextToken(const Text& text, int position, int digitsApart)
{
    if (position < 0 || position >= text.count)
        return text.count;
    constexpr int kLetter = 0;
    constexpr int kDigit = 1;
    constexpr int kOther = 3;
    const int kind = CharClass(text.units[position]);
    int q = position + 1;
    if (kind == kOther)
        return q;
    for (; q < text.count; ++q) {
        int next = CharClass(text.units[q]);
        if (!digitsApart && next == kDigit)
            next = kLetter;
        if (next != kind || next == kOther)
            break;
    }
    return q;
}

void ApplyColor(const Colors& fore, const Colors& back, Rint64 start, Rint64 count, RColor foreground,
                RColor background)
{
    if (count <= 0)
        return;
    const Rint64 end = start + count;
    auto fill = [&](const Colors& array, RColor value) {
        if (value == gColorNone || !array.values)
            return;
        const Rint64 from = std::max<Rint64>(start, 0);
        const Rint64 to = std::min<Rint64>(end, array.length);
        for (Rint64 i = from; i < to; ++i)
            array.values[i] = value;
    };
    fill(fore, foreground);
    fill(back, background);
}

} // namespace rhighlight
