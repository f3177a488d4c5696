#pragma once

class QAction;
class QMenu;
class RListMenuWriter;

// The View > Themes entries: the built-in themes, the user's own theme and the older themes' list, the current
// theme (gTheme) checked. Main thread only.
class RThemeMenuList
{
public:
    // The entries of the form the list lives in.
    struct Menus
    {
        // In the order of RThemeCommands::kBuiltInThemes.
        QAction* builtIn[4] = {};
        QAction* custom = nullptr;
        QMenu* older = nullptr;
    };

    RThemeMenuList(RListMenuWriter& writer, const Menus& menus) : fWriter(writer), fMenus(menus) {}

    // rebuild 1 makes the older themes' entries again, else only the checks follow the theme.
    void Update(int rebuild);

private:
    RListMenuWriter& fWriter;
    Menus fMenus;
};
