// Key presses on the editor: cursor moves and Shift selections in both modes, paging and scrolling by rows,
// Delete, Backspace and Enter as the document sees them, and which keys are typed, passed on or ignored.

#include "EditorKeysFixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

class EditorKeysPress : public KeyView
{
};

class EditorKeysText : public KeyView
{
};

using Mods = Qt::KeyboardModifiers;

// Hex mode, 16 bytes per line over 0x38 bytes (the last row is 0x30..0x37).
struct HexKeyCase
{
    const char* name;
    Rint64 start;
    int digit;
    int area;
    int group;
    Rint64 selStart;
    Rint64 selSize;
    Qt::Key key;
    Mods mods;
    Rint64 pos;
    int expectedDigit;
    Rint64 expectedSelStart;
    Rint64 expectedSelSize;
};

class EditorKeysHex : public KeyView, public ::testing::WithParamInterface<HexKeyCase>
{
};

TEST_P(EditorKeysHex, KeyMovesCursorAndSelection)
{
    const HexKeyCase& k = GetParam();
    OpenHex(QByteArray(0x38, '\0'));
    ASSERT_EQ(16, fEditor->GetDataWidth());
    fEditor->SetGroupBy(k.group);
    fEditor->SetCursor(k.start, k.digit, 0, k.area, 0, 1);
    fEditor->SetSelection(k.selStart, k.selSize, 0, -1);
    EXPECT_TRUE(Press(k.key, k.mods));
    EXPECT_EQ(k.pos, fEditor->GetCursorPos());
    EXPECT_EQ(k.expectedDigit, fEditor->GetCursorSubPos());
    EXPECT_EQ(k.expectedSelSize, fEditor->GetSelSize());
    if (k.expectedSelSize > 0) {
        EXPECT_EQ(k.expectedSelStart, fEditor->GetSelStart());
    }
    EXPECT_FALSE(fEditor->HasColumnSelection());
    EXPECT_TRUE(fDeletes.empty());
    EXPECT_TRUE(fEdits.empty());
}

