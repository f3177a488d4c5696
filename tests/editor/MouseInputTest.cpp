// Mouse input on the editor widget: clicks counted on an injected clock, Shift-clicks, drags, address clicks, the
// context menu and the navigation entry of a click.

#include "EditorViewFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<Rint64, Rint64>; // start, end

class MouseInput : public EditorView
{
protected:
    void SetUp() override
    {
        EditorView::SetUp();
        fEditor->SetClickClock([this] { return fNow; });
        {
            REditOptions options = fEditor->GetOptions();
            options.fAnimatedScrolling = 0;
            fEditor->SetOptions(options);
        }
        QObject::connect(fEditor.get(), &REditZyq::OnPushNavigationHistory,
                         [this](int reason) { fPushes.push_back(reason); });
    }

    void TearDown() override
    {
        // A failed drag must not leave QTest's button state pressed for the next test; a release without a
        // press changes nothing in the widget.
        QTest::mouseRelease(fEditor.get(), Qt::LeftButton);
        QTest::mouseRelease(fEditor.get(), Qt::MiddleButton);
        EditorView::TearDown();
    }

    Range Selection() const { return {fEditor->GetSelStart(), fEditor->GetSelStart() + fEditor->GetSelSize()}; }

    int RowY(Rint64 row) const
    {
        return fEditor->RowToPixel(int(row - fEditor->GetTopLine())) + fEditor->GetRowHeight() / 2;
    }

    // The first digit of byte pos in a hex area.
    QPoint HexPoint(Rint64 pos, int area = 0) const
    {
        const int perLine = fEditor->GetDataWidth();
        const double x = fEditor->GetAddressWidth() + fEditor->GetXPositions(area)[pos % perLine] + 2 -
                         double(fEditor->GetScrollX());
        return QPoint(int(x), RowY(pos / perLine));
    }

    // The middle of a character cell of a text row (monospaced test font, no tabs).
    QPoint TextPoint(Rint64 row, int column) const
    {
        const double x = fEditor->GetAddressWidth() + fEditor->GetTextLeftMargin() +
                         (column + 0.5) * fEditor->GetCharWidth() - double(fEditor->GetScrollX());
        return QPoint(int(x), RowY(row));
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(fEditor.get(), Qt::LeftButton, modifiers, at);
    }

    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(fEditor.get(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(fEditor.get(), to);
        QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, to);
    }

    static int Interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    Ruint64 fNow = 5000;
    std::vector<int> fPushes;
};

// The second click of a pair, relative to the first one.
struct SecondClickCase
{
    const char* name;
    int mode; // 0 hex, 1 text, 2 UTF-16 character area
    int dx;
    int late; // milliseconds past the double-click interval (negative: within it)
    Range selection;
    Rint64 cursor;
};

class MouseInputSecondClick : public MouseInput, public ::testing::WithParamInterface<SecondClickCase>
{
};

