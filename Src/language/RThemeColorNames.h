#pragma once

#include <QString>

// Theme colours the interpreter writes into the HTML of its messages, by theme colour index.
constexpr int kThemeColorText = 81;
constexpr int kThemeColorWarningText = 123;
constexpr int kThemeColorWarningBack = 124;
constexpr int kThemeColorErrorText = 125;
constexpr int kThemeColorErrorBack = 126;

// "#rrggbb" of the current theme's colour. The theme layer sits above the language and installs its lookup with
// R_SetThemeColorNameHook; until then (and for an empty answer) fixed light-theme defaults hold. Unknown indexes
// give black.
QString R_GetThemeColorName(int index);
// Null restores the defaults. Set on the main thread before any run starts.
void R_SetThemeColorNameHook(QString (*hook)(int index));