const Mods kNone = Qt::NoModifier;
const Mods kShift = Qt::ShiftModifier;
const Mods kCtrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    , EditorKeysHex,
    ::testing::Values(
        HexKeyCase{"EndGoesToLastByteOfRow", 0x12, 0, 0, 1, 0, 0, Qt::Key_End, kNone, 0x1F, 0, 0, 0},
        HexKeyCase{"ShiftEndSelectsPastRow", 0x12, 0, 0, 1, 0, 0, Qt::Key_End, kShift, 0x20, 0, 0x12, 0x0E},
        HexKeyCase{"ShiftEndOnLastByteStays", 0x1F, 0, 0, 1, 0, 0, Qt::Key_End, kShift, 0x1F, 0, 0, 0},
        HexKeyCase{"EndInShortLastRowStopsAtDataEnd", 0x32, 0, 0, 1, 0, 0, Qt::Key_End, kNone, 0x38, 0, 0, 0},
        HexKeyCase{"HomeGoesToRowStart", 0x12, 1, 0, 1, 0, 0, Qt::Key_Home, kNone, 0x10, 0, 0, 0},
        HexKeyCase{"HomeAtRowStartMovesNothing", 0x10, 1, 0, 1, 0, 0, Qt::Key_Home, kNone, 0x10, 1, 0, 0},
        HexKeyCase{"RightFirstDigitToSecond", 5, 0, 0, 1, 0, 0, Qt::Key_Right, kNone, 5, 1, 0, 0},
        HexKeyCase{"RightSecondDigitToNextByte", 5, 1, 0, 1, 0, 0, Qt::Key_Right, kNone, 6, 0, 0, 0},
        HexKeyCase{"KeypadRightLikeRight", 5, 0, 0, 1, 0, 0, Qt::Key_Right, Qt::KeypadModifier, 5, 1, 0, 0},
        HexKeyCase{"LeftFirstDigitToPreviousSecond", 5, 0, 0, 1, 0, 0, Qt::Key_Left, kNone, 4, 1, 0, 0},
        HexKeyCase{"LeftSecondDigitToFirst", 5, 1, 0, 1, 0, 0, Qt::Key_Left, kNone, 5, 0, 0, 0},
        HexKeyCase{"KeypadLeftLikeLeft", 5, 0, 0, 1, 0, 0, Qt::Key_Left, Qt::KeypadModifier, 4, 1, 0, 0},
        HexKeyCase{"LeftAtZeroStays", 0, 0, 0, 1, 0, 0, Qt::Key_Left, kNone, 0, 0, 0, 0},
        HexKeyCase{"ShiftRightSelectsByte", 0x10, 0, 0, 1, 0, 0, Qt::Key_Right, kShift, 0x11, 0, 0x10, 1},
        HexKeyCase{"ShiftLeftOnSecondDigitSelectsItsByte", 5, 1, 0, 1, 0, 0, Qt::Key_Left, kShift, 5, 0, 5, 1},
        HexKeyCase{"ShiftLeftShrinksSelection", 0x12, 0, 0, 1, 0x10, 2, Qt::Key_Left, kShift, 0x11, 0, 0x10, 1},
        HexKeyCase{"RightWithSelectionGoesToItsEnd", 0x10, 1, 0, 1, 0x10, 4, Qt::Key_Right, kNone, 0x14, 0, 0, 0},
        HexKeyCase{"LeftWithSelectionGoesToItsStart", 0x14, 0, 0, 1, 0x10, 4, Qt::Key_Left, kNone, 0x10, 0, 0, 0},
        HexKeyCase{"CtrlRightToNextGroup", 5, 0, 0, 4, 0, 0, Qt::Key_Right, kCtrl, 8, 0, 0, 0},
        HexKeyCase{"CtrlLeftFromGroupStart", 8, 0, 0, 4, 0, 0, Qt::Key_Left, kCtrl, 4, 0, 0, 0},
        HexKeyCase{"CtrlLeftInsideGroup", 9, 0, 0, 4, 0, 0, Qt::Key_Left, kCtrl, 8, 0, 0, 0},
        HexKeyCase{"CtrlLeftFromSecondDigit", 8, 1, 0, 4, 0, 0, Qt::Key_Left, kCtrl, 8, 0, 0, 0},
        HexKeyCase{"CtrlRightInCharacterAreaByByte", 5, 0, 1, 4, 0, 0, Qt::Key_Right, kCtrl, 6, 0, 0, 0},
        HexKeyCase{"CtrlShiftRightSelectsToGroup", 5, 0, 0, 4, 0, 0, Qt::Key_Right, kCtrl | kShift, 8, 0, 5, 3},
        HexKeyCase{"DownKeepsDigit", 0x25, 1, 0, 1, 0, 0, Qt::Key_Down, kNone, 0x35, 1, 0, 0},
        HexKeyCase{"DownInLastRowStays", 0x32, 0, 0, 1, 0, 0, Qt::Key_Down, kNone, 0x32, 0, 0, 0},
        HexKeyCase{"DownPastDataLandsOnSize", 0x2A, 0, 0, 1, 0, 0, Qt::Key_Down, kNone, 0x38, 0, 0, 0},
        HexKeyCase{"ShiftDownSelectsRow", 5, 1, 0, 1, 0, 0, Qt::Key_Down, kShift, 0x15, 0, 5, 0x10},
        HexKeyCase{"UpInFirstRowStays", 5, 0, 0, 1, 0, 0, Qt::Key_Up, kNone, 5, 0, 0, 0},
        HexKeyCase{"UpOneRow", 0x15, 1, 0, 1, 0, 0, Qt::Key_Up, kNone, 5, 1, 0, 0},
        HexKeyCase{"CtrlHomeToStart", 0x22, 1, 0, 1, 0, 0, Qt::Key_Home, kCtrl, 0, 0, 0, 0},
        HexKeyCase{"CtrlShiftEndSelectsToEnd", 0x22, 0, 0, 1, 0, 0, Qt::Key_End, kCtrl | kShift, 0x38, 0, 0x22, 0x16}),
    [](const ::testing::TestParamInfo<HexKeyCase>& info) { return std::string(info.param.name); });

