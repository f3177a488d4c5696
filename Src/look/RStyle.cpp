#include "RStyle.h"

#include "RStyleOptionToolButton.h"
#include "RTabBar.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>

namespace {
constexpr int kNativeHeaders = 64;
constexpr int kNativeToolButtons = 128;
constexpr int kNativeGroupBoxes = 2048;
constexpr int kRoundedHeaders = 2;

QColor Slot(int slot)
{
    return gTheme->GetQColor(slot);
}

// Fill, border and opacity slots of a tool-button panel in the option's state.
void PanelSlots(QStyle::State state, int& fill, int& border, int& alpha)
{
    if (state & QStyle::State_On) {
        fill = RSlot::ToolBarButtonDownBack;
        border = RSlot::ToolBarButtonDownFore;
        alpha = RSlot::ToolBarButtonDownBackAlpha;
    } else if (state & QStyle::State_Sunken) {
        fill = RSlot::ToolBarButtonSelectedBack;
        border = RSlot::ToolBarButtonSelectedFore;
        alpha = RSlot::ToolBarButtonSelectedBackAlpha;
    } else {
        fill = RSlot::ToolBarButtonHighlightedBack;
        border = RSlot::ToolBarButtonHighlightedFore;
        alpha = RSlot::ToolBarButtonHighlightedBackAlpha;
    }
}
} // namespace

RStyle::RStyle() : QProxyStyle() {}

bool RStyle::IsSlotSet(int slot)
{
    return gTheme && gTheme->fColors[slot].load() != -1;
}

int RStyle::UseThemedHeaders(const QWidget* widget)
{
    if (!widget || !gTheme)
        return 0;
    if (!(gTheme->fNative & RTheme::kNativeDialogs))
        return 1;
    return !widget->styleSheet().isEmpty() && !(gTheme->fNative & kNativeHeaders) ? 1 : 0;
}

int RStyle::DrawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget,
                      const QStyle* style)
{
    return RTabBar::DrawTabBarArrow(element, option, painter, widget, style);
}

void RStyle::polish(QWidget* widget)
{
    auto* button = qobject_cast<QToolButton*>(widget);
    const QString name = widget ? widget->objectName() : QString();
    if (button && gTheme && (name == QLatin1String("ScrollLeftButton") || name == QLatin1String("ScrollRightButton"))) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::All, QPalette::Text, Slot(RSlot::DialogButtonFore));
        palette.setColor(QPalette::All, QPalette::Button, Slot(RSlot::DialogButtonBack));
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         gTheme->MakeDisabledColor(Slot(RSlot::DialogButtonFore), RSlot::DialogBack,
                                                   RSlot::DialogDisabledTextForeAlpha));
        button->setPalette(palette);
        return;
    }
    QProxyStyle::polish(widget);
}

void RStyle::drawToolButtonPanel(const QStyleOption* option, QPainter* painter) const
{
    int fill = 0, border = 0, alpha = 0;
    PanelSlots(option->state, fill, border, alpha);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (IsSlotSet(border))
        painter->setPen(Slot(border));
    else
        painter->setPen(Qt::NoPen);
    QColor brush = Slot(fill);
    brush.setAlpha(qBound(0, int(gTheme->fColors[alpha].load()), 255));
    painter->setBrush(brush);
    painter->drawRoundedRect(option->rect.adjusted(1, 1, -1, -1), 4, 4);
    painter->restore();
}

void RStyle::drawDropDown(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool up = button && button->arrowType == Qt::UpArrow;
    if (!(option->state & State_AutoRaise))
        drawPrimitive(PE_PanelButtonBevel, option, painter, widget);
    else if (option->state & (State_MouseOver | State_On | State_Sunken))
        drawPrimitive(PE_PanelButtonTool, option, painter, widget);
    const PrimitiveElement arrow = up ? PE_IndicatorArrowUp : PE_IndicatorArrowDown;
    if (!DrawArrow(arrow, option, painter, widget, this))
        QProxyStyle::drawPrimitive(PE_IndicatorButtonDropDown, option, painter, widget);
}

void RStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        if (qobject_cast<const QTableView*>(widget) && IsSlotSet(RSlot::TableSelectedCellFore)) {
            const QRect r = option->rect;
            if ((option->state & State_HasFocus) && r.isValid()) {
                const QColor c = Slot(RSlot::TableSelectedCellFore);
                painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
                painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
                painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
            }
            return;
        }
        break;
    case PE_FrameLineEdit:
        if (widget && widget->styleSheet().startsWith(QLatin1Char('S'))) {
            QProxyStyle::drawPrimitive(PE_Frame, option, painter, widget);
            return;
        }
        break;
    case PE_FrameStatusBarItem: {
        const QRect r = option->rect;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Mid));
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter->restore();
        return;
    }
    case PE_FrameTabBarBase:
        if (RTabBar::DrawTabBarBackground(option, painter, widget, this))
            return;
        break;
    case PE_PanelButtonTool: {
        if (!gTheme || (gTheme->fNative & kNativeToolButtons))
            break;
        int fill = 0, border = 0, alpha = 0;
        PanelSlots(option->state, fill, border, alpha);
        if (IsSlotSet(fill))
            drawToolButtonPanel(option, painter);
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        if (DrawArrow(element, option, painter, widget, this))
            return;
        break;
    case PE_IndicatorButtonDropDown:
        drawDropDown(option, painter, widget);
        return;
    case PE_IndicatorHeaderArrow: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (!UseThemedHeaders(widget) || !header || header->version < 1)
            break;
        const QRect r = option->rect;
        const int cx = (r.left() + r.right()) / 2;
        painter->save();
        painter->setPen(Slot(RSlot::TableHeaderFore));
        if (header->sortIndicator == QStyleOptionHeader::SortUp) {
            painter->drawLine(cx - 3, r.bottom() - 3, cx, r.bottom());
            painter->drawLine(cx, r.bottom(), cx + 3, r.bottom() - 3);
        } else if (header->sortIndicator == QStyleOptionHeader::SortDown) {
            painter->drawLine(cx - 3, r.bottom(), cx, r.bottom() - 3);
            painter->drawLine(cx, r.bottom() - 3, cx + 3, r.bottom());
        }
        painter->restore();
        return;
    }
    case PE_IndicatorTabTear:
        if (RTabBar::DrawTabBarTear(option, painter, widget, this))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void RStyle::drawHeaderSection(const QStyleOption* option, QPainter* painter) const
{
    const auto* header = static_cast<const QStyleOptionHeader*>(option);
    const QRect r = option->rect;
    painter->fillRect(r, Slot(RSlot::TableHeaderOutlineFore));
    const QColor back = Slot(option->state & (State_MouseOver | State_Sunken) ? RSlot::TableHeaderHighlightBack
                                                                              : RSlot::TableHeaderBack);
    const QRect section = r.adjusted(0, 0, -1, -1);
    if (header->position == QStyleOptionHeader::Middle || !(gTheme->fRounded & kRoundedHeaders)) {
        painter->fillRect(section, back);
        return;
    }
    QRect shape = section.adjusted(0, 0, 0, 4);
    if (header->position == QStyleOptionHeader::Beginning)
        shape.adjust(0, 0, 4, 0);
    else if (header->position == QStyleOptionHeader::End)
        shape.adjust(-4, 0, 0, 0);
    painter->save();
    painter->setClipRect(section);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(back);
    painter->drawRoundedRect(shape, 4, 4);
    painter->restore();
}

