#include "RConfigStream.h"
#include "RTheme.h"

#include <utility>

namespace {

constexpr int kCurrentVersion = 17013;
constexpr int kFirstVersionWithRecord = 87;
constexpr int kFirstVersionWithSlotNumbers = 8002;
constexpr int kFirstVersionWithNative = 12000;
constexpr int kFirstVersionWithRounded = 12001;
constexpr int kFirstVersionWithStyles = 8018;
constexpr int kLastVersionWithOldStyles = 15017;
constexpr int kLastVersionWithoutRoundedScrollBars = 16004;
constexpr int kLastVersionWithoutTallerTabs = 16025;
// Mask words 2 and 3, 4 and 5 came with later slots.
constexpr int kMaskWordsFrom[RTheme::kMaskWords] = {0, 0, 10008, 10008, 14010, 16001};

// The record as stored, read or written by one layout so that the two cannot drift apart.
struct ThemeRecord
{
    QString name;
    std::vector<std::pair<int32_t, uint32_t>> modified;
    uint64_t mask[RTheme::kMaskWords] = {};
    int native = 0;
    int flags = 0;
    int rounded = 0;
    int resetOnSwitch = 1;
    int resetOnSwitchNoAsk = 0;
    std::vector<std::pair<int32_t, uint32_t>> custom;
    QString customBase;
    QString customName;
    int customNative = 0;
    int customFlags = 0;
    int customRounded = 0;
    RSyntaxStyleList styles;
    RSyntaxStyleList customStyles;
};

// A count of elements of elementBytes each. A negative count stands for none; one the rest of the file cannot
// hold fails the pass.
int Count(RConfigStream& io, int count, int elementBytes)
{
    io.Int(count);
    if (io.IsWriting() || io.Failed())
        return count;
    if (count < 0)
        return 0;
    if (Rint64(count) * elementBytes > io.BytesLeft()) {
        io.Fail();
        return 0;
    }
    return count;
}

void Entries(RConfigStream& io, std::vector<std::pair<int32_t, uint32_t>>& entries, bool withSlots)
{
    const int count = Count(io, int(entries.size()), withSlots ? 8 : 4);
    if (io.IsReading())
        entries.assign(size_t(count), {0, 0});
    for (int i = 0; i < count && !io.Failed(); ++i) {
        int slot = io.IsReading() ? i : entries[size_t(i)].first;
        int color = int(entries[size_t(i)].second);
        if (withSlots)
            io.Int(slot);
        io.Int(color);
        entries[size_t(i)] = {slot, uint32_t(color)};
    }
}

void Styles(RConfigStream& io, RSyntaxStyleList& styles)
{
    const int version = io.Version();
    const int count = Count(io, int(styles.size()), RSyntaxStyle::MinRecordBytes(version));
    for (int i = 0; i < count && !io.Failed(); ++i) {
        if (io.IsWriting()) {
            if (styles[size_t(i)]->Write(io.File(), version) < 0)
                io.Fail();
            continue;
        }
        auto style = std::make_unique<RSyntaxStyle>();
        if (style->Read(io.File(), version) < 0)
            io.Fail();
        else
            styles.push_back(std::move(style));
    }
}

void Layout(RConfigStream& io, ThemeRecord& r)
{
    const int version = io.Version();
    io.String(r.name);
    Entries(io, r.modified, version >= kFirstVersionWithSlotNumbers);
    for (int i = 0; i < RTheme::kMaskWords; ++i) {
        if (version >= kMaskWordsFrom[i]) {
            Rint64 word = Rint64(r.mask[i]);
            io.Int64(word);
            r.mask[i] = uint64_t(word);
        }
    }
    io.Int(r.native);
    io.Int(r.flags);
    io.Int(r.rounded, kFirstVersionWithRounded);
    io.Int(r.resetOnSwitch);
    io.Int(r.resetOnSwitchNoAsk);
    Entries(io, r.custom, true);
    io.String(r.customBase);
    io.String(r.customName);
    io.Int(r.customNative);
    io.Int(r.customFlags);
    io.Int(r.customRounded, kFirstVersionWithRounded);
    if (version >= kFirstVersionWithStyles) {
        Styles(io, r.styles);
        Styles(io, r.customStyles);
    }
}

void PutEntries(RTheme& theme, const std::vector<std::pair<int32_t, uint32_t>>& entries)
{
    for (const auto& [slot, color] : entries) {
        if (slot >= 0 && slot < RTheme::kSlotCount)
            theme.SetColor(slot, int32_t(color));
    }
}

} // namespace

