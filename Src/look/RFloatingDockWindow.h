#pragma once

#include "RFrameWindow.h"

class RFloatingDockWidget;
class RFrameCentralWidget;
class RTitleBarTabs;

// A top-level frameless window holding a tab stack of its own, with its groups' tab bars in its title bar.
// Closing it closes its documents (through the tab host) and hides it; the main window deletes it when its last
// group goes. Main thread only.
class RFloatingDockWindow : public RFrameWindow
{
    Q_OBJECT

public:
    static constexpr int kTitleBarHeight = 36;
    static constexpr int kCaptionButtonWidth = 32;

    explicit RFloatingDockWindow(QWidget* parent = nullptr);
    ~RFloatingDockWindow() override;

    RFloatingDockWidget* ContentWidget() const { return fContent; }
    RFrameCentralWidget* CentralFrame() const { return fFrame; }
    RTitleBarTabs* TitleBarTabs() const { return fTitleBarTabs; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RFrameCentralWidget* fFrame;
    RFloatingDockWidget* fContent;
    RTitleBarTabs* fTitleBarTabs;
};
