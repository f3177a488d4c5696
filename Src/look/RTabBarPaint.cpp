// Painting of tab bars: the bar's own paintEvent and the drawing functions the application style also calls.
#include "RLookPixmap.h"
#include "RMovableTabWidget.h"
#include "RStandardTabs.h"
#include "RStyleOptionTab.h"
#include "RStyleOptionToolButton.h"
#include "RTabBar.h"
#include "RTabBarPrivate.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "RToolButton.h"
#include "RUtilDraw.h"

#include <QComboBox>
#include <QMenu>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>

namespace {

constexpr int kNativeDockTabs = 8;
constexpr int kNativeFileTabs = 16;
constexpr int kRoundedTabs = 1;

bool SlotSet(int slot)
{
    return gTheme->fColors[slot].load(std::memory_order_relaxed) != -1;
}

QColor Slot(int slot)
{
    return gTheme->GetQColor(slot);
}

bool IsVerticalShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

bool BaseEdgeAtBottom(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth;
}

// The two pixel rows along the base edge of r: the bottom ones for the top shape, the top ones for the others.
QRect BaseRows(const QRect& r, QTabBar::Shape shape)
{
    return BaseEdgeAtBottom(shape) ? QRect(r.left(), r.bottom() - 1, r.width(), 2)
                                   : QRect(r.left(), r.top(), r.width(), 2);
}

bool InTitleBar(const QWidget* widget)
{
    const auto* bar = qobject_cast<const RTabBar*>(widget);
    return bar && bar->fInTitleBar;
}

} // namespace

int RTabBar::CheckStandardTabs(const QWidget* widget)
{
    return widget && qobject_cast<const RStandardTabs*>(widget->parentWidget()) ? 1 : 0;
}

int RTabBar::DrawTabBarShape(const QStyleOption* option, QPainter* painter, const QWidget* widget, const QStyle*)
{
    if (CheckStandardTabs(widget))
        return 0;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!option || option->version <= 0 || !tab)
        return 1;
    bool division = !InTitleBar(widget);
    const bool selected = tab->state & QStyle::State_Selected;
    const bool hover = tab->state & QStyle::State_MouseOver;
    QColor fill;
    QColor line;
    if (tab->documentMode) {
        if (gTheme->fNative & kNativeFileTabs)
            return 0;
        if (selected)
            fill = Slot(RSlot::FileTabsSelectedBack);
        else if (hover)
            fill = Slot(RSlot::FileTabsHighlightedBack);
        else if (SlotSet(RSlot::FileTabsBack))
            fill = Slot(RSlot::FileTabsBack);
        line = Slot(RSlot::FileTabsDivisionLineFore);
    } else {
        if (gTheme->fNative & kNativeDockTabs)
            return 0;
        if (selected)
            fill = Slot(RSlot::DockTabsSelectedBack);
        else if (hover)
            fill = Slot(RSlot::DockTabsHighlightedBack);
        else if (SlotSet(RSlot::DockTabsBack))
            fill = Slot(RSlot::DockTabsBack);
        line = Slot(RSlot::DockTabsDivisionLineFore);
    }
    if (selected)
        division = false;

    const QRect r = tab->rect;
    if (gTheme->fRounded & kRoundedTabs) {
        const QRect extended = BaseEdgeAtBottom(tab->shape) ? r.adjusted(0, 0, 0, 6) : r.adjusted(0, -6, 0, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        if (fill.isValid()) {
            painter->setBrush(fill);
            painter->drawRoundedRect(extended, 6, 6);
        }
        // The accent line only along an outer top edge; other shapes would put it outside the tab.
        if (selected && tab->shape == QTabBar::RoundedNorth && SlotSet(RSlot::FileTabsAccentLineFore)) {
            painter->setClipRect(QRect(extended.left(), extended.top(), extended.width(), 2));
            painter->setBrush(Slot(RSlot::FileTabsAccentLineFore));
            painter->drawRoundedRect(extended, 6, 6);
            painter->setClipping(false);
        }
        painter->restore();
    } else if (fill.isValid()) {
        painter->fillRect(r, fill);
    }
    if (division)
        painter->fillRect(BaseRows(r, tab->shape), line);
    return 1;
}

