#include "RTheme.h"

#include "RThemeSlotNames.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

RTheme* gTheme = nullptr;

int RTheme::fChain[kSlotCount];

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

} // namespace

RColor RTheme::CurrentStyleFore(int style, int* status)
{
    if (gTheme)
        return gTheme->GetStyleForeColor(style, status);
    if (status)
        *status = -1;
    return gColorNone;
}

RColor RTheme::CurrentSlotColor(int slot)
{
    // As GetTextColor answers: the slot's own value, not its chain.
    return gTheme && slot >= 0 && slot < kSlotCount ? gTheme->GetTextColor(slot, slot).fore : gColorNone;
}

RColor RTheme::CurrentStyleBack(int style, int* status)
{
    if (gTheme)
        return gTheme->GetStyleBackColor(style, status);
    if (status)
        *status = -1;
    return gColorNone;
}

RColor RTheme::CurrentPaintedColor(int slot)
{
    return gTheme && slot >= 0 && slot < kSlotCount ? gTheme->GetColor(slot) : gColorNone;
}

RTheme::RTheme()
{
    static const int* const chain = AllocateColorChain();
    (void)chain;
    for (auto& slot : fColors)
        slot.store(gColorNone, kRelaxed);
    for (auto& slot : fResolved)
        slot.store(gColorNone, kRelaxed);
    ChangeTheme(QString(), 1, 0);
}

RTheme::~RTheme()
{
    ClearCustomArrays();
}

const int* RTheme::AllocateColorChain()
{
    static const bool filled = [] {
        for (int i = 0; i < kSlotCount; ++i)
            fChain[i] = gThemeSlots[i].chain;
        // Colour pairs of the foundation resolve template styles through the current theme.
        R_SetStyleColorLookups(CurrentStyleFore, CurrentStyleBack);
        R_SetThemeSlotLookup(CurrentSlotColor);
        R_SetThemeColorLookup(CurrentPaintedColor);
        return true;
    }();
    (void)filled;
    return fChain;
}

RColor RTheme::GetColor(int slot) const
{
    return fResolved[slot].load(kRelaxed);
}

void RTheme::ResolveChains()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        RColor value = fColors[slot].load(kRelaxed);
        for (int next = fChain[slot]; value == gColorNone && next != -1; next = fChain[next])
            value = fColors[next].load(kRelaxed);
        fResolved[slot].store(value, kRelaxed);
    }
}

QColor RTheme::GetQColor(int slot) const
{
    return R_MakeQColor(GetColor(slot), 255);
}

QColor RTheme::GetBaseQColor(int slot) const
{
    return R_MakeQColor(fColors[slot].load(kRelaxed), 255);
}

void RTheme::SetColor(int slot, RColor value)
{
    fColors[slot].store(value, kRelaxed);
    ResolveChains();
}

RTextColor RTheme::GetTextColor(int slot) const
{
    return GetTextColor(slot, slot + 1);
}

RTextColor RTheme::GetTextColor(int foreSlot, int backSlot) const
{
    return RTextColor(fColors[foreSlot].load(kRelaxed), fColors[backSlot].load(kRelaxed));
}

RTextColor RTheme::GetFindColor() const
{
    return GetTextColor(RSlot::FindResultsFore, RSlot::FindResultsBack);
}

RTextColor RTheme::GetModifiedColor() const
{
    return GetTextColor(RSlot::HexModifiedFore, RSlot::HexModifiedBack);
}

RTextColor RTheme::GetWarningColor() const
{
    return GetTextColor(RSlot::StatusWarningFore, RSlot::StatusWarningBack);
}

