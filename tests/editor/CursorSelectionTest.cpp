#include "EditorViewFixture.h"

#include <vector>

namespace {

class CursorSelection : public EditorView
{
};

struct ClampCase
{
    Rint64 start, size, wantStart, wantSize;
};

class CursorSelectionClamp : public CursorSelection, public ::testing::WithParamInterface<ClampCase>
{
};

TEST_P(CursorSelectionClamp, StaysInsideTheData)
{
    OpenHex(QByteArray(100, 'x'));
    const ClampCase& c = GetParam();
    fEditor->SetSelection(c.start, c.size, 0, -1);
    EXPECT_EQ(fEditor->GetSelStart(), c.wantStart);
    EXPECT_EQ(fEditor->GetSelSize(), c.wantSize);
}

INSTANTIATE_TEST_SUITE_P(, CursorSelectionClamp,
                         ::testing::Values(ClampCase{-5, 10, 0, 10}, ClampCase{95, 10, 95, 5},
                                           ClampCase{200, 10, 100, 0}, ClampCase{10, -3, 10, 0}));

TEST_F(CursorSelection, SameSelectionEmitsOnce)
{
    OpenHex(QByteArray(100, 'x'));
    std::vector<int> selects;
    QObject::connect(fEditor.get(), &REditZyq::OnSelect, [&](int show) { selects.push_back(show); });
    fEditor->SetSelection(10, 5, 1, -1);
    fEditor->SetSelection(10, 5, 1, -1);
    EXPECT_EQ(selects, std::vector<int>{1});
}

TEST_F(CursorSelection, ShortSelectionsAskForTheAutomaticHighlight)
{
    OpenHex(QByteArray(4096, 'x'));
    fEditor->SetSelection(0, 1023, 0, -1);
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 1);
    fEditor->SetSelection(0, 1024, 0, -1);
    EXPECT_EQ(fEditor->GetAutoHighlightDirty(), 0);
}

TEST_F(CursorSelection, CursorPlacementRules)
{
    OpenHex(QByteArray(100, 'x'));
    fEditor->SetCharSetID(kUtf16);
    fEditor->SetCursor(7, 0, 0, 1, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 8) << "UTF-16 character area";
    fEditor->SetCursor(7, 1, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 7) << "the hex area keeps odd bytes";
    EXPECT_EQ(fEditor->GetCursorSubPos(), 1);
    fEditor->SetCursor(7, 2, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorSubPos(), 0) << "no third digit";
    fEditor->SetCursor(500, 1, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 100);
    EXPECT_EQ(fEditor->GetCursorSubPos(), 0);
    fEditor->SetCursor(-5, 1, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 0);
}

TEST_F(CursorSelection, ByteOrderMarkKeepsTheCursorOut)
{
    OpenText("\xEF\xBB\xBFxyz\n");
    fEditor->SetBOMSize(3);
    fEditor->SetCursor(1, 0, 0, -1, 0, 1);
    EXPECT_EQ(fEditor->GetCursorPos(), 3);
}

TEST_F(CursorSelection, SignalsPerScrollMode)
{
    OpenHex(QByteArray(100, 'x'));
    fEditor->SetCursor(20, 0, 0, 0, 0, 1);
    std::vector<std::pair<qlonglong, qlonglong>> lines;
    int moves = 0;
    QObject::connect(fEditor.get(), &REditZyq::OnLineChanged,
                     [&](qlonglong from, int, qlonglong to, int) { lines.emplace_back(from, to); });
    QObject::connect(fEditor.get(), &REditZyq::OnCursorMove, [&] { ++moves; });
    fEditor->SetCursor(20, 0, 0, 0, 0, 1);
    EXPECT_EQ(int(lines.size()) + moves, 0) << "same place, mode 0";
    fEditor->SetCursor(40, 0, 0, 0, 5, 1);
    ASSERT_EQ(int(lines.size()), 1);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_EQ(lines[0].second, 2);
    fEditor->SetCursor(41, 0, 0, 0, 1, 1);
    EXPECT_EQ(int(lines.size()), 2) << "emitted even on the same row";
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(fEditor->GetCursorLine(), 2);
}

TEST_F(CursorSelection, RowEndFlagPicksTheRowOfAWrapPoint)
{
    OpenText("abcdefgh ijklmnop\n", 10);
    ASSERT_EQ(fIndex->GetSubLineAddress(0, 1), 9);
    fEditor->SetCursor(9, 0, 1, 0, 0, 1);
    EXPECT_EQ(fEditor->GetCursorSubLine(), 0);
    double end = 0;
    fEditor->TextPosToPoint(9, 0, 0, end);
    EXPECT_DOUBLE_EQ(fEditor->GetCursorX(), end);
    EXPECT_DOUBLE_EQ(fEditor->GetRememberedX(), end);
    fEditor->SetCursor(9, 0, 0, 0, 0, 0);
    EXPECT_EQ(fEditor->GetCursorSubLine(), 1);
    EXPECT_DOUBLE_EQ(fEditor->GetCursorX(), fEditor->GetTextLeftMargin());
    EXPECT_DOUBLE_EQ(fEditor->GetRememberedX(), end) << "kept without the remember flag";
}

TEST_F(CursorSelection, ShiftMovesGrowAndShrink)
{
    OpenHex(QByteArray(100, 'x'));
    struct
    {
        Rint64 from, to, start, size;
    } const steps[] = {{10, 11, 10, 1}, {11, 12, 10, 2}, {12, 11, 10, 1},
                       {11, 10, 10, 0}, {10, 8, 8, 2},   {8, 12, 10, 2}};
    for (const auto& s : steps) {
        fEditor->AdjustSelection(s.from, s.to, true, -1);
        fEditor->SetCursor(s.to, 0, 0, 0, 0, 1);
        EXPECT_EQ(fEditor->GetSelStart(), s.start) << s.from << " -> " << s.to;
        EXPECT_EQ(fEditor->GetSelSize(), s.size) << s.from << " -> " << s.to;
    }
    fEditor->AdjustSelection(12, 13, false, -1);
    EXPECT_EQ(fEditor->GetSelSize(), 0);
}

