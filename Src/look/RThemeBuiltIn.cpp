#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

using namespace RSlot;

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

const QString kSunsetSky = QStringLiteral("Sunset Sky");
const QString kBrightSky = QStringLiteral("Bright Sky");

struct BuiltInTheme
{
    const char* name;
    const char* kind; // suffix in the theme lists
    int dark;
    int native;
    int rounded;
    int older; // offered among the older themes
};

// "Gray Sky" is accepted from stored settings and never offered; any other name is treated like it.
const BuiltInTheme kBuiltIns[] = {
    {"Sunset Sky", " (Dark)", 1, 0, 0x33, 0},      {"Starry Sky", " (Dark)", 1, 0, 0x33, 0},
    {"Bright Sky", " (Light)", 0, 0x200, 0x33, 0}, {"Morning Sky", " (Light)", 0, 0x200, 0x33, 0},
    {"Evening Sky", " (Dark)", 1, 0x300, 0, 1},    {"Blue Sky", " (Light)", 0, 0x300, 0, 1},
    {"Rain Cloud", " (Light)", 0, 0x300, 0, 1},    {"Day & Night", " (Mixed)", 0, 0x300, 0, 1},
    {"Midnight", " (Dark)", 1, 0x300, 0, 1},       {"Classic", " (Light)", 0, 0x31B, 0, 1},
};
const BuiltInTheme kOtherTheme = {"", "", 0, 0x300, 0, 0};

const BuiltInTheme& FindBuiltIn(const QString& name)
{
    for (const BuiltInTheme& theme : kBuiltIns) {
        if (name == QLatin1String(theme.name))
            return theme;
    }
    return kOtherTheme;
}

// The base table: for each slot it names, its value in light and in dark themes. Slots it leaves out stay unset
// and take their colour through the fall-back chain.
struct BaseEntry
{
    int slot;
    RColor light;
    RColor dark;
};