TEST_P(MouseInputSecondClick, SelectsAWordOrAByteOnlyWhenCloseAndQuick)
{
    const SecondClickCase& c = GetParam();
    QPoint at;
    if (c.mode == 1) {
        OpenText("hello world\nsecond line\n");
        at = TextPoint(0, 7); // the o of world
    } else if (c.mode == 2) {
        fEditor->SetCharSetID(kUtf16);
        OpenHex(QByteArray(64, 'a'));
        at = HexPoint(6, 1);
    } else {
        OpenHex(QByteArray(64, 'a'));
        at = HexPoint(6);
    }
    Click(at);
    ASSERT_EQ(fEditor->GetClickCount(), 1);
    fNow += Interval() + c.late;
    Click(at + QPoint(c.dx, 0));
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(, MouseInputSecondClick,
                         ::testing::Values(SecondClickCase{"TextWord", 1, 3, -1, {6, 11}, 11},
                                           SecondClickCase{"TextTooFar", 1, -5, -200, {7, 7}, 7},
                                           SecondClickCase{"TextTooLate", 1, 0, 0, {7, 7}, 7},
                                           SecondClickCase{"HexByte", 0, 3, -200, {6, 7}, 6},
                                           SecondClickCase{"HexTooFar", 0, -5, -200, {6, 6}, 6},
                                           SecondClickCase{"Utf16CharacterPair", 2, 0, -200, {6, 8}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseInput, QuickClicksSelectWordLineWordAndCountFromOneAgain)
{
    OpenText("hello world\nsecond line\n");
    const QPoint at = TextPoint(0, 1);
    std::vector<Range> got;
    for (int i = 0; i < 4; ++i) {
        Click(at);
        got.push_back(Selection());
        fNow += 10;
    }
    EXPECT_EQ(got, (std::vector<Range>{{1, 1}, {0, 5}, {0, 12}, {0, 5}}));
    EXPECT_EQ(fEditor->GetClickCount(), 2);
}

// Qt may deliver the second click as a double-click event alone or after its own press; either way it is one
// click.
class MouseInputDoubleClickEvent : public MouseInput, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MouseInputDoubleClickEvent, CountsOnce)
{
    const bool afterPress = GetParam();
    OpenText("hello world\nsecond line\n");
    const QPoint at = TextPoint(0, 7);
    Click(at);
    fNow += 10;
    if (afterPress)
        QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(fEditor.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Selection(), Range(6, 11));
    EXPECT_EQ(fEditor->GetClickCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(, MouseInputDoubleClickEvent, ::testing::Bool());

TEST_F(MouseInput, DraggingAfterMultipleClicksKeepsWholeWordsAndLines)
{
    OpenText("one two three\nfour five\nsix\n");
    Click(TextPoint(0, 5)); // two
    fNow += 10;
    Drag(TextPoint(0, 5), TextPoint(1, 6)); // a double click held and dragged to five
    EXPECT_EQ(Selection(), Range(4, 23));
    EXPECT_EQ(fEditor->GetCursorPos(), 23);

    Drag(TextPoint(0, 9), TextPoint(0, 1)); // from three back to one, a new single click
    EXPECT_EQ(Selection(), Range(1, 9));

    fNow += 1000;
    Click(TextPoint(1, 1));
    fNow += 10;
    Click(TextPoint(1, 1));
    fNow += 10;
    Drag(TextPoint(1, 1), TextPoint(0, 2)); // triple click, then upwards
    EXPECT_EQ(Selection(), Range(0, 24));
    EXPECT_EQ(fEditor->GetCursorPos(), 0) << "dragging upwards ends at the first line's start";
}

struct ShiftClickCase
{
    Rint64 at;
    Range selection;
};

class MouseInputShiftClick : public MouseInput, public ::testing::WithParamInterface<ShiftClickCase>
{
};

TEST_P(MouseInputShiftClick, MovesTheNearerEndOfTheSelection)
{
    const ShiftClickCase& c = GetParam();
    OpenHex(QByteArray(512, 'a'));
    fEditor->SetSelection(100, 100, 0, -1);
    Click(HexPoint(c.at), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(fEditor->GetCursorPos(), c.at);
}

INSTANTIATE_TEST_SUITE_P(, MouseInputShiftClick,
                         ::testing::Values(ShiftClickCase{50, {50, 200}}, ShiftClickCase{140, {140, 200}},
                                           ShiftClickCase{149, {149, 200}}, ShiftClickCase{150, {100, 150}},
                                           ShiftClickCase{160, {100, 160}}, ShiftClickCase{250, {100, 250}}));

TEST_F(MouseInput, ShiftClickThenDragKeepsTheAnchorByte)
{
    OpenHex(QByteArray(512, 'a'));
    fEditor->SetSelection(100, 100, 0, -1);
    Drag(HexPoint(50), HexPoint(60), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), Range(60, 200));

    fEditor->SetSelection(0, 0, 0, -1);
    fEditor->SetCursor(30, 0, 0, 0, 0, 0);
    Click(HexPoint(20), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), Range(20, 30)) << "without a selection the cursor is the anchor";
}

struct HexDragCase
{
    Rint64 from;
    Rint64 to;
    Range selection;
    Rint64 cursor;
};

class MouseInputHexDrag : public MouseInput, public ::testing::WithParamInterface<HexDragCase>
{
};

TEST_P(MouseInputHexDrag, SelectsBothEndBytes)
{
    const HexDragCase& c = GetParam();
    OpenHex(QByteArray(512, 'a'));
    Drag(HexPoint(c.from), HexPoint(c.to));
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
    EXPECT_FALSE(fEditor->HasColumnSelection());
}

INSTANTIATE_TEST_SUITE_P(, MouseInputHexDrag,
                         ::testing::Values(HexDragCase{10, 12, {10, 13}, 13}, HexDragCase{12, 10, {10, 13}, 10},
                                           HexDragCase{12, 12 + 32, {12, 45}, 45}));

TEST_F(MouseInput, ShortMovesAreNoDrag)
{
    OpenHex(QByteArray(512, 'a'));
    const QPoint at = HexPoint(10);
    QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(fEditor.get(), at + QPoint(4, 4));
    EXPECT_EQ(fEditor->GetMouseDragging(), 0);
    EXPECT_EQ(fEditor->GetSelSize(), 0);
    QTest::mouseMove(fEditor.get(), at + QPoint(5, 0));
    EXPECT_EQ(fEditor->GetMouseDragging(), 1);
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, at + QPoint(5, 0));
    EXPECT_EQ(fEditor->GetMouseDragging(), 0);
}

TEST_F(MouseInput, CtrlDragStaysAColumnSelectionAfterCtrlIsReleased)
{
    OpenHex(QByteArray(512, 'a'));
    QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::ControlModifier, HexPoint(0x12));
    QTest::mouseMove(fEditor.get(), HexPoint(0x25)); // QTest moves carry no modifiers
    ASSERT_TRUE(fEditor->HasColumnSelection());
    QTest::mouseMove(fEditor.get(), HexPoint(0x35));
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, HexPoint(0x35));
    EXPECT_TRUE(fEditor->HasColumnSelection());
    EXPECT_EQ(Selection(), Range(0x12, 0x36));
    EXPECT_EQ(fEditor->GetColumnLeft(), 2.0);
    EXPECT_EQ(fEditor->GetColumnWidth(), 4.0);

    Drag(HexPoint(0x12), HexPoint(0x35));
    EXPECT_FALSE(fEditor->HasColumnSelection()) << "a plain drag";
}

