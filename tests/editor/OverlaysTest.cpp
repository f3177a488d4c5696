#include "PaintProbe.h"
#include "RHighlightWorker.h"

#include <QCoreApplication>
#include <QPoint>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

// Records what the editor hands to the highlight worker, with the visible range published at that moment.
class RecordingWorker : public RHighlightWorker
{
public:
    void StartHighlighting(REditZyq* editor) override
    {
        Rint64 start = 0, size = 0;
        editor->GetPublishedVisibleRange(start, size);
        fStarts.emplace_back(start, size);
    }
    void StopHighlighting(REditZyq*) override { ++fStops; }
    std::vector<std::pair<Rint64, Rint64>> fStarts;
    int fStops = 0;
};

using Range = std::pair<qlonglong, qlonglong>;

class Overlays : public PointedPaintView
{
protected:
    void SetUp() override
    {
        SetUpPointed(QPoint(-1, -1));
        QObject::connect(fEditor.get(), &REditZyq::OnInvalidateRange,
                         [this](qlonglong b1, qlonglong b2, int, int) { fInvalidated.emplace_back(b1, b2); });
        QObject::connect(fEditor.get(), &REditZyq::OnHighlightStructChanged,
                         [this](qlonglong b1, qlonglong b2) { fStructChanges.emplace_back(b1, b2); });
    }

    void TearDown() override
    {
        PaintView::TearDown();
        R_SetHighlightWorker(nullptr);
    }

    // Puts the pointer in the middle of byte pos's hex cell.
    void PointAt(Rint64 pos)
    {
        const int perLine = fEditor->GetDataWidth();
        const int row = int(pos / perLine - fEditor->GetTopLine());
        const int col = int(pos % perLine);
        fPointed->fMouse = QPoint(int(fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[col] + 3),
                                  fEditor->RowToPixel(row) + fEditor->GetRowHeight() / 2);
    }

    // The document side of the variable question: a variable 16..20 inside a structure 0..32.
    void AnswerVariables(Rint64 varEnd = 20)
    {
        QObject::connect(fEditor.get(), &REditZyq::OnHighlightVar,
                         [this, varEnd](Rint64 pos, int, Rint64& start, Rint64& end, int, Rint64& structStart,
                                        Rint64& structEnd, RListUInt64*) {
                             ++fAsked;
                             if (pos >= 16 && pos < 20) {
                                 start = 16;
                                 end = varEnd;
                             }
                             if (pos < 32) {
                                 structStart = 0;
                                 structEnd = 32;
                             }
                         });
    }

    void AnswerBraces(qint64 start1, qint64 size1, qint64 start2, qint64 size2)
    {
        fBraceAnswer[0] = start1;
        fBraceAnswer[1] = size1;
        fBraceAnswer[2] = start2;
        fBraceAnswer[3] = size2;
        if (fBracesConnected)
            return;
        fBracesConnected = true;
        QObject::connect(fEditor.get(), &REditZyq::OnCalculateMatchingBraces,
                         [this](qlonglong, qint64* s1, qint64* n1, qint64* s2, qint64* n2) {
                             ++fAsked;
                             *s1 = fBraceAnswer[0];
                             *n1 = fBraceAnswer[1];
                             *s2 = fBraceAnswer[2];
                             *n2 = fBraceAnswer[3];
                         });
    }

    std::vector<Range> Braces() const
    {
        std::vector<Range> out;
        if (const RRangeList* list = fEditor->GetBraceRanges())
            for (int i = 0; i < list->GetCount(); ++i)
                out.emplace_back(list->Get(i)->start, list->Get(i)->size);
        return out;
    }

    // Outlives the editor, whose destructor stops its work.
    RecordingWorker fWorker;
    std::vector<Range> fInvalidated;
    std::vector<Range> fStructChanges;
    int fAsked = 0;
    qint64 fBraceAnswer[4] = {-1, 0, -1, 0};
    bool fBracesConnected = false;
};

