#include "RComboBoxColor.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// Swatch height c, the step d between the two, and the margin m that centres the pair vertically.
struct SwatchMetrics
{
    explicit SwatchMetrics(int height) : c(int(height / 2.5)), d(int(c / 1.5)), m((height + d - 2 * c) / 2) {}
    int c, d, m;
};

void DrawSwatch(QPainter& painter, const QRect& rect, RColor color, const QColor& outline)
{
    painter.setPen(outline);
    if (color == gColorNone)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(R_MakeQColor(color, 255));
    // A one-pixel pen reaches one pixel past the rectangle's size.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

RComboBoxColor::RComboBoxColor(QWidget* parent) : QComboBox(parent) {}

RComboBoxColor::~RComboBoxColor() = default;

void RComboBoxColor::SetTextColor(const RTextColor& color)
{
    if (color == textColor)
        return;
    textColor = color;
    update();
}

QRect RComboBoxColor::BackSwatchRect(const QSize& size)
{
    const SwatchMetrics s(size.height());
    return QRect(size.width() - 1 - s.m - 3 * s.c - 15, s.m, 3 * s.c, s.c);
}

QRect RComboBoxColor::ForeSwatchRect(const QSize& size)
{
    const SwatchMetrics s(size.height());
    return QRect(size.width() - 1 - 2 * s.m - 3 * s.c - 15, s.m + s.c - s.d, 3 * s.c, s.c);
}

void RComboBoxColor::paintEvent(QPaintEvent*)
{
    // Frame and label exactly as the plain combo box paints them.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    const QColor outline = palette().color(QPalette::Mid);
    DrawSwatch(painter, BackSwatchRect(size()), textColor.back, outline);
    DrawSwatch(painter, ForeSwatchRect(size()), textColor.fore, outline);
}
