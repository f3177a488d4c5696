#include "EditorFixture.h"
#include "RHighlight.h"
#include "RList.h"
#include "RTheme.h"

#include <QMutexLocker>
#include <vector>

namespace {

// An editor with a theme whose highlight slots are known, and one expression rule handed to it.
class OverlaysRegEx : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        fTheme->SetColor(27, 0x0000a0);
        fTheme->SetColor(28, 0x00a000);
        fTheme->SetColor(323, 0xa00000);
        fTheme->SetColor(324, 0x0a0a0a);

        auto* rule = new RHighlight;
        rule->fName = QStringLiteral("Words");
        rule->SetMethod(RHighlight::kMethodExpression);
        rule->AddRecord(QStringLiteral("ab+"), RTextColor(gColorNone, gColorNone));
        fRules.Add(rule);
        fEditor->SetDataSize(1000, 1);
        fEditor->SetRegExHighlighters(&fRules);
    }

    void TearDown() override
    {
        for (int i = 0; i < fRules.GetCount(); ++i)
            delete static_cast<RHighlight*>(fRules.Get(i));
        fRules.Clear();
        EditorFixture::TearDown();
        gTheme = fSavedTheme;
        fTheme.reset();
    }

    // The editor's copy, as the worker fills it: matches under the editor's lock.
    void AddMatch(Rint64 start, Rint64 size, RTextColor color = RTextColor(gColorNone, gColorNone))
    {
        QMutexLocker lock(&fEditor->GetRegExLock());
        fEditor->GetRegExHighlighters().front()->CreateHighlightRanges()->AddRange(start, size, color);
    }

    // Row arrays of count cells from pos after the expression overlay; -1 where nothing was laid.
    std::vector<RColor> Backs(Rint64 pos, int count, std::vector<RColor>* fores = nullptr)
    {
        std::vector<RColor> fore(size_t(count), gColorNone);
        std::vector<RColor> back(size_t(count), gColorNone);
        fEditor->ApplyRegExHighlightColors(pos, count, fore.data(), back.data());
        if (fores)
            *fores = fore;
        return back;
    }

    RList fRules;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};

TEST_F(OverlaysRegEx, TakesCopiesAndAsksForARefresh)
{
    EXPECT_EQ(fEditor->GetRegExHighlightDirty(), 1);
    ASSERT_EQ(fEditor->GetRegExHighlighters().size(), 1u);
    const RHighlight* copy = fEditor->GetRegExHighlighters().front().get();
    EXPECT_NE(copy, fRules.Get(0));
    auto* original = static_cast<RHighlight*>(fRules.Get(0));
    original->SetRanges(QStringLiteral("changed"));
    original->fName = QStringLiteral("Other");
    EXPECT_EQ(copy->GetRanges(), QStringLiteral("ab+"));
    EXPECT_EQ(copy->fName, QStringLiteral("Words"));

    fEditor->SetRegExHighlighters(nullptr);
    EXPECT_TRUE(fEditor->GetRegExHighlighters().empty());
}

TEST_F(OverlaysRegEx, MatchesPaintInTheSolidColourOfTheMode)
{
    AddMatch(10, 3);
    AddMatch(20, 2, RTextColor(0x123456, 0x654321));
    std::vector<RColor> fore;
    std::vector<RColor> back = Backs(8, 16, &fore);
    for (int i = 0; i < 16; ++i) {
        const Rint64 p = 8 + i;
        SCOPED_TRACE(p);
        if (p >= 10 && p < 13) {
            EXPECT_EQ(fore[size_t(i)], 0x0000a0);
            EXPECT_EQ(back[size_t(i)], 0x00a000);
        } else if (p >= 20 && p < 22) {
            EXPECT_EQ(fore[size_t(i)], 0x123456);
            EXPECT_EQ(back[size_t(i)], 0x654321);
        } else {
            EXPECT_EQ(fore[size_t(i)], gColorNone);
            EXPECT_EQ(back[size_t(i)], gColorNone);
        }
    }
    fEditor->SetTextMode(1);
    EXPECT_EQ(Backs(10, 1)[0], 0x0a0a0a);
}

TEST_F(OverlaysRegEx, EditsMoveTheMatches)
{
    AddMatch(10, 3);
    fEditor->GetAutoHighlightRanges().AddRange(30, 4, RTextColor(gColorNone, 0x111111));
    struct Step
    {
        int type;
        Rint64 start, size;
        Rint64 matchStart, autoStart;
    };
    const Step steps[] = {{2, 0, 3, 13, 33}, {3, 0, 5, 13, 33}, {1, 0, 2, 11, 31}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        fEditor->UpdateRanges(step.type, step.start, step.size);
        const std::vector<RColor> back = Backs(0, 40);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(back[size_t(i)] != gColorNone, i >= step.matchStart && i < step.matchStart + 3) << i;
        ASSERT_EQ(fEditor->GetAutoHighlightRanges().GetCount(), 1);
        EXPECT_EQ(fEditor->GetAutoHighlightRanges().Get(0)->start, step.autoStart);
        EXPECT_EQ(fEditor->GetRegExHighlightDirty(), 1);
    }
}

} // namespace
