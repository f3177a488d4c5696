#pragma once

#include "RStyle.h"

// The style installed on Linux: RStyle plus themed menus, thin scroll bars, a finer tool-button panel and its own
// metrics.
class RStyleUnix : public RStyle
{
    Q_OBJECT

public:
    RStyleUnix() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // Makes a new RStyleUnix the application style when the current style is one of the desktop styles it is
    // built to sit over; with a debug level the current style's class is printed first. 1 when installed.
    static int Install(int debugLevel);
    // Whether scroll bars of the widget are painted by this style.
    static int UseThemedScrollBar(const QWidget* widget);

private:
    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
};
