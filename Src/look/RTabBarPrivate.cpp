#include "RTabBarPrivate.h"

#include "RMovableTabWidget.h"
#include "RToolButton.h"

#include <QMenu>
#include <QStyleOptionTabBarBase>
#include <QTabBar>

namespace {

constexpr int kButtonWidth = 16;

// Fixed point with 8 fraction bits, as the toolkit's layout engine rounds its shares.
qint64 ToFixed(int value)
{
    return qint64(value) * 256;
}

int FixedRound(qint64 value)
{
    return value % 256 < 128 ? int(value / 256) : 1 + int(value / 256);
}

} // namespace

RTabBarPrivate::RTabBarPrivate(RTabBar* bar) : q(bar) {}

RTabBarPrivate::~RTabBarPrivate()
{
    scrollAnimTimer.stop();
    maskTimer.stop();
    qDeleteAll(tabList);
    delete listMenu;
}

void RTabBarPrivate::init()
{
    auto makeButton = [this](const QString& tip) {
        auto* button = new RToolButton(q);
        button->setToolTip(tip);
        button->transparent = 0;
        button->setIconSize(QSize(12, 12));
        button->hide();
        return button;
    };
    leftB = makeButton(RTabBar::tr("Scroll Left"));
    leftB->setArrowType(Qt::LeftArrow);
    rightB = makeButton(RTabBar::tr("Scroll Right"));
    rightB->setArrowType(Qt::RightArrow);
    listB = makeButton(RTabBar::tr("List Tabs"));
    listB->setArrowType(Qt::DownArrow);
    listB->arrowBar = 1;
    for (RToolButton* button : {leftB, rightB}) {
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(300);
        button->setAutoRepeatInterval(200);
        button->doubleClickPresses = 1;
        QObject::connect(button, &QAbstractButton::clicked, q, &RTabBar::_q_scrollTabs);
    }

    listMenu = new QMenu;
    QObject::connect(listMenu, &QMenu::aboutToShow, q, &RTabBar::PopupMenuAboutToShow);
    QObject::connect(listMenu, &QMenu::aboutToHide, q, &RTabBar::PopupMenuAboutToHide);
    QObject::connect(listMenu, &QMenu::triggered, q, &RTabBar::PopupMenuTriggered);
    listB->setMenu(listMenu);
    listB->setPopupMode(QToolButton::InstantPopup);

    movable = true;
    scrollOffset = shownOffset = 0;
    q->setFocusPolicy(Qt::TabFocus);
    q->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    elideMode = Qt::ElideNone;
    useScrollButtons = !q->style()->styleHint(QStyle::SH_TabBar_PreferNoArrows, nullptr, q);

    arrowPixmap = QIcon(QStringLiteral(":/Icons/resources/TabArrow.png")).pixmap(QSize(16, 16));
    readOnlyPixmap = QIcon(QStringLiteral(":/Icons/resources/readonly_12.png")).pixmap(QSize(12, 12));
    keepTimePixmap = QIcon(QStringLiteral(":/Icons/resources/keep_time_12.png")).pixmap(QSize(12, 12));
    q->setAttribute(Qt::WA_Hover);
}

bool RTabBarPrivate::vertical() const
{
    switch (shape) {
    case RTabBar::RoundedWest:
    case RTabBar::RoundedEast:
    case RTabBar::TriangularWest:
    case RTabBar::TriangularEast:
        return true;
    default:
        return false;
    }
}

int RTabBarPrivate::barLength() const
{
    return vertical() ? q->height() : q->width();
}

int RTabBarPrivate::lastTabEnd() const
{
    if (tabList.isEmpty())
        return -1;
    const QRect& r = tabList.last()->rect;
    return vertical() ? r.bottom() : r.right();
}

void RTabBarPrivate::refresh()
{
    if (!q->isVisible()) {
        layoutDirty = true;
        return;
    }
    layoutTabs();
    makeVisible(currentIndex);
    q->update();
    q->updateGeometry();
}