const BaseEntry kBase[] = {
    {AppBack, 0xFFFFFF, 0xFFFFFF},
    {AppFore, 0x000000, 0x000000},
    {MenuBarFore, 0x000000, 0xD5D5D5},
    {DockHeaderFore, 0x000000, 0xD5D5D5},
    {DockHeaderBack, 0xE6E6E6, 0x2E3132},
    {StatusBarBack, 0xF0F0F0, 0x373B3C},
    {StatusWarningFore, 0x000000, 0xFFFFFF},
    {StatusWarningBack, 0x99FFFF, 0x2E6B8C},
    {EditorFore, 0x000000, 0x000000},
    {EditorBack, 0xFFFFFF, 0xFFFFFF},
    {EditorHighlightLineBack, 0x00FFFF, 0xFF6C0E},
    {HexAddressesFore, 0x808080, 0x9A9A9A},
    {HexAddressesBack, 0xF4F4F4, 0x2E3132},
    {EditorAddressSeparatorLineFore, 0xD0D0D0, 0x4A4F50},
    {EditorRulerBack, 0xF4F4F4, 0x2E3132},
    {EditorRulerLineFore, 0xD0D0D0, 0x4A4F50},
    {EditorRulerMarkerFore, 0x0000FF, 0x6B6BFF},
    {EditorCaretFore, 0x000000, 0xFFFFFF},
    {EditorHighlightHexBack, 0x00FFFF, 0x1A6B6B},
    {EditorWhitespaceFore, 0xC0C0C0, 0x606060},
    {HexModifiedFore, 0x0000FF, 0x6B6BFF},
    {HexAreaSeparatorFore, 0xD0D0D0, 0x4A4F50},
    {HexAlternatingLinesBack, 0xF7F7F7, 0x292C2D},
    {HexDivisionLinesFore, 0xE0E0E0, 0x3A3E3F},
    {HexSectorLinesFore, 0x8080FF, 0x505080},
    {HexHighlightByteBack, 0xCCFFFF, 0x3C4A4A},
    {HexHighlightVariableBracketsBack, 0x9999FF, 0x4C4C7F},
    {FindResultsBack, 0x80FFFF, 0x932F50},
    {FindSelectionLockBack, 0xC0E0FF, 0x20405A},
    {CompareDifferenceBack, 0xC0C0FF, 0x40407F},
    {CompareOnlyInBack, 0xC0FFC0, 0x407F40},
    {StartupFore, 0x000000, 0xD5D5D5},
    {StartupBack, 0xFFFFFF, 0x2E3132},
    {DockTabsSelectedBack, 0xFFFFFF, 0x2E3132},
    {DockTabsHighlightedBack, 0xE8E8E8, 0x464B4C},
    {DockTabsFore, 0x000000, 0xD5D5D5},
    {DockTabsBack, 0xF0F0F0, 0x373B3C},
    {FileTabsSelectedBack, 0xFFFFFF, 0x2E3132},
    {FileTabsHighlightedBack, 0xE8E8E8, 0x464B4C},
    {FileTabsFore, 0x000000, 0xD5D5D5},
    {FileTabsBack, 0xF0F0F0, 0x373B3C},
    {FileTabsDivisionLineFore, 0xC0C0C0, 0x575757},
    {TemplateResultsHeaderBack, 0xF0F0F0, 0x373B3C},
    {TemplateResultsLineFore, 0xC0C0C0, 0x4A4F50},
    {AppBarBack, 0xF0F0F0, 0x373B3C},
    {AppBarArrowsFore, 0x606060, 0xA0A0A0},
    {AppBarLineFore, 0xC0C0C0, 0x4A4F50},
    {AppBarInfoTextFore, 0x808080, 0x9A9A9A},
    {TableBack, 0xFFFFFF, 0x2E3132},
    {TableAlternatingRowsBack, 0xF7F7F7, 0x323637},
    {TableInactiveSelectedRowBack, 0xE0E0E0, 0x464B4C},
    {TableGroupHeadingRowFore, 0x000000, 0xD5D5D5},
    {TableGroupHeadingRowBack, 0xE8E8E8, 0x464B4C},
    {MenuBarSelectedBack, 0xE0E0E0, 0x464B4C},
    {MenuBarHighlightedBack, 0xE8E8E8, 0x505556},
    {GraphFore, 0x000000, 0xD5D5D5},
    {GraphBack, 0xFFFFFF, 0x2E3132},
    {GraphFindItemFore, 0xFF8040, 0xFF9A5A},
    {GraphFindSelectedFore, 0x0080FF, 0x40A0FF},
    {GraphProcessReadFore, 0x00A000, 0x40C040},
    {GraphProcessReadWriteFore, 0x0000C0, 0x4040E0},
    {GraphProcessSelectedBack, 0xC0E0FF, 0x20405A},
    {GraphProcessSelectedFore, 0x000000, 0xD5D5D5},
    {GraphFindMarkerFore, 0x0000FF, 0x6B6BFF},
    {GraphEmptyFore, 0x808080, 0x808080},
    {GraphEmptyBack, 0xF0F0F0, 0x373B3C},
    {GraphHistogramItemFore, 0xC08040, 0xD09A5A},
    {GraphHistogramSelectedFore, 0x0080FF, 0x40A0FF},
    {GraphCompareDifferenceFore, 0x4040FF, 0x6B6BFF},
    {GraphCompareOnlyInFore, 0x40C040, 0x60D060},
    {GraphCompareSelectedFore, 0xFF8000, 0xFFA040},
    {EditorBookmarksBack, 0x80C0FF, 0x20507F},
    {TableHighlightedRowBack, 0xF5EDE5, 0x3E4344},
    {TableEditFore, 0x000000, 0xD5D5D5},
    {TableEditBack, 0xFFFFFF, 0x232627},
    {OutputWarningFore, 0x0060C0, 0xFF66B3},
    {OutputErrorFore, 0x0000D0, 0x6B6BFF},
    {EditorInactiveCaretFore, 0x808080, 0x9A9A9A},
    {EditorBreakpointFore, 0xFFFFFF, 0xFFFFFF},
    {EditorBreakpointBack, 0x2020C0, 0x20207F},
    {EditorDebugActiveLineFore, 0x000000, 0xFFFFFF},
    {EditorDebugActiveLineBack, 0x60FFFF, 0x206B6B},
    {EditorAddressHoverMarkerFore, 0x0080FF, 0x40A0FF},
    {EditorAddressEndMarkerFore, 0x0000FF, 0x6B6BFF},
    {StatusBarLineFore, 0xD0D0D0, 0x4A4F50},
    {StatusBarHighlightedBack, 0xE0E0E0, 0x464B4C},
    {TableHeaderBack, 0xF0F0F0, 0x373B3C},
    {TableHeaderOutlineFore, 0xD0D0D0, 0x4A4F50},
    {TableHeaderHighlightBack, 0xE0E0E0, 0x464B4C},
    {TableGridLinesFore, 0xE0E0E0, 0x3E4344},
    {TableSelectedCellFore, 0x000000, 0xFFFFFF},
    {EditorWrapLineFore, 0xE0E0E0, 0x3E4344},
    {ToolBarButtonHighlightedBack, 0xF0D8B0, 0x505556},
    {ToolBarButtonSelectedBack, 0xE8C890, 0x5A5F60},
    {ToolBarButtonDownBack, 0xE0B880, 0x646A6B},
    {AppBarResizerFore, 0xA0A0A0, 0x6A6F70},
    {ToolBarButtonHighlightedBackAlpha, 255, 255},
    {ToolBarButtonSelectedBackAlpha, 255, 255},
    {ToolBarButtonDownBackAlpha, 255, 255},
    {EditorSelectedForeAlpha, 255, 255},
    {EditorSelectedBackAlpha, 255, 255},
    {EditorScrollIndicatorLineBackAlpha, 64, 64},
    {ToolBarDisabledTextFore, 0x808080, 0x808080},
    {MiniMapSeparatorLineFore, 0xD0D0D0, 0x4A4F50},
    {MiniMapTextSelectionBoxBack, 0x808080, 0xA0A0A0},
    {MiniMapHexSelectionBoxBack, 0x808080, 0xA0A0A0},
    {MiniMapOptionsButtonFore, 0x606060, 0xA0A0A0},
    {ScrollBarBack, 0xF0F0F0, 0x2E3132},
    {ScrollBarButtonFore, 0x606060, 0xA0A0A0},
    {ScrollBarSliderBack, 0xC8C8C8, 0x5A5F60},
    {ScrollBarSliderHighlightedBack, 0xB0B0B0, 0x6A6F70},
    {ScrollBarSliderPressedBack, 0x909090, 0x7A7F80},
    {MenuFore, gColorNone, 0xF0F0F0},
    {MenuBack, 0xF0F0F0, 0x464B4C},
    {MenuItemDisabledFore, 0x808080, 0x808080},
    {MenuItemHighlightedBack, 0xFFE8CC, 0x6A6F70},
    {MenuSeparatorFore, 0xD0D0D0, 0x5A5F60},
    {DialogDisabledTextForeAlpha, 128, 128},
    {DialogEntryFieldBack, 0xFFFFFF, 0x232627},
    {DialogEntryFieldOutlineFore, 0xA0A0A0, 0x5A5F60},
    {DialogEntryFieldFocusFore, 0xD77800, 0xD77800},
    {DialogEntryFieldHighlightFore, 0xD77800, 0xD77800},
    {DialogToolTipFore, 0x000000, 0xD5D5D5},
    {DialogToolTipBack, 0xE1FFFF, 0x373B3C},
    {DialogButtonFore, 0x000000, 0xD5D5D5},
    {DialogButtonBack, 0xF0F0F0, 0x464B4C},
    {DialogButtonOutlineFore, 0xA0A0A0, 0x5A5F60},
    {DialogButtonFocusFore, 0xD77800, 0xD77800},
    {DialogHighlightFore, 0xFFFFFF, 0xFFFFFF},
    {DialogHighlightBack, 0xD77800, 0x9A5A1E},
    {DialogLinkFore, 0xCC6600, 0xFFAA55},
    {DialogReserved, 0xDCDCDC, 0x484D4F},
    {DialogLinesFore, 0xD0D0D0, 0x5A5F60},
    {DialogItemHeaderFore, 0x000000, 0xD5D5D5},
    {DialogItemHeaderBack, 0xF0F0F0, 0x373B3C},
    {MiniMapTextSelectionBoxBackAlpha, 48, 48},
    {MiniMapHexSelectionBoxBackAlpha, 48, 48},
    {MiniMapTextSelectionBoxHighlightedBackAlpha, 64, 64},
    {MiniMapHexSelectionBoxHighlightedBackAlpha, 64, 64},
    {MiniMapHexHighlightLineBack, 0x00FFFF, 0xFF6C0E},
    {MiniMapHexHighlightLineBackAlpha, 64, 64},
    {EditorMiddleClickScrollerFore, 0x404040, 0xD5D5D5},
    {EditorMiddleClickScrollerBack, 0xFFFFFF, 0x2E3132},
    {EditorMiddleClickScrollerBackAlpha, 200, 200},
    {EditorInactiveCaretForeAlpha, 128, 128},
    {HexHighlightLineBack, 0x00FFFF, 0xFF6C0E},
    {HexHighlightLineBackAlpha, 31, 28},
    {HexHighlightVariableBack, 0x80C0FF, 0x20507F},
    {HexHighlightVariableBackAlpha, 64, 64},
    {HexHighlightStructBack, 0xC0C0C0, 0x606060},
    {HexHighlightStructBackAlpha, 32, 32},
    {MiniMapHexHighlightStructBack, 0xC0C0C0, 0x606060},
    {MiniMapHexHighlightStructBackAlpha, 64, 64},
    {DialogItemHighlightBackAlpha, 64, 64},
    {EditorHighlightLineBackAlpha, 31, 28},
    {EditorMatchBraceBack, 0xC0FFC0, 0x406040},
    {EditorAutoHighlightBack, 0xE0E0E0, 0x4A4F50},
    {EditorAddressHighlightBack, 0x80C0FF, 0x20507F},
    {EditorAddressHighlightBackAlpha, 96, 96},
    // The fold guides: the editor's text colour at a quarter, never the background the chain would give.
    {EditorSectionLinesFore, 0x000000, 0xD5D5D5},
    {EditorSectionLinesForeAlpha, 64, 64},
    {TitleBarBack, 0xF7F7F7, 0x222727},
    {TitleBarFore, 0x000000, 0xDCDCDC},
    {TitleBarIconsFore, 0x000000, 0xDCDCDC},
    {TitleBarIconHoverBack, 0xE0E0E0, 0x3A3F40},
    {TitleBarCloseHoverBack, 0x0060BF, 0x0060BF},
    {TitleBarIconHoverBackAlpha, 255, 255},
    {TitleBarCloseHoverBackAlpha, 255, 255},
    {FileTabsTearLineFore, 0x0000FF, 0x6B6BFF},
    {FileTabsCloseIconFore, 0x606060, 0xA0A0A0},
    {FileTabsCloseIconDisabledFore, 0xC0C0C0, 0x5A5F60},
    {FileTabsCloseIconHoverBack, 0xC0C0C0, 0x5A5F60},
    {FileTabsCloseIconHoverBackAlpha, 128, 128},
    {FileTabsAccentLineFore, 0xD77800, 0xD77800},
    {TitleBarDisabledTextFore, 0x000000, 0xDCDCDC},
    {TitleBarDisabledTextForeAlpha, 128, 128},
    {GraphHistogramHighlightFore, 0x00C0FF, 0x40D0FF},
    {EditorHighlightTextBack, 0x80FFFF, 0x2A6060},
};

