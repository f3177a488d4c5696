#pragma once

#include <QFrame>

// An owner-drawn box: its painting, left-button presses and hover moves go to the owner as signals.
class RPaintBox : public QFrame
{
    Q_OBJECT

public:
    explicit RPaintBox(QWidget* parent = nullptr);

signals:
    void paint(QWidget* box, QPainter* painter);
    // (0, 0) when the pointer leaves.
    void hover(QPoint pos);
    void mousePress(QPoint pos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
