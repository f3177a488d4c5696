#pragma once

// Arguments of the realtime highlighting built-ins as the steps of RHighlightText take them, after the built-in's
// argument check has made sure of their types.

#include "RHighlightText.h"
#include "RVariant.h"

class RList;
class RVariable;

namespace rhighlight {

// Value code of a colour array (int elements).
inline constexpr int kColorArray = RVariant::kArray + 4;
// A keyword list's members: flags, map, then the keywords in sorted order.
inline constexpr int kFirstKeywordMember = 2;
inline constexpr int kKeywordMapSize = 256;
inline constexpr unsigned short kNoKeyword = 0xFFFF;

RVariant* Arg(RList* args, int index);
// The wide text variable at index with the count at countIndex, which never reaches past the array.
Text TextArg(RList* args, int index, int countIndex);
// A wide string value up to its first zero unit.
Units UnitsArg(RList* args, int index);
Colors ColorsArg(RList* args, int index);
// The theme style's current colours, -1, -1 for an index outside its list.
RTextColor StyleColor(int style);
void ApplyStyle(const Colors& fore, const Colors& back, Rint64 start, Rint64 count, int style);
// The length of the keyword of the list (a keyword list structure) that matches at the position, 0 when none.
int MatchKeyword(const RVariable* list, const Text& text, int position, int flags);

} // namespace rhighlight