// The frame of the dark themes, laid over the base table's dark column.
const BaseEntry kDarkSet[] = {
    {AppBack, 0x373B3C, 0},    {AppFore, 0xD5D5D5, 0},         {EditorFore, 0xD5D5D5, 0},
    {EditorBack, 0x2E3132, 0}, {TableHeaderFore, 0xD5D5D5, 0}, {GraphLabelsFore, 0xD5D5D5, 0},
    {DialogFore, 0xD5D5D5, 0}, {DialogBack, 0x373B3C, 0},      {DialogEntryFieldFore, 0xD5D5D5, 0},
};

// Template style backgrounds: base colour in dark and light themes, dark and light factors, for each style pair
// (style t and its accent t + 1); the marker's accent has its own light factor.
struct StyleRow
{
    RColor dark;
    RColor light;
    double darkFactor;
    double lightFactor;
    double accentLightFactor;
};

const StyleRow kStyleRows[] = {
    {0x462D99, 0x9A88EC, 1.0, 0.0, 0.0}, // sHeading1
    {0x326CA2, 0x83AFE2, 1.0, 0.0, 0.0}, // sHeading2
    {0x2E8D8D, 0xA6F9F9, 1.0, 0.0, 0.0}, // sHeading3
    {0x3333FF, 0x3333FF, 0.5, 0.5, 0.5}, // sHeading4
    {0x4CEE56, 0x4CEE56, 0.5, 0.5, 0.5}, // sSection1
    {0xFFFF33, 0xFFFF33, 0.5, 0.5, 0.5}, // sSection2
    {0xEE5F70, 0xEE5F70, 0.5, 0.5, 0.5}, // sSection3
    {0x4163D2, 0x4163D2, 0.5, 0.5, 0.5}, // sSection4
    {0x5555D5, 0x5555D5, 0.8, 0.5, 0.8}, // sMarker
};

