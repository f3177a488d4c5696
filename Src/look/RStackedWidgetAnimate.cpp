#include "RStackedWidgetAnimate.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

RStackedWidgetAnimate::RStackedWidgetAnimate(QWidget* parent) : QStackedWidget(parent) {}

void RStackedWidgetAnimate::SetSpeed(int speed)
{
    fSpeed = speed;
}

void RStackedWidgetAnimate::SetAnimation(QEasingCurve::Type type)
{
    fAnimation = type;
}

void RStackedWidgetAnimate::SetVerticalMode(bool vertical)
{
    fVertical = vertical;
}

void RStackedWidgetAnimate::SetWrap(bool wrap)
{
    fWrap = wrap;
}

int RStackedWidgetAnimate::GetTargetIndex() const
{
    return fActive ? fNext : currentIndex();
}

bool RStackedWidgetAnimate::GotoPageNext()
{
    const int target = GetTargetIndex();
    if (!fWrap && target >= count() - 1)
        return false;
    GotoPageIndex(target + 1, Automatic);
    return true;
}

bool RStackedWidgetAnimate::GotoPagePrevious()
{
    const int target = GetTargetIndex();
    if (target <= 0 && !fWrap)
        return false;
    GotoPageIndex(target - 1, Automatic);
    return true;
}

void RStackedWidgetAnimate::GotoPageIndex(int index, RDirection direction)
{
    const int pages = count();
    // Wrapping divides by the page count.
    if (pages == 0)
        return;
    if (index >= pages) {
        index %= pages;
        direction = RightToLeft;
    } else if (index < 0) {
        index = ((index % pages) + pages) % pages;
        direction = LeftToRight;
    }
    GotoPage(widget(index), direction);
}

void RStackedWidgetAnimate::GotoPage(QWidget* page, RDirection direction)
{
    if (fActive)
        return;
    fActive = true;
    fNow = currentIndex();
    fNext = indexOf(page);
    if (fNext < 0 || fNext == fNow) {
        fActive = false;
        return;
    }
    if (direction == Automatic)
        direction = fNow < fNext ? RightToLeft : LeftToRight;

    const int w = frameRect().width();
    const int h = frameRect().height();
    QWidget* next = widget(fNext);
    QWidget* now = widget(fNow);
    next->setGeometry(0, 0, w, h);
    const QPoint offset(direction == RightToLeft ? -w : w, 0);
    const QPoint pnext = next->pos();
    const QPoint pnow = now->pos();
    fOldPosition = pnow;
    next->move(pnext - offset);
    next->show();
    next->raise();

    auto* group = new QParallelAnimationGroup(this);
    auto slide = [&](QWidget* target, const QPoint& from, const QPoint& to) {
        auto* animation = new QPropertyAnimation(target, "pos");
        animation->setDuration(fSpeed);
        animation->setEasingCurve(fAnimation);
        animation->setStartValue(from);
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    slide(now, pnow, pnow + offset);
    slide(next, pnext - offset, pnext);
    auto fade = [&](QWidget* target, qreal from, qreal to) {
        auto* effect = new QGraphicsOpacityEffect(target);
        effect->setOpacity(from);
        target->setGraphicsEffect(effect);
        auto* animation = new QPropertyAnimation(effect, "opacity");
        animation->setDuration(fSpeed / 2);
        animation->setStartValue(from);
        animation->setEndValue(to);
        connect(animation, &QPropertyAnimation::finished, effect, &QObject::deleteLater);
        group->addAnimation(animation);
    };
    fade(now, 1.0, 0.0);
    fade(next, 0.0, 1.0);
    connect(group, &QParallelAnimationGroup::finished, this, &RStackedWidgetAnimate::animationDoneSlot);
    fGroup = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void RStackedWidgetAnimate::animationDoneSlot()
{
    setCurrentIndex(fNext);
    QWidget* old = widget(fNow);
    if (old) {
        old->hide();
        old->move(fOldPosition);
    }
    fActive = false;
    emit animationFinished();
}
