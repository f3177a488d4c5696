#pragma once

// One colour slot of the theme: its number, its name, the slot GetColor tries when this one is unset (-1 none),
// and the item of the options dialog's colour tree that edits it.
struct RThemeSlot
{
    static constexpr int kCount = 325;

    int number;
    const char* name;
    int chain;
    const char* optionsLabel; // empty: no options item
    int topLevel;             // the item heads a group of the tree
    int otherPlatforms;       // not offered on this platform, still filled and saved
};

extern const RThemeSlot gThemeSlots[RThemeSlot::kCount];
