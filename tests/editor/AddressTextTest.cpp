#include "EditorFixture.h"
#include "RAddressMap.h"

#include <QFontMetricsF>

namespace {

struct AddressCase
{
    const char* name;
    int type;
    long long pos;
    int minHex;       // minimum hex digits
    int colonIn;      // colon in address
    int colonAfter;   // colon after address
    int specifiers;   // type specifiers
    int format;       // hex display format
    long long line;   // -1: the row of pos
    const char* text; // expected
    int digits;       // expected result
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddressText : public EditorFixture, public ::testing::WithParamInterface<AddressCase>
{
};

TEST_P(AddressText, TextOfOneRow)
{
    const AddressCase& c = GetParam();
    fEditor->SetSectorLinesSize(512);
    fEditor->SetAddressType(c.type);
    fEditor->SetMinAddressDigitsHex(c.minHex);
    fEditor->SetShowColonInAddress(c.colonIn);
    fEditor->SetShowColonAfterAddress(c.colonAfter);
    fEditor->SetShowTypeSpecifiers(c.specifiers);
    {
        REditOptions options = fEditor->GetOptions();
        options.fHexDisplayFormat = c.format;
        fEditor->SetOptions(options);
    }
    fEditor->SetMinAddressDigitsText(4);
    fEditor->ResizeAddressColumn(); // the current digits follow the minimum for a short document
    char text[64];
    EXPECT_EQ(fEditor->AddressToString(c.line, c.pos, text), c.digits);
    EXPECT_STREQ(text, c.text);
}

const AddressCase kAddresses[] = {
    {"Hex", 0, 0x1A2B, 8, 1, 0, 0, 0, -1, "0000:1A2B ", 4},
    {"HexMarkAfter", 0, 0x1A2B, 8, 1, 0, 1, 0, -1, "0000:1A2Bh ", 4},
    {"HexMarkBefore", 0, 0x1A2B, 8, 1, 0, 1, 1, -1, "0x0000:1A2B ", 4},
    {"HexNoMarkFormat", 0, 0x1A2B, 8, 1, 0, 1, 2, -1, "0000:1A2B ", 4},
    {"HexColonAfter", 0, 0x1A2B, 8, 1, 1, 0, 0, -1, "0000:1A2B:", 4},
    {"HexNoColons", 0, 0x1A2B, 8, 0, 0, 0, 0, -1, "00001A2B ", 4},
    {"HexLongerThanMinimum", 0, 0x123456789LL, 4, 1, 0, 0, 0, -1, "1:2345:6789 ", 9},
    {"Decimal", 1, 1234, 8, 1, 0, 0, 0, -1, "    1234 ", 0},
    {"Octal", 3, 8, 4, 1, 0, 0, 0, -1, "  10 ", 0},
    {"OctalMark", 3, 8, 4, 1, 1, 1, 0, -1, "  10o:", 0},
    {"Nothing", 2, 0x1234, 8, 1, 0, 0, 0, -1, "", 0},
    {"Blank", 7, 0x1234, 8, 1, 0, 0, 0, -1, " ", 0},
    {"SectorHex", 5, 0x1234, 8, 0, 0, 0, 0, -1, "00000009|034 ", 1},
    {"SectorHexColons", 5, 0x1234, 8, 1, 0, 0, 0, -1, "0000:0009|034 ", 1},
    {"SectorDecimal", 6, 0x1234, 8, 1, 0, 0, 0, -1, "       9|052 ", 0},
    {"ShortHex", 8, 0x1A2B, 4, 1, 0, 0, 0, -1, "0D15w ", 3},
    {"ShortHexMarks", 8, 0x1A2B, 4, 1, 0, 1, 1, -1, "0x0D15wh ", 3},
    {"ShortDecimal", 9, 101, 4, 1, 0, 0, 0, -1, "  50w ", 0},
    {"LineNumber", 4, -1, 4, 1, 1, 0, 0, 41, "   42", 0},
    {"UnknownType", 10, 5, 4, 1, 0, 0, 0, -1, "", 0},
};

INSTANTIATE_TEST_SUITE_P(AddressText, AddressText, ::testing::ValuesIn(kAddresses),
                         [](const auto& info) { return std::string(info.param.name); });

class AddressTextColumn : public EditorFixture
{
};

TEST_F(AddressTextColumn, SectorAddressBelowTheSectorOffsetIsEmpty)
{
    fEditor->SetAddressType(5);
    fEditor->SetSectorLinesOffset(0x100);
    char text[64];
    EXPECT_EQ(fEditor->AddressToString(-1, 0xFF, text), 0);
    EXPECT_STREQ(text, "");
    fEditor->AddressToString(-1, 0x100, text);
    EXPECT_STREQ(text, "0000|000 ");
    fEditor->SetSectorLinesSize(0);
    fEditor->AddressToString(-1, 0x100, text);
    EXPECT_STREQ(text, "");
}

TEST_F(AddressTextColumn, LineNumbersWithoutTheLeadingBlank)
{
    fEditor->SetAddressType(4);
    fEditor->SetMinAddressDigitsText(4);
    fEditor->SetSpaceBeforeAddresses(0);
    char text[64];
    fEditor->AddressToString(41, -1, text);
    EXPECT_STREQ(text, "  42");
    // In hex mode the row of a position is the position over the bytes per line.
    fEditor->AddressToString(-1, 35, text);
    EXPECT_STREQ(text, "   3");
}

TEST_F(AddressTextColumn, AddressMapShiftsTheShownAddress)
{
    RAddressMap map;
    map.AddRange(0, 0x5000);
    fEditor->SetAddressMap(&map, 0);
    char text[64];
    fEditor->AddressToString(-1, 0x10, text);
    EXPECT_STREQ(text, "5010 ");
    fEditor->SetAddressMap(nullptr, 0);
}

TEST_F(AddressTextColumn, ColumnWidthFromTheLongestText)
{
    const double w = fEditor->GetHexDigitWidth();
    fEditor->SetDataSize(0x100, 1);
    fEditor->ResizeAddressColumn();
    // "0000 " at four digits.
    EXPECT_EQ(fEditor->GetAddressWidth(), int(5 * w + 5));
    fEditor->SetDataSize(0x123456, 1);
    fEditor->ResizeAddressColumn();
    // The last line's address has six digits, so every address is padded to six: "12:3450 ".
    EXPECT_EQ(fEditor->GetCurHexDigits(), 6);
    EXPECT_EQ(fEditor->GetAddressWidth(), int(8 * w + 5));
    fEditor->SetMinimizeAddressDigits(1);
    EXPECT_EQ(fEditor->GetCurHexDigits(), 4);
    // Line numbers two pixels wider than their text.
    fEditor->SetMinimizeAddressDigits(0);
    fEditor->SetAddressType(4);
    fEditor->SetMinAddressDigitsText(5);
    EXPECT_EQ(fEditor->GetAddressWidth(), int(6 * w + 5) + 2);
}

TEST_F(AddressTextColumn, HiddenColumnIsOneMarkWide)
{
    int symbols[10];
    RSettings::GetDefaultWhitespaceCharacters(symbols);
    fEditor->SetShowWhitespaceCharacters(symbols);
    const int mark =
        std::max(int(fEditor->GetHexDigitWidth()), int(Metrics().horizontalAdvance(QChar(char16_t(symbols[9])))));
    fEditor->SetAddressAutoHide(1);
    EXPECT_EQ(fEditor->GetAddressWidth(), mark);
    fEditor->SetCanHaveBreakpoints(1);
    EXPECT_EQ(fEditor->GetAddressWidth(), mark + 2);
    // Flat and hidden: no text margin.
    EXPECT_GT(fEditor->GetTextLeftMargin(), 0.0);
    fEditor->SetAddressFlat(1);
    EXPECT_EQ(fEditor->GetTextLeftMargin(), 0.0);
}

} // namespace
