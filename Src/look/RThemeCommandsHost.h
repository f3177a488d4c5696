#pragma once

#include <QList>

class QDockWidget;
class QMainWindow;
class QString;
class QToolBar;
class QWidget;
class RFloatingDockWidget;
class RFrameCentralWidget;
class RTextColor;

// What the theme and font commands need of the window that runs them, which lives in a higher layer and hands
// itself over when it makes the commands. Main thread only.
class RThemeCommandsHost
{
public:
    virtual ~RThemeCommandsHost() = default;

    // The program's main window (its palette, status bar, menu bar and style), the frame window it sits in and that
    // frame's title bar; the last two null before the frame exists.
    virtual QMainWindow* MainWindow() = 0;
    virtual QWidget* FrameWindow() = 0;
    virtual RFrameCentralWidget* MainFrame() = 0;
    virtual QWidget* MainTitleBarTabs() = 0;
    // The floating windows, the dock panels and the user's toolbars, in the window's order.
    virtual QList<RFloatingDockWidget*> FloatingWindows() = 0;
    virtual QList<QDockWidget*> Docks() = 0;
    virtual QList<QToolBar*> ToolBars() = 0;
    // The find, go-to and select bars that exist.
    virtual QList<QWidget*> AppBars() = 0;

    // The window's question with three buttons and a check box (a test may answer instead): the role of the button.
    virtual int Ask(const QString& text, const QString& checkText, int* check, const QString& label1, int role1,
                    const QString& label2, int role2, const QString& label3, int role3) = 0;
    // Gives the keyboard focus back to the document after a command.
    virtual void ReturnFocus() = 0;
    // The View menu's theme entries follow the current theme.
    virtual void UpdateThemeMenu() = 0;

    // The parts of the window above this layer take the theme: the menu bar, the tab bars' scroll buttons, the dock
    // panels and start page, the status bar's fields, the options dialog; repaint != 0 repaints them at once.
    virtual void ApplyThemeToMenuBar() = 0;
    virtual void ApplyThemeToToolButtons() = 0;
    virtual void ApplyThemeToPanels(int repaint) = 0;
    // A bar's own parts beyond its palette.
    virtual void ApplyThemeToBarParts(QWidget* bar) = 0;
    // Every document repaints in the theme: hits in the old find colour take the new one (findChanged), modified
    // bytes the theme's (modifiedChanged), bookmarks and template ranges theirs.
    virtual void RecolourDocuments(const RTextColor& oldFind, bool findChanged, bool modifiedChanged) = 0;
    // The panels take the configuration's fonts.
    virtual void ApplyFontsToPanels() = 0;
};
