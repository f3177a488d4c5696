// Decorations at their computed places in the painted image: division and sector lines, struct outlines, the
// tear, variable brackets, fold guides and breakpoint markers.

#include "PaintProbe.h"
#include "RBreakpointSource.h"
#include "RFoldGuideProvider.h"

#include <set>

namespace {

const RColor kMark = 0x00FF00;  // green
const RColor kMark2 = 0x0000FF; // red

class DecorationsView : public PaintView
{
protected:
    void SetUp() override
    {
        PaintView::SetUp();
        fEditor->SetHighlightLine(false);
        fEditor->SetHighlightByte(false);
    }

    // x of a line through the middle of the gap before byte f of the left area.
    int GapLine(int f) const
    {
        return int(fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[f] - fEditor->GetSpaceWidth() * 0.5);
    }
    int CellX(int i, int area = 0) const { return int(fEditor->GetAddressWidth() + fEditor->GetXPositions(area)[i]); }
    int RowBottom(int row) const { return RowTop(row) + fEditor->GetRowHeight() - 1; }
    // Pixels of a colour in a rectangle of the image.
    static int Count(const QImage& image, const QRect& rect, RColor color)
    {
        int n = 0;
        const QColor want = Q(color);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += image.pixelColor(x, y) == want ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(DecorationsView, DivisionLinesInTheGapsAfterEveryFourthByte)
{
    OpenHex(QByteArray(64, 'a'));
    fEditor->SetGroupBy(4);
    fEditor->SetDivisionColor(kMark);
    const QImage image = Paint();
    const int y = RowTop(1) + 1;
    for (int f : {4, 8, 12}) {
        EXPECT_EQ(image.pixelColor(GapLine(f), y), Q(kMark)) << "after byte " << f - 1;
    }
    const QRect row(fEditor->GetAddressWidth(), RowTop(1), fEditor->GetLeftAreaWidth(), fEditor->GetRowHeight());
    EXPECT_EQ(Count(image, row, kMark), 3 * fEditor->GetRowHeight()) << "three full columns, no horizontal line";
}

TEST_F(DecorationsView, SectorLinesAtSectorEnds)
{
    OpenHex(QByteArray(4096, 'a'));
    fEditor->SetSectorLinesColor(kMark2);
    fEditor->SetDivisionLines(0);
    fEditor->SetSectorLines(1);
    fEditor->SetScrollY(20, 0, 1, 0, 1);
    const int r496 = 31 - 20, r512 = 32 - 20;
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(CellX(5) + 1, RowBottom(r496)), Q(kMark2));
    EXPECT_NE(image.pixelColor(CellX(5) + 1, RowBottom(r512)), Q(kMark2));
    EXPECT_NE(image.pixelColor(CellX(5) + 1, RowTop(r512)), Q(kMark2));

    fEditor->SetSectorLinesOffset(8);
    image = Paint();
    EXPECT_EQ(image.pixelColor(CellX(8) - 1, RowTop(r512) + 5), Q(kMark2)) << "vertical line before byte 8";
    EXPECT_EQ(image.pixelColor(CellX(3) + 1, RowBottom(r512)), Q(kMark2)) << "bottom edge under bytes 0..7";
    EXPECT_NE(image.pixelColor(CellX(3) + 1, RowTop(r512)), Q(kMark2));
    EXPECT_EQ(image.pixelColor(CellX(12) + 1, RowTop(r512)), Q(kMark2)) << "top edge over bytes 8..15";
    EXPECT_NE(image.pixelColor(CellX(12) + 1, RowBottom(r512)), Q(kMark2));

    // Selected bytes are painted exactly in the selection colour and keep their colour.
    fEditor->SetSectorLinesOffset(0);
    fEditor->SetSelection(496, 16, 0, -1);
    image = Paint();
    EXPECT_EQ(image.pixelColor(CellX(5) + 1, RowBottom(r496)), Q(0xF67745));
}

TEST_F(DecorationsView, NoDivisionLinesInsideShortStructElements)
{
    OpenHex(QByteArray(64, 'a'));
    fEditor->SetGroupBy(4);
    fEditor->SetDivisionColor(kMark);
    fEditor->SetHighlightStructColor(-1);
    RListUInt64 elements;
    for (Ruint64 p : {0, 8, 16, 24, 32})
        elements.Add(p);
    fEditor->SetHighlightedStruct(0, 32, &elements);
    const QImage image = Paint();
    EXPECT_NE(image.pixelColor(GapLine(4), RowTop(0) + 1), Q(kMark)) << "inside the struct";
    EXPECT_EQ(image.pixelColor(GapLine(4), RowTop(2) + 1), Q(kMark)) << "past the struct";
}

TEST_F(DecorationsView, StructOutlineReachesTheRowPastTheData)
{
    OpenHex(QByteArray(20, 'a'));
    fEditor->SetDivisionLines(0);
    fEditor->SetHighlightStructColor(kMark2);
    fEditor->SetHighlightStructAlpha(255);
    RListUInt64 elements;
    elements.Add(0);
    elements.Add(20);
    fEditor->SetHighlightedStruct(0, 20, &elements);
    const QImage image = Paint();
    // The struct's bottom under bytes 16..19 is the top edge of the row at byte 32.
    EXPECT_EQ(image.pixelColor(CellX(2) + 2, RowTop(2)), Q(kMark2));
    EXPECT_NE(image.pixelColor(CellX(8) + 2, RowTop(2)), Q(kMark2));
    // The left side runs down rows 0 and 1; the end of the struct is marked in row 1 at byte 4.
    EXPECT_EQ(image.pixelColor(GapLine(0), RowTop(1) + 5), Q(kMark2));
    EXPECT_EQ(image.pixelColor(GapLine(4), RowTop(1) + 5), Q(kMark2));
    EXPECT_EQ(Count(image, QRect(0, RowTop(3), fEditor->width(), fEditor->GetRowHeight()), kMark2), 0);
}

TEST_F(DecorationsView, TearOnlyWhenItsColourDiffersFromTheBackground)
{
    OpenHex(QByteArray(64, 'a'));
    fEditor->resize(300, 200);
    fEditor->ResizeControl();
    fEditor->SetScrollX(30);
    ASSERT_GT(fEditor->GetScrollX(), 0);
    const QPoint at(fEditor->GetAddressWidth(), RowTop(1) + 1);
    EXPECT_EQ(Paint().pixelColor(at), Q(R_BlendColor(0xFFFFFF, 0x000000, 51 / 255.0)));
    fEditor->SetTearColor(0xFFFFFF);
    EXPECT_NE(Paint().pixelColor(at), Q(R_BlendColor(0xFFFFFF, 0x000000, 51 / 255.0)));
    EXPECT_EQ(Paint().pixelColor(at), Q(0xFFFFFF));
}

TEST_F(DecorationsView, OneByteVariableGetsBothBrackets)
{
    OpenHex(QByteArray(64, 'a'));
    fEditor->SetDivisionLines(0);
    fEditor->SetHighlightBracketsColor(kMark);
    fEditor->SetHighlightVariableColor(-1); // brackets only
    fEditor->SetHighlightedVariable(5, 6);
    const int open = CellX(5) - 1;
    const int close =
        int(fEditor->GetAddressWidth() + fEditor->GetXPositions(0)[5] + 2 * fEditor->GetHexDigitWidth() + 1);
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(open, RowTop(0) + 2), Q(kMark));
    EXPECT_EQ(image.pixelColor(open - 1, RowTop(0) + 6), Q(kMark));
    EXPECT_EQ(image.pixelColor(close, RowTop(0) + 2), Q(kMark));
    EXPECT_EQ(image.pixelColor(close + 1, RowTop(0) + 6), Q(kMark));
    EXPECT_EQ(Count(image, QRect(0, RowTop(1), fEditor->width(), fEditor->GetRowHeight()), kMark), 0);

