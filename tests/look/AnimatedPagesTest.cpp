#include "RStackedWidgetAnimate.h"
#include "RStackedWidgetIndicator.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
class AnimatedPagesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fStack = std::make_unique<RStackedWidgetAnimate>();
        for (int i = 0; i < 3; ++i)
            fStack->addWidget(new QWidget);
        fStack->resize(200, 100);
        fStack->show();
        fStack->SetSpeed(2000); // long enough to look at the slide half-way
    }

    // Where the incoming page stands right after the slide starts: left of 0 when it comes from the left.
    int IncomingX() const { return fStack->widget(fStack->fNext)->pos().x(); }

    bool WaitForEnd()
    {
        QSignalSpy done(fStack.get(), &RStackedWidgetAnimate::animationFinished);
        return done.wait(5000);
    }

    std::unique_ptr<RStackedWidgetAnimate> fStack;
};

struct SlideCase
{
    int from;
    int to;
    int incomingX; // +W from the right, -W from the left
};

class AnimatedPagesSlide : public AnimatedPagesFixture, public ::testing::WithParamInterface<SlideCase>
{
};

TEST_P(AnimatedPagesSlide, NewPageComesInFromTheSideOfItsIndex)
{
    const SlideCase& c = GetParam();
    fStack->setCurrentIndex(c.from);
    fStack->GotoPageIndex(c.to, RStackedWidgetAnimate::Automatic);
    ASSERT_TRUE(fStack->IsActive());
    EXPECT_EQ(IncomingX(), c.incomingX);
    EXPECT_EQ(fStack->GetTargetIndex(), c.to);
    EXPECT_EQ(fStack->currentIndex(), c.from);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(fStack->currentIndex(), c.to);
    EXPECT_FALSE(fStack->IsActive());
    EXPECT_EQ(fStack->widget(c.to)->pos(), QPoint(0, 0));
    EXPECT_EQ(fStack->widget(c.from)->pos(), QPoint(0, 0));
    EXPECT_TRUE(fStack->widget(c.from)->isHidden());
}

INSTANTIATE_TEST_SUITE_P(, AnimatedPagesSlide, ::testing::Values(SlideCase{0, 2, 200}, SlideCase{2, 0, -200}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

TEST_F(AnimatedPagesFixture, NextOnTheLastPageNeedsWrap)
{
    fStack->setCurrentIndex(2);
    EXPECT_FALSE(fStack->GotoPageNext());
    EXPECT_FALSE(fStack->IsActive());
    EXPECT_EQ(fStack->currentIndex(), 2);
    fStack->SetWrap(true);
    EXPECT_TRUE(fStack->GotoPageNext());
    ASSERT_TRUE(fStack->IsActive());
    EXPECT_EQ(fStack->fNext, 0);
    EXPECT_EQ(IncomingX(), 200);
}

TEST_F(AnimatedPagesFixture, SecondNextDuringASlideStartsNothing)
{
    EXPECT_TRUE(fStack->GotoPageNext());
    EXPECT_TRUE(fStack->GotoPageNext());
    EXPECT_EQ(fStack->fNext, 1);
    EXPECT_EQ(fStack->widget(2)->pos(), QPoint(0, 0));
    EXPECT_TRUE(fStack->widget(2)->isHidden());
    EXPECT_EQ(fStack->GetTargetIndex(), 1);
}

TEST_F(AnimatedPagesFixture, PreviousOnTheFirstPageNeedsWrap)
{
    EXPECT_FALSE(fStack->GotoPagePrevious());
    fStack->SetWrap(true);
    EXPECT_TRUE(fStack->GotoPagePrevious());
    EXPECT_EQ(fStack->fNext, 2);
    EXPECT_EQ(IncomingX(), -200);
}

TEST(AnimatedPagesEmpty, GotoOnAStackWithoutPagesIsIgnored)
{
    RStackedWidgetAnimate stack;
    stack.GotoPageIndex(3, RStackedWidgetAnimate::Automatic);
    stack.GotoPageIndex(-1, RStackedWidgetAnimate::Automatic);
    EXPECT_FALSE(stack.GotoPageNext());
    EXPECT_FALSE(stack.IsActive());
}

// ---- page dots

class AnimatedPagesDots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPalette palette = fDots.palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        fDots.setPalette(palette);
        fDots.SetCount(4);
        fDots.SetCurrentIndex(1);
    }
    void Hover(int x)
    {
        QHoverEvent event(QEvent::HoverMove, QPointF(x, 12), QPointF(x, 12), QPointF(x - 1, 12));
        QApplication::sendEvent(&fDots, &event);
    }
    // Alpha of the dot's centre pixel when painted over a transparent image.
    int Alpha(int dot)
    {
        QImage image(fDots.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        fDots.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(12 + 24 * dot, 12).alpha();
    }
    RStackedWidgetIndicator fDots;
};

TEST_F(AnimatedPagesDots, SizeHoverAndClick)
{
    EXPECT_EQ(fDots.size(), QSize(96, 24));
    EXPECT_EQ(fDots.GetWidth(), 96);
    Hover(50);
    EXPECT_EQ(fDots.fHoverIndex, 2);
    QSignalSpy clicked(&fDots, &RStackedWidgetIndicator::clicked);
    QTest::mouseRelease(&fDots, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    QEvent leave(QEvent::HoverLeave);
    QApplication::sendEvent(&fDots, &leave);
    EXPECT_EQ(fDots.fHoverIndex, -1);
    QTest::mouseRelease(&fDots, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(AnimatedPagesDots, AlphasFollowCurrentAndHover)
{
    EXPECT_EQ(Alpha(1), 128);
    EXPECT_EQ(Alpha(2), 64);
    Hover(30);
    EXPECT_EQ(Alpha(1), 191);
    Hover(60);
    EXPECT_EQ(Alpha(2), 159);
    EXPECT_EQ(Alpha(1), 128);
    // The current dot is larger: 3 px from its centre is still inside it, not so for another dot.
    QImage image(fDots.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    fDots.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_GT(image.pixelColor(36 + 3, 12).alpha(), 0);
    EXPECT_EQ(image.pixelColor(84 + 3, 12).alpha(), 0);
}

} // namespace