TEST_F(Overlays, VariableUnderThePointerRepaintsOldAndNewOnce)
{
    OpenHex(QByteArray(256, 'v'));
    AnswerVariables();
    PointAt(18);
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), 16);
    EXPECT_EQ(fEditor->GetHighlightVarEnd(), 20);
    EXPECT_EQ(fEditor->GetHighlightStructStart(), 0);
    EXPECT_EQ(fEditor->GetHighlightStructEnd(), 32);
    EXPECT_EQ(fInvalidated, (std::vector<Range>{{16, 20}, {0, 32}}));
    EXPECT_EQ(fStructChanges, (std::vector<Range>{{0, 32}}));

    // Unchanged answers repaint nothing.
    fInvalidated.clear();
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_TRUE(fInvalidated.empty());
    EXPECT_EQ(fStructChanges.size(), 1u);

    // Still inside the structure, off the variable: only the variable goes.
    PointAt(24);
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), -1);
    EXPECT_EQ(fInvalidated, (std::vector<Range>{{16, 20}}));
    EXPECT_EQ(fStructChanges.size(), 1u);

    // Leaving: the clear pass asks nothing and drops the structure.
    const int asked = fAsked;
    fInvalidated.clear();
    fEditor->UpdateHighlightVariable(1, 1);
    EXPECT_EQ(fAsked, asked);
    EXPECT_EQ(fEditor->GetHighlightStructStart(), -1);
    EXPECT_EQ(fInvalidated, (std::vector<Range>{{0, 32}}));
    EXPECT_EQ(fStructChanges.back(), Range(-1, -1));
}

struct VariableCase
{
    const char* name;
    QPoint mouse; // (-1, -1): over byte 18
    Rint64 varEnd;
    int highlightVariable;
    Rint64 wantVarStart, wantStructStart;
    int wantAsked;
};

class OverlaysVariable : public Overlays, public ::testing::WithParamInterface<VariableCase>
{
};

TEST_P(OverlaysVariable, WhatIsStored)
{
    const VariableCase& c = GetParam();
    OpenHex(QByteArray(256, 'v'));
    fEditor->SetDataSize(100, 1);
    AnswerVariables(c.varEnd);
    fEditor->SetHighlightVariable(c.highlightVariable);
    fAsked = 0;
    PointAt(18);
    if (c.mouse != QPoint(-1, -1))
        fPointed->fMouse = c.mouse;
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), c.wantVarStart);
    EXPECT_EQ(fEditor->GetHighlightStructStart(), c.wantStructStart);
    EXPECT_EQ(fAsked, c.wantAsked);
}

INSTANTIATE_TEST_SUITE_P(, OverlaysVariable,
                         ::testing::Values(VariableCase{"InsideTheData", {-1, -1}, 20, 1, 16, 0, 1},
                                           VariableCase{"EndingPastTheDataSize", {-1, -1}, 101, 1, -1, 0, 1},
                                           VariableCase{"EndingAtTheDataSize", {-1, -1}, 100, 1, 16, 0, 1},
                                           VariableCase{"OverTheAddressColumn", {2, 5}, 20, 1, -1, -1, 0},
                                           VariableCase{"OutsideTheWidget", {-50, 5}, 20, 1, -1, -1, 0}),
                         [](const ::testing::TestParamInfo<VariableCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Overlays, ScrollingAsksAgainForTheBytesUnderThePointer)
{
    OpenHex(QByteArray(4096, 'v'));
    AnswerVariables();
    PointAt(18);
    fEditor->UpdateHighlightVariable(1, 0);
    ASSERT_EQ(fEditor->GetHighlightVarStart(), 16);
    // One line down the pointer stands over byte 18 + one line, outside the variable.
    fEditor->SetScrollY(1, 0, 1, 0, 1);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), -1);
    fEditor->SetScrollY(0, 0, 1, 0, 1);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), 16);
}

TEST_F(Overlays, BothHighlightsOffAskNothing)
{
    OpenHex(QByteArray(256, 'v'));
    AnswerVariables();
    PointAt(18);
    fEditor->SetHighlightVariable(0);
    fEditor->SetHighlightStruct(0);
    fAsked = 0;
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_EQ(fAsked, 0);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), -1);
}

TEST_F(Overlays, TextModeClearsBothStartsAndAsksNothing)
{
    OpenText(QByteArray("line one\nline two\n"));
    AnswerVariables();
    fEditor->SetHighlightedVariable(1, 2);
    fEditor->SetHighlightedStruct(0, 5, nullptr);
    PointAt(1);
    fEditor->UpdateHighlightVariable(1, 0);
    EXPECT_EQ(fAsked, 0);
    EXPECT_EQ(fEditor->GetHighlightVarStart(), -1);
    EXPECT_EQ(fEditor->GetHighlightStructStart(), -1);
    EXPECT_EQ(fEditor->GetHighlightVarEnd(), 2);
    EXPECT_EQ(fEditor->GetHighlightStructEnd(), 5);
}