void RStyle::drawHeaderLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* header = static_cast<const QStyleOptionHeader*>(option);
    QRect rect = header->rect;
    if (!header->icon.isNull()) {
        const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap pixmap = header->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(),
                                                   (header->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
        const QSize logical = pixmap.deviceIndependentSize().toSize();
        const QRect aligned = alignedRect(header->direction, header->iconAlignment, logical, rect);
        painter->save();
        painter->setClipRect(rect);
        painter->drawPixmap(aligned.topLeft(), pixmap);
        painter->restore();
        const int margin = proxy()->pixelMetric(PM_HeaderMargin, option, widget);
        if (header->direction == Qt::LeftToRight)
            rect.setLeft(rect.left() + logical.width() + margin);
        else
            rect.setRight(rect.right() - logical.width() - margin);
    }
    painter->save();
    QFont font = painter->font();
    font.setWeight(header->state & State_Sunken ? QFont::Normal : QFont::Bold);
    painter->setFont(font);
    painter->setPen(Slot(RSlot::TableHeaderFore));
    int alignment = Qt::AlignCenter;
    if (rect.right() - rect.left() >= 500) {
        rect.setLeft(rect.left() + 20);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    proxy()->drawItemText(painter, rect, alignment, header->palette, header->state & State_Enabled, header->text,
                          QPalette::NoRole);
    painter->restore();
}

void RStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const
{
    switch (element) {
    case CE_TabBarTabShape:
        if (RTabBar::DrawTabBarShape(option, painter, widget, this))
            return;
        break;
    case CE_TabBarTabLabel:
        if (RTabBar::DrawTabBarLabel(option, painter, widget, this))
            return;
        break;
    case CE_HeaderSection:
        if (UseThemedHeaders(widget) && qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            drawHeaderSection(option, painter);
            return;
        }
        break;
    case CE_HeaderLabel:
        if (UseThemedHeaders(widget) && qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            drawHeaderLabel(option, painter, widget);
            return;
        }
        break;
    case CE_HeaderEmptyArea:
        if (UseThemedHeaders(widget)) {
            const QRect r = option->rect;
            if (qobject_cast<const QTableView*>(widget->parentWidget())) {
                painter->fillRect(r, Slot(RSlot::TableBack));
            } else {
                painter->fillRect(r, Slot(RSlot::TableHeaderOutlineFore));
                painter->fillRect(QRect(QPoint(r.left(), r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)),
                                  Slot(RSlot::TableHeaderBack));
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool RStyle::drawToolButton(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!gTheme || (gTheme->fNative & kNativeToolButtons) || !button)
        return false;
    const RStyleOptionToolButton* extended = RStyleOptionToolButton::FromOption(option);
    const QRect buttonRect = proxy()->subControlRect(CC_ToolButton, button, SC_ToolButton, widget);
    const QRect menuRect = proxy()->subControlRect(CC_ToolButton, button, SC_ToolButtonMenu, widget);
    const bool menuUp = extended && extended->fMenuArrowUp;

    State bflags = button->state & ~State_Sunken;
    if (bflags & State_AutoRaise) {
        if (!(bflags & State_MouseOver) || !(bflags & State_Enabled))
            bflags &= ~State_Raised;
    }
    State mflags = bflags;
    if (button->state & State_Sunken) {
        mflags |= State_Sunken;
        if (button->activeSubControls & SC_ToolButton)
            bflags |= State_Sunken;
    }

    QStyleOption tool(0);
    tool.palette = button->palette;
    if (button->subControls & SC_ToolButton) {
        if (bflags & (State_Sunken | State_On | State_Raised)) {
            tool.rect = buttonRect;
            tool.state = bflags;
            if (bflags & State_AutoRaise)
                drawPrimitive(PE_PanelButtonTool, &tool, painter, widget);
            else
                drawPrimitive(PE_PanelButtonBevel, &tool, painter, widget);
        }
    }
    if (button->state & State_HasFocus) {
        QStyleOptionFocusRect fr;
        fr.QStyleOption::operator=(*button);
        fr.rect.adjust(3, 3, -3, -3);
        if (button->features & QStyleOptionToolButton::MenuButtonPopup)
            fr.rect.adjust(0, 0, -proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget), 0);
        proxy()->drawPrimitive(PE_FrameFocusRect, &fr, painter, widget);
    }
    QStyleOptionToolButton label = *button;
    label.state = bflags;
    const int fw = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = buttonRect.adjusted(fw, fw, -fw, -fw);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (button->subControls & SC_ToolButtonMenu) {
        QStyleOptionToolButton menu = *button;
        menu.rect = menuRect;
        menu.state = mflags;
        menu.arrowType = menuUp ? Qt::UpArrow : Qt::DownArrow;
        if (mflags & (State_Sunken | State_On | State_Raised))
            drawPrimitive(PE_IndicatorButtonDropDown, &menu, painter, widget);
        drawPrimitive(menuUp ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &menu, painter, widget);
    }
    return true;
}

bool RStyle::drawGroupBox(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (!gTheme || (gTheme->fNative & kNativeGroupBoxes) || !IsSlotSet(RSlot::DialogGroupBoxBack) || !box)
        return false;
    const QRect label = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    const QRect check = subControlRect(CC_GroupBox, box, SC_GroupBoxCheckBox, widget);
    const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    if (box->subControls & SC_GroupBoxFrame) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Slot(RSlot::DialogGroupBoxBack));
        const int top = box->text.isEmpty() ? frame.top() : label.bottom() + 1;
        painter->drawRoundedRect(QRect(QPoint(frame.left(), top), QPoint(frame.right(), frame.bottom())), 6, 6);
        painter->restore();
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        painter->save();
        const bool coloured = box->textColor.isValid();
        if (coloured)
            painter->setPen(box->textColor);
        QRect textRect = label;
        if (!(box->subControls & SC_GroupBoxCheckBox)) {
            const QRect own = widget ? widget->rect() : box->rect;
            textRect = QRect(QPoint(2, 0), QPoint(own.right(), own.bottom()));
        }
        proxy()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, box->palette,
                              box->state & State_Enabled, box->text,
                              coloured ? QPalette::NoRole : QPalette::WindowText);
        painter->restore();
    }
    if (box->subControls & SC_GroupBoxCheckBox) {
        QStyleOptionButton box2;
        box2.QStyleOption::operator=(*box);
        box2.rect = check;
        proxy()->drawPrimitive(PE_IndicatorCheckBox, &box2, painter, widget);
    }
    return true;
}

void RStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (control == CC_ToolButton && drawToolButton(option, painter, widget))
        return;
    if (control == CC_GroupBox && drawGroupBox(option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect RStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (element == SE_ItemViewItemFocusRect && option)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

int RStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const
{
    if (hint == SH_Table_GridLineColor && option && gTheme)
        return int(Slot(RSlot::TableGridLinesFore).rgb());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon RStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        QIcon icon;
        for (int size : {8, 16, 32})
            icon.addFile(QStringLiteral(":/Icons/resources/toolbar-ext-h-%1.png").arg(size));
        return icon;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
