#pragma once

#include "RTypes.h"

#include <QColor>

// Colour values are plain 32-bit numbers (see RTypes.h); they become QColor only for painting.
// Special values: -1 no colour, -2..-5 desktop palette roles, top byte 0xFD a theme style reference.

extern const RColor gColorNone;
extern const RColor gColorRed;
extern const RColor gColorBlue;
extern const RColor gColorGreen;
extern const RColor gColorWhite;
extern const RColor gColorLightGray;
extern const RColor gColorMedGray;
extern const RColor gColorDarkGray;
extern const RColor gColorBlack;

// A foreground and background pair, as carried by ranges and cells.
class RTextColor
{
public:
    RTextColor() = default;
    RTextColor(RColor foreground, RColor background) : fore(foreground), back(background) {}

    // Lays the other pair over this one: -1 keeps this colour, a style reference takes the theme's colour.
    void ApplyColor(const RTextColor& other);

    int Write(FILE* file) const;
    int Read(FILE* file);

    bool operator==(const RTextColor&) const = default;

    RColor fore = 0;
    RColor back = 0;
};

// The theme lives in a higher layer; it installs these look-ups when it exists. Each returns the colour of a
// template style (1..20) and stores 0 in the status, or -1 with a status of -1 for a style it does not define.
using RStyleColorLookup = RColor (*)(int style, int* status);
void R_SetStyleColorLookups(RStyleColorLookup fore, RStyleColorLookup back);
RColor R_LookupStyleForeColor(int style, int* status);
RColor R_LookupStyleBackColor(int style, int* status);
// Whether the current theme is dark (1) or not (0); 0 until the theme installs its answer. Any thread.
using RDarkThemeQuery = int (*)();
void R_SetDarkThemeQuery(RDarkThemeQuery query);
int R_IsDarkTheme();
// The current theme's colour of a numbered slot; -1 until the theme installs its answer. Any thread.
using RThemeSlotLookup = RColor (*)(int slot);
// Answers the lookup it replaced, for a caller that puts it back.
RThemeSlotLookup R_SetThemeSlotLookup(RThemeSlotLookup lookup);
RColor R_LookupThemeSlotColor(int slot);
// The colour a slot paints with: its own, or else the one of the slot it leaves its colour to. Main thread.
RThemeSlotLookup R_SetThemeColorLookup(RThemeSlotLookup lookup);
RColor R_LookupThemeColor(int slot);

RColor R_MakeRColor(const QColor& color);
RColor R_MapPaletteColor(RColor value);
QColor R_MakeQColor(RColor value, int alpha = 255);
RColor R_ScaleColor(RColor value, double factor);
RColor R_BlendColor(RColor first, RColor second, double factor);
bool R_IsColorGrayscale(RColor value);
int R_GetAlpha(RColor value);
RColor R_MakeStyledColor(int style);
bool R_IsStyledColor(RColor value);
int R_ExtractStyle(RColor value);
QString R_ColorToString(RColor value);