RTextColor RTheme::GetBookmarkColor() const
{
    return GetTextColor(RSlot::EditorBookmarksFore, RSlot::EditorBookmarksBack);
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

int RTheme::IsDark() const
{
    int dark = fDark.load(kRelaxed);
    if (dark == -1) {
        const QColor back = GetQColor(RSlot::EditorBack);
        const int computed = std::max({back.red(), back.green(), back.blue()}) < 128 ? 1 : 0;
        // A theme switch stores its own answer; only an empty cache is filled here.
        fDark.compare_exchange_strong(dark, computed, kRelaxed);
        dark = computed;
    }
    return dark;
}

QColor RTheme::MakeDisabledColor(const QColor& color, int backSlot, int alphaSlot) const
{
    const RColor back = GetColor(backSlot);
    if (back == gColorNone)
        return color;
    const QColor b = R_MakeQColor(back, 255);
    const double alpha = fColors[alphaSlot].load(kRelaxed);
    auto mix = [alpha](int under, int over) { return std::clamp(int(under + (over - under) * alpha / 255.0), 0, 255); };
    return QColor(mix(b.red(), color.red()), mix(b.green(), color.green()), mix(b.blue(), color.blue()));
}

QColor RTheme::GetLineColor()
{
    if (gTheme && (gTheme->fNative & kNativeDialogs))
        return QColor(168, 172, 178);
    return gTheme ? gTheme->GetQColor(RSlot::DialogLinesFore) : QColor(168, 172, 178);
}

int RTheme::GetModified(int slot) const
{
    return (fModifiedMask[slot / 64] >> (slot % 64)) & 1 ? 1 : 0;
}

void RTheme::SetModified(int slot, int on)
{
    const uint64_t bit = uint64_t(1) << (slot % 64);
    if (on)
        fModifiedMask[slot / 64] |= bit;
    else
        fModifiedMask[slot / 64] &= ~bit;
}

int RTheme::IsModified(int skipAdded) const
{
    for (uint64_t word : fModifiedMask) {
        if (word)
            return 1;
    }
    return IsStylesModified(skipAdded);
}

void RTheme::SetNative(int bits, int on)
{
    fNative = on ? (fNative | bits) : (fNative & ~bits);
}

void RTheme::SetRounded(int bits, int on)
{
    fRounded = on ? (fRounded | bits) : (fRounded & ~bits);
}

int RTheme::SetFlag(int bits, int on)
{
    fFlags = on ? (fFlags | bits) : (fFlags & ~bits);
    return fFlags;
}

int RTheme::IsCustomTheme() const
{
    return fName.startsWith(QLatin1String("Custom")) ? 1 : 0;
}

QString RTheme::GetCustomDescriptiveName() const
{
    if (fCustomName == QLatin1String("Custom"))
        return fCustomName;
    return QStringLiteral("Custom (") + fCustomName + QLatin1Char(')');
}

void RTheme::ClearCustomArrays()
{
    fCustomIndex.clear();
    fCustomColor.clear();
    fCustomStyles.reset();
}

void RTheme::Copy(const RTheme& other)
{
    if (&other == this)
        return;
    for (int i = 0; i < kSlotCount; ++i)
        fColors[i].store(other.fColors[i].load(kRelaxed), kRelaxed);
    ResolveChains();
    std::copy(std::begin(other.fModifiedMask), std::end(other.fModifiedMask), fModifiedMask);
    fNative = other.fNative;
    fFlags = other.fFlags;
    fRounded = other.fRounded;
    fName = other.fName;
    fResetOnSwitch = other.fResetOnSwitch;
    fResetOnSwitchNoAsk = other.fResetOnSwitchNoAsk;
    fDark.store(other.fDark.load(kRelaxed), kRelaxed);
    fCustomCount = other.fCustomCount;
    ClearCustomArrays();
    if (fCustomCount > 0) {
        fCustomIndex = other.fCustomIndex;
        fCustomColor = other.fCustomColor;
        fCustomIndex.resize(size_t(fCustomCount), -1);
        fCustomColor.resize(size_t(fCustomCount), uint32_t(gColorNone));
    }
    fCustomBase = other.fCustomBase;
    fCustomName = other.fCustomName;
    fCustomNative = other.fCustomNative;
    fCustomFlags = other.fCustomFlags;
    fCustomRounded = other.fCustomRounded;
    CopySyntaxStyles(fStyles, other.fStyles);
    if (other.fCustomStyles) {
        fCustomStyles = std::make_unique<RSyntaxStyleList>();
        CopySyntaxStyles(*fCustomStyles, *other.fCustomStyles);
    }
}
