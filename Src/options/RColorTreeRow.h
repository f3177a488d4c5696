#pragma once

#include <span>

// One row of the Theme/Colors page's tree: the theme slots its two pickers edit and how they behave. Slots and
// opacity slots are -1 for none. The native masks are theme native-look bits; a picker whose mask shares a bit
// with the theme's native flags shows "Native". The back picker uses backMask, or mask when backMask is -1.
struct RColorTreeRow
{
    const char* name;
    int group; // 1 for a top-level row
    int fore;
    int back;
    int foreNone; // the picker offers "None"
    int backNone;
    int mask;
    int backMask;
    int foreAlpha;
    int backAlpha;

    // Platform bits carried by the masks: rows for other platforms only are not shown here.
    static constexpr int kPlatformHere = 0x10000;
    static constexpr int kPlatformOther1 = 0x20000;
    static constexpr int kPlatformOther2 = 0x40000;
    static constexpr int kPlatformBits = kPlatformHere | kPlatformOther1 | kPlatformOther2;
    // Every native-look bit.
    static constexpr int kAllNative = 0xFFFF;

    // Whether the row exists on this platform.
    static bool ShownHere(int mask) { return !(mask & (kPlatformOther1 | kPlatformOther2)) || (mask & kPlatformHere); }
};

// Every slot row of the tree in tree order, groups before their rows, up to and including the "Template Styles"
// group (its twenty rows and the "Syntax Styles" group are built from the theme).
std::span<const RColorTreeRow> R_ColorTreeRows();

// The names of the twenty template styles, in slot order (fore slot 248 + 2i, back slot 249 + 2i).
std::span<const char* const> R_TemplateStyleNames();