void RTabBarPrivate::SolveLayout(QList<LayoutItem>& chain, int length)
{
    int sumHint = 0;
    int expansive = 0;
    for (const LayoutItem& item : chain) {
        sumHint += item.sizeHint;
        expansive += item.expansive ? 1 : 0;
    }
    if (length < sumHint) {
        // Every shrinking item gives up an equal share until it reaches its minimum; the rest then share what is
        // still missing.
        const int count = int(chain.size());
        QList<bool> done(count, false);
        int n = count;
        int overdraft = sumHint - length;
        for (int i = 0; i < count; ++i) {
            if (chain[i].minimumSize >= chain[i].sizeHint) {
                chain[i].size = chain[i].sizeHint;
                done[i] = true;
                --n;
            }
        }
        bool finished = n == 0;
        while (!finished) {
            finished = true;
            const qint64 over = ToFixed(overdraft);
            qint64 share = 0;
            for (int i = 0; i < count; ++i) {
                if (done[i])
                    continue;
                share += over / n;
                const int w = FixedRound(share);
                chain[i].size = chain[i].sizeHint - w;
                share -= ToFixed(w);
                if (chain[i].size < chain[i].minimumSize) {
                    done[i] = true;
                    chain[i].size = chain[i].minimumSize;
                    finished = false;
                    overdraft -= chain[i].sizeHint - chain[i].minimumSize;
                    --n;
                    break;
                }
            }
        }
    } else {
        const qint64 extra = ToFixed(length - sumHint);
        qint64 share = 0;
        for (LayoutItem& item : chain) {
            item.size = item.sizeHint;
            if (!item.expansive)
                continue;
            share += extra / expansive;
            const int w = FixedRound(share);
            item.size += w;
            share -= ToFixed(w);
        }
    }
    int pos = 0;
    for (LayoutItem& item : chain) {
        item.pos = pos;
        pos += item.size;
    }
}

void RTabBarPrivate::layoutTabs()
{
    layoutDirty = false;
    const bool vert = vertical();
    const int length = barLength();
    const Qt::Alignment alignment =
        documentMode ? Qt::AlignLeft : Qt::Alignment(q->style()->styleHint(QStyle::SH_TabBar_Alignment, nullptr, q));
    const int n = int(tabList.size());

    QList<LayoutItem> chain(n + 2);
    chain[0].expansive = alignment != Qt::AlignLeft;
    chain[n + 1].expansive = alignment != Qt::AlignRight;
    int x = 0;
    int minX = 0;
    int extent = 0;
    for (int i = 0; i < n; ++i) {
        Tab* tab = tabList[i];
        const QSize hint = q->tabSizeHint(i);
        const QSize minimum = elideMode == Qt::ElideNone ? hint : minimumTabSizeHint(i);
        LayoutItem& item = chain[i + 1];
        if (vert) {
            tab->maxRect = QRect(0, x, hint.width(), hint.height());
            tab->minRect = QRect(0, minX, minimum.width(), minimum.height());
            x += hint.height();
            minX += minimum.height();
            extent = qMax(extent, hint.width());
            item.sizeHint = hint.height();
            item.minimumSize = minimum.height();
            item.expansive = true;
        } else {
            tab->maxRect = QRect(x, 0, hint.width(), hint.height());
            tab->minRect = QRect(minX, 0, minimum.width(), minimum.height());
            x += hint.width();
            minX += minimum.width();
            extent = qMax(extent, hint.height());
            item.sizeHint = hint.width();
            item.minimumSize = minimum.width();
        }
    }
    SolveLayout(chain, qMax(length, minX));
    for (int i = 0; i < n; ++i) {
        const LayoutItem& item = chain[i + 1];
        tabList[i]->rect = vert ? QRect(0, item.pos, extent, item.size) : QRect(item.pos, 0, item.size, extent);
    }

    if (n == 0) {
        leftB->hide();
        rightB->hide();
        listB->hide();
    } else {
        const bool scroll = q->fShowScrollButtons;
        const bool list = q->fShowDropDownButton;
        extraWidth = scroll ? (list ? 52 : 32) : (list ? 16 : 0);
        if (!vert) {
            const QRect strip = QStyle::visualRect(q->layoutDirection(), q->rect(),
                                                   QRect(q->width() - extraWidth, 0, extraWidth, q->height()));
            const int top = strip.top() + (shape == RTabBar::RoundedSouth ? 2 : 0);
            const int bottom = q->fInTitleBar ? strip.bottom() : strip.bottom() - 2;
            const int h = bottom - top + 1;
            leftB->setGeometry(strip.left(), top, kButtonWidth, h);
            rightB->setGeometry(strip.left() + kButtonWidth, top, kButtonWidth, h);
            // Without scroll buttons the list button takes the strip's start.
            listB->setGeometry(strip.left() + (scroll ? 2 * kButtonWidth : 0), top, kButtonWidth, h);
        } else {
            const int half = extraWidth / 2;
            leftB->setGeometry(0, q->height() - extraWidth, q->width(), half);
            rightB->setGeometry(0, q->height() - extraWidth + half, q->width(), half);
        }
    }

    const int avail = length - extraWidth;
    const int end = lastTabEnd() + 1;
    if (end - scrollOffset < avail) {
        scrollOffset = shownOffset = qMax(0, end - avail);
        scrollAnimTimer.stop();
    }
    leftB->setEnabled(scrollOffset > 0);
    rightB->setEnabled(end - 1 - scrollOffset >= avail);
    if (n > 0) {
        if (q->fShowScrollButtons) {
            const bool show = leftB->isEnabled() || rightB->isEnabled();
            leftB->setVisible(show);
            rightB->setVisible(show);
        } else {
            leftB->hide();
            rightB->hide();
        }
        if (q->fShowDropDownButton)
            listB->show();
    }

    q->UpdateTitleMask();
    q->tabLayoutChange();
}