int RTabBar::DrawTabBarLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget, const QStyle* style)
{
    if (CheckStandardTabs(widget))
        return 0;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!option || option->version <= 0 || !tab)
        return 0;
    const bool selected = tab->state & QStyle::State_Selected;
    const bool hover = tab->state & QStyle::State_MouseOver;
    const bool vertical = IsVerticalShape(tab->shape);

    QRect tr = tab->rect;
    if (vertical) {
        painter->save();
        int newX, newY, newRot;
        if (tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast) {
            newX = tr.width() + tr.x();
            newY = tr.y();
            newRot = 90;
        } else {
            newX = tr.x();
            newY = tr.y() + tr.height();
            newRot = -90;
        }
        tr.setRect(0, 0, tr.height(), tr.width());
        QTransform m = QTransform::fromTranslate(newX, newY);
        m.rotate(newRot);
        painter->setTransform(m, true);
    }
    const int shiftH = style->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, tab, widget);
    const int shiftV = style->pixelMetric(QStyle::PM_TabBarTabShiftVertical, tab, widget);
    if (!selected) {
        tr.setRight(tr.right() + shiftH);
        tr.setBottom(tr.bottom() + shiftV);
    }
    if (tab->shape == QTabBar::RoundedNorth)
        tr.translate(0, selected ? -1 : -2);

    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        alignment |= Qt::TextHideMnemonic;

    if (!tab->icon.isNull()) {
        QSize iconSize = tab->iconSize;
        if (iconSize.width() < 0 || iconSize.height() < 0) {
            const int side = style->pixelMetric(QStyle::PM_SmallIconSize, option, widget);
            iconSize = QSize(side, side);
        }
        const qreal ratio = widget ? widget->devicePixelRatio() : painter->device()->devicePixelRatio();
        const QPixmap pixmap = tab->icon.pixmap(
            iconSize, ratio, (tab->state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const QSize logical(qRound(pixmap.width() / pixmap.devicePixelRatio()),
                            qRound(pixmap.height() / pixmap.devicePixelRatio()));
        painter->drawPixmap(
            QRect(tr.left() + 6, tr.center().y() - logical.height() / 2, logical.width(), logical.height()), pixmap);
        tr.setLeft(tr.left() + logical.width() + 4);
    }

    const QFont savedFont = painter->font();
    const RStyleOptionTab* own = RStyleOptionTab::FromOption(option);
    if (own) {
        // The caption sits clear of the close button and the marks.
        tr.setLeft(tr.left() - 12);
        tr.setRight(tr.right() - (own->fReadOnly ? 12 : 0) - (own->fKeepTime ? 12 : 0));
        if (own->fActiveSelected) {
            QFont bold = painter->font();
            bold.setWeight(QFont::Bold);
            painter->setFont(bold);
        }
        painter->setPen(Slot(selected ? RSlot::FileTabsSelectedFore
                                      : (hover ? RSlot::FileTabsHighlightedFore : RSlot::FileTabsFore)));
    } else {
        painter->setPen(Slot(selected ? RSlot::DockTabsSelectedFore
                                      : (hover ? RSlot::DockTabsHighlightedFore : RSlot::DockTabsFore)));
    }
    style->drawItemText(painter, tr, alignment, tab->palette, tab->state & QStyle::State_Enabled, tab->text,
                        QPalette::NoRole);
    if (own && own->fActiveSelected) {
        QFont normal = painter->font();
        normal.setWeight(QFont::Normal);
        painter->setFont(normal);
    }
    if (vertical)
        painter->restore();
    else
        painter->setFont(savedFont);

    if (tab->state & QStyle::State_HasFocus) {
        const int offset = 1 + style->pixelMetric(QStyle::PM_DefaultFrameWidth, option, widget);
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*tab);
        focus.rect.setRect(tab->rect.left() + 1 + offset, tab->rect.top() + offset,
                           (tab->rect.right() - 1) - tab->rect.left() - 2 * offset, tab->rect.height() - 2 * offset);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    return 1;
}

int RTabBar::DrawTabBarBackground(const QStyleOption* option, QPainter* painter, const QWidget* widget, const QStyle*)
{
    if (CheckStandardTabs(widget))
        return 0;
    const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(option);
    if (!option || option->version <= 0 || !base)
        return 1;
    if (base->documentMode) {
        if (gTheme->fNative & kNativeFileTabs)
            return 0;
        if (InTitleBar(widget))
            return 1;
        painter->fillRect(BaseRows(base->rect, base->shape), Slot(RSlot::FileTabsDivisionLineFore));
    } else {
        if (gTheme->fNative & kNativeDockTabs)
            return 0;
        painter->fillRect(BaseRows(base->rect, base->shape), Slot(RSlot::DockTabsDivisionLineFore));
    }
    return 1;
}

int RTabBar::DrawTabBarTear(const QStyleOption* option, QPainter* painter, const QWidget* widget, const QStyle*)
{
    if (CheckStandardTabs(widget))
        return 0;
    if (!option)
        return 1;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab)
        return 1;
    const QRect r = tab->rect;
    if (RStyleOptionTab::FromOption(option)) {
        const QColor colour = Slot(RSlot::FileTabsTearLineFore);
        if (r.left() == 0)
            painter->fillRect(QRect(0, r.top(), 1, r.height()), colour);
        else
            painter->fillRect(QRect(r.right() - 1, 0, 1, r.height()), colour);
        return 1;
    }
    const QRect whole = widget ? widget->rect() : r;
    if (tab->shape == QTabBar::RoundedNorth) {
        painter->setClipRect(whole.adjusted(0, 0, 0, -2));
        if (r.left() == 0) {
            painter->drawPixmap(0, 0, R_LookPixmap(QStringLiteral("TearLeftTop.png"), *painter));
        } else {
            const QPixmap image = R_LookPixmap(QStringLiteral("TearRightTop.png"), *painter);
            painter->drawPixmap(r.left() - qRound(image.deviceIndependentSize().width()) + 1, 0, image);
        }
        painter->setClipping(false);
    } else if (tab->shape == QTabBar::RoundedSouth) {
        painter->setClipRect(whole.adjusted(0, 2, 0, 0));
        if (r.left() == 0) {
            const QPixmap image = R_LookPixmap(QStringLiteral("TearLeftBottom.png"), *painter);
            painter->drawPixmap(0, r.height() - qRound(image.deviceIndependentSize().height()), image);
        } else {
            const QPixmap image = R_LookPixmap(QStringLiteral("TearRightBottom.png"), *painter);
            painter->drawPixmap(r.left() - qRound(image.deviceIndependentSize().width()) + 1,
                                r.height() - qRound(image.deviceIndependentSize().height()), image);
        }
        painter->setClipping(false);
    }
    return 1;
}

