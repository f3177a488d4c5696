#pragma once

#include "RColor.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>

class QWidget;
class RFloatingDockWidget;
class RTheme;
class RThemeCommandsHost;

// The View menu's theme commands, and carrying the current theme (gTheme) and the configured fonts to every part of
// the window: palettes, toolbars, status bar, docks and their tables, dock headers, the title bars of the frame and
// of the floating windows, the application bars and the documents. The window's command slots forward here
// (tools/catalogue/commands.tsv). Main thread only.
class RThemeCommands
{
public:
    explicit RThemeCommands(RThemeCommandsHost& host) : fHost(host) {}

    // The built-in themes of the View menu's first entries, in the order of UseBuiltInTheme's numbers.
    static constexpr const char* kBuiltInThemes[] = {"Sunset Sky", "Starry Sky", "Bright Sky", "Morning Sky"};
    void UseBuiltInTheme(int index);
    // The user's own theme, the one entry after the shipped ones when there is one.
    void UseCustomTheme();
    // The index-th entry of the older themes' list; nothing when there is no such entry.
    void UseOlderTheme(int index);
    // 1 switched, 0 the user cancelled the keep-or-reset question (nothing changed then).
    int ChangeTheme(const QString& name);

    // Carries gTheme to every part of the window; repaint != 0 repaints the window and each dock at once.
    void ApplyTheme(int repaint);
    void ApplyThemeToAppBar(QWidget* bar);
    // null: the main frame and every floating window.
    void ApplyThemeToTitleBar(RFloatingDockWidget* floating);
    void ApplyThemeToFloatingDockWidget(RFloatingDockWidget* floating);
    void ApplyTitleBarHeight(RFloatingDockWidget* floating);
    // A floating window, just made, takes the theme and the title bar's height.
    void ApplyThemeToNewFloatingWindow(RFloatingDockWidget* floating);
    // The frame of the window the tab bar sits in redraws its window mask.
    void UpdateTitleMask(QWidget* tabBar);
    void ApplyFonts();

    // One style-sheet rule in the two slots' colours; empty when both are none.
    static QString BuildStyleSheet(const QString& selector, int foreSlot, int backSlot);
    // The six title-bar colours in the order the frame takes them: background, text, icons, icon background, icon
    // hover and close hover (the hovers blended over the background by their opacity slots).
    static QList<QColor> BuildTitleBarColors(const RTheme& theme);
    // Sets the role in every colour group to the slot's colour; a slot that resolves to none leaves the role alone.
    static void SetPaletteRole(QPalette& palette, QPalette::ColorRole role, int slot);

private:
    RThemeCommandsHost& fHost;
    // The find and modified colours last carried to the documents: hits keep the colours they were made with until
    // the theme's own colours change.
    RTextColor fLastFind;
    RTextColor fLastModified;
};