struct EditCase
{
    const char* name;
    int type;
    Rint64 pos, count, start, size, cursor;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class CursorSelectionEdits : public CursorSelection, public ::testing::WithParamInterface<EditCase>
{
};

// Selection 20..30, cursor at 30.
TEST_P(CursorSelectionEdits, FollowTheEdit)
{
    OpenHex(QByteArray(100, 'x'));
    fEditor->SetSelection(20, 10, 0, -1);
    fEditor->SetCursor(30, 0, 0, 0, 0, 1);
    const EditCase& c = GetParam();
    fEditor->SetDataSize(c.type == 2 ? 100 + c.count : 100 - c.count, 1);
    fEditor->UpdateSelection(c.type, c.pos, c.count);
    EXPECT_EQ(fEditor->GetSelStart(), c.start);
    EXPECT_EQ(fEditor->GetSelSize(), c.size);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
    EXPECT_EQ(fEditor->GetIncrementalSearchPos(), c.size > 0 ? c.start : c.cursor);
}

INSTANTIATE_TEST_SUITE_P(, CursorSelectionEdits,
                         ::testing::Values(EditCase{"insert_at_start", 2, 20, 4, 20, 14, 34},
                                           EditCase{"insert_before", 2, 19, 4, 24, 10, 34},
                                           EditCase{"insert_at_end", 2, 30, 4, 20, 14, 34},
                                           EditCase{"insert_after", 2, 40, 4, 20, 10, 30},
                                           EditCase{"delete_over_start", 1, 18, 5, 18, 7, 25},
                                           EditCase{"delete_over_all", 1, 18, 15, 18, 0, 18},
                                           EditCase{"delete_inside", 1, 22, 3, 20, 7, 27},
                                           EditCase{"delete_over_end", 1, 25, 10, 20, 5, 25},
                                           EditCase{"delete_before", 1, 5, 5, 15, 10, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CursorSelection, SelectByLinesInEitherOrder)
{
    OpenText("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n");
    Rint64 result = -1;
    fEditor->SelectByLines(7, 3, &result);
    EXPECT_EQ(fEditor->GetSelStart(), 9);
    EXPECT_EQ(fEditor->GetSelSize(), 15);
    EXPECT_EQ(result, 9);
    fEditor->SelectByLines(3, 7, &result);
    EXPECT_EQ(result, 24);
}

TEST_F(CursorSelection, SelectByLineAndWord)
{
    OpenText("one two\nthree\n");
    fEditor->SetCursor(5, 0, 0, 0, 0, 1);
    fEditor->SelectByWord();
    EXPECT_EQ(fEditor->GetSelStart(), 4);
    EXPECT_EQ(fEditor->GetSelSize(), 3);
    EXPECT_EQ(fEditor->GetCursorPos(), 7);
    fEditor->SelectByLine();
    EXPECT_EQ(fEditor->GetSelStart(), 0);
    EXPECT_EQ(fEditor->GetSelSize(), 8);
    EXPECT_EQ(fEditor->GetCursorPos(), 8);
    fEditor->SelectCursorByte();
    EXPECT_EQ(fEditor->GetSelStart(), 8);
    EXPECT_EQ(fEditor->GetSelSize(), 1);
}

TEST_F(CursorSelection, HexColumnSelectionBounds)
{
    OpenHex(QByteArray(0x100, 'x'));
    fEditor->SetSelection(0x12, 0x23, 0, 1);
    EXPECT_TRUE(fEditor->HasColumnSelection());
    EXPECT_EQ(fEditor->GetColumnLeft(), 2);
    EXPECT_EQ(fEditor->GetColumnWidth(), 3);
    fEditor->SetSelection(0x12, 0x2E, 0, 1);
    EXPECT_EQ(fEditor->GetColumnLeft(), 2);
    EXPECT_EQ(fEditor->GetColumnWidth(), 14);
    fEditor->SetSelection(0x12, 0x2E, 0, -1);
    EXPECT_FALSE(fEditor->HasColumnSelection());
    fEditor->SetColumnMode(1);
    fEditor->SetSelection(0, 0x21, 0, 0, 3.0, 7.0);
    EXPECT_EQ(fEditor->GetColumnLeft(), 3);
    EXPECT_EQ(fEditor->GetColumnWidth(), 4);
}

TEST_F(CursorSelection, SelectionColoursOnlySelectedBytes)
{
    OpenHex(QByteArray(64, 'x'));
    fEditor->SetSelection(18, 4, 0, -1);
    RColor fore[16], back[16];
    std::fill(fore, fore + 16, 0);
    std::fill(back, back + 16, 0);
    unsigned char data[16] = {};
    fEditor->ApplySelectionColoring(16, 16, data, 0, fore, back);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back[i] != 0, i >= 2 && i < 6) << i;
}

TEST_F(CursorSelection, ShrinkingTheDataMovesCursorAndSelection)
{
    OpenHex(QByteArray(100, 'x'));
    fEditor->SetSelection(80, 20, 0, -1);
    fEditor->SetCursor(100, 0, 0, 0, 0, 1);
    fEditor->SetDataSize(50, 0);
    EXPECT_EQ(fEditor->GetCursorPos(), 50);
    EXPECT_EQ(fEditor->GetSelStart(), 50);
    EXPECT_EQ(fEditor->GetSelSize(), 0);
}

} // namespace