int RTabBar::DrawTabBarArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget, const QStyle*)
{
    if (!option || !(qobject_cast<const QToolButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
                     qobject_cast<const QMenu*>(widget)))
        return 0;
    QColor colour = option->palette.color(QPalette::Text);
    if (option->state & QStyle::State_Enabled) {
        colour.setAlpha(255);
    } else {
        const QColor window = option->palette.color(QPalette::Window);
        const bool light = window.red() >= 128 || window.green() >= 128 || window.blue() >= 128;
        colour.setAlpha(light ? 48 : 78);
    }
    int bar = 0;
    if (const RStyleOptionToolButton* button = RStyleOptionToolButton::FromOption(option))
        bar = button->fArrowBar && element == QStyle::PE_IndicatorArrowDown ? 1 : 0;
    R_DrawArrow(painter, element, option->rect, colour, bar, 0, 0, 0);
    return 1;
}

QRect RTabBar::getCloseButtonRect(const RStyleOptionTab& option, bool selected) const
{
    const QRect& r = option.rect;
    const int c = r.top() + (r.bottom() - r.top() - 11) / 2;
    if (!selected)
        return QRect(QPoint(r.right() - 17, c + 1), QPoint(r.right() - 6, c + 12));
    const int sh = style()->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, &option, this) / 2;
    const int sv = style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &option, this) / 2;
    return QRect(QPoint(r.right() - 16 - sh, c + 2 - sv), QPoint(r.right() - 5 - sh, c + 13 - sv));
}

void RTabBar::paintExtraButtons(RStyleOptionTab& option, QStylePainter* painter, bool selected, bool overClose,
                                bool show)
{
    const QRect r = getCloseButtonRect(option, selected);
    if (option.fShowClose && show) {
        QColor cross;
        if (overClose) {
            QColor back = Slot(RSlot::FileTabsCloseIconHoverBack);
            back.setAlpha(qBound(0, int(gTheme->fColors[RSlot::FileTabsCloseIconHoverBackAlpha].load()), 255));
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(Qt::NoPen);
            painter->setBrush(back);
            painter->drawRoundedRect(QRect(r.left() + 1, r.top(), r.width() - 2, r.height() - 1), 2, 2);
            painter->restore();
            cross = Slot(selected ? RSlot::FileTabsCloseIconHoverFore : RSlot::FileTabsCloseIconDisabledFore);
        } else {
            cross = Slot(selected ? RSlot::FileTabsCloseIconFore : RSlot::FileTabsCloseIconDisabledFore);
        }
        R_DrawX(painter, r.translated(1, 0), cross, 3);
    }
    const int x = r.left() - 1;
    const int y = r.top() - 1;
    if (option.fKeepTime)
        painter->drawPixmap(QRect(x - 14, y, 12, 12), d->keepTimePixmap);
    if (option.fReadOnly)
        painter->drawPixmap(QRect(option.fKeepTime ? x - 26 : x - 13, y, 12, 12), d->readOnlyPixmap);
}

void RTabBar::DrawTab(QStylePainter* painter, const RStyleOptionTab& option)
{
    // The application style sends the shape and the caption to the same functions; a plain style would not.
    if (!DrawTabBarShape(&option, painter, this, style()))
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, painter, this);
    if (!DrawTabBarLabel(&option, painter, this, style()))
        style()->drawControl(QStyle::CE_TabBarTabLabel, &option, painter, this);
}

