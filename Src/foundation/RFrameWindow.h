#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// Base of the top-level windows that draw their own frame (the main window and floating tab windows). The window
// system adds no frame, so geometry() is the whole window as the user sees it, frame included; placement code
// measures and moves these windows through it and recognises them by their class. The title bar, caption buttons
// and border are drawn by an RFrameCentralWidget set as the central widget. Main thread only.
class RFrameWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RFrameWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    RFrameWindow(QWidget* parent, const QColor& clearColor);
    ~RFrameWindow() override;

    QColor ClearColor() const { return fClearColor; }
    // The widget that fills the window; owned by the window.
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const { return fCentralWidget; }

    // Moves or resizes the window through the window system (edges empty: a move). Without a window manager the
    // system refuses, and the caller then moves the window by mouse deltas itself.
    bool StartSystemMove();
    bool StartSystemResize(Qt::Edges edges);

    // Sees every event of every frame window before the window does; returning true stops the event.
    static std::function<bool(RFrameWindow*, QEvent*)> fEventFilter;
    // Replaces the window system's move and resize for tests; edges empty means a move.
    static std::function<bool(RFrameWindow*, Qt::Edges)> fSystemDragHook;

signals:
    void titleBarClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor fClearColor = QColor(0, 0, 0);
    QWidget* fCentralWidget = nullptr;
};
