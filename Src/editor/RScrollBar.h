#pragma once

#include "RTypes.h"

#include <QScrollBar>

// A scroll bar over a 64-bit range. The slider's own range is an int, so the range is mapped onto it by a
// power-of-two scale: slider units = range units / scale. Main thread only.
class RScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit RScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Sets the range, page and value; a single step of 0 or less becomes 1.
    void SetupSlider(Rint64 minimum, Rint64 maximum, Rint64 pageStep, Rint64 value, int singleStep);
    void SetValue(Rint64 value);
    // Sets the value and reports it as a move of the slider would, so that what the bar scrolls follows.
    void ChangeValue(Rint64 value);

    Rint64 GetMinimum() const { return fMinimum; }
    Rint64 GetMaximum() const { return fMaximum; }
    Rint64 GetPageStep() const { return fPageStep; }
    Rint64 GetValue() const { return fValue; }
    Rint64 GetScale() const { return fScale; }

signals:
    void ValueChanged(Rint64 value);

public slots:
    void BaseValueChanged(int value);

private:
    Rint64 fMinimum = 0;
    Rint64 fMaximum = 0;
    Rint64 fPageStep = 0;
    Rint64 fValue = 0;
    Rint64 fScale = 1;
};