int RTheme::Write(FILE* file) const
{
    return WriteVersion(file, kCurrentVersion);
}

int RTheme::WriteVersion(FILE* file, int version) const
{
    if (version < kFirstVersionWithRecord)
        return 0;
    ThemeRecord r;
    r.name = fName;
    for (int i = 0; i < kSlotCount; ++i) {
        if (GetModified(i))
            r.modified.emplace_back(i, uint32_t(fColors[i].load(std::memory_order_relaxed)));
    }
    std::copy(std::begin(fModifiedMask), std::end(fModifiedMask), r.mask);
    r.native = fNative;
    r.flags = fFlags;
    r.rounded = fRounded;
    r.resetOnSwitch = fResetOnSwitch;
    r.resetOnSwitchNoAsk = fResetOnSwitchNoAsk;
    for (int i = 0; i < std::min({fCustomCount, int(fCustomIndex.size()), int(fCustomColor.size())}); ++i)
        r.custom.emplace_back(fCustomIndex[size_t(i)], fCustomColor[size_t(i)]);
    r.customBase = fCustomBase;
    r.customName = fCustomName;
    r.customNative = fCustomNative;
    r.customFlags = fCustomFlags;
    r.customRounded = fCustomRounded;
    CopySyntaxStyles(r.styles, fStyles);
    if (fCustomStyles)
        CopySyntaxStyles(r.customStyles, *fCustomStyles);
    RConfigStream io(file, false, version);
    Layout(io, r);
    return io.Failed() || !io.Check() ? -1 : 0;
}

int RTheme::Read(FILE* file, int version)
{
    if (version < kFirstVersionWithRecord)
        return 0;
    // The whole record first: a damaged one changes nothing.
    ThemeRecord r;
    RConfigStream io(file, true, version);
    Layout(io, r);
    if (io.Failed() || !io.Check())
        return -1;

    ChangeTheme(r.name, 1, 0);
    PutEntries(*this, r.modified);
    for (int i = 0; i < kMaskWords; ++i) {
        if (version >= kMaskWordsFrom[i])
            fModifiedMask[i] = r.mask[i];
    }
    if (version >= kFirstVersionWithNative)
        fNative = r.native;
    fFlags = r.flags;
    if (version >= kFirstVersionWithRounded)
        fRounded = r.rounded;
    if (version <= kLastVersionWithoutRoundedScrollBars)
        fRounded |= 0x30;
    else if (version <= kLastVersionWithoutTallerTabs)
        fRounded |= 0x20;
    fResetOnSwitch = r.resetOnSwitch;
    fResetOnSwitchNoAsk = r.resetOnSwitchNoAsk;

    ClearCustomArrays();
    fCustomCount = int(r.custom.size());
    for (const auto& [slot, color] : r.custom) {
        fCustomIndex.push_back(slot);
        fCustomColor.push_back(color);
    }
    fCustomBase = r.customBase;
    fCustomName = r.customName;
    fCustomNative = r.customNative;
    fCustomFlags = r.customFlags;
    if (version >= kFirstVersionWithRounded)
        fCustomRounded = r.customRounded;
    if (IsCustomTheme()) {
        // Rebuilt from its base and its own entries; the modified colours read above are dropped.
        PutEntries(*this, r.custom);
        ChangeTheme(fName, 1, 0);
    }

    if (version >= kFirstVersionWithStyles) {
        RSyntaxStyleList previous;
        previous.swap(fStyles);
        for (auto& style : r.styles) {
            ResolveSyntaxStyle(*style, previous, version);
            fStyles.push_back(std::move(style));
        }
        if (version <= kLastVersionWithOldStyles) {
            fDark.store(-1, std::memory_order_relaxed);
            DeleteOldSyntaxStyles();
            const int variantA = (fName == QLatin1String("Sunset Sky") || fName == QLatin1String("Bright Sky")) ? 0 : 1;
            CreateStyles(IsDark(), 0, 0, variantA);
        }
        if (!r.customStyles.empty())
            fCustomStyles = std::make_unique<RSyntaxStyleList>(std::move(r.customStyles));
    }
    return 0;
}
