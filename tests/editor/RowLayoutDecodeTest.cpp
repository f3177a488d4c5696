// Characters of the layout: code units decoded with the character set, the decoder state carried between units,
// and the blank shown for what cannot be drawn.

#include "RListInt.h"
#include "RowLayoutFixture.h"

#include <vector>

namespace {

class RowLayoutDecode : public RowLayout
{
protected:
    struct Decoded
    {
        int result;
        QString text;
    };

    Decoded Decode(RLineState& state, const std::vector<uint8_t>& unit, int textMode, int display)
    {
        QChar out[2];
        const int n = fLayout.ExtractByte(out, &state, unit.data(), textMode, display);
        return {n, QString(out, n)};
    }
};

TEST_F(RowLayoutDecode, Utf8SequenceCompletesOnItsLastByte)
{
    UseCharSet(kUtf8Set);
    RLineState state;
    EXPECT_EQ(Decode(state, {0xE2}, 1, 0).result, 0);
    EXPECT_EQ(Decode(state, {0x82}, 1, 0).result, 0);
    const Decoded euro = Decode(state, {0xAC}, 1, 0);
    EXPECT_EQ(euro.result, 1);
    EXPECT_EQ(euro.text, QString(QChar(char16_t(0x20AC))));
}

TEST_F(RowLayoutDecode, ExtractLineMapsCharactersToTheirFirstByte)
{
    UseCharSet(kUtf8Set);
    const uint8_t euro[] = {0xE2, 0x82, 0xAC};
    int map[4] = {-1, -1, -1, -1};
    EXPECT_EQ(fLayout.ExtractLine(euro, 3, map, nullptr, nullptr, 0), QString(QChar(char16_t(0x20AC))));
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 3);

    // "a", the euro sign, "b": the index asked for byte 2 (inside the euro) is the euro's unit.
    const uint8_t mixed[] = {'a', 0xE2, 0x82, 0xAC, 'b'};
    int map2[6];
    int index = 2;
    RListInt boundaries;
    const QString text = fLayout.ExtractLine(mixed, 5, map2, &index, &boundaries, 0);
    EXPECT_EQ(text, QString::fromUtf8("a\xE2\x82\xAC"
                                      "b"));
    EXPECT_EQ(std::vector<int>(map2, map2 + 4), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(index, 1);
    ASSERT_EQ(boundaries.GetCount(), 3);
    EXPECT_EQ(boundaries.Get(0), 1);
    EXPECT_EQ(boundaries.Get(2), 3);
}

TEST_F(RowLayoutDecode, Utf16SurrogatePairDisplayedWholeOnItsLowHalf)
{
    UseCharSet(kUnicodeSet);
    ASSERT_EQ(fLayout.fBytesPerChar, 2);
    const std::vector<uint8_t> high = {0x3D, 0xD8}, low = {0x00, 0xDE}; // U+1F600, little endian
    RLineState shown;
    const Decoded first = Decode(shown, high, 1, 1);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.text, QString(QChar(RRowLayout::kTextBlank)));
    const Decoded second = Decode(shown, low, 1, 1);
    EXPECT_EQ(second.result, 2);
    EXPECT_EQ(second.text, QString::fromUcs4(U"\U0001F600"));

    RLineState raw;
    const Decoded rawFirst = Decode(raw, high, 1, 0);
    const Decoded rawSecond = Decode(raw, low, 1, 0);
    EXPECT_EQ(rawFirst.result, 1);
    EXPECT_EQ(rawFirst.text, QString(QChar(char16_t(0xD83D))));
    EXPECT_EQ(rawSecond.result, 1);
    EXPECT_EQ(rawSecond.text, QString(QChar(char16_t(0xDE00))));

    // Big endian selects the other converter.
    fLayout.fEndian = 1;
    RLineState big;
    EXPECT_EQ(Decode(big, {0x00, 0x41}, 1, 0).text, "A");
}

TEST_F(RowLayoutDecode, UnprintableCharacterBecomesTheModesBlank)
{
    UseCharSet(kAnsiSet);
    RLineState state;
    EXPECT_EQ(Decode(state, {0x01}, 1, 1).text, QString(QChar(RRowLayout::kTextBlank)));
    EXPECT_EQ(Decode(state, {0x01}, 0, 1).text, QString(QChar(RRowLayout::kHexBlank)));
    EXPECT_EQ(Decode(state, {0x01}, 0, 0).text, QString(QChar(1)));
    EXPECT_EQ(Decode(state, {'\t'}, 1, 1).text, "\t") << "a tab is drawn in text mode";
    EXPECT_EQ(Decode(state, {'\t'}, 0, 1).text, QString(QChar(RRowLayout::kHexBlank)));
}

} // namespace