TEST_F(Overlays, VariableBlendsOnlyOverlappedBackgrounds)
{
    OpenHex(QByteArray(256, 'v'));
    fEditor->SetHighlightVariableColor(0xFFFFFF);
    fEditor->SetHighlightVariableAlpha(255);
    fEditor->SetHighlightedVariable(18, 21);
    std::vector<RColor> fore = {1, 2, 3, 4, 5, 6};
    std::vector<RColor> back = {0x101010, 0x101010, -1, 0x202020, 0x303030, 0x404040};
    fEditor->HighlightVariable(16, 6, fore.data(), back.data(), 0x000000);
    EXPECT_EQ(back, (std::vector<RColor>{0x101010, 0x101010, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x404040}));
    EXPECT_EQ(fore, (std::vector<RColor>{1, 2, 3, 4, 5, 6}));

    // Alpha 0 blends nothing in, and a -1 background takes the default.
    fEditor->SetHighlightVariableAlpha(0);
    back = {-1, -1, -1, -1, -1, -1};
    fEditor->HighlightVariable(16, 6, fore.data(), back.data(), 0x123456);
    EXPECT_EQ(back, (std::vector<RColor>{-1, -1, 0x123456, 0x123456, 0x123456, -1}));

    fEditor->SetHighlightVariableAlpha(255);
    fEditor->SetHighlightVariableColor(gColorNone);
    back = {-1, -1, -1, -1, -1, -1};
    fEditor->HighlightVariable(16, 6, fore.data(), back.data(), 0x123456);
    EXPECT_EQ(back, (std::vector<RColor>(6, -1)));
}

struct BraceCase
{
    const char* name;
    qint64 start1, size1, start2, size2;
    std::vector<Range> want;
    int flag0, flag1;
};

class OverlaysBraces : public Overlays, public ::testing::WithParamInterface<BraceCase>
{
};

TEST_P(OverlaysBraces, PairInStartOrderWithFlags)
{
    const BraceCase& c = GetParam();
    OpenText(QByteArray("int f() { return (1 + 2); }\nx\n"));
    AnswerBraces(c.start1, c.size1, c.start2, c.size2);
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(Braces(), c.want);
    EXPECT_EQ(fEditor->GetBraceFlags(0), c.flag0);
    EXPECT_EQ(fEditor->GetBraceFlags(1), c.flag1);
    EXPECT_EQ(fEditor->GetBracesDirty(), 0);
}

INSTANTIATE_TEST_SUITE_P(, OverlaysBraces,
                         ::testing::Values(BraceCase{"Forward", 10, 1, 20, 1, {{10, 1}, {20, 1}}, 0, 1},
                                           BraceCase{"Reversed", 20, 1, 10, 1, {{10, 1}, {20, 1}}, 0, 0},
                                           BraceCase{"NoPair", -1, 0, -1, 0, {}, 0, 0}),
                         [](const ::testing::TestParamInfo<BraceCase>& info) { return std::string(info.param.name); });

TEST_F(Overlays, SamePairAgainRepaintsNothing)
{
    OpenText(QByteArray("int f() { return (1 + 2); }\nx\n"));
    AnswerBraces(8, 1, 26, 1);
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), 2);

    // Answered again, in either order: unchanged.
    fEditor->SetCursor(9, 0, 0, -1, 0, 0);
    EXPECT_EQ(fEditor->GetBracesDirty(), 1);
    AnswerBraces(26, 1, 8, 1);
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), 2);
    EXPECT_EQ(fEditor->GetBracesDirty(), 0);

    // Not stale: the document is not asked.
    const int asked = fAsked;
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fAsked, asked);

    // A new pair repaints the old and the new one.
    fEditor->SetCursor(17, 0, 0, -1, 0, 0);
    AnswerBraces(17, 1, 23, 1);
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), 6);
    EXPECT_EQ(Braces(), (std::vector<Range>{{17, 1}, {23, 1}}));

    // No pair: the old one is repainted and dropped.
    fEditor->SetCursor(2, 0, 0, -1, 0, 0);
    AnswerBraces(-1, 0, -1, 0);
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), 8);
    EXPECT_EQ(fEditor->GetBraceRanges(), nullptr);
}