TEST_F(MouseInput, TextCtrlDragSelectsABlockOfCharacterCells)
{
    OpenText("abcdef\nab\nabcdef\n");
    QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::ControlModifier, TextPoint(0, 1));
    QTest::mouseMove(fEditor.get(), TextPoint(2, 4));
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, TextPoint(2, 4));
    ASSERT_TRUE(fEditor->HasColumnSelection());
    const double cw = fEditor->GetCharWidth();
    EXPECT_NEAR(fEditor->GetColumnLeft(), fEditor->GetTextLeftMargin() + cw, 1.0);
    EXPECT_NEAR(fEditor->GetColumnWidth(), 3 * cw, 1.0);

    RColumnIterator it;
    qint64 pos = -1;
    int len = -1;
    std::vector<Range> rows;
    for (int op = 10; fEditor->IterateColumnSelectionBytes(op, &it, &pos, &len) && rows.size() < 5; op = 12)
        rows.emplace_back(pos, pos + len);
    EXPECT_EQ(rows, (std::vector<Range>{{1, 4}, {8, 9}, {11, 14}}));
}

TEST_F(MouseInput, DragOntoARowsLastByteDoesNotScroll)
{
    OpenHex(QByteArray(16 * 1000, 'a'));
    // The last row that is wholly visible; the cursor lands on the start of the row after it.
    const Rint64 row = fEditor->height() / fEditor->GetRowHeight() - 1;
    ASSERT_GT(row, 2);
    Drag(HexPoint(0), HexPoint(row * 16 + 15));
    EXPECT_EQ(Selection(), Range(0, (row + 1) * 16));
    EXPECT_EQ(fEditor->GetCursorPos(), (row + 1) * 16);
    EXPECT_EQ(fEditor->GetTopLine(), 0);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);

    Drag(HexPoint(0), HexPoint(row * 16 + 16 + 3));
    EXPECT_GT(fEditor->GetTopLine(), 0) << "a byte inside the next row still scrolls to it";
}

TEST_F(MouseInput, TextDragBelowTheLastLineSelectsToTheEnd)
{
    OpenText("abc\ndefgh\n");
    Drag(TextPoint(0, 1), TextPoint(8, 0));
    EXPECT_EQ(Selection(), Range(1, 10));
    EXPECT_EQ(fEditor->GetCursorPos(), 10);
}

