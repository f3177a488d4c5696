#include "RScrollBar.h"

#include <algorithm>
#include <climits>

RScrollBar::RScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    connect(this, &QScrollBar::valueChanged, this, &RScrollBar::BaseValueChanged);
}

void RScrollBar::SetupSlider(Rint64 minimum, Rint64 maximum, Rint64 pageStep, Rint64 value, int singleStep)
{
    if (maximum < 0)
        maximum = 0;
    fMinimum = minimum;
    fMaximum = maximum;
    fPageStep = pageStep;
    fValue = value;
    fScale = 1;
    Rint64 sliderMaximum = maximum;
    Rint64 sliderPage = pageStep;
    if (maximum > INT_MAX) {
        while (sliderMaximum > INT_MAX) {
            fScale *= 2;
            sliderMaximum >>= 1;
        }
        sliderPage = pageStep / fScale;
    }
    // setRange moves the slider, which reports back; the value is set again below.
    const QSignalBlocker blocker(this);
    setRange(0, int(maximum / fScale));
    setPageStep(sliderPage > 0 ? int(std::min<Rint64>(sliderPage, INT_MAX)) : 1);
    setSingleStep(singleStep > 0 ? singleStep : 1);
    SetValue(value);
}

void RScrollBar::SetValue(Rint64 value)
{
    fValue = value;
    const QSignalBlocker blocker(this);
    setValue(int(value / fScale));
}

void RScrollBar::ChangeValue(Rint64 value)
{
    SetValue(std::max(fMinimum, std::min(value, fMaximum)));
    emit ValueChanged(fValue);
}

void RScrollBar::BaseValueChanged(int value)
{
    fValue = std::min<Rint64>(Rint64(value) * fScale, fMaximum);
    emit ValueChanged(fValue);
}
