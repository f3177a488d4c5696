#pragma once

#include "RTypes.h"

#include <vector>

class TFormEdit;

// What Tab and Shift+Tab do in a text view while no code formatter has registered itself (RFormatLink): Tab
// inserts indentation at the cursor, or indents every line of a selection that spans lines; Shift+Tab unindents
// the cursor's or the selected lines. Tab size, indent size and "insert spaces" come from the document's display
// profile. Main thread only.
class RTabIndent
{
public:
    // unindent: Shift+Tab. 1 done, -1 refused (read-only file, one that cannot grow, no line index).
    static int Indent(TFormEdit* document, int unindent);

private:
    // The indentation text for insertion at the cursor (atLine 0) or before a line's first character (atLine 1),
    // from display column column, count columns wide, in the document's character set.
    static std::vector<unsigned char> TabsToInsert(TFormEdit* document, int atLine, int column, int count);
};
