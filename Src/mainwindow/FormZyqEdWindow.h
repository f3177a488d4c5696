#pragma once

#include "RFrameWindow.h"

#include <functional>

class QLabel;
class RFrameCentralWidget;
class RLabelTitle;
class RTitleBarTabs;
class RToolButton;
class TFormZyqEd;

// The frameless top-level window of the program: its own title bar with the program button and the current tab
// group's tabs, and the main window below. Built once at start-up. Main thread only.
class TFormZyqEdWindow : public RFrameWindow
{
    Q_OBJECT

public:
    static constexpr int kTitleBarHeight = 36;
    static constexpr int kCaptionButtonWidth = 32;

    explicit TFormZyqEdWindow(QWidget* parent = nullptr);
    ~TFormZyqEdWindow() override;

    TFormZyqEd* MainWindow() const { return fMainWindow; }
    // Makes the main window inside the frame; empty makes a TFormZyqEd. Tests make one whose later parts answer
    // as doubles.
    static std::function<TFormZyqEd*(QWidget* parent)> fCreateMainWindow;
    RFrameCentralWidget* CentralFrame() const { return fFrame; }
    RToolButton* TitleBarButton() const { return fTitleBarButton; }
    RTitleBarTabs* TitleBarTabs() const { return fTitleBarTabs; }
    // The title drawn in the title bar while the tabs are not there, and the open project's label beside the tabs.
    RLabelTitle* TitleLabel() const { return fTitleLabel; }
    QLabel* ProjectLabel() const { return fLabel; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The main window inside sees no move of the frame; it keeps the normal geometry from here.
    void moveEvent(QMoveEvent* event) override;

private:
    RFrameCentralWidget* fFrame = nullptr;
    TFormZyqEd* fMainWindow = nullptr;
    RToolButton* fTitleBarButton = nullptr;
    RLabelTitle* fTitleLabel = nullptr;
    RTitleBarTabs* fTitleBarTabs = nullptr;
    QLabel* fLabel = nullptr;
};
