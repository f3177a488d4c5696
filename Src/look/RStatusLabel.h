#pragma once

#include "RColor.h"

#include <QLabel>
#include <QPoint>

class QMenu;

// One field of the main window's status bar: highlights under the mouse or as a warning, pops a menu up above
// itself or reports clicks, and marks that it has a menu.
class RStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RStatusLabel(QWidget* parent = nullptr);

    void SetHighlight(int highlight);
    void SetHover(int hover);
    void SetAllowHover(int allow);
    // Where the menu of the given size opens: above the field, right-aligned with it near the screen's right edge.
    QPoint MenuPosition(const QSize& menuSize) const;

    bool fHighlight = false;
    RColor fHighlightBackColor = 0x00ABFF; // orange: red in the low byte
    RColor fHighlightTextColor = 0x000000;
    bool fAllowHover = false;
    bool fHover = false;
    bool fShowMenuMarker = false;
    RColor fHoverBackColor = 0x444444;
    RColor fHoverTextColor = 0xFFFFFF;
    QMenu* fMenu = nullptr;
    int fRightInset = 0;

public slots:
    void On_unhover();

signals:
    void clicked(const QPoint& globalPos);
    void rightClicked(const QPoint& globalPos);
    void aboutToShow();
    void toolTipAboutToShow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool InActiveArea(qreal x) const { return qRound(x) < width() - fRightInset; }
    void DrawFieldText(QPainter& painter, const QRect& rect, RColor color);
};
