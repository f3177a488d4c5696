#include "FormGotoBar.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char* text;
    int direction;
    const char* value;
    int type;
    const char* column;
    const char* separator;
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class GotoSyntaxSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(GotoSyntaxSplit, SplitsDirectionValueColumnAndType)
{
    const SplitCase& c = GetParam();
    int direction = -5, type = -5;
    QString value, column, separator;
    TFormGotoBar::ParseGotoValue(QString::fromLatin1(c.text), direction, value, type, column, separator);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(value, QString::fromLatin1(c.value));
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(column, QString::fromLatin1(c.column));
    EXPECT_EQ(separator, QString::fromLatin1(c.separator));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GotoSyntaxSplit,
    ::testing::Values(SplitCase{" +10 ", 1, "10", -1, "", ""}, SplitCase{"100,L", 0, "100", 1, "", ""},
                      SplitCase{"100,l", 0, "100", 1, "", ""}, SplitCase{"100,a", 0, "100", 0, "", ""},
                      SplitCase{"100,b", 0, "100", 0, "", ""}, SplitCase{"7,S", 0, "7", 2, "", ""},
                      SplitCase{"7,w", 0, "7", 3, "", ""}, SplitCase{"10|5,l", 0, "10", 1, "5", "|"},
                      SplitCase{"10,5", 0, "10", -1, "5", ","},
                      // An empty column is not split off: the value then fails as a number.
                      SplitCase{"100,", 0, "100,", -1, "", ""},
                      // An unreadable column is split off and refused when the go-to reads it.
                      SplitCase{"10|x,l", 0, "10", 1, "x", "|"}, SplitCase{"<1", 3, "1", -1, "", ""},
                      SplitCase{"+0,3,l", 1, "0", 1, "3", ","}, SplitCase{"-2,l", 2, "2", 1, "", ""},
                      SplitCase{"-0x10,-3,s", 2, "0x10", 2, "-3", ","}, SplitCase{"1F0h,b", 0, "1F0h", 0, "", ""},
                      // A column of more than 16 hex digits stays in the value.
                      SplitCase{"5,0x11112222333344445", 0, "5,0x11112222333344445", -1, "", ""}));

TEST(GotoSyntax, AnEmptyTextLeavesTheCallersDirectionValueAndType)
{
    int direction = 2, type = 3;
    QString value = QStringLiteral("kept"), column = QStringLiteral("c"), separator = QStringLiteral("|");
    TFormGotoBar::ParseGotoValue(QString(), direction, value, type, column, separator);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_TRUE(column.isEmpty());
    EXPECT_TRUE(separator.isEmpty());
}

TEST(GotoSyntax, NamesOfTypesDirectionsAndFormats)
{
    EXPECT_EQ(TFormGotoBar::GetTypeText(TFormGotoBar::kByte, 1), QStringLiteral("Byte (b)"));
    EXPECT_EQ(TFormGotoBar::GetTypeText(TFormGotoBar::kShort, 1), QStringLiteral("Short (w)"));
    EXPECT_EQ(TFormGotoBar::GetTypeText(TFormGotoBar::kSector, 0), QStringLiteral("Sector"));
    EXPECT_EQ(TFormGotoBar::GetTypeText(7, 1), QString());
    EXPECT_EQ(TFormGotoBar::GetTypeSpecifier(TFormGotoBar::kLine), QStringLiteral(",l"));
    EXPECT_EQ(TFormGotoBar::GetTypeSpecifier(-1), QString());
    EXPECT_EQ(TFormGotoBar::GetDirSpecifier(TFormGotoBar::kFromEnd), QStringLiteral("<"));
    EXPECT_EQ(TFormGotoBar::GetDirSpecifier(TFormGotoBar::kFromStart), QString());
    EXPECT_EQ(TFormGotoBar::GetFormatText(TFormGotoBar::kHex), QStringLiteral("Hex"));
    EXPECT_EQ(TFormGotoBar::GetFormatText(0), QString());
}

} // namespace