void FillStyleSlots(int32_t* v, int dark)
{
    for (int row = 0; row < int(std::size(kStyleRows)); ++row) {
        const StyleRow& r = kStyleRows[row];
        for (int accent = 0; accent < 2; ++accent) {
            const int slot = RTheme::kFirstStyleSlot + 4 * row + 2 * accent;
            v[slot] = gColorNone;
            v[slot + 1] = RTheme::CreateStyleColor(dark ? r.dark : r.light, dark, accent, r.darkFactor,
                                                   accent ? r.accentLightFactor : r.lightFactor);
        }
    }
    v[StyleDataFore] = gColorNone;
    v[StyleDataBack] = dark ? 0x2D2D2D : 0xF4F4F4;
    v[StyleDataAccentFore] = gColorNone;
    v[StyleDataAccentBack] = dark ? 0xB84A4A : 0xFF9494;
}

void Unset(int32_t* v, std::initializer_list<int> numbers)
{
    for (int slot : numbers)
        v[slot] = gColorNone;
}

void ApplyOverrides(int32_t* v, const QString& base, RColor highlight)
{
    if (base == QLatin1String("Day & Night")) {
        v[AppBack] = 0x373B3D;
        v[AppFore] = 0xD5D5D5;
        v[MenuBarFore] = 0xABABAB;
        v[ToolBarFore] = 0x6C6C6C;
        v[StatusBarFore] = 0x000000;
        v[StatusBarBack] = 0xFFFFFF;
        v[DockTabsSelectedFore] = v[DockTabsHighlightedFore] = 0x000000;
        v[DockTabsHighlightedBack] = 0xABABAB;
        v[DockTabsFore] = 0xC0C0C0;
        v[FileTabsSelectedFore] = v[FileTabsHighlightedFore] = 0x000000;
        v[FileTabsFore] = 0xC0C0C0;
        v[FileTabsDivisionLineFore] = 0x575757;
    } else if (base == QLatin1String("Classic")) {
        v[AppBack] = -2;
        v[HexAddressesFore] = 0x000000;
        v[GraphFindItemFore] = 0xFF4040;
        v[GraphFindSelectedFore] = 0x008080;
    } else if (base == QLatin1String("Gray Sky")) {
        v[AppBack] = -2;
    } else if (base == QLatin1String("Rain Cloud")) {
        v[DockHeaderBack] = v[FileTabsSelectedBack] = 0xDCDCDC;
        v[HexAddressesBack] = v[EditorRulerBack] = 0xFFFFFF;
        v[TableInactiveSelectedRowBack] = gColorNone;
        v[HexAlternatingLinesBack] = 0xF0F0F0;
    } else if (RTheme::IsThemeDark(base)) {
        const bool sunset = base == kSunsetSky;
        for (const BaseEntry& e : kDarkSet)
            v[e.slot] = e.light;
        v[FindResultsBack] = sunset ? 0x43257F : 0x932F50;
        v[OutputWarningFore] = sunset ? 0x6D46F0 : 0xFF66B3;
        if (base == QLatin1String("Midnight")) {
            v[EditorFore] = 0xC0C0C0;
            v[EditorBack] = 0x000000;
            v[HexAlternatingLinesBack] = 0x232323;
        }
        if (sunset || base == QLatin1String("Starry Sky")) {
            v[EditorBack] = 0x202223;
            Unset(v, {6, 7, 18, 19, 21, 22, 33, 34, 65, 66, 67, 71, 85, 134, 137, 139, 141});
            v[TableSelectedCellFore] = R_ScaleColor(highlight, 1.4);
            v[DockHeaderHighlightedBack] = v[TableHeaderBack];
        } else {
            v[TableHeaderFore] = 0x000000;
        }
    } else if (base == QLatin1String("Morning Sky") || base == kBrightSky) {
        v[AppBack] = 0xEAEAEA;
        Unset(v, {6, 7, 18, 19, 21, 22, 33, 34, 66, 67, 71, 74, 85, 134});
        v[TableSelectedCellFore] = R_ScaleColor(highlight, 0.4);
        v[DockHeaderHighlightedBack] = v[TableHeaderBack];
        v[FileTabsHighlightedBack] = 0xF4E5CC;
    }
}

