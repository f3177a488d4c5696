#pragma once

#include <QSlider>

// A slider that shows its value in a tool tip at the handle while it changes, as a number or as a percentage of
// 255.
class RSlider : public QSlider
{
    Q_OBJECT

public:
    explicit RSlider(QWidget* parent = nullptr);
    explicit RSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    void ShowToolTip();
    // "128", or with showPercent "50%".
    QString ToolTipText() const;

    int showPercent = 0;

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void sliderChange(SliderChange change) override;
};
