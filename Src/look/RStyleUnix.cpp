#include "RStyleUnix.h"

#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RUtilDraw.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <cstdio>

namespace {
constexpr int kNativeToolButtons = 128;
constexpr int kNativeScrollBars = 256;
constexpr int kRoundedScrollBars = 16;

QColor Slot(int slot)
{
    return gTheme->GetQColor(slot);
}

// A set slot's colour, else the palette's window colour.
QColor FillColour(int slot, const QStyleOption* option)
{
    return RStyle::IsSlotSet(slot) ? Slot(slot) : option->palette.color(QPalette::Window);
}

// Scales a length given for 96 dpi by the widget's (or the primary screen's) logical dpi.
qreal Scaled(qreal value, const QWidget* widget)
{
    qreal dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    return value * dpi / 96.0;
}

QRect Visual(const QStyleOption* option, const QRect& rect)
{
    return QStyle::visualRect(option->direction, option->rect, rect);
}
} // namespace

int RStyleUnix::Install(int debugLevel)
{
    static const char* const kNames[] = {"QCleanlooksStyle", "QCDEStyle", "QPlastiqueStyle", "QMotifStyle",
                                         "QWindowsStyle",    "QGtkStyle", "QFusionStyle"};
    const char* name = QApplication::style()->metaObject()->className();
    if (debugLevel) {
        std::printf("-Style:'%s'\n", name);
        std::fflush(stdout);
    }
    for (const char* candidate : kNames) {
        if (qstrcmp(name, candidate) == 0) {
            QApplication::setStyle(new RStyleUnix);
            return 1;
        }
    }
    return 0;
}

int RStyleUnix::UseThemedScrollBar(const QWidget* widget)
{
    if (!gTheme || (gTheme->fNative & kNativeScrollBars) || !(gTheme->fRounded & kRoundedScrollBars))
        return 0;
    if (gTheme->fNative & RTheme::kNativeDialogs) {
        for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
            // Dialogs, tool windows and pop-ups; a floating document window keeps the main window's look.
            if (w->windowType() & 0xA)
                return qobject_cast<const RFloatingDockWidget*>(w) || qobject_cast<const RFloatingDockWindow*>(w) ? 1
                                                                                                                  : 0;
        }
    }
    return 1;
}

int RStyleUnix::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuButtonIndicator:
        return 12;
    case PM_DockWidgetSeparatorExtent:
        return 4;
    case PM_TabBarTabVSpace:
        return 8;
    case PM_ToolBarItemSpacing:
        return 0;
    default:
        return RStyle::pixelMetric(metric, option, widget);
    }
}

QSize RStyleUnix::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    if (type == CT_ToolButton && qstyleoption_cast<const QStyleOptionToolButton*>(option))
        return size + QSize(8, 8);
    QSize result = RStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem)
        result.rheight() += 2;
    return result;
}

void RStyleUnix::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == PE_PanelButtonTool && gTheme && !(gTheme->fNative & kNativeToolButtons)) {
        int fill = RSlot::ToolBarButtonHighlightedBack;
        int border = RSlot::ToolBarButtonHighlightedFore;
        int alpha = RSlot::ToolBarButtonHighlightedBackAlpha;
        if (option->state & State_On) {
            fill = RSlot::ToolBarButtonDownBack;
            border = RSlot::ToolBarButtonDownFore;
            alpha = RSlot::ToolBarButtonDownBackAlpha;
        } else if (option->state & State_Sunken) {
            fill = RSlot::ToolBarButtonSelectedBack;
            border = RSlot::ToolBarButtonSelectedFore;
            alpha = RSlot::ToolBarButtonSelectedBackAlpha;
        }
        const int a = qBound(0, int(gTheme->fColors[alpha].load()), 255);
        const QRectF shape = QRectF(option->rect.adjusted(1, 1, -1, -1));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, -0.5);
        if (IsSlotSet(fill)) {
            QColor c = Slot(fill);
            c.setAlpha(a);
            painter->setPen(Qt::transparent);
            painter->setBrush(c);
            painter->drawRoundedRect(shape, 2, 2);
        }
        if (IsSlotSet(border)) {
            QColor c = Slot(border);
            c.setAlpha(a);
            painter->setPen(c);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(shape, 2, 2);
        }
        painter->restore();
        return;
    }
    if (element == PE_PanelMenu && gTheme) {
        const QRect r = option->rect;
        painter->save();
        painter->setPen(Slot(RSlot::MenuOutlineFore));
        painter->setBrush(Slot(RSlot::MenuBack));
        painter->drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
        painter->restore();
        return;
    }
    RStyle::drawPrimitive(element, option, painter, widget);
}

