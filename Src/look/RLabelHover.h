#pragma once

#include <QLabel>

// A clickable label on a soft background that strengthens under the mouse.
class RLabelHover : public QLabel
{
    Q_OBJECT

public:
    explicit RLabelHover(QWidget* parent = nullptr);

    void SetHover(int hover);

    bool fHover = false;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
