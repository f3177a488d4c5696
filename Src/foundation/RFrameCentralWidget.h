#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

class QToolButton;
class RFrameWindow;

// The frame of an RFrameWindow: a title bar with the window's icon and title, a widget at its left (such as tabs in
// the title bar) and minimize, maximize and close buttons at its right; a thin resize border around the content.
// A press on the free title area moves the window, a press on the border resizes it, a double click on the title
// area toggles maximized. Child widgets in the title bar take their own presses; a press they leave falls through
// to the title bar. Main thread only.
class RFrameCentralWidget : public QWidget
{
    Q_OBJECT

public:
    // The frame border where presses resize the window.
    static constexpr int kBorder = 4;

    explicit RFrameCentralWidget(RFrameWindow* window);
    ~RFrameCentralWidget() override;

    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const { return fCentral; }
    void setTitleVisible(bool visible);
    void setIconVisible(bool visible);
    void setTitleBarHeight(int height);
    int titleBarHeight() const { return fTitleBarHeight; }
    void setCaptionButtonWidth(int width);
    int captionButtonWidth() const { return fCaptionButtonWidth; }
    // transparent: the widget lets presses through to the title bar as a whole.
    void setLeftTitleBarWidget(QWidget* widget, bool transparent = false);
    QWidget* leftTitleBarWidget() const { return fLeft; }
    // The theme's title-bar colours, in this order; the hovers are opaque already. The palette goes to the caption
    // buttons and the left widget.
    void setTitleBarColors(const QColor& background, const QColor& text, const QColor& icon,
                           const QColor& iconBackground, const QColor& iconHover, const QColor& closeHover,
                           const QPalette& palette);
    // The colours last given, in the order above.
    QList<QColor> TitleBarColors() const;
    // Title-bar children route presses through their own masks on this platform; the frame only repaints.
    void updateWindowMask();

    // The resize edges at a point of this widget; none outside the border or while maximized or full screen.
    Qt::Edges EdgesAt(const QPoint& pos) const;
    QRect TitleBarRect() const;
    QToolButton* CloseButton() const { return fClose; }
    QToolButton* MaximizeButton() const { return fMaximize; }
    QToolButton* MinimizeButton() const { return fMinimize; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Relayout();
    int Border() const;
    void ToggleMaximized();

    RFrameWindow* fWindow;
    QPointer<QWidget> fCentral;
    QPointer<QWidget> fLeft;
    QToolButton* fMinimize;
    QToolButton* fMaximize;
    QToolButton* fClose;
    int fTitleBarHeight = 30;
    int fCaptionButtonWidth = 45;
    bool fTitleVisible = true;
    bool fIconVisible = true;
    void StyleCaptionButtons();

    QColor fBackground = QColor(37, 35, 35);
    QColor fText = QColor(230, 230, 230);
    QColor fIcon = QColor(230, 230, 230);
    QColor fIconBackground;
    QColor fIconHover = QColor(70, 70, 70);
    QColor fCloseHover = QColor(232, 17, 35);
    // A manual move or resize when the window system refuses one: the edges (none for a move), the press point
    // in global coordinates and the window's geometry then.
    bool fManualDrag = false;
    Qt::Edges fDragEdges;
    QPoint fDragStart;
    QRect fDragGeometry;
};