    // With the brackets colour none the row looks as without a variable.
    fEditor->SetHighlightedVariable(-1, -1);
    const QImage without = Paint();
    fEditor->SetHighlightBracketsColor(-1);
    fEditor->SetHighlightedVariable(5, 7);
    image = Paint();
    const QRect row(0, RowTop(0), fEditor->width(), fEditor->GetRowHeight());
    EXPECT_EQ(image.copy(row), without.copy(row));
}

namespace {

class FixedGuides : public RFoldGuideProvider
{
public:
    int CalculateFoldLinePositions(Rint64, uint16_t* columns, int capacity, REditZyq*) override
    {
        const uint16_t fixed[] = {4, 8, 4};
        int n = 0;
        for (uint16_t c : fixed)
            if (n < capacity)
                columns[n++] = c;
        return n;
    }
};

class Breakpoints : public RBreakpointSource
{
public:
    int GetNumBreakpoints() override { return int(lines.size()); }
    int HasBreakpoint(Rint64 line) override { return lines.count(line) ? 1 : 0; }
    std::set<Rint64> lines;
};

} // namespace

TEST_F(DecorationsView, FoldGuidesOnlyLeftOfTheFirstNonBlank)
{
    FixedGuides guides;
    R_SetFoldGuideProvider(&guides);
    OpenText("      x = 1\n");
    {
        REditOptions options = fEditor->GetOptions();
        options.fFoldLineColor = kMark;
        fEditor->SetOptions(options);
    }
    const QImage image = Paint();
    R_SetFoldGuideProvider(nullptr);
    const double origin = fEditor->GetAddressWidth() + fEditor->GetTextLeftMargin();
    const int x4 = int(origin + 4 * fEditor->GetSpaceWidth());
    const int x8 = int(origin + 8 * fEditor->GetSpaceWidth());
    const QRect column4(x4, RowTop(0), 1, fEditor->GetRowHeight());
    EXPECT_EQ(Count(image, column4, kMark), (fEditor->GetRowHeight() + 3) / 4) << "a dot every 4 pixels";
    EXPECT_EQ(Count(image, QRect(x8, RowTop(0), 1, fEditor->GetRowHeight()), kMark), 0);
}

TEST_F(DecorationsView, BreakpointRingSolidAndDebugMarkerInside)
{
    Breakpoints breakpoints;
    breakpoints.lines.insert(1);
    fEditor->SetBreakpoints(&breakpoints);
    fEditor->SetCanHaveBreakpoints(1);
    fEditor->SetSpaceBeforeAddresses(0);
    fEditor->SetAddressColor(0x808000);
    fEditor->SetBreakpointBackColor(kMark2);
    fEditor->SetDebugLineBackColor(kMark);
    OpenText("one\ntwo\nthree\nfour\n");
    const QRect marker(fEditor->GetAddressWidth(), RowTop(1), fEditor->GetRowHeight(), fEditor->GetRowHeight());
    const QRect plainRow(fEditor->GetAddressWidth(), RowTop(2), fEditor->GetRowHeight(), fEditor->GetRowHeight());

    fEditor->SetDebugEnabled(0);
    QImage image = Paint();
    EXPECT_GT(Count(image, marker, kMark2), 0);
    EXPECT_GT(Count(image, marker, 0x808000), 0) << "a ring: the hollow centre";
    EXPECT_EQ(Count(image, plainRow, kMark2), 0);

    fEditor->SetDebugEnabled(1);
    image = Paint();
    EXPECT_GT(Count(image, marker, kMark2), 0);
    EXPECT_EQ(Count(image, marker, 0x808000), 0) << "solid";

    fEditor->SetDebugActiveLine(1);
    image = Paint();
    const int debug = Count(image, marker, kMark);
    const int around = Count(image, marker, kMark2);
    EXPECT_GT(debug, 0);
    EXPECT_GT(around, 0) << "the breakpoint stays visible around the debug marker";
    fEditor->SetDebugActiveLine(2);
    image = Paint();
    EXPECT_GT(Count(image, plainRow, kMark), debug) << "without a breakpoint the debug marker is larger";
    fEditor->SetBreakpoints(nullptr);
}

TEST_F(DecorationsView, HiddenAddressColumnMarksHoverAndEndOfFile)
{
    OpenHex(QByteArray(40, 'a')); // three lines
    fEditor->SetAddressAutoHide(1);
    fEditor->SetAddressEndColor(kMark);
    fEditor->SetHoverLineColor(kMark2);
    fEditor->SetHoverLine(1, 0);
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(0, RowTop(1) + 3), Q(kMark2));
    EXPECT_EQ(image.pixelColor(1, RowTop(1) + 3), Q(kMark2));
    EXPECT_NE(image.pixelColor(0, RowTop(0) + 3), Q(kMark2));
    // The end marker: a small triangle in the corner at the bottom of the last line's row.
    EXPECT_EQ(image.pixelColor(0, RowBottom(2)), Q(kMark));
    EXPECT_NE(image.pixelColor(0, RowBottom(1)), Q(kMark));
    EXPECT_NE(image.pixelColor(0, RowBottom(3)), Q(kMark));
}

TEST_F(DecorationsView, WordWrapLineAtColumn80)
{
    OpenText("short line\n");
    fEditor->SetWrapLineColor(kMark);
    const int x = int(fEditor->GetTextLeftMargin() + fEditor->GetAddressWidth() + 80 * fEditor->GetCharWidth());
    ASSERT_LT(x, fEditor->width());
    EXPECT_NE(Paint().pixelColor(x, RowTop(0) + 3), Q(kMark));
    fEditor->SetShowWrapLine(1);
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(x, RowTop(0) + 3), Q(kMark));
    EXPECT_EQ(image.pixelColor(x, RowTop(5) + 3), Q(kMark));
}
