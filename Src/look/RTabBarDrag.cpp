// Tab moves, drags within the bar, tabs dragged in from elsewhere and the title-bar mask of RTabBar.

#include "RDragTab.h"
#include "RMovableTabWidget.h"
#include "RStyleOptionTab.h"
#include "RTabBar.h"
#include "RTabBarPrivate.h"
#include "RToolButton.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStylePainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int kAnimationMs = 250;
constexpr int kMaskWaitMs = 20;
} // namespace

// The glide of one tab's dragOffset back to 0.
class RTabBarPrivate::Tab::TabBarAnimation : public QVariantAnimation
{
public:
    TabBarAnimation(Tab* tab, RTabBarPrivate* priv) : fTab(tab), fPriv(priv)
    {
        setEasingCurve(QEasingCurve::InOutQuad);
    }

protected:
    void updateCurrentValue(const QVariant& value) override
    {
        fPriv->moveTab(int(fPriv->tabList.indexOf(fTab)), value.toInt());
    }
    void updateState(State newState, State oldState) override
    {
        QVariantAnimation::updateState(newState, oldState);
        if (oldState == Stopped)
            fPriv->moveTabFinished(int(fPriv->tabList.indexOf(fTab)));
    }

private:
    Tab* fTab;
    RTabBarPrivate* fPriv;
};

RTabBarPrivate::Tab::~Tab()
{
    delete animation;
}

void RTabBarPrivate::Tab::startAnimation(RTabBarPrivate* priv, int duration)
{
    if (!priv->animated()) {
        priv->moveTabFinished(int(priv->tabList.indexOf(this)));
        return;
    }
    if (!animation)
        animation = new TabBarAnimation(this, priv);
    animation->setStartValue(dragOffset);
    animation->setEndValue(0);
    animation->setDuration(duration);
    animation->start();
}

bool RTabBarPrivate::animated() const
{
    return q->style()->styleHint(QStyle::SH_Widget_Animate, nullptr, q) != 0;
}

void RTabBarPrivate::moveTab(int index, int offset)
{
    if (!validIndex(index))
        return;
    tabList[index]->dragOffset = offset;
    q->update();
}

void RTabBarPrivate::moveTabFinished(int index)
{
    const bool cleanup = pressedIndex == -1 || pressedIndex == index || !validIndex(index);
    bool allFinished = true;
    for (Tab* tab : tabList) {
        if (tab->animation && tab->animation->state() == QAbstractAnimation::Running)
            allFinished = false;
    }
    if (cleanup && allFinished) {
        if (movingTab)
            movingTab->hide();
        for (Tab* tab : tabList)
            tab->dragOffset = 0;
        if (pressedIndex != -1 && movable) {
            makeVisible(pressedIndex);
            dragInProgress = false;
            pressedIndex = -1;
            dragStartPosition = dragPosition = QPoint();
        }
        q->update();
    } else if (validIndex(index)) {
        tabList[index]->dragOffset = 0;
        q->update();
    }
}

int RTabBar::TabDragOffset(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->dragOffset : 0;
}

int RTabBar::TabGapOffset(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->gapOffset : 0;
}

int RTabBar::TabAnimationDuration(int index) const
{
    if (!d->validIndex(index) || !d->tabList[index]->animation)
        return -1;
    return d->tabList[index]->animation->duration();
}

