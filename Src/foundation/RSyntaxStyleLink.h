#pragma once

#include "RColor.h"

#include <QString>

// The theme's list of syntax styles, as the highlighting built-ins of the template language reach it. The theme
// lives in a higher layer and installs these hooks when it exists; until then the list is empty and nothing is
// added. The list belongs to the main thread: call these there (callers on other threads hop over first).
struct RSyntaxStyleHooks
{
    int (*count)() = nullptr;
    // The current colours of the style at the index (that of the variant the theme uses).
    RTextColor (*colors)(int index) = nullptr;
    // The index of the style of exactly that name, -1 when none.
    int (*find)(const QString& name) = nullptr;
    // Adds a style at the end of the list with those light and dark colours; its index.
    int (*add)(const QString& name, const RTextColor& light, const RTextColor& dark) = nullptr;
};

void R_SetSyntaxStyleHooks(const RSyntaxStyleHooks& hooks);
int R_GetSyntaxStyleCount();
// -1, -1 for an index outside the list.
RTextColor R_GetSyntaxStyleColor(int index);
int R_FindSyntaxStyle(const QString& name);
// -1 without a theme.
int R_AddSyntaxStyle(const QString& name, const RTextColor& light, const RTextColor& dark);
