#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QPointer>
#include <QStackedWidget>

class QParallelAnimationGroup;

// A stacked widget whose page changes slide the old page out and the new one in while they cross-fade.
class RStackedWidgetAnimate : public QStackedWidget
{
    Q_OBJECT

public:
    enum RDirection
    {
        LeftToRight = 0,
        RightToLeft = 1,
        Automatic = 2
    };
    Q_ENUM(RDirection)

    explicit RStackedWidgetAnimate(QWidget* parent = nullptr);

    int GetTargetIndex() const;
    bool IsActive() const { return fActive; }

    int fSpeed = 300;
    QEasingCurve::Type fAnimation = QEasingCurve::OutQuart;
    bool fVertical = false;
    bool fWrap = false;
    int fNow = 0;
    int fNext = 0;
    QPoint fOldPosition;
    bool fActive = false;
    QPointer<QParallelAnimationGroup> fGroup;

public slots:
    void SetSpeed(int speed);
    void SetAnimation(QEasingCurve::Type type);
    void SetVerticalMode(bool vertical = true);
    void SetWrap(bool wrap);
    bool GotoPageNext();
    bool GotoPagePrevious();
    void GotoPageIndex(int index, RStackedWidgetAnimate::RDirection direction = Automatic);
    void GotoPage(QWidget* page, RStackedWidgetAnimate::RDirection direction = Automatic);
    void animationDoneSlot();

signals:
    void animationFinished();
};