bool RTabBar::IsTabAnimationRunning() const
{
    for (const RTabBarPrivate::Tab* tab : d->tabList) {
        if (tab->animation && tab->animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

void RTabBar::startDrag(const QPixmap& pixmap)
{
    fDragPixmap = pixmap;
    fDragWidth = int(pixmap.width() / devicePixelRatio());
    fDragX = 0;
    fDragActive = !pixmap.isNull();
}

void RTabBar::DragEnterEvent(const QPoint& pos, int, const QPixmap& pixmap)
{
    startDrag(pixmap);
    handleDrag(pos);
}

void RTabBar::DragMoveEvent(const QPoint& pos, int)
{
    handleDrag(pos);
}

void RTabBar::DragLeaveEvent()
{
    stopDrag();
}

void RTabBar::handleDrag(const QPoint& pos)
{
    calculateInsertTabPosition(pos);
    CheckAutoScroll(pos);
}

void RTabBar::calculateInsertTabPosition(const QPoint& pos)
{
    fDragPos = pos;
    fDragX = pos.x() - fDragWidth / 2;
    update();
    int index = count();
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(pos)) {
            index = i;
            break;
        }
    }
    setInsertTabIndex(index);
}

void RTabBar::setInsertTabIndex(int index)
{
    if (index == fInsertIndex)
        return;
    if (fDragActive) {
        // Over a bar the image is drawn in the gap; elsewhere it travels as the cursor.
        if (index < 0)
            QGuiApplication::changeOverrideCursor(QCursor(fDragPixmap));
        else
            QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, this);
        for (int i = 0; i < d->tabList.size(); ++i) {
            RTabBarPrivate::Tab* tab = d->tabList[i];
            const int gap = index != -1 && i >= index ? fDragWidth - 2 * overlap : 0;
            if (index != -1 && gap != tab->gapOffset) {
                // The tab first stays where it is painted, then slides to its new place.
                tab->dragOffset -= gap - tab->gapOffset;
                if (d->animated()) {
                    tab->gapOffset = gap;
                    tab->startAnimation(d.get(), kAnimationMs);
                } else {
                    tab->gapOffset = gap;
                    d->moveTabFinished(i);
                }
            }
            tab->gapOffset = gap;
            if (index == -1)
                tab->dragOffset = 0;
        }
    }
    fInsertIndex = index;
    update();
}

void RTabBar::stopDrag()
{
    setInsertTabIndex(-1);
    fDragPos = QPoint();
}

bool RTabBar::DropEvent(const QPoint& pos)
{
    bool taken = false;
    if (contentsRect().contains(pos)) {
        fDroppedIndex = fInsertIndex;
        QTimer::singleShot(0, this, [this] {
            QByteArray empty;
            emit dragTab(1, fDroppedIndex, empty);
        });
        taken = true;
    }
    stopDrag();
    return taken;
}

