// The address column follows the widest address the document can show: the row that holds the end of the data
// (where the cursor may stand) in the profile's address format, with its start address. A size change that
// crosses a digit boundary widens or narrows the column at once; the last row's text then fits as drawn.

#include "EditorFixture.h"
#include "RAddressMap.h"

#include <QFontMetricsF>
#include <cstring>

namespace {

struct WidthCase
{
    const char* name;
    int type;         // address type
    int colonIn;      // colon between groups of four hex digits
    long long start;  // shown address of byte 0 (an address map), -1 for none
    long long below;  // a size whose last row has the shorter address
    long long above;  // one that crosses the digit boundary
    const char* last; // the last row's address at the larger size
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddressColumnWidth : public EditorFixture, public ::testing::WithParamInterface<WidthCase>
{
protected:
    void TearDown() override
    {
        fEditor->SetAddressMap(nullptr, 0);
        EditorFixture::TearDown();
    }

    // The last row's address text and whether it fits the column as painting places it (right-aligned, 2 pixels
    // from the edge).
    bool LastRowFits(std::string* shown)
    {
        char text[64];
        fEditor->AddressToString(fEditor->GetDataSize() / fEditor->GetDataWidth(), -1, text);
        *shown = text;
        const double advance = Metrics().horizontalAdvance(QString::fromLatin1(text));
        return fEditor->GetAddressWidth() - 2 - advance >= 0;
    }
};

TEST_P(AddressColumnWidth, WidensAtTheDigitBoundaryAndNarrowsBack)
{
    const WidthCase& c = GetParam();
    RAddressMap map;
    if (c.start >= 0) {
        map.AddRange(0, c.start);
        fEditor->SetAddressMap(&map, 0);
    }
    fEditor->SetAddressType(c.type);
    fEditor->SetShowColonInAddress(c.colonIn);
    fEditor->SetDataSize(c.below, 0);
    std::string shown;
    EXPECT_TRUE(LastRowFits(&shown)) << shown;
    const int narrow = fEditor->GetAddressWidth();

    // As an insert of one byte at the end makes it.
    fEditor->SetDataSize(c.above, 0);
    EXPECT_TRUE(LastRowFits(&shown)) << shown;
    EXPECT_EQ(c.last, shown);
    EXPECT_GT(fEditor->GetAddressWidth(), narrow);

    // The matching delete.
    fEditor->SetDataSize(c.below, 0);
    EXPECT_EQ(narrow, fEditor->GetAddressWidth());
}

INSTANTIATE_TEST_SUITE_P(AddressColumnWidth, AddressColumnWidth,
                         ::testing::Values(
                             // The end row of exactly 1 MiB is painted too: its address has the sixth digit.
                             WidthCase{"MebibyteEndRowNeedsTheSixthDigit", 0, 1, -1, 0xFFFFF, 0x100000, "10:0000 "},
                             WidthCase{"MebibyteGrownByOneByte", 0, 1, -1, 0xFFFFF, 0x100001, "10:0000 "},
                             WidthCase{"HexWithoutColons", 0, 0, -1, 0xFFFFF, 0x100000, "100000 "},
                             WidthCase{"DecimalAddresses", 1, 1, -1, 999999, 1000000, "1000000 "},
                             WidthCase{"StartAddressShiftsTheBoundary", 0, 1, 0xF0000, 0xFFFF, 0x10000, "10:0000 "},
                             WidthCase{"SixteenGibibytes", 0, 1, -1, 0xFFFFFFFFLL, 0x400000000LL, "4:0000:0000 "}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(AddressColumnWidth, SizeWithinTheSameDigitsKeepsTheColumn)
{
    fEditor->SetDataSize(0x100000, 0);
    const int width = fEditor->GetAddressWidth();
    const int digits = fEditor->GetCurHexDigits();
    for (long long size : {0x100001LL, 0x1FFFFFLL, 0x200000LL, 0xFFFFEFLL}) {
        fEditor->SetDataSize(size, 0);
        EXPECT_EQ(width, fEditor->GetAddressWidth()) << size;
        EXPECT_EQ(digits, fEditor->GetCurHexDigits()) << size;
    }
}

// A size set without a repaint sizes the column too.
TEST_F(AddressColumnWidth, QuietSizeChangeAlsoResizes)
{
    fEditor->SetDataSize(0xFFFF, 1);
    const int narrow = fEditor->GetAddressWidth();
    fEditor->SetDataSize(0x10000, 1);
    EXPECT_GT(fEditor->GetAddressWidth(), narrow);
    EXPECT_EQ(5, fEditor->GetCurHexDigits());
}

} // namespace