TEST_F(EditorKeysPress, HexNavigationReasons)
{
    OpenHex(QByteArray(0x2000, '\0'));
    const Rint64 page = fEditor->GetNumRows();
    ASSERT_GT(page, 4);
    fEditor->SetCursor(0x12, 1, 0, 0, 0, 1);

    EXPECT_TRUE(Press(Qt::Key_PageDown));
    EXPECT_EQ(0x12 + page * 16, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetCursorSubPos()) << "the digit is kept";
    EXPECT_EQ(page, fEditor->GetTopLine()) << "exactly one page";
    EXPECT_TRUE(Press(Qt::Key_PageDown));
    EXPECT_EQ(2 * page, fEditor->GetTopLine());
    EXPECT_TRUE(Press(Qt::Key_PageUp));
    EXPECT_EQ(page, fEditor->GetTopLine());
    EXPECT_EQ(0x12 + page * 16, fEditor->GetCursorPos());
    EXPECT_TRUE(Press(Qt::Key_PageDown, Qt::ShiftModifier));
    EXPECT_EQ(0x12 + 2 * page * 16, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetCursorSubPos()) << "a selecting page move starts the byte";
    EXPECT_EQ(0x12 + page * 16, fEditor->GetSelStart());
    EXPECT_EQ(page * 16, fEditor->GetSelSize());

    EXPECT_TRUE(Press(Qt::Key_End, Qt::ControlModifier));
    EXPECT_EQ(0x2000, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetSelSize());
    EXPECT_TRUE(Press(Qt::Key_Home, Qt::ControlModifier));
    EXPECT_EQ(0, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetTopLine());
    // Each jump records the place it leaves (reason 0) before the place it reaches.
    EXPECT_EQ((std::vector<int>{0, 5, 0, 5, 0, 4, 0, 5, 0, 7, 0, 6}), fPushes);
}