TEST_F(Overlays, BracesOffDropThePairAndAskNothing)
{
    OpenText(QByteArray("int f() { return (1 + 2); }\nx\n"));
    AnswerBraces(8, 1, 26, 1);
    fEditor->CalculateMatchingBraces();
    fEditor->SetMatchingBraces(0);
    EXPECT_EQ(fEditor->GetBraceRanges(), nullptr);
    fAsked = 0;
    fEditor->CalculateMatchingBraces();
    EXPECT_EQ(fAsked, 0);
}

TEST_F(Overlays, PaintingTheCursorRowAsksForThePair)
{
    OpenText(QByteArray("int f() { return (1 + 2); }\nx\n"));
    AnswerBraces(8, 1, 26, 1);
    Paint();
    EXPECT_EQ(Braces(), (std::vector<Range>{{8, 1}, {26, 1}}));
}

// A pixel inside the cell of text byte pos on the first row.
TEST_F(Overlays, ParsingLeavesTheBraceColoursOut)
{
    OpenText(QByteArray("int f() { return (1 + 2); }\nx\n"));
    fEditor->SetMatchBraceBackColor(0x0000FF);
    fEditor->SetHighlightLine(false);
    AnswerBraces(8, 1, 26, 1);
    double x = 0;
    ASSERT_TRUE(fEditor->TextPosToPoint(8, 0, 0, x));
    const QPoint cell(int(fEditor->GetAddressWidth() + x + 2), fEditor->RowToPixel(0) + 1);
    EXPECT_EQ(Paint().pixelColor(cell), Q(0x0000FF));

    const int repaints = fEditor->GetOverlayRepaintCount();
    fEditor->SetParsingActive(1);
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), repaints + 2);
    EXPECT_NE(Paint().pixelColor(cell), Q(0x0000FF));

    // Parsing done: the pair is asked for again.
    fEditor->SetParsingActive(0);
    EXPECT_EQ(fEditor->GetBracesDirty(), 1);
    EXPECT_EQ(Paint().pixelColor(cell), Q(0x0000FF));
}

TEST_F(Overlays, AutoHighlightStartsOncePerSelectionAndScroll)
{
    RecordingWorker& worker = fWorker;
    R_SetHighlightWorker(&worker);
    OpenHex(QByteArray(64 * 1024, 'a'));
    fEditor->SetSelection(100, 4, 0, -1);
    Paint();
    Paint();
    ASSERT_EQ(worker.fStarts.size(), 1u);
    Rint64 start = 0, size = 0;
    fEditor->CalculateVisibleRange(start, size);
    EXPECT_EQ(worker.fStarts[0], std::make_pair(start, size));

    fEditor->SetScrollY(100, 0, 1, 0, 1);
    Paint();
    ASSERT_EQ(worker.fStarts.size(), 2u);
    fEditor->CalculateVisibleRange(start, size);
    EXPECT_EQ(worker.fStarts[1], std::make_pair(start, size));
    EXPECT_GT(worker.fStarts[1].first, worker.fStarts[0].first);
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 0);
}

TEST_F(Overlays, WithoutAWorkerTheRefreshWaits)
{
    OpenHex(QByteArray(4096, 'a'));
    fEditor->SetSelection(100, 4, 0, -1);
    Paint();
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 1);
}

TEST_F(Overlays, WithoutASelectionOnlyTheExpressionRefreshStartsTheWorker)
{
    RecordingWorker& worker = fWorker;
    R_SetHighlightWorker(&worker);
    OpenHex(QByteArray(4096, 'a'));
    Paint();
    fEditor->GetAutoHighlightRanges().AddRange(200, 4, RTextColor(-1, 0x00FF00));
    fEditor->UpdateRanges(3, 0, 1);
    // The expression refresh is due as well, so the worker runs even without a selection.
    Paint();
    EXPECT_EQ(worker.fStarts.size(), 1u);
    EXPECT_EQ(fEditor->GetAutoHighlightRanges().GetCount(), 1);

    fEditor->SetScrollY(1, 0, 1, 0, 1);
    fEditor->StartAutoHighlight();
    EXPECT_EQ(worker.fStarts.size(), 2u);

    // Only the automatic refresh due and nothing selected: the occurrences go and the worker is not asked.
    fEditor->SetAutoHighlightBackColor(0x00FF00);
    fEditor->GetAutoHighlightRanges().AddRange(300, 4, RTextColor(-1, 0x00FF00));
    const int repaints = fEditor->GetOverlayRepaintCount();
    Paint();
    EXPECT_EQ(worker.fStarts.size(), 2u);
    EXPECT_EQ(fEditor->GetAutoHighlightRanges().GetCount(), 0);
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), repaints + 1);
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 0);
}

