#pragma once

#include "RThemeCommandsHost.h"

class TFormZyqEd;

// The main window as the theme and font commands see it: its frame and floating windows, its docks, toolbars and
// bars, the question dialog, and the panels and documents of the layers above the look that take the theme.
class RMainThemeHost : public RThemeCommandsHost
{
public:
    explicit RMainThemeHost(TFormZyqEd* window) : fWindow(window) {}

    QMainWindow* MainWindow() override;
    QWidget* FrameWindow() override;
    RFrameCentralWidget* MainFrame() override;
    QWidget* MainTitleBarTabs() override;
    QList<RFloatingDockWidget*> FloatingWindows() override;
    QList<QDockWidget*> Docks() override;
    QList<QToolBar*> ToolBars() override;
    QList<QWidget*> AppBars() override;
    int Ask(const QString& text, const QString& checkText, int* check, const QString& label1, int role1,
            const QString& label2, int role2, const QString& label3, int role3) override;
    void ReturnFocus() override;
    void UpdateThemeMenu() override;
    void ApplyThemeToMenuBar() override;
    void ApplyThemeToToolButtons() override;
    void ApplyThemeToPanels(int repaint) override;
    void ApplyThemeToBarParts(QWidget* bar) override;
    void RecolourDocuments(const RTextColor& oldFind, bool findChanged, bool modifiedChanged) override;
    void ApplyFontsToPanels() override;

private:
    TFormZyqEd* fWindow;
};