TEST_F(EditorKeysPress, ScrollRowsKeepTheCursor)
{
    OpenHex(QByteArray(0x2000, '\0'));
    fEditor->SetCursor(0x40, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_TRUE(Press(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(2, fEditor->GetTopLine());
    EXPECT_TRUE(Press(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(1, fEditor->GetTopLine());
    EXPECT_EQ(0x40, fEditor->GetCursorPos());
    EXPECT_TRUE(fPushes.empty());
}

TEST_F(EditorKeysPress, InactiveWidgetIgnoresEveryKey)
{
    OpenHex(QByteArray("0123456789"));
    fEditor->SetCursor(3, 0, 0, 0, 0, 1);
    fEditor->SetActive(0);
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_Right, {}},     {Qt::Key_End, {}}, {Qt::Key_Delete, {}},
                                                {Qt::Key_Backspace, {}}, {Qt::Key_A, "a"},  {Qt::Key_PageDown, {}}};
    for (const auto& [key, text] : keys) {
        EXPECT_FALSE(Press(key, Qt::NoModifier, text)) << key;
    }
    EXPECT_FALSE(Press(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(3, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetCursorSubPos());
    EXPECT_EQ(0, fEditor->GetTopLine());
    EXPECT_TRUE(fDeletes.empty());
    EXPECT_TRUE(fEdits.empty());
    EXPECT_EQ(QByteArray("0123456789"), Bytes());
}

TEST_F(EditorKeysPress, EscapeIsNeverAccepted)
{
    OpenText("abc\n");
    EXPECT_FALSE(Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    // Escape stays unaccepted even when a hotkey is bound to it.
    QAction* action = REditZyq::fActionEditorMoveToNextChar;
    const QList<QKeySequence> saved = action->shortcuts();
    action->setShortcut(QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(Press(Qt::Key_Escape));
    action->setShortcuts(saved);
    EXPECT_EQ(1, fEditor->GetCursorPos()) << "the rebound key still moved the cursor";
    EXPECT_TRUE(fEdits.empty());
}

TEST_F(EditorKeysPress, ReboundActionActsOnItsNewKeyOnly)
{
    OpenHex(QByteArray(32, '\0'));
    QAction* action = REditZyq::fActionEditorMoveToNextLine;
    const QList<QKeySequence> saved = action->shortcuts();
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_J));
    Press(Qt::Key_Down);
    EXPECT_EQ(0, fEditor->GetCursorPos()) << "the old key no longer moves";
    EXPECT_TRUE(Press(Qt::Key_J, Qt::AltModifier, QStringLiteral("j")));
    EXPECT_EQ(16, fEditor->GetCursorPos());
    action->setShortcuts(saved);
    EXPECT_TRUE(fEdits.empty());
}

TEST_F(EditorKeysPress, FocusLossStopsTheScrollerAndFocusGainReportsItsReason)
{
    OpenHex(QByteArray(0x2000, '\0'));
    std::vector<Qt::FocusReason> reasons;
    QObject::connect(fEditor.get(), &REditZyq::OnFocus, fEditor.get(),
                     [&](Qt::FocusReason reason) { reasons.push_back(reason); });
    fEditor->SetScrollerOn(1 | 2);
    ASSERT_TRUE(fEditor->IsScrollerTimerActive());
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(fEditor.get(), &out);
    EXPECT_EQ(0, fEditor->GetScrollerOn());
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(fEditor.get(), &in);
    EXPECT_EQ((std::vector<Qt::FocusReason>{Qt::TabFocusReason}), reasons);
}

TEST_F(EditorKeysPress, Utf16CharacterAreaStepsByCodeUnit)
{
    QByteArray units;
    for (int i = 0; i < 16; ++i)
        units += QByteArray(1, char('a' + i)) + '\0';
    OpenHex(units);
    fEditor->SetCharSetID(kUnicodeSet);
    ASSERT_EQ(2, fEditor->GetCodeUnitSize());
    fEditor->SetCursor(2, 0, 0, 1, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Right));
    EXPECT_EQ(4, fEditor->GetCursorPos());
    EXPECT_TRUE(Press(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(2, fEditor->GetCursorPos());
    EXPECT_EQ(2, fEditor->GetSelStart());
    EXPECT_EQ(2, fEditor->GetSelSize()) << "one whole code unit";
    fEditor->SetSelection(0, 0, 0, -1);
    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(14, fEditor->GetCursorPos()) << "the row's last code unit";
    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(14, fEditor->GetCursorPos());
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    EXPECT_EQ(12, fEditor->GetCursorPos());
    EXPECT_EQ(1u, fDeletes.size());
}

struct TypedCase
{
    const char* name;
    bool textMode;
    Qt::Key key;
    Mods mods;
    const char* text;
    bool typed;
};

class EditorKeysTyped : public KeyView, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(EditorKeysTyped, PrintableKeysReachTheDocument)
{
    const TypedCase& t = GetParam();
    if (t.textMode)
        OpenText("abcd\n");
    else
        OpenHex(QByteArray(4, '\0'));
    fEditor->SetCursor(1, 0, 0, 0, 0, 1);
    const QByteArray before = Bytes();
    EXPECT_EQ(t.typed, Press(t.key, t.mods, QString::fromUtf8(t.text)));
    EXPECT_EQ(t.typed ? 1u : 0u, fEdits.size());
    if (t.typed) {
        EXPECT_NE(before, Bytes());
        if (t.textMode) {
            EXPECT_EQ(QString::fromUtf8(t.text).at(0), fEdits[0].second);
            EXPECT_EQ(2, fEditor->GetCursorPos()) << "behind the typed character";
        } else {
            EXPECT_EQ(1, fEditor->GetCursorPos());
            EXPECT_EQ(1, fEditor->GetCursorSubPos()) << "on to the second digit";
        }
    } else {
        EXPECT_EQ(before, Bytes());
        EXPECT_EQ(1, fEditor->GetCursorPos());
    }
}

INSTANTIATE_TEST_SUITE_P(, EditorKeysTyped,
                         ::testing::Values(TypedCase{"TextLetter", true, Qt::Key_X, kNone, "x", true},
                                           TypedCase{"TextShiftedLetter", true, Qt::Key_X, kShift, "X", true},
                                           TypedCase{"CtrlLetterTypesNothing", true, Qt::Key_Q, kCtrl, "q", false},
                                           TypedCase{"CtrlAltTypesItsText", true, Qt::Key_Q, kCtrl | Qt::AltModifier,
                                                     "@", true},
                                           TypedCase{"KeypadDigit", true, Qt::Key_5, Qt::KeypadModifier, "5", true},
                                           TypedCase{"FunctionKeyTypesNothing", true, Qt::Key_F2, kNone, "", false},
                                           TypedCase{"HexDigitLetter", false, Qt::Key_A, kNone, "a", true},
                                           TypedCase{"HexRefusesG", false, Qt::Key_G, kNone, "g", false},
                                           TypedCase{"HexEnterDoesNothing", false, Qt::Key_Return, kNone, "\r", false}),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(EditorKeysPress, DeleteAndBackspaceInHex)
{
    OpenHex(QByteArray("0123456789"));
    fEditor->SetCursor(3, 1, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    EXPECT_EQ(3, fEditor->GetCursorPos()) << "Backspace on a second digit deletes that byte";
    EXPECT_EQ(0, fEditor->GetCursorSubPos());
    EXPECT_EQ(QByteArray("012456789"), Bytes());
    EXPECT_TRUE(Press(Qt::Key_Backspace, Qt::ShiftModifier));
    EXPECT_EQ(2, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetCursorSubPos());
    EXPECT_EQ(QByteArray("01456789"), Bytes());
    EXPECT_TRUE(Press(Qt::Key_Delete));
    EXPECT_EQ(QByteArray("0156789"), Bytes());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}), fDeletes);
}

struct BackspaceAtZeroCase
{
    bool textMode;
    Rint64 selSize;
    size_t deletes;
};

class EditorKeysBackspaceAtZero : public KeyView, public ::testing::WithParamInterface<BackspaceAtZeroCase>
{
};

TEST_P(EditorKeysBackspaceAtZero, DeletesOnlyASelection)
{
    const BackspaceAtZeroCase& b = GetParam();
    if (b.textMode)
        OpenText("abcdef\n");
    else
        OpenHex(QByteArray("abcdef"));
    fEditor->SetSelection(2, b.selSize, 0, -1);
    fEditor->SetCursor(0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    ASSERT_EQ(b.deletes, fDeletes.size());
    if (b.deletes) {
        EXPECT_EQ(std::make_pair(1, 0), fDeletes[0]);
        EXPECT_FALSE(Bytes().startsWith("abcdef"));
    }
    EXPECT_EQ(0, fEditor->GetCursorPos());
}

INSTANTIATE_TEST_SUITE_P(, EditorKeysBackspaceAtZero,
                         ::testing::Values(BackspaceAtZeroCase{true, 2, 1}, BackspaceAtZeroCase{true, 0, 0},
                                           BackspaceAtZeroCase{false, 2, 1}, BackspaceAtZeroCase{false, 0, 0}));

TEST_F(EditorKeysText, HomeCyclesBetweenIndentAndLineStart)
{
    OpenText("    abc\nz\n");
    fEditor->SetCursor(5, 0, 0, 0, 0, 1); // on the b
    std::vector<Rint64> stops;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Press(Qt::Key_Home));
        stops.push_back(fEditor->GetCursorPos());
    }
    EXPECT_EQ((std::vector<Rint64>{4, 0, 4}), stops);

    {
        REditOptions options = fEditor->GetOptions();
        options.fHomeKeyOption = 1;
        fEditor->SetOptions(options);
    }
    fEditor->SetCursor(5, 0, 0, 0, 0, 1);
    stops.clear();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Press(Qt::Key_Home));
        stops.push_back(fEditor->GetCursorPos());
    }
    EXPECT_EQ((std::vector<Rint64>{0, 0}), stops);

    fEditor->SetCursor(7, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Home, Qt::ShiftModifier));
    EXPECT_EQ(0, fEditor->GetSelStart());
    EXPECT_EQ(7, fEditor->GetSelSize());
}

class EditorKeysWrapped : public KeyView
{
protected:
    void SetUp() override
    {
        KeyView::SetUp();
        OpenText("aaaa bbbb cccc dddd eeee\nx\n", 10);
        ASSERT_GE(fIndex->GetSubLineCount(0), 2);
        fBreak = fIndex->GetSubLineAddress(0, 1);
        ASSERT_GT(fBreak, 0);
        ASSERT_LT(fBreak, 24);
    }
    Rint64 fBreak = 0; // where the first row of line 0 ends and the second begins
};

TEST_F(EditorKeysWrapped, EndStopsAtTheRowEndThenTheLineEnd)
{
    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(fBreak, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetCursorRowEnd());
    EXPECT_EQ(0, fEditor->GetCursorSubLine()) << "drawn at the end of the first row";
    double rowEndX = 0.0;
    ASSERT_TRUE(fEditor->TextPosToPoint(fBreak, 0, 0, rowEndX));
    EXPECT_DOUBLE_EQ(rowEndX, fEditor->GetCursorX());

    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(24, fEditor->GetCursorPos()) << "before the linefeed";
    EXPECT_EQ(0, fEditor->GetCursorRowEnd());
    EXPECT_EQ(0, fEditor->GetCursorLine());
    EXPECT_EQ(fIndex->GetSubLineCount(0) - 1, fEditor->GetCursorSubLine());
}

TEST_F(EditorKeysWrapped, RightAndLeftCrossTheWrapWithoutMoving)
{
    fEditor->SetCursor(fBreak, 0, 1, 0, 0, 1);
    ASSERT_EQ(0, fEditor->GetCursorSubLine());
    EXPECT_TRUE(Press(Qt::Key_Right));
    EXPECT_EQ(fBreak, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetCursorRowEnd());
    EXPECT_EQ(1, fEditor->GetCursorSubLine()) << "now at the start of the next row";
    EXPECT_TRUE(Press(Qt::Key_Left));
    EXPECT_EQ(fBreak, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetCursorRowEnd());
    EXPECT_EQ(0, fEditor->GetCursorSubLine()) << "back at the end of the row above";
    EXPECT_TRUE(Press(Qt::Key_Left));
    EXPECT_EQ(fBreak - 1, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetCursorRowEnd());
}

TEST_F(EditorKeysWrapped, HomeOnAContinuationRowGoesOnToTheLineStart)
{
    {
        REditOptions options = fEditor->GetOptions();
        options.fHomeKeyOption = 1;
        fEditor->SetOptions(options);
    }
    fEditor->SetCursor(fBreak + 2, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Home));
    EXPECT_EQ(fBreak, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetCursorSubLine());
    EXPECT_TRUE(Press(Qt::Key_Home));
    EXPECT_EQ(0, fEditor->GetCursorPos());
}