TEST_F(Overlays, TurningAutoHighlightOffEmptiesAtOnce)
{
    RecordingWorker& worker = fWorker;
    R_SetHighlightWorker(&worker);
    OpenHex(QByteArray(4096, 'a'));
    fEditor->SetSelection(100, 4, 0, -1);
    Paint();
    fEditor->GetAutoHighlightRanges().AddRange(200, 4, RTextColor(-1, 0x00FF00));
    fEditor->GetAutoHighlightRanges().AddRange(300, 4, RTextColor(-1, 0x00FF00));
    const int stops = worker.fStops;
    const int repaints = fEditor->GetOverlayRepaintCount();
    fEditor->SetAutoHighlight(0);
    EXPECT_EQ(worker.fStops, stops + 1);
    EXPECT_EQ(fEditor->GetOverlayRepaintCount(), repaints + 1);
    EXPECT_EQ(fEditor->GetAutoHighlightRanges().GetCount(), 0);

    // Off: a new selection does not start the worker.
    const size_t starts = worker.fStarts.size();
    fEditor->SetSelection(500, 4, 0, -1);
    Paint();
    EXPECT_EQ(worker.fStarts.size(), starts);

    // On again with a selection: due at the next paint.
    fEditor->SetAutoHighlight(1);
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 1);
    Paint();
    EXPECT_EQ(worker.fStarts.size(), starts + 1);
}

struct EditCase
{
    const char* name;
    int type;
    Rint64 start, size;
    Range want;
};

class OverlaysEdits : public Overlays, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(OverlaysEdits, OccurrencesFollowWithoutTheWorker)
{
    const EditCase& c = GetParam();
    RecordingWorker& worker = fWorker;
    R_SetHighlightWorker(&worker);
    OpenHex(QByteArray(4096, 'a'));
    fEditor->GetAutoHighlightRanges().AddRange(200, 4, RTextColor(-1, 0x00FF00));
    fEditor->UpdateRanges(c.type, c.start, c.size);
    const RRangeRecord* r = fEditor->GetAutoHighlightRanges().Get(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Range(r->start, r->size), c.want);
    EXPECT_TRUE(worker.fStarts.empty());
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 1);
    EXPECT_EQ(fEditor->GetRegExHighlightDirty(), 1);
}

INSTANTIATE_TEST_SUITE_P(, OverlaysEdits,
                         ::testing::Values(EditCase{"InsertBefore", 2, 100, 3, {203, 4}},
                                           EditCase{"DeleteBefore", 1, 100, 3, {197, 4}},
                                           EditCase{"InsertAfter", 2, 300, 3, {200, 4}},
                                           EditCase{"ChangeInPlace", 3, 100, 3, {200, 4}}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(Overlays, OccurrencesCarryTheOutline)
{
    OpenHex(QByteArray(4096, 'a'));
    fEditor->SetAutoHighlightForeColor(0xFF0000);
    fEditor->GetAutoHighlightRanges().AddRange(2, 4, RTextColor(-1, -1));
    const QImage image = Paint();
    const QPoint inside = Cell(0, 3);
    // The outline's top edge runs along the row's top line over the occurrence and nowhere else.
    EXPECT_EQ(image.pixelColor(inside), Q(0xFF0000));
    EXPECT_NE(image.pixelColor(Cell(0, 8)), Q(0xFF0000));
}

} // namespace

namespace {

class RulerProbe : public QWidget
{
public:
    int fPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++fPaints; }
};

} // namespace

TEST_F(Overlays, CursorMovesRepaintTheRulerAndNothingBreaksWithoutOne)
{
    OpenHex(QByteArray(4096, 'v'));
    fEditor->SetCursor(5, 0, 0, 0, 0, 1);
    {
        RulerProbe ruler;
        ruler.resize(100, 10);
        ruler.show();
        fEditor->SetRuler(&ruler);
        QCoreApplication::processEvents();
        ruler.fPaints = 0;
        fEditor->SetCursor(40, 0, 0, 0, 0, 1);
        QCoreApplication::processEvents();
        EXPECT_GE(ruler.fPaints, 1);
    }
    // The ruler is gone; the widget must not reach for it.
    fEditor->SetCursor(80, 0, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 80);
}