void RTabBarPrivate::makeVisible(int index)
{
    if (!validIndex(index) || rightB->isHidden())
        return;
    const bool vert = vertical();
    const QRect& r = tabList[index]->rect;
    const int avail = available();
    const int start = vert ? r.top() : r.left();
    const int end = vert ? r.bottom() : r.right();
    const int old = scrollOffset;
    if (start < scrollOffset)
        scrollOffset = index == 0 ? start : qMax(0, start - 8);
    else if (end > scrollOffset + avail)
        scrollOffset = end - avail + 1 + (index == tabList.size() - 1 ? 0 : 8);
    leftB->setEnabled(scrollOffset > 0);
    rightB->setEnabled(lastTabEnd() - scrollOffset >= avail);
    if (old != scrollOffset) {
        q->update();
        scrollStep = qMax(20, qAbs(shownOffset - scrollOffset) / 10);
        if (!scrollAnimTimer.isActive())
            scrollAnimTimer.start(20, q);
    }
}

QSize RTabBarPrivate::minimumTabSizeHint(int index) const
{
    Tab* tab = tabList[index];
    const QString text = tab->text;
    if (text.size() <= 7)
        return q->tabSizeHint(index);
    QString shortened;
    switch (elideMode) {
    case Qt::ElideRight:
        shortened = text.left(4) + QStringLiteral("...");
        break;
    case Qt::ElideMiddle:
        shortened = text.left(2) + QStringLiteral("...") + text.right(2);
        break;
    case Qt::ElideLeft:
        shortened = QStringLiteral("...") + text.right(4);
        break;
    default:
        return q->tabSizeHint(index);
    }
    tab->text = shortened;
    const QSize size = q->tabSizeHint(index);
    tab->text = text;
    return size;
}

int RTabBarPrivate::indexAtPos(const QPoint& pos) const
{
    if (validIndex(currentIndex) && q->tabRect(currentIndex).contains(pos))
        return currentIndex;
    for (int i = 0; i < tabList.size(); ++i) {
        if (tabList[i]->enabled && q->tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void RTabBarPrivate::initStyleBaseOption(QStyleOptionTabBarBase* option, RTabBar* bar, QSize size)
{
    QStyleOptionTab overlapOption;
    overlapOption.shape = static_cast<QTabBar::Shape>(bar->shape());
    const int overlap = bar->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &overlapOption, bar);
    option->initFrom(bar);
    option->shape = overlapOption.shape;
    option->documentMode = bar->documentMode();
    if (bar->documentMode())
        option->state &= ~QStyle::State_Active;
    if (bar->parentWidget() && overlap > 0) {
        switch (bar->shape()) {
        case RTabBar::RoundedNorth:
        case RTabBar::TriangularNorth:
            option->rect = QRect(0, size.height() - overlap, size.width(), overlap);
            break;
        case RTabBar::RoundedSouth:
        case RTabBar::TriangularSouth:
            option->rect = QRect(0, 0, size.width(), overlap);
            break;
        case RTabBar::RoundedEast:
        case RTabBar::TriangularEast:
            option->rect = QRect(0, 0, overlap, size.height());
            break;
        case RTabBar::RoundedWest:
        case RTabBar::TriangularWest:
            option->rect = QRect(size.width() - overlap, 0, overlap, size.height());
            break;
        }
    }
}