TEST_F(EditorKeysText, TextLinesKeepTheRememberedColumn)
{
    OpenText("ab\r\ncdefgh\r\nij\r\nklmnop\r\n");
    fEditor->SetCursor(9, 0, 0, 0, 0, 1); // line 1, column 5
    EXPECT_TRUE(Press(Qt::Key_Down));
    EXPECT_EQ(14, fEditor->GetCursorPos()) << "the end of the short line";
    EXPECT_TRUE(Press(Qt::Key_Down));
    EXPECT_EQ(21, fEditor->GetCursorPos()) << "back to column 5";
    EXPECT_TRUE(Press(Qt::Key_Up, Qt::ShiftModifier));
    EXPECT_EQ(14, fEditor->GetCursorPos());
    EXPECT_EQ(14, fEditor->GetSelStart());
    EXPECT_EQ(7, fEditor->GetSelSize());

    fEditor->SetSelection(0, 0, 0, -1);
    fEditor->SetCursor(4, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Left));
    EXPECT_EQ(2, fEditor->GetCursorPos()) << "before the CR LF of the line above";
    EXPECT_TRUE(Press(Qt::Key_Right));
    EXPECT_EQ(4, fEditor->GetCursorPos()) << "over the whole linefeed";
    fEditor->SetCursor(0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Up));
    EXPECT_EQ(0, fEditor->GetCursorPos());
}

