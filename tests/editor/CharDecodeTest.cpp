#include "EditorFixture.h"
#include "RListInt.h"

#include <vector>

namespace {

class CharDecode : public EditorFixture
{
};

struct Decoded
{
    int result;
    QString text;
};

Decoded Decode(REditZyq& editor, RLineState& state, const std::vector<uint8_t>& unit, int textMode, int display)
{
    QChar out[2];
    const int n = editor.ExtractByte(out, &state, unit.data(), textMode, nullptr, display);
    return {n, QString(out, n)};
}

TEST_F(CharDecode, Utf8SequenceCompletesOnItsLastByte)
{
    fEditor->SetCharSetID(kUtf8);
    RLineState state;
    EXPECT_EQ(Decode(*fEditor, state, {0xE2}, 1, 0).result, 0);
    EXPECT_EQ(Decode(*fEditor, state, {0x82}, 1, 0).result, 0);
    const Decoded euro = Decode(*fEditor, state, {0xAC}, 1, 0);
    EXPECT_EQ(euro.result, 1);
    EXPECT_EQ(euro.text, QString(QChar(char16_t(0x20AC))));
}

TEST_F(CharDecode, ExtractLineMapsCharactersToTheirFirstByte)
{
    fEditor->SetCharSetID(kUtf8);
    const uint8_t euro[] = {0xE2, 0x82, 0xAC};
    int map[4] = {-1, -1, -1, -1};
    EXPECT_EQ(fEditor->ExtractLine(euro, 3, map, nullptr, nullptr, 0), QString(QChar(char16_t(0x20AC))));
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 3);

    // "a", the euro sign, "b": the index asked for byte 2 (inside the euro) is the euro's unit.
    const uint8_t mixed[] = {'a', 0xE2, 0x82, 0xAC, 'b'};
    int map2[6];
    int index = 2;
    RListInt boundaries;
    const QString text = fEditor->ExtractLine(mixed, 5, map2, &index, &boundaries, 0);
    EXPECT_EQ(text, QString::fromUtf8("a\xE2\x82\xAC"
                                      "b"));
    EXPECT_EQ(std::vector<int>(map2, map2 + 4), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(index, 1);
    ASSERT_EQ(boundaries.GetCount(), 3);
    EXPECT_EQ(boundaries.Get(0), 1);
    EXPECT_EQ(boundaries.Get(2), 3);
}

TEST_F(CharDecode, Utf16SurrogatePairDisplayedWholeOnItsLowHalf)
{
    fEditor->SetCharSetID(kUtf16);
    ASSERT_EQ(fEditor->GetCodeUnitSize(), 2);
    const std::vector<uint8_t> high = {0x3D, 0xD8}, low = {0x00, 0xDE}; // U+1F600, little endian
    RLineState shown;
    const Decoded first = Decode(*fEditor, shown, high, 1, 1);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.text, QString(REditZyq::textBlankChar));
    const Decoded second = Decode(*fEditor, shown, low, 1, 1);
    EXPECT_EQ(second.result, 2);
    EXPECT_EQ(second.text, QString::fromUcs4(U"\U0001F600"));

    RLineState raw;
    const Decoded rawFirst = Decode(*fEditor, raw, high, 1, 0);
    const Decoded rawSecond = Decode(*fEditor, raw, low, 1, 0);
    EXPECT_EQ(rawFirst.result, 1);
    EXPECT_EQ(rawFirst.text, QString(QChar(char16_t(0xD83D))));
    EXPECT_EQ(rawSecond.result, 1);
    EXPECT_EQ(rawSecond.text, QString(QChar(char16_t(0xDE00))));

    // Big endian selects the other converter.
    fEditor->SetEndian(1);
    RLineState big;
    EXPECT_EQ(Decode(*fEditor, big, {0x00, 0x41}, 1, 0).text, "A");
}

TEST_F(CharDecode, UnprintableCharacterBecomesTheModesBlank)
{
    fEditor->SetCharSetID(kAnsi);
    RLineState state;
    EXPECT_EQ(Decode(*fEditor, state, {0x01}, 1, 1).text, QString(REditZyq::textBlankChar));
    EXPECT_EQ(Decode(*fEditor, state, {0x01}, 0, 1).text, QString(REditZyq::hexBlankChar));
    EXPECT_EQ(Decode(*fEditor, state, {0x01}, 0, 0).text, QString(QChar(1)));
    int same = -1;
    QChar out[2];
    const uint8_t a = 'A';
    EXPECT_EQ(fEditor->ExtractByte(out, &state, &a, 1, &same, 0), 1);
    EXPECT_EQ(same, fEditor->GetFixedPitch());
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
