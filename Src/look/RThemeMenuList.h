#pragma once

#include "RThemeCommands.h"

#include <array>
#include <iterator>

class QAction;
class QMenu;
class RListMenuWriter;

// The View > Themes entries: the built-in themes, the user's own theme and the older themes' list, the current
// theme (gTheme) checked. Main thread only.
class RThemeMenuList
{
public:
    // In the order of RThemeCommands::kBuiltInThemes.
    using BuiltIn = std::array<QAction*, std::size(RThemeCommands::kBuiltInThemes)>;

    RThemeMenuList(RListMenuWriter& writer, const BuiltIn& builtIn, QAction* custom, QMenu* older)
        : fWriter(writer), fBuiltIn(builtIn), fCustom(custom), fOlder(older)
    {
    }

    // rebuild 1 makes the older themes' entries again, else only the checks follow the theme.
    void Update(int rebuild);

private:
    RListMenuWriter& fWriter;
    BuiltIn fBuiltIn;
    QAction* fCustom;
    QMenu* fOlder;
};
