#include "EditorFixture.h"

#include <utility>
#include <vector>

namespace {

class CharDecode : public EditorFixture
{
};

// Decoding itself is tested on the row layout; the widget adds the character widths of its font.
TEST_F(CharDecode, MeasuredCharacterReportsItsWidth)
{
    fEditor->SetCharSetID(kAnsi);
    RLineState state;
    int same = -1;
    QChar out[2];
    const uint8_t a = 'A';
    EXPECT_EQ(fEditor->ExtractByte(out, &state, &a, 1, &same, 0), 1);
    EXPECT_EQ(same, fEditor->GetFixedPitch());
}

// The widths of characters past ASCII are remembered per font: after a change of font each is measured again,
// as an editor that had the new font from the start measures it.
TEST_F(CharDecode, MeasuredWidthsFollowTheFont)
{
    const struct
    {
        const char* name;
        QByteArray utf8;
    } cases[] = {{"Latin-1", "\xC3\xA9"},
                 {"past Latin-1", "\xE2\x82\xAC"},
                 {"wide", "\xE4\xB8\xAD"},
                 {"surrogate pair", "\xF0\x9F\x98\x80"}};
    // The character's decoded units and whether it has the layout's width, the last byte decoding it.
    const auto measure = [](REditZyq* editor, const QByteArray& utf8) {
        RLineState state;
        QChar out[2];
        int same = -1;
        int units = 0;
        for (const char byte : utf8) {
            const auto value = uint8_t(byte);
            units = editor->ExtractByte(out, &state, &value, 1, &same, 0);
        }
        return std::pair{QString(out, units), same};
    };
    QFont big = TestFont();
    big.setPointSize(big.pointSize() * 3);
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        REditZyq changed;
        changed.resize(800, 400);
        QFont small = TestFont();
        changed.SetEditorFont(&small);
        changed.SetCharSetID(kUtf8);
        ASSERT_EQ(measure(&changed, sample.utf8).first, QString::fromUtf8(sample.utf8));
        const double smallWidest = changed.GetWidestChar();
        changed.SetEditorFont(&big);

        REditZyq fresh;
        fresh.resize(800, 400);
        fresh.SetEditorFont(&big);
        fresh.SetCharSetID(kUtf8);
        // Twice: the first measure of a wide character widens the layout's minimum, which the second sees.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(measure(&changed, sample.utf8).second, measure(&fresh, sample.utf8).second);
            ASSERT_GT(fresh.GetWidestChar(), smallWidest);
            EXPECT_EQ(changed.GetWidestChar(), fresh.GetWidestChar());
            EXPECT_EQ(changed.GetMinCharWidth(), fresh.GetMinCharWidth());
        }
    }
}

// Paints hex rows the way painting does: each row from the state stored at its start, storing its end state
// as the next row's.
TEST_F(CharDecode, HexRowContinuesACharacterFromThePreviousRow)
{
    fEditor->SetCharSetID(kUtf8);
    fEditor->SetDataWidth(4);
    ASSERT_EQ(fEditor->GetKeepLineStates(), 1);
    ASSERT_GE(fEditor->GetNumLineStates(), 3);
    const uint8_t bytes[] = {'a', 'b', 'c', 0xE2, 0x82, 0xAC, 'd', 'e'};
    QString rows[2];
    for (int row = 0; row < 2; ++row) {
        RLineState state;
        EXPECT_EQ(fEditor->GetLineState(row, &state), 1);
        for (int i = 0; i < 4; ++i) {
            QChar out[2];
            const int n = fEditor->ExtractByte(out, &state, bytes + row * 4 + i, 0, nullptr, 1);
            rows[row] += QString(out, n);
        }
        fEditor->SetLineState(row + 1, &state);
    }
    EXPECT_EQ(rows[0], "abc");
    EXPECT_EQ(rows[1], QString::fromUtf8("\xE2\x82\xAC"
                                         "de"));

    // The same row from a fresh state does not see the euro sign.
    RLineState fresh;
    QString alone;
    for (int i = 0; i < 4; ++i) {
        QChar out[2];
        alone += QString(out, fEditor->ExtractByte(out, &fresh, bytes + 4 + i, 0, nullptr, 1));
    }
    EXPECT_FALSE(alone.contains(QChar(char16_t(0x20AC))));
}

TEST_F(CharDecode, OneByteSetsKeepNoRowStates)
{
    fEditor->SetCharSetID(kUtf8);
    EXPECT_GT(fEditor->GetNumLineStates(), 0);
    fEditor->SetCharSetID(kAnsi);
    EXPECT_EQ(fEditor->GetKeepLineStates(), 0);
    EXPECT_EQ(fEditor->GetNumLineStates(), 0);
    RLineState state;
    EXPECT_EQ(fEditor->GetLineState(0, &state), 0);
}

