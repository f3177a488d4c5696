#pragma once

#include <QWidget>

class RFloatingDockWindow;
class RTabWidgetStack;

// The content of a floating document window: holds its tab stack, titles the window after the current tab, takes
// dropped files and passes Alt and menu mnemonics on to the main window. Main thread only.
class RFloatingDockWidget : public QWidget
{
    Q_OBJECT

public:
    RFloatingDockWidget(QWidget* parent, RFloatingDockWindow* window);
    ~RFloatingDockWidget() override;

    RFloatingDockWindow* Window() const { return fWindow; }
    RTabWidgetStack* GetTabWidgetStack() const;
    void UpdateTitle();
    void SetShowFilenameInTitle(int show);

    // The outer size of the floating window resized last; new floating windows take it.
    static int fRecentWidth;
    static int fRecentHeight;

    int fWindowIndex = -1;
    bool fShowFilenameInTitle = false;
    bool fDeleting = false;

signals:
    void hidden();
    void activated();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    RFloatingDockWindow* fWindow;
};
