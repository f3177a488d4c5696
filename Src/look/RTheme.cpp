#include "RTheme.h"

#include <algorithm>

RTheme* gTheme = nullptr;

// Entries of the fall-back chain are filled with the built-in themes; until then no slot falls back.
int RTheme::fChain[kSlotCount] = {};

namespace {

RColor CurrentStyleFore(int style, int* status)
{
    if (gTheme)
        return gTheme->GetStyleForeColor(style, status);
    if (status)
        *status = -1;
    return gColorNone;
}

RColor CurrentStyleBack(int style, int* status)
{
    if (gTheme)
        return gTheme->GetStyleBackColor(style, status);
    if (status)
        *status = -1;
    return gColorNone;
}

} // namespace

RTheme::RTheme()
{
    std::fill(std::begin(fColors), std::end(fColors), gColorNone);
    static const bool chainReady = [] {
        std::fill(std::begin(fChain), std::end(fChain), -1);
        // Colour pairs of the foundation resolve template styles through the current theme.
        R_SetStyleColorLookups(CurrentStyleFore, CurrentStyleBack);
        return true;
    }();
    (void)chainReady;
}

RColor RTheme::GetColor(int slot) const
{
    RColor value = fColors[slot];
    for (int next = fChain[slot]; value == gColorNone && next != -1; next = fChain[next])
        value = fColors[next];
    return value;
}

QColor RTheme::GetQColor(int slot) const
{
    return R_MakeQColor(GetColor(slot), 255);
}

void RTheme::SetColor(int slot, RColor value)
{
    fColors[slot] = value;
}

RTextColor RTheme::GetTextColor(int slot) const
{
    return GetTextColor(slot, slot + 1);
}

RTextColor RTheme::GetTextColor(int foreSlot, int backSlot) const
{
    return RTextColor(fColors[foreSlot], fColors[backSlot]);
}

RTextColor RTheme::GetModifiedColor() const
{
    return GetTextColor(31, 32);
}

RColor RTheme::StyleColor(int style, int slotOffset, int* status) const
{
    if (status)
        *status = (style < 0 || style > kStyleCount) ? -1 : 0;
    if (style < 1 || style > kStyleCount)
        return gColorNone;
    return GetColor(kFirstStyleSlot + 2 * (style - 1) + slotOffset);
}

RColor RTheme::GetStyleForeColor(int style, int* status) const
{
    return StyleColor(style, 0, status);
}

RColor RTheme::GetStyleBackColor(int style, int* status) const
{
    return StyleColor(style, 1, status);
}
