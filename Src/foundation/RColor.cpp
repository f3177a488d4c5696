#include "RColor.h"

#include "RSettingsStream.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <atomic>

const RColor gColorNone = -1;
const RColor gColorRed = 0x0000FF;
const RColor gColorBlue = 0xFF0000;
const RColor gColorGreen = 0x008000;
const RColor gColorWhite = 0xFFFFFF;
const RColor gColorLightGray = 0xD0D0D0;
const RColor gColorMedGray = 0x808080;
const RColor gColorDarkGray = 0x404040;
const RColor gColorBlack = 0;

namespace {

constexpr unsigned kStyleMarker = 0xFD000000u;

std::atomic<RStyleColorLookup> gStyleForeLookup{nullptr};
std::atomic<RStyleColorLookup> gStyleBackLookup{nullptr};
std::atomic<RDarkThemeQuery> gDarkThemeQuery{nullptr};
std::atomic<RThemeSlotLookup> gThemeSlotLookup{nullptr};
std::atomic<RThemeSlotLookup> gThemeColorLookup{nullptr};

RColor LookupStyle(const std::atomic<RStyleColorLookup>& lookup, int style, int* status)
{
    if (RStyleColorLookup fn = lookup.load(std::memory_order_acquire))
        return fn(style, status);
    if (status)
        *status = -1;
    return gColorNone;
}

int Red(RColor c)
{
    return c & 0xFF;
}
int Green(RColor c)
{
    return (c >> 8) & 0xFF;
}
int Blue(RColor c)
{
    return (c >> 16) & 0xFF;
}

RColor FromChannels(int red, int green, int blue)
{
    return std::clamp(red, 0, 255) | (std::clamp(green, 0, 255) << 8) | (std::clamp(blue, 0, 255) << 16);
}

RColor ApplyLayer(RColor mine, RColor other, std::atomic<RStyleColorLookup>& lookup)
{
    if (other == gColorNone)
        return mine;
    if (R_IsStyledColor(other))
        return LookupStyle(lookup, R_ExtractStyle(other), nullptr);
    return other;
}

} // namespace

void R_SetStyleColorLookups(RStyleColorLookup fore, RStyleColorLookup back)
{
    gStyleForeLookup.store(fore, std::memory_order_release);
    gStyleBackLookup.store(back, std::memory_order_release);
}

RColor R_LookupStyleForeColor(int style, int* status)
{
    return LookupStyle(gStyleForeLookup, style, status);
}

RColor R_LookupStyleBackColor(int style, int* status)
{
    return LookupStyle(gStyleBackLookup, style, status);
}

void R_SetDarkThemeQuery(RDarkThemeQuery query)
{
    gDarkThemeQuery.store(query, std::memory_order_release);
}

int R_IsDarkTheme()
{
    RDarkThemeQuery query = gDarkThemeQuery.load(std::memory_order_acquire);
    return query ? query() : 0;
}

RThemeSlotLookup R_SetThemeSlotLookup(RThemeSlotLookup lookup)
{
    return gThemeSlotLookup.exchange(lookup, std::memory_order_acq_rel);
}

RColor R_LookupThemeSlotColor(int slot)
{
    RThemeSlotLookup lookup = gThemeSlotLookup.load(std::memory_order_acquire);
    return lookup ? lookup(slot) : gColorNone;
}

RThemeSlotLookup R_SetThemeColorLookup(RThemeSlotLookup lookup)
{
    return gThemeColorLookup.exchange(lookup, std::memory_order_acq_rel);
}

RColor R_LookupThemeColor(int slot)
{
    RThemeSlotLookup lookup = gThemeColorLookup.load(std::memory_order_acquire);
    return lookup ? lookup(slot) : gColorNone;
}

void RTextColor::ApplyColor(const RTextColor& other)
{
    fore = ApplyLayer(fore, other.fore, gStyleForeLookup);
    back = ApplyLayer(back, other.back, gStyleBackLookup);
}

int RTextColor::Write(FILE* file) const
{
    R_WriteInt(fore, file);
    R_WriteInt(back, file);
    return 0;
}

int RTextColor::Read(FILE* file)
{
    R_ReadInt(&fore, file);
    R_ReadInt(&back, file);
    return 0;
}

RColor R_MakeRColor(const QColor& color)
{
    return color.red() + color.green() * 0x100 + color.blue() * 0x10000;
}

RColor R_MapPaletteColor(RColor value)
{
    if (value > -2 || value < -5)
        return value;
    const QPalette palette = QGuiApplication::palette();
    switch (value) {
    case -2:
        return R_MakeRColor(palette.color(QPalette::Window));
    case -3:
        return R_MakeRColor(palette.color(QPalette::Mid));
    case -4:
        return R_ScaleColor(R_MakeRColor(palette.color(QPalette::Mid)), 1.3);
    default:
        return R_MakeRColor(palette.color(QPalette::Midlight));
    }
}

QColor R_MakeQColor(RColor value, int alpha)
{
    if (alpha < 0 || alpha > 255)
        return QColor();
    const RColor c = R_MapPaletteColor(value);
    return QColor(Red(c), Green(c), Blue(c), alpha);
}

RColor R_ScaleColor(RColor value, double factor)
{
    auto scale = [factor](int channel) { return int(std::min(channel * factor, 255.0)); };
    return FromChannels(scale(Red(value)), scale(Green(value)), scale(Blue(value)));
}

RColor R_BlendColor(RColor first, RColor second, double factor)
{
    if (first == gColorNone)
        return second;
    auto blend = [factor](int a, int b) { return int(std::min(a + factor * (b - a), 255.0)); };
    return FromChannels(blend(Red(first), Red(second)), blend(Green(first), Green(second)),
                        blend(Blue(first), Blue(second)));
}

bool R_IsColorGrayscale(RColor value)
{
    return Red(value) == Green(value) && Green(value) == Blue(value);
}

int R_GetAlpha(RColor value)
{
    return int(unsigned(value) >> 24);
}

RColor R_MakeStyledColor(int style)
{
    return RColor(unsigned(style) | kStyleMarker);
}

bool R_IsStyledColor(RColor value)
{
    return (unsigned(value) & 0xFF000000u) == kStyleMarker;
}

int R_ExtractStyle(RColor value)
{
    return int(unsigned(value) & 0x00FFFFFFu);
}

QString R_ColorToString(RColor value)
{
    if (value < 0 || value >= 0x1000000)
        return QStringLiteral("-1");
    return QString::asprintf("0x%06X", unsigned(value));
}