TEST_F(EditorKeysText, EnterMovesByTheDocumentsCountAndKeepsTheIndentFlag)
{
    OpenText("    foo {\n        x\n");
    Detach(&REditZyq::OnEdit);
    Detach(&REditZyq::OnDelete);
    // A document that wrote a linefeed and eight columns of indentation.
    QObject::connect(fEditor.get(), &REditZyq::OnEdit, fEditor.get(),
                     [this](Ruint64, int, QChar c, int type, int& count, bool&) {
                         EXPECT_EQ(u'\n', c.unicode());
                         EXPECT_EQ(1, type);
                         count = 9;
                         fEditor->SetAfterIndent(1);
                     });
    fEditor->SetCursor(9, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    ASSERT_EQ(1u, fEdits.size());
    EXPECT_EQ(9u, fEdits[0].first);
    EXPECT_EQ(18, fEditor->GetCursorPos());
    EXPECT_EQ(1, fEditor->GetAfterIndent());

    // Backspace right after it removes indentation steps, as often as it is pressed.
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}), fDeletes);
    EXPECT_EQ(1, fEditor->GetAfterIndent());
    EXPECT_EQ(18, fEditor->GetCursorPos()) << "the document moves the cursor";

    // Any move ends it: Backspace deletes one character again.
    EXPECT_TRUE(Press(Qt::Key_Left));
    EXPECT_TRUE(Press(Qt::Key_Backspace));
    EXPECT_EQ(std::make_pair(1, 0), fDeletes.back());
    EXPECT_EQ(16, fEditor->GetCursorPos());

    // Keypad Enter starts a line too.
    EXPECT_TRUE(Press(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")));
    EXPECT_EQ(2u, fEdits.size());
}

TEST_F(EditorKeysText, PageKeysMoveCursorAndViewByOnePage)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "line " + QByteArray::number(i).rightJustified(3, '0') + "\n"; // 9 bytes a line
    OpenText(text);
    const int page = int(fEditor->GetNumRows());
    ASSERT_GT(page, 4);
    fEditor->SetCursor(9 * 3 + 2, 0, 0, 0, 0, 1); // line 3, column 2
    EXPECT_TRUE(Press(Qt::Key_PageDown));
    EXPECT_EQ(9 * (3 + page) + 2, fEditor->GetCursorPos()) << "same column, one page down";
    EXPECT_EQ(page, fEditor->GetTopLine());
    EXPECT_TRUE(Press(Qt::Key_PageUp, Qt::ShiftModifier));
    EXPECT_EQ(9 * 3 + 2, fEditor->GetCursorPos());
    EXPECT_EQ(0, fEditor->GetTopLine());
    EXPECT_EQ(9 * 3 + 2, fEditor->GetSelStart());
    EXPECT_EQ(9 * page, fEditor->GetSelSize());
    EXPECT_TRUE(Press(Qt::Key_PageUp));
    EXPECT_EQ(2, fEditor->GetCursorPos()) << "the first line, where the page runs out";
    EXPECT_EQ(0, fEditor->GetSelSize());
    EXPECT_EQ((std::vector<int>{0, 5, 0, 4, 0, 4}), fPushes);
}

TEST_F(EditorKeysText, CtrlArrowsMoveByWords)
{
    OpenText("foo bar baz\nqux\n");
    std::vector<Rint64> stops;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Press(Qt::Key_Right, Qt::ControlModifier));
        stops.push_back(fEditor->GetCursorPos());
    }
    EXPECT_TRUE(Press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    stops.push_back(fEditor->GetCursorPos());
    EXPECT_EQ((std::vector<Rint64>{4, 8, 11, 8}), stops);
    EXPECT_EQ(8, fEditor->GetSelStart());
    EXPECT_EQ(3, fEditor->GetSelSize());
}

TEST_F(EditorKeysText, EnterRefusedByTheDocumentStays)
{
    OpenText("abc\n");
    fFile->SetReadOnly(1);
    fEditor->SetCursor(1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"))) << "consumed, though refused";
    EXPECT_EQ(1, fEditor->GetCursorPos());
    EXPECT_EQ(QByteArray("abc\n"), Bytes());
}

} // namespace
