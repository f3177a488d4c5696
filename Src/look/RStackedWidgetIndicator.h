#pragma once

#include <QWidget>

// The row of page dots under an animated stack: the current page's dot is larger, the hovered one stronger, and a
// click asks for that page.
class RStackedWidgetIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit RStackedWidgetIndicator(QWidget* parent = nullptr);

    void SetCount(int count);
    void SetCurrentIndex(int index);
    void SetHoverIndex(int index);
    static int GetHeight() { return kDot; }
    int GetWidth() const { return kDot * fCount; }

    static constexpr int kDot = 24;
    int fCount = 0;
    int fCurrentIndex = 0;
    int fHoverIndex = -1;

signals:
    void clicked(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