// GetColor over a table of values that is not stored yet.
RColor Resolve(const int32_t* v, int slot)
{
    RColor value = v[slot];
    for (int next = RTheme::fChain[slot]; value == gColorNone && next != -1; next = RTheme::fChain[next])
        value = v[next];
    return value;
}

} // namespace

int RTheme::IsThemeDark(const QString& name)
{
    return FindBuiltIn(name).dark;
}

RColor RTheme::CreateStyleColor(RColor base, int dark, int accent, double darkFactor, double lightFactor)
{
    int channels[3] = {base & 0xFF, (base >> 8) & 0xFF, (base >> 16) & 0xFF};
    for (int& c : channels) {
        if (dark) {
            c = std::min(int(c * darkFactor), 255);
            if (accent)
                c = int(c + (255 - c) * 0.13);
        } else {
            c = int(c + (255 - c) * lightFactor);
            if (accent)
                c = int(c * 0.88);
        }
        c = std::clamp(c, 0, 255);
    }
    return channels[0] | (channels[1] << 8) | (channels[2] << 16);
}

void RTheme::ChangeTheme(const QString& requested, int reset, int rebuildStyles)
{
    const QString name = requested; // may be fName itself
    const bool custom = name.startsWith(QLatin1String("Custom"));
    const QString base = custom ? fCustomBase : (name.isEmpty() ? kSunsetSky : name);
    fName = base;
    const BuiltInTheme& theme = FindBuiltIn(base);
    const int dark = theme.dark;

    RColor highlight = 0xD77800;
    RColor highlightedText = 0xFFFFFF;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette palette = QGuiApplication::palette();
        highlight = R_MakeRColor(palette.color(QPalette::Highlight));
        highlightedText = R_MakeRColor(palette.color(QPalette::HighlightedText));
    }

    // The new values are put together aside and stored once each, so that a painting thread never meets the
    // unset state in between.
    int32_t v[kSlotCount];
    std::fill(std::begin(v), std::end(v), gColorNone);
    for (const BaseEntry& e : kBase)
        v[e.slot] = dark ? e.dark : e.light;
    v[EditorSelectedFore] = highlightedText;
    v[EditorSelectedBack] = highlight;
    if (dark) {
        v[TableSelectedRowFore] = highlightedText;
        v[TableSelectedRowBack] = highlight;
    }
    FillStyleSlots(v, dark);
    ApplyOverrides(v, base, highlight);
    fNative = theme.native;
    fRounded = theme.rounded;

    if (custom) {
        fName = name;
        fNative = fCustomNative;
        fFlags = fCustomFlags;
        fRounded = fCustomRounded;
        const int count = std::min({fCustomCount, int(fCustomIndex.size()), int(fCustomColor.size())});
        for (int i = 0; i < count; ++i) {
            if (fCustomIndex[i] >= 0 && fCustomIndex[i] < kSlotCount)
                v[fCustomIndex[i]] = int32_t(fCustomColor[i]);
        }
    }
    if (reset) {
        std::fill(std::begin(fModifiedMask), std::end(fModifiedMask), 0);
    } else {
        for (int i = 0; i < kSlotCount; ++i) {
            if (GetModified(i))
                v[i] = fColors[i].load(kRelaxed);
        }
    }
    for (int i = 0; i < kSlotCount; ++i)
        fColors[i].store(v[i], kRelaxed);
    ResolveChains();
    const QColor back = R_MakeQColor(Resolve(v, EditorBack), 255);
    fDark.store(std::max({back.red(), back.green(), back.blue()}) < 128 ? 1 : 0, kRelaxed);

    ApplyStyles(dark, base, reset, rebuildStyles);
    if (custom && fCustomStyles) {
        for (const auto& s : *fCustomStyles)
            CreateStyle(s->fName, s->fColor, s->fBold, reset, 1, &s->fLightColor, &s->fDarkColor);
    }
    const int isDark = IsDark();
    for (const auto& s : fStyles) {
        if (s->fCustom)
            s->SwitchColor(isDark);
    }
}