class CharDecodeStates : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        fEditor->SetCharSetID(kUtf8);
        fEditor->SetNumLineStates(5);
        for (int line = 0; line < 5; ++line) {
            RLineState marked;
            marked.pendingHighSurrogate = uint16_t(0xD800 + line);
            fEditor->SetLineState(line, &marked);
        }
    }

    std::vector<int> Markers()
    {
        std::vector<int> markers;
        const Rint64 first = fEditor->GetFirstStateLine();
        for (int i = 0; i < 5; ++i) {
            RLineState state;
            state.pendingHighSurrogate = 0xFFFF;
            EXPECT_EQ(fEditor->GetLineState(first + i, &state), 1);
            markers.push_back(state.pendingHighSurrogate == 0 ? -1 : state.pendingHighSurrogate - 0xD800);
        }
        return markers;
    }
};

TEST_F(CharDecodeStates, ScrollMovesStatesWithTheirLines)
{
    fEditor->ScrollLineStates(1);
    EXPECT_EQ(fEditor->GetFirstStateLine(), 1);
    EXPECT_EQ(Markers(), (std::vector<int>{1, 2, 3, 4, -1}));
    fEditor->ScrollLineStates(0);
    EXPECT_EQ(Markers(), (std::vector<int>{-1, 1, 2, 3, 4}));
    fEditor->ScrollLineStates(-3); // counts as 0: nothing moves
    EXPECT_EQ(Markers(), (std::vector<int>{-1, 1, 2, 3, 4}));
}

TEST_F(CharDecodeStates, ScrollFartherThanTheWindowClearsEverything)
{
    fEditor->ScrollLineStates(7);
    EXPECT_EQ(Markers(), (std::vector<int>{-1, -1, -1, -1, -1}));
    RLineState state;
    EXPECT_EQ(fEditor->GetLineState(6, &state), 0);
    EXPECT_EQ(fEditor->GetLineState(12, &state), 0);
}

TEST_F(CharDecodeStates, StatesOutsideTheWindowAreNeitherReadNorStored)
{
    RLineState state;
    state.pendingHighSurrogate = 0x1234;
    fEditor->SetLineState(5, &state);
    EXPECT_EQ(fEditor->GetLineState(5, &state), 0);
    EXPECT_EQ(state.pendingHighSurrogate, 0x1234);
    EXPECT_EQ(Markers(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CharDecodeStates, CopyKeepsAConverterMidSequence)
{
    RLineState state;
    const uint8_t lead = 0xE2, second = 0x82, last = 0xAC;
    QChar out[2];
    fEditor->ExtractByte(out, &state, &lead, 0, nullptr, 1);
    fEditor->ExtractByte(out, &state, &second, 0, nullptr, 1);
    RLineState copy;
    REditZyq::CopyLineState(&state, &copy);
    ASSERT_EQ(fEditor->ExtractByte(out, &copy, &last, 0, nullptr, 1), 1);
    EXPECT_EQ(out[0].unicode(), 0x20AC);
}

struct UnicodeCase
{
    int charSet;
    int typeLeft;
    int typeRight;
    int area;
    int expected;
};

void PrintTo(const UnicodeCase& c, std::ostream* os)
{
    *os << "set " << c.charSet << " types " << c.typeLeft << "/" << c.typeRight << " area " << c.area;
}

class CharDecodeEditingUnicode : public EditorFixture, public ::testing::WithParamInterface<UnicodeCase>
{
};

TEST_P(CharDecodeEditingUnicode, OnlyTheCharacterAreaOfATwoByteSet)
{
    const UnicodeCase& c = GetParam();
    fEditor->SetTypeLeft(c.typeLeft);
    fEditor->SetTypeRight(c.typeRight);
    fEditor->SetCharSetID(c.charSet);
    EXPECT_EQ(fEditor->IsEditingUnicode(c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CharDecode, CharDecodeEditingUnicode,
                         ::testing::Values(UnicodeCase{kUtf16, 0, 1, 1, 1}, UnicodeCase{kUtf16, 0, 1, 0, 0},
                                           UnicodeCase{kAnsi, 0, 1, 1, 0}, UnicodeCase{kUtf8, 0, 1, 1, 0},
                                           UnicodeCase{kUtf16, 1, 0, 0, 1}, UnicodeCase{kUtf16, 0, 1, -1, 0}));

} // namespace
