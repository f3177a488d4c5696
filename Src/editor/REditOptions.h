#pragma once

#include "RTypes.h"

// Options of the editor widget that its document decides and the widget only reads, at the next paint or event.
// The document builds the whole set from its configuration, theme and profile and hands it over in one call
// (REditZyq::SetOptions), so the widget's copies are all here. Options whose change must re-lay out the widget
// have their own setters instead.
struct REditOptions
{
    int fHexDisplayFormat = 0; // 0 "h" after, 1 "0x" before, else none
    RColor fAddressCursorTextColor = -1;
    RColor fAddressHighlightColor = -1;
    int fAddressHighlightAlpha = 255;
    int fShowWrapLine = 0;
    int fWrapAtColumn = 0; // the wrap line at the fixed wrap width instead of column 80
    int fShowFoldLines = 1;
    RColor fFoldLineColor = 0x404040;
    int fFoldLineAlpha = 255;
    int fInsertMode = 1;
    int fWheelRows = 2;
    int fAnimatedScrolling = 1;
    int fMinimizeHScroll = 1;
    int fMiddleClickOption = 0;
    RColor fScrollerColors[4] = {0x202020, 0x808080, -1, 196}; // arrows, disc, active arrow (-1 as arrows), disc alpha
    int fDebugHints = 1;
    int fAutoHighlightMatchCase = 1;
    int fAutoHighlightWholeWord = 1;
    int fHomeKeyOption = 0;

    bool operator==(const REditOptions&) const = default;
};
