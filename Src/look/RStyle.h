#pragma once

#include <QProxyStyle>

// The application's widget style: sits over the toolkit's default style and paints headers, tool-button panels,
// group boxes, table focus frames, status-bar separators and the tool-bar extension icon in the theme's colours.
// Tab-bar pieces and the small arrows go to the tab bar's painting functions. Everything else is the base's.
class RStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // No base given: the toolkit's default style for the desktop becomes the base.
    RStyle();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // 1 when this style paints the headers of the widget.
    static int UseThemedHeaders(const QWidget* widget);
    // The small arrows of tool buttons, combo boxes and menus, through the tab bar's arrow; 0 when it declines.
    static int DrawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget,
                         const QStyle* style);

    // Whether the slot holds a value of its own (the fall-back chain is not followed).
    static bool IsSlotSet(int slot);

private:
    void drawToolButtonPanel(const QStyleOption* option, QPainter* painter) const;
    void drawDropDown(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawHeaderSection(const QStyleOption* option, QPainter* painter) const;
    void drawHeaderLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawToolButton(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    bool drawGroupBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
};
