#pragma once

#include "RColor.h"
#include "RStyleOptionTab.h"
#include "RTabBar.h"
#include "RToolButton.h"
#include "ThemeFixture.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

// Runs the event loop until the condition holds or ten seconds have passed (a busy machine is slow to show a
// window); the caller checks the result.
template <typename Condition> bool WaitFor(Condition condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(10);
    return condition();
}

// Distinct, opaque colours for the slots the bars and buttons paint with.
inline QColor SlotColour(int slot)
{
    return QColor((slot * 37) % 200 + 30, (slot * 91) % 200 + 20, (slot * 53) % 200 + 40);
}

// A theme with every tab, toolbar and title-bar slot set to its own colour, no native parts and no rounded tabs,
// DejaVu Sans as the font, and a tab bar inside a parent window.
class TabBarFixture : public ThemeFixture
{
protected:
    static constexpr int kSlots[] = {5,  301, 51, 52,  53,  54,  55,  56,  57,  58,  59,  60, 61,
                                     62, 63,  64, 304, 306, 312, 313, 314, 315, 316, 317, 318};

    void SetUp() override
    {
        ThemeFixture::SetUp();
        fSavedFont = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        fSavedHeight = RTabBar::fDefaultTabHeight;
        for (int slot : kSlots)
            SetSlot(slot, SlotColour(slot));
        // Its own value is an opacity, not a colour.
        theme().SetColor(317, 128);
        theme().fNative = 0;
        theme().fRounded = 0;
        fWindow = std::make_unique<QWidget>();
        fBar = new RTabBar(fWindow.get());
    }

    void TearDown() override
    {
        fWindow.reset();
        RTabBar::fDefaultTabHeight = fSavedHeight;
        QApplication::setFont(fSavedFont);
        ThemeFixture::TearDown();
    }

    void SetSlot(int slot, const QColor& colour) { theme().SetColor(slot, R_MakeRColor(colour)); }
    void UnsetSlot(int slot) { theme().SetColor(slot, -1); }

    void AddTabs(int count, const QString& prefix = QStringLiteral("Tab"))
    {
        for (int i = 0; i < count; ++i)
            fBar->addTab(prefix + QString::number(i));
    }

    // Shows the window with the bar across its top, width pixels wide and as high as its tabs.
    void Show(int width)
    {
        fWindow->resize(width, 80);
        fBar->setGeometry(0, 0, width, fBar->sizeHint().height());
        fWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
        fBar->SkipAnimatedScroll();
    }

    void Resize(int width) { fBar->setGeometry(0, 0, width, fBar->sizeHint().height()); }

    QImage Grab() const { return fBar->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static QColor Pixel(const QImage& image, QPoint p) { return QColor(image.pixel(p)); }
    static QColor Pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

    RStyleOptionTab Option(int index) const
    {
        RStyleOptionTab option;
        fBar->initStyleOption(&option, index);
        return option;
    }

    QRect CloseRect(int index) const { return fBar->getCloseButtonRect(Option(index), index == fBar->currentIndex()); }

    // Moves the mouse over the bar the way the window system reports it: a hover event.
    void Hover(QPoint p)
    {
        QHoverEvent event(QEvent::HoverMove, QPointF(p), QPointF(fBar->mapToGlobal(p)), QPointF(-1, -1));
        QApplication::sendEvent(fBar, &event);
    }

    void Leave()
    {
        QHoverEvent event(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(-1, -1));
        QApplication::sendEvent(fBar, &event);
    }

    // Runs the scroll animation to its end, tick by tick; returns the number of ticks.
    int RunAnimation()
    {
        int ticks = 0;
        while (fBar->ScrollTimerId() > 0 && ticks < 1000) {
            QTimerEvent tick(fBar->ScrollTimerId());
            QApplication::sendEvent(fBar, &tick);
            ++ticks;
        }
        return ticks;
    }

    std::unique_ptr<QWidget> fWindow;
    RTabBar* fBar = nullptr;

private:
    QFont fSavedFont;
    int fSavedHeight = 30;
};