void RTabBar::paintEvent(QPaintEvent*)
{
    const QColor back = Slot(fInTitleBar ? RSlot::TitleBarBack : RSlot::FileTabsBack);
    const QColor text = Slot(fInTitleBar ? RSlot::TitleBarIconsFore : RSlot::FileTabsFore);
    if (palette().color(QPalette::Window) != back || palette().color(QPalette::WindowText) != text ||
        d->listB->palette().color(QPalette::Window) != back) {
        QPalette themed = palette();
        themed.setBrush(QPalette::All, QPalette::Window, QBrush(back));
        themed.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
        setPalette(themed);
        for (RToolButton* button : {d->leftB, d->rightB, d->listB})
            button->setPalette(themed);
    }
    if (d->layoutDirty)
        d->layoutTabs();

    QStyleOptionTabBarBase base;
    RTabBarPrivate::initStyleBaseOption(&base, this, size());
    for (int i = 0; i < d->tabList.size(); ++i)
        base.tabBarRect |= tabRect(i);
    base.selectedTabRect = tabRect(d->currentIndex);

    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(rect(), back);
    if (d->drawBase && !DrawTabBarBackground(&base, &painter, this, style()))
        style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, this);

    const bool vert = d->vertical();
    const bool rtl = !vert && isRightToLeft();
    const QRect bar = rect();
    // Where a tab is painted, without building its option: the caption's elision costs more than the painting.
    auto paintedRect = [&](int i) {
        QRect r = tabRect(i);
        const RTabBarPrivate::Tab* tab = d->tabList[i];
        if (d->paintWithOffsets && (tab->dragOffset || tab->gapOffset)) {
            const int shift = tab->dragOffset + tab->gapOffset;
            r.translate(vert ? 0 : shift, vert ? shift : 0);
        }
        return r;
    };
    auto optionFor = [&](int i, RStyleOptionTab* option) {
        initStyleOption(option, i);
        option->rect = paintedRect(i);
        if (!d->tabList[i]->enabled)
            option->palette.setCurrentColorGroup(QPalette::Disabled);
    };

    // A bar whose pages are not shown draws its current tab like the others.
    const int current = fCurrentShown ? d->currentIndex : -1;
    int cut = -1;
    for (int i = 0; i < d->tabList.size(); ++i) {
        const QRect r = paintedRect(i);
        if (vert ? r.top() < 0 : (rtl ? r.right() >= bar.width() : r.left() < 0))
            cut = i;
        if (i == current || !r.intersects(bar))
            continue;
        RStyleOptionTab option;
        optionFor(i, &option);
        DrawTab(&painter, option);
        paintExtraButtons(option, &painter, false, false, option.state & QStyle::State_MouseOver);
    }

    if (d->validIndex(current)) {
        RStyleOptionTab option;
        optionFor(current, &option);
        if (d->dragInProgress && d->movingTab) {
            const int overlap = style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, this);
            d->movingTab->setGeometry(vert ? option.rect.adjusted(0, -overlap, 0, overlap)
                                           : option.rect.adjusted(-overlap, 0, overlap, 0));
        } else {
            const bool droppingHere = fInsertIndex != -1 && fDragActive;
            if (droppingHere)
                option.state &= ~QStyle::State_Selected;
            if (option.rect.intersects(bar))
                DrawTab(&painter, option);
            if (!droppingHere)
                paintExtraButtons(option, &painter, true, fOverClose, true);
        }
    }

    if (d->leftB->isVisible() && cut >= 0) {
        RStyleOptionTab option;
        optionFor(cut, &option);
        option.rect = bar;
        if (!DrawTabBarTear(&option, &painter, this, style()))
            style()->drawPrimitive(QStyle::PE_IndicatorTabTear, &option, &painter, this);
    }
    if (d->rightB->isVisible() && d->rightB->isEnabled() && !d->tabList.isEmpty()) {
        RStyleOptionTab option;
        optionFor(0, &option);
        option.rect = QRect(width() - d->extraWidth, 0, 1, height());
        if (!DrawTabBarTear(&option, &painter, this, style()))
            style()->drawPrimitive(QStyle::PE_IndicatorTabTear, &option, &painter, this);
    }
    painter.fillRect(QRect(width() - 4, 0, 4, height()), back);

    if (fInsertIndex >= 0) {
        if (fDragActive) {
            painter.drawPixmap(fDragX, 0, fDragPixmap);
        } else if (fInsertIndex == 0) {
            painter.drawPixmap(QRect(tabRect(0).topLeft(), QSize(16, 16)), d->arrowPixmap);
        } else {
            const QRect before = tabRect(fInsertIndex - 1);
            painter.drawPixmap(QRect(before.right() - 5, before.top(), 16, 16), d->arrowPixmap);
        }
    }
}
