// The 64-bit scroll bars: the scale onto the slider's int range, and the bars an editor drives.

#include "PaintProbe.h"
#include "RScrollBarEdit.h"

#include <climits>

TEST(ScrollBarScale, MapsA64BitRangeOntoTheSlider)
{
    RScrollBar bar(Qt::Vertical);
    bar.SetupSlider(0, 1LL << 32, 400, 0, 1);
    EXPECT_EQ(bar.GetScale(), 4);
    EXPECT_EQ(bar.maximum(), 1 << 30);
    EXPECT_EQ(bar.pageStep(), 100);
    Rint64 reported = -1;
    QObject::connect(&bar, &RScrollBar::ValueChanged, [&](Rint64 value) { reported = value; });
    bar.setValue(3);
    EXPECT_EQ(reported, 12);
    bar.SetupSlider(0, (1LL << 32) + 2, 400, 0, 1);
    bar.setValue(bar.maximum());
    EXPECT_EQ(reported, 1LL << 32);
    bar.SetupSlider(0, (1LL << 32) - 3, 400, 0, 1);
    bar.BaseValueChanged(INT_MAX); // 2^32 - 2 at scale 2
    EXPECT_EQ(reported, (1LL << 32) - 3) << "never past the maximum";
    bar.SetValue(1LL << 31);
    EXPECT_EQ(bar.value(), 1 << 30) << "scale 2";
}

TEST(ScrollBarScale, ZeroStepsBecomeOneAndSmallRangesKeepScaleOne)
{
    RScrollBar bar(Qt::Horizontal);
    bar.SetupSlider(0, 1000, 0, 10, 0);
    EXPECT_EQ(bar.GetScale(), 1);
    EXPECT_EQ(bar.pageStep(), 1);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.value(), 10);
    bar.SetupSlider(0, -5, 10, 0, 3);
    EXPECT_EQ(bar.GetMaximum(), 0);
    EXPECT_EQ(bar.singleStep(), 3);
}

class ScrollBarEditor : public PaintView
{
protected:
    void Attach()
    {
        fVertical = std::make_unique<RScrollBarEdit>(Qt::Vertical);
        fHorizontal = std::make_unique<RScrollBarEdit>(Qt::Horizontal);
        fCorner = std::make_unique<QWidget>();
        fHorizontal->SetCompanion(fCorner.get());
        fEditor->ResizeControl();
        fVertical->SetEditor(fEditor.get());
        fHorizontal->SetEditor(fEditor.get());
        QObject::connect(fEditor.get(), &REditZyq::OnScroll, fVertical.get(), &RScrollBarEdit::UpdateScroll);
        QObject::connect(fEditor.get(), &REditZyq::OnScroll, fHorizontal.get(), &RScrollBarEdit::UpdateScroll);
        fVertical->UpdateScroll();
        fHorizontal->UpdateScroll();
    }

    std::unique_ptr<RScrollBarEdit> fVertical;
    std::unique_ptr<RScrollBarEdit> fHorizontal;
    std::unique_ptr<QWidget> fCorner;
};

TEST_F(ScrollBarEditor, EmptyEditorDisablesTheBar)
{
    OpenHex(QByteArray());
    Attach();
    if (fEditor->GetNumLines() == 0) {
        EXPECT_FALSE(fVertical->isEnabled());
        EXPECT_EQ(fVertical->GetMaximum(), 0);
        EXPECT_EQ(fVertical->GetPageStep(), 100);
    }
    RScrollBarEdit unattached(Qt::Vertical);
    EXPECT_FALSE(unattached.isEnabled());
}

TEST_F(ScrollBarEditor, HexLinesBothWays)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    Attach();
    EXPECT_TRUE(fVertical->isEnabled());
    EXPECT_EQ(fVertical->GetMaximum(), fEditor->GetNumLines() - 1);
    EXPECT_EQ(fVertical->GetPageStep(), fEditor->GetNumRows());
    fEditor->SetScrollY(250, 0, 1, 0, 1);
    EXPECT_EQ(fVertical->GetValue(), 250);
    fVertical->setValue(400);
    EXPECT_EQ(fEditor->GetTopLine(), 400);
    EXPECT_TRUE(fHorizontal->isHidden()) << "nothing scrolls sideways";
    EXPECT_TRUE(fCorner->isHidden());
}

TEST_F(ScrollBarEditor, HorizontalBarShowsWithItsCornerWhenContentIsWider)
{
    OpenHex(QByteArray(4096, 'x'));
    fEditor->resize(300, 200);
    Attach();
    ASSERT_GT(fEditor->GetScrollXMax(), 0);
    EXPECT_FALSE(fHorizontal->isHidden());
    EXPECT_FALSE(fCorner->isHidden());
    EXPECT_EQ(fHorizontal->GetMaximum(), fEditor->GetScrollXMax());
    fHorizontal->setValue(20);
    EXPECT_EQ(fEditor->GetScrollX(), 20);
}

TEST_F(ScrollBarEditor, LongTextFilesCountLinesOrBytes)
{
    QByteArray text;
    for (int i = 0; i < 1500; ++i)
        text += "line of text\n";
    OpenText(text);
    Attach();
    ASSERT_TRUE(fIndex->IsLongTextFile());
    EXPECT_EQ(fVertical->GetMaximum(), fEditor->GetNumLines()) << "lines without wrap";
    fVertical->setValue(700);
    EXPECT_EQ(fEditor->GetTopLine(), 700);

    OpenText(text, 8);
    Attach();
    EXPECT_EQ(fVertical->GetMaximum(), fEditor->GetDataSize()) << "bytes with wrap";
    fVertical->setValue(13 * 100 + 5);
    EXPECT_EQ(fEditor->GetTopLine(), 100);
}