struct AddressClickCase
{
    const char* name;
    int textMode;
    int allowed;
    int drag;
    std::vector<Rint64> lines;
};

class MouseInputAddressClick : public MouseInput, public ::testing::WithParamInterface<AddressClickCase>
{
};

TEST_P(MouseInputAddressClick, ReportsTheClickedLineNumber)
{
    const AddressClickCase& c = GetParam();
    if (c.textMode)
        OpenText("one\ntwo\nthree\nfour\n");
    else
        OpenHex(QByteArray(64, 'a'));
    fEditor->SetAllowAddressClick(c.allowed);
    ASSERT_GT(fEditor->GetAddressWidth(), 10);
    std::vector<Rint64> got;
    QObject::connect(fEditor.get(), &REditZyq::OnAddressClicked, [&got](Rint64 line) { got.push_back(line); });
    const QPoint at(fEditor->GetAddressWidth() / 2, RowY(2));
    if (c.drag)
        Drag(at, at + QPoint(0, 2 * fEditor->GetRowHeight()));
    else
        Click(at);
    EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(, MouseInputAddressClick,
                         ::testing::Values(AddressClickCase{"Text", 1, 1, 0, {2}},
                                           AddressClickCase{"NotAllowed", 1, 0, 0, {}},
                                           AddressClickCase{"DragFromThere", 1, 1, 1, {}},
                                           AddressClickCase{"HexMode", 0, 1, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContextCase
{
    const char* name;
    int atAddress;
    Rint64 pos;
    Range selection;
    Rint64 cursor;
    int area;
};

class MouseInputContextMenu : public MouseInput, public ::testing::WithParamInterface<ContextCase>
{
};

TEST_P(MouseInputContextMenu, KeepsTheSelectionOnlyWhenClickedOnIt)
{
    const ContextCase& c = GetParam();
    OpenHex(QByteArray(512, 'a'));
    fEditor->SetSelection(20, 16, 0, -1);
    fEditor->SetCursor(36, 0, 0, 0, 0, 0);
    std::vector<std::pair<QPoint, int>> menus;
    QObject::connect(fEditor.get(), &REditZyq::OnContextMenu,
                     [&menus](const QPoint& at, int area) { menus.emplace_back(at, area); });

    const QPoint at = c.atAddress ? QPoint(fEditor->GetAddressWidth() / 2, RowY(c.pos / 16)) : HexPoint(c.pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, fEditor->mapToGlobal(at));
    QApplication::sendEvent(fEditor.get(), &event);

    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(fEditor->GetCursorPos(), c.cursor);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].first, fEditor->mapToGlobal(at));
    EXPECT_EQ(menus[0].second, c.area);
}

INSTANTIATE_TEST_SUITE_P(, MouseInputContextMenu,
                         ::testing::Values(ContextCase{"Inside", 0, 25, {20, 36}, 36, 0},
                                           ContextCase{"AtTheEnd", 0, 36, {20, 36}, 36, 0},
                                           ContextCase{"Outside", 0, 40, {40, 40}, 40, 0},
                                           ContextCase{"Before", 0, 19, {19, 19}, 19, 0},
                                           ContextCase{"AddressColumn", 1, 48, {48, 48}, 48, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseInput, ReleaseAfterAClickPushesTheMouseReason)
{
    OpenHex(QByteArray(512, 'a'));
    int focus = 0;
    QObject::connect(fEditor.get(), &REditZyq::OnFocus, [&focus](Qt::FocusReason r) {
        EXPECT_EQ(r, Qt::MouseFocusReason);
        ++focus;
    });
    QTest::mousePress(fEditor.get(), Qt::LeftButton, Qt::NoModifier, HexPoint(3));
    EXPECT_TRUE(fPushes.empty()) << "the press only marks it";
    QTest::mouseRelease(fEditor.get(), Qt::LeftButton, Qt::NoModifier, HexPoint(3));
    EXPECT_EQ(fPushes, std::vector<int>{3});
    EXPECT_EQ(focus, 1);

    fPushes.clear();
    QTest::mouseClick(fEditor.get(), Qt::LeftButton, Qt::NoModifier, QPoint(fEditor->width() - 2, RowY(0)));
    EXPECT_TRUE(fPushes.empty()) << "a click beside the data moves nothing";
}

} // namespace