void RStyleUnix::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element == CE_MenuItem && gTheme) {
        painter->save();
        drawMenuItem(option, painter, widget);
        painter->restore();
        return;
    }
    RStyle::drawControl(element, option, painter, widget);
}

void RStyleUnix::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return;
    const QRect r = item->rect;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int margin = int(Scaled(5, widget));
        int w = 0;
        if (!item->text.isEmpty()) {
            painter->setFont(item->font);
            proxy()->drawItemText(painter, r.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                  item->palette, item->state & State_Enabled, item->text, QPalette::Text);
            w = item->fontMetrics.horizontalAdvance(item->text) + margin;
        }
        painter->setPen(Slot(RSlot::MenuSeparatorFore));
        const qreal y = r.center().y() + 0.5;
        if (item->direction == Qt::RightToLeft)
            painter->drawLine(QPointF(r.left() + margin, y), QPointF(r.right() - margin - w, y));
        else
            painter->drawLine(QPointF(r.left() + margin + w, y), QPointF(r.right() - margin, y));
        return;
    }
    const bool enabled = item->state & State_Enabled;
    const bool selected = (item->state & State_Selected) && enabled;
    if (selected)
        painter->fillRect(r.adjusted(1, 1, -1, -1), Slot(RSlot::MenuItemHighlightedBack));

    const auto* combo = qobject_cast<const QComboBox*>(widget);
    int checkColumn = qMax(qMax(int(r.height() * 0.79), item->maxIconWidth), int(Scaled(21, widget)));
    bool ignoreCheck = combo != nullptr;
    if (item->styleObject && item->styleObject->property("_q_isComboBoxPopupItem").toBool())
        ignoreCheck = true;
    if (ignoreCheck && !(item->state & (State_On | State_Off)))
        checkColumn = item->icon.isNull() ? 0 : item->maxIconWidth;
    const bool checked = item->checked;
    if (!ignoreCheck && item->checkType != QStyleOptionMenuItem::NotCheckable) {
        const qreal boxMargin = Scaled(3.5, widget);
        const int boxWidth = int(checkColumn - 2 * boxMargin);
        QRect check(int(r.left() + boxMargin + 4), r.center().y() - boxWidth / 2 + 1, boxWidth, boxWidth);
        check.setWidth(check.height());
        check = Visual(item, check);
        if (item->checkType & QStyleOptionMenuItem::Exclusive) {
            if (checked || (item->state & (State_On | State_Sunken))) {
                const int inset = int(0.3 * check.height());
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setPen(Qt::NoPen);
                const QPalette::ColorRole role = !enabled                         ? QPalette::Text
                                                 : (item->state & State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::ButtonText;
                painter->setBrush(item->palette.brush(role));
                painter->drawEllipse(check.adjusted(inset, inset, -inset, -inset));
                painter->restore();
            }
        } else if (item->icon.isNull()) {
            QStyleOptionButton box;
            box.QStyleOption::operator=(*item);
            box.rect = check;
            box.state =
                (box.state & ~(State_On | State_Off)) | ((checked || (item->state & State_On)) ? State_On : State_Off);
            proxy()->drawPrimitive(PE_IndicatorCheckBox, &box, painter, widget);
        }
    }

    const QRect iconColumn = Visual(item, QRect(r.left() + 4, r.top(), checkColumn, r.height()));
    if (!item->icon.isNull()) {
        if (item->checkType != QStyleOptionMenuItem::NotCheckable && checked && !ignoreCheck) {
            QStyleOptionMenuItem panel = *item;
            panel.state |= State_Sunken;
            panel.rect = iconColumn;
            if (item->state & State_Selected)
                panel.palette.setBrush(QPalette::All, QPalette::Button, Slot(RSlot::MenuCheckedBack));
            proxy()->drawPrimitive(PE_PanelButtonCommand, &panel, painter, widget);
        }
        const QSize iconSize = combo ? combo->iconSize() : QSize(20, 20);
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap =
            item->icon.pixmap(iconSize, painter->device()->devicePixelRatio(), mode, checked ? QIcon::On : QIcon::Off);
        const QSize logical = pixmap.deviceIndependentSize().toSize();
        QRect target(QPoint(0, 0), logical);
        target.moveCenter(iconColumn.center());
        painter->drawPixmap(target.topLeft(), pixmap);
    }

    QColor pen = Slot(selected ? RSlot::MenuItemHighlightedFore : RSlot::MenuFore);
    if (!enabled)
        pen = Slot(RSlot::MenuItemDisabledFore);
    painter->setPen(pen);
    const QRect textRect =
        Visual(item, QRect(QPoint(r.left() + checkColumn + 7, r.top() + 8),
                           QPoint(r.left() + r.width() - item->reservedShortcutWidth - 14, r.bottom() - 8)));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, item, widget))
        flags |= Qt::TextHideMnemonic;
    QString text = item->text;
    QFont font = item->font;
    font.setPointSizeF(QFontInfo(item->font).pointSizeF());
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setWeight(QFont::Bold);
    painter->setFont(font);
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const QRect shortcut = Visual(item, QRect(textRect.topRight(), QPoint(r.right(), textRect.bottom())));
        painter->drawText(shortcut, flags, text.mid(tab + 1));
        text = text.left(tab);
    }
    const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideMiddle, textRect.width());
    painter->drawText(textRect, flags, elided);

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int dim = (r.height() - 4) / 2;
        const QRect arrowRect = Visual(item, QRect(r.right() - dim - 2, r.top() + r.height() / 2 - dim / 2, dim, dim));
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = arrowRect;
        arrow.state = enabled ? State_Enabled : State_None;
        if (selected)
            arrow.palette.setBrush(QPalette::All, QPalette::WindowText, item->palette.color(QPalette::HighlightedText));
        proxy()->drawPrimitive(item->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight,
                               &arrow, painter, widget);
    }
}

