#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

// A vertical line the user drags sideways to resize the panel beside it; only a small grip is drawn.
class RResizeLine : public QFrame
{
    Q_OBJECT

public:
    explicit RResizeLine(QWidget* parent = nullptr);
    // The signal below shares the name; connect it with qOverload<int>.
    using QFrame::resize;

    // The grip's 2 x 2 squares, bottom-right, in widget coordinates.
    static QList<QRect> GripSquares(const QSize& size);

    QPoint lastGlobalPos; // of the last press or reported move

signals:
    void resize(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
