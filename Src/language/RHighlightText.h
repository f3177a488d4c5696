#pragma once

// The shared steps of the realtime highlighting built-ins: matching and finding at a position of a line's UTF-16
// units, tokens, keyword lists and colouring ranges of the two colour arrays. Positions are unit indexes from 0;
// nothing here reads or writes outside the units and arrays it is given.

#include "RColor.h"
#include "RTypes.h"

#include <QString>

namespace rhighlight {

inline constexpr int kIgnoreCase = 1;
inline constexpr int kWholeWord = 2;
inline constexpr int kCString = 4;
inline constexpr int kXmlString = 8;
inline constexpr int kRegex = 16;

// A line's units below its count (never more than the array holds).
struct Text
{
    const char16_t* units = nullptr;
    int count = 0;
};

// A run of units to compare or search for.
struct Units
{
    const char16_t* units = nullptr;
    int length = 0;
};

// A colour array as its variable holds it.
struct Colors
{
    int* values = nullptr;
    int length = 0;
};

// The Unicode upper case of a unit (the unit itself when that lies outside 16 bits).
char16_t ToUpperUnit(char16_t unit);
// As R_GetCharType gives it: 0 letter or underscore, 1 digit, 2 white space, 3 other.
int CharClass(char16_t unit);

// Units matched at the position, 0 when none (an invalid expression too).
int MatchString(const Text& text, const Units& string, int position, int flags);
// The first match at or after start, -1 when none, the library's negative code for an invalid expression; its
// length goes to *length on a result of 0 or more.
int FindString(const Text& text, const Units& string, int start, int* length, int flags);
// Where the token that starts at the position ends; the count past the end or below 0.
int NextToken(const Text& text, int position, int digitsApart);

// Stores the colours (-1 keeps an element) into the indexes [start, start + count) that lie inside each array.
void ApplyColor(const Colors& fore, const Colors& back, Rint64 start, Rint64 count, RColor foreground,
                RColor background);

} // namespace rhighlight
