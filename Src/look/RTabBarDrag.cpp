// Tab moves, drags within the bar, tabs dragged in from elsewhere and the title-bar mask of RTabBar.

#include "RMovableTabWidget.h"
#include "RTabBar.h"
#include "RTabBarPrivate.h"
#include "RToolButton.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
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
