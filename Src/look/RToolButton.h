#pragma once

#include <QColor>
#include <QToolButton>

class QStyleOptionToolButton;

// A tool button with optional decorations (close cross, menu triangles, icon after the caption, caption arrow), a
// pressed look its owner sets, and its own press handling for drop-down buttons. Owners set the public switches
// right after construction. The style gets an RStyleOptionToolButton.
class RToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit RToolButton(QWidget* parent = nullptr);

    void SetPressed(int value);
    void SetCustColor(const QColor& color);
    void CancelMouseOver();

    int mouseOver = 0;
    int transparent = 1;
    int rightIcon = 0;
    int dimArrow = 0;
    int showX = 0;
    int arrowBar = 0;
    int showOptionMenu = 0;
    int showOptionMenuUp = 0;
    int noAutoRaise = 0;
    int pressed = 0;
    int customPress = 0;
    int doubleClickPresses = 0;
    int menuArrowUp = 0;
    QColor custColor;

signals:
    void popup();
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void DrawX(QPainter* painter, const QStyleOptionToolButton& option);
    void DrawOptionMenu(QPainter* painter, const QStyleOptionToolButton& option, int up);
    void DrawArrow(QPainter* painter, const QStyleOptionToolButton& option);
    void DrawRightIcon(QPainter* painter);

private:
    QColor DecorationColor() const;
};