bool RStyleUnix::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || bar->version < 1 || !UseThemedScrollBar(widget))
        return false;
    const bool enabled = bar->state & State_Enabled;
    const bool hovered = bar->state & State_MouseOver;
    const bool sunken = bar->state & State_Sunken;
    const bool horizontal = bar->state & State_Horizontal;

    auto button = [&](SubControl control, PrimitiveElement direction) {
        if (!(bar->subControls & control))
            return;
        const bool active = bar->activeSubControls & control;
        const QRect rect = proxy()->subControlRect(CC_ScrollBar, bar, control, widget);
        int back = RSlot::ScrollBarButtonBack;
        if (!enabled)
            back = RSlot::ScrollBarDisabledBack;
        else if (active && sunken)
            back = RSlot::ScrollBarButtonPressedBack;
        else if (active && hovered)
            back = RSlot::ScrollBarButtonHighlightedBack;
        painter->fillRect(rect, FillColour(back, bar));
        if (!hovered)
            return;
        int fore = RSlot::ScrollBarButtonFore;
        if (!enabled)
            fore = RSlot::ScrollBarDisabledFore;
        else if (active && sunken)
            fore = RSlot::ScrollBarButtonPressedFore;
        else if (active)
            fore = RSlot::ScrollBarButtonHighlightedFore;
        R_DrawScrollBarArrow(painter, direction, rect, Slot(fore), 0, 0);
    };
    button(SC_ScrollBarAddLine, horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown);
    button(SC_ScrollBarSubLine, horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp);

    const QColor page = FillColour(enabled ? RSlot::ScrollBarBack : RSlot::ScrollBarDisabledBack, bar);
    for (SubControl control : {SC_ScrollBarAddPage, SC_ScrollBarSubPage}) {
        if (bar->subControls & control)
            painter->fillRect(proxy()->subControlRect(CC_ScrollBar, bar, control, widget), page);
    }
    if (bar->subControls & SC_ScrollBarSlider) {
        const QRect slider = proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        painter->fillRect(slider, page);
        const bool active = bar->activeSubControls & SC_ScrollBarSlider;
        int back = RSlot::ScrollBarSliderBack;
        if (!enabled)
            back = RSlot::ScrollBarDisabledBack;
        else if (active && sunken)
            back = RSlot::ScrollBarSliderPressedBack;
        else if (active && hovered)
            back = RSlot::ScrollBarSliderHighlightedBack;
        const int t = hovered ? 7 : 4;
        const QRect shape = horizontal ? QRect(slider.left() + 1, (bar->rect.height() - t) / 2, slider.width() - 2, t)
                                       : QRect((bar->rect.width() - t) / 2, slider.top() + 1, t, slider.height() - 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Slot(back));
        painter->drawRoundedRect(shape, t / 3.0, t / 3.0);
        painter->restore();
    }
    return true;
}

void RStyleUnix::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (control == CC_ScrollBar && drawScrollBar(option, painter, widget))
        return;
    RStyle::drawComplexControl(control, option, painter, widget);
}