void RTabBar::UpdateTitleMask()
{
    if (!fInTitleBar)
        return;
    QRegion region;
    if (d->tabList.isEmpty()) {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        if (d->layoutDirty)
            d->layoutTabs();
        const int last = d->tabList.last()->rect.right() - d->scrollOffset + 1;
        region += QRect(0, 0, qMin(last, width()), height());
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    for (RToolButton* button : {d->listB, d->rightB, d->leftB}) {
        if (button && button->isVisible())
            region += button->geometry();
    }
    setMask(region);
    emit titleMaskChanged();
}

void RTabBar::ClearTitleMask()
{
    if (!fInTitleBar)
        return;
    clearMask();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    emit titleMaskChanged();
}

void RTabBar::UpdateTitleMaskWhenFinished()
{
    if (!fInTitleBar)
        return;
    d->maskTimer.start(kMaskWaitMs, this);
}

int RTabBarPrivate::calculateNewPosition(int from, int to, int index)
{
    if (index == from)
        return to;
    const int start = qMin(from, to);
    const int end = qMax(from, to);
    if (index >= start && index <= end)
        index += from < to ? -1 : 1;
    return index;
}

void RTabBar::moveTab(int from, int to)
{
    if (from == to || !d->validIndex(from) || !d->validIndex(to))
        return;
    if (d->layoutDirty)
        d->layoutTabs();
    const bool vert = d->vertical();
    const bool rtl = isRightToLeft() && !vert;
    auto along = [vert](const QRect& r) { return vert ? r.top() : r.left(); };
    int oldPressedPosition = 0;
    if (d->validIndex(d->pressedIndex))
        oldPressedPosition = along(d->tabList[d->pressedIndex]->rect);

    const int start = qMin(from, to);
    const int end = qMax(from, to);
    int length = vert ? d->tabList[from]->rect.height() : d->tabList[from]->rect.width();
    if (from < to)
        length = -length;
    for (int i = start; i <= end; ++i) {
        if (i == from)
            continue;
        QRect& r = d->tabList[i]->rect;
        if (vert)
            r.moveTop(r.top() + length);
        else
            r.moveLeft(r.left() + length);
        if (d->tabList[i]->dragOffset != 0)
            d->tabList[i]->dragOffset += rtl ? length : -length;
    }
    QRect& moved = d->tabList[from]->rect;
    const QRect& target = d->tabList[to]->rect;
    if (vert)
        moved.moveTop(from < to ? target.bottom() + 1 : target.top() - length);
    else
        moved.moveLeft(from < to ? target.right() + 1 : target.left() - length);
    d->tabList.move(from, to);

    const int previous = d->currentIndex;
    d->currentIndex = RTabBarPrivate::calculateNewPosition(from, to, d->currentIndex);
    if (d->pressedIndex != -1) {
        d->pressedIndex = RTabBarPrivate::calculateNewPosition(from, to, d->pressedIndex);
        int diff = oldPressedPosition - along(d->tabList[d->pressedIndex]->rect);
        if (rtl)
            diff = -diff;
        if (vert)
            d->dragStartPosition.ry() -= diff;
        else
            d->dragStartPosition.rx() -= diff;
    }
    update();
    emit tabMoved(from, to);
    if (previous != d->currentIndex)
        emit currentChanged(d->currentIndex);
    tabLayoutChange();
}

void RTabBarPrivate::slide(int from, int to)
{
    if (from == to || !validIndex(from) || !validIndex(to))
        return;
    const bool vert = vertical();
    const QRect before = q->tabRect(from);
    q->setUpdatesEnabled(false);
    q->moveTab(from, to);
    q->setUpdatesEnabled(true);
    const QRect after = q->tabRect(to);
    tabList[to]->dragOffset += vert ? before.top() - after.top() : before.left() - after.left();
    tabList[to]->startAnimation(this, kAnimationMs);
}

QPixmap RTabBar::GrabTab(int index)
{
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, this);
    const bool vert = d->vertical();
    const QRect grab =
        tabRect(index).adjusted(vert ? 0 : -overlap, vert ? -overlap : 0, vert ? 0 : overlap, vert ? overlap : 0);
    const qreal ratio = devicePixelRatio();
    QPixmap image((QSizeF(grab.size()) * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QStylePainter painter(&image, this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    RStyleOptionTab option;
    initStyleOption(&option, index);
    option.rect.moveTopLeft(vert ? QPoint(0, overlap) : QPoint(overlap, 0));
    DrawTab(&painter, option);
    paintExtraButtons(option, &painter, true, false, true);
    return image;
}

void RTabBarPrivate::setupMovableTab()
{
    if (!validIndex(pressedIndex))
        return;
    if (!movingTab)
        movingTab = new RMovableTabWidget(q);
    const int overlap = q->style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, q);
    const bool vert = vertical();
    const QRect grab = q->tabRect(pressedIndex)
                           .adjusted(vert ? 0 : -overlap, vert ? -overlap : 0, vert ? 0 : overlap, vert ? overlap : 0);
    movingTab->setPixmap(q->GrabTab(pressedIndex));
    movingTab->setGeometry(grab);
    movingTab->raise();
    for (RToolButton* button : {leftB, rightB, listB}) {
        if (button)
            button->raise();
    }
    movingTab->show();
}

bool RTabBar::IsDragInProgress() const
{
    return d->dragInProgress;
}

int RTabBar::PressedIndex() const
{
    return d->pressedIndex;
}

void RTabBar::ForceMoveTabFinished()
{
    const int pressed = d->pressedIndex;
    if (!d->validIndex(pressed))
        return;
    RTabBarPrivate::Tab* tab = d->tabList[pressed];
    const QRect r = tabRect(pressed);
    const int length = d->vertical() ? r.height() : r.width();
    const int duration = length > 0 ? qMin(kAnimationMs, qAbs(tab->dragOffset) * kAnimationMs / length) : 0;
    tab->startAnimation(d.get(), duration);
    d->makeVisible(pressed);
    d->dragInProgress = false;
    if (d->movingTab)
        d->movingTab->hide();
    d->dragStartPosition = QPoint();
}

void RTabBar::CheckDragTab(const QPoint& pos)
{
    const int pressed = d->pressedIndex;
    if (!d->validIndex(pressed))
        return;
    const bool vert = d->vertical();
    d->dragPosition = pos;
    int distance = vert ? pos.y() - d->dragStartPosition.y() : pos.x() - d->dragStartPosition.x();
    d->tabList[pressed]->dragOffset = distance;
    QRect moved = tabRect(pressed);
    if (vert)
        moved.moveTop(moved.top() + distance);
    else
        moved.moveLeft(moved.left() + distance);
    int over = tabAt(distance < 0 ? moved.topLeft() : moved.topRight());
    if (over == -1)
        over = (vert ? moved.top() : moved.left()) < 0 ? 0 : count() - 1;
    if (over != pressed) {
        int step = isRightToLeft() && !vert ? -1 : 1;
        if (distance < 0) {
            distance = -distance;
            step = -step;
        }
        for (int i = pressed; step > 0 ? i < over : i > over; i += step) {
            const QRect overRect = tabRect(over);
            const int half = (vert ? overRect.height() : overRect.width()) / 2;
            if (distance > half)
                d->slide(i + step, pressed);
        }
    }
    update();
}

void RTabBar::CheckAutoScroll(const QPoint& pos)
{
    if (d->shownOffset != d->scrollOffset)
        return;
    const int along = d->vertical() ? pos.y() : pos.x();
    if (along < 20)
        ScrollLeft();
    else if (along >= d->barLength() - d->extraWidth - 19)
        ScrollRight();
}

void RTabBar::FinishCarriedTab(const QPoint& globalPos)
{
    RDragTab* drag = fDragTab;
    fDragTab = nullptr;
    drag->MouseRelease(globalPos);
    delete drag;
}

void RTabBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (fDragTab) {
        if (fDragTab->MouseMove(event->globalPosition().toPoint()) == 0)
            return;
        // Back over the bar: the carried tab becomes an in-bar drag again.
        d->dragStartPosition = QPoint(fDragTab->StartX(), 0);
        d->dragPosition = QPoint(fDragTab->DragX(), 0);
        d->dragInProgress = true;
        d->setupMovableTab();
        delete fDragTab;
        fDragTab = nullptr;
        d->maskTimer.stop();
    }
    if (d->movable) {
        if (d->pressedIndex != -1 && event->buttons() == Qt::NoButton)
            d->moveTabFinished(d->pressedIndex);
        if (!d->dragInProgress && d->pressedIndex != -1 &&
            (pos - d->dragStartPosition).manhattanLength() > QApplication::startDragDistance()) {
            d->dragInProgress = true;
            d->setupMovableTab();
        }
        if (d->dragInProgress) {
            if (event->buttons() == Qt::LeftButton)
                CheckDragTab(pos);
            CheckAutoScroll(pos);
        }
    }
    if (event->buttons() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool outside = pos.x() < -60 || pos.x() > width() + 60 || pos.y() < -40 || pos.y() > height() + 40;
    if (fAllowDragging && outside && d->validIndex(d->pressedIndex)) {
        fDragTab = new RDragTab(this, GrabTab(d->pressedIndex), d->dragStartPosition.x(), d->dragPosition.x());
        // The tab glides back into its place while its image travels with the pointer.
        if (d->movable)
            ForceMoveTabFinished();
    }
}