void RTheme::ApplyStyles(int dark, const QString& base, int reset, int rebuildStyles)
{
    RSyntaxStyleList previous;
    if (rebuildStyles)
        previous.swap(fStyles);
    CreateStyles(dark, base == QLatin1String("Classic") ? 1 : 0, reset,
                 (base != kBrightSky && base != kSunsetSky) ? 1 : 0);
    for (const auto& s : previous) {
        if (!FindSyntaxStyle(s->fName) && !FindAlternateSyntaxStyle(s->fName))
            AddSyntaxStyle(s->fName, s->fColor, s->fBold, 0, 1, &s->fLightColor, &s->fDarkColor);
    }
}

QStringList RTheme::GetThemeList(int withKind, int withSeparators, int olderOnly, int withCustom) const
{
    QStringList list;
    auto add = [&list, withKind](const BuiltInTheme& theme) {
        QString entry = QLatin1String(theme.name);
        if (withKind)
            entry += QLatin1String(theme.kind);
        list << entry;
    };
    if (!olderOnly) {
        for (const BuiltInTheme& theme : kBuiltIns) {
            if (!theme.older)
                add(theme);
        }
    }
    if (withSeparators)
        list << QStringLiteral("-----Older Themes-----");
    for (const BuiltInTheme& theme : kBuiltIns) {
        if (theme.older)
            add(theme);
    }
    if (withCustom && !fCustomName.isEmpty()) {
        if (withSeparators)
            list << QStringLiteral("-----Custom Themes-----");
        list << GetCustomDescriptiveName();
    }
    return list;
}
