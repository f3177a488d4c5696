// The editor's rendering of one area of a row as text, plain or marked up with its colours, and the print layout
// the exporters switch it into.

#include "EditorViewFixture.h"
#include "RListInt.h"

#include <ostream>
#include <string>

namespace {

constexpr RColor kRed = 0x0000FF;   // 0xBBGGRR
constexpr RColor kGreen = 0x00FF00; // 0xBBGGRR

struct RunCase
{
    const char* name;
    int mode;
    RColor fore;
    RColor back;
    int room;
    const char* expected;
    int roomLeft;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportFormatsColoredRun : public EditorView, public ::testing::WithParamInterface<RunCase>
{
};

// The RTF table holds green then red: red is colour 2 of the document, green colour 1.
TEST_P(ExportFormatsColoredRun, AppendsOneRun)
{
    const RunCase& c = GetParam();
    RListInt table;
    table.Add(kGreen);
    table.Add(kRed);
    char out[256] = {};
    int room = c.room;
    char* end = fEditor->GenerateColoredText(out, "ab", 2, c.mode, &room, c.fore, c.back, &table);
    *end = '\0';
    EXPECT_EQ(std::string(out), c.expected);
    EXPECT_EQ(room, c.roomLeft);
}

INSTANTIATE_TEST_SUITE_P(
    , ExportFormatsColoredRun,
    ::testing::Values(
        RunCase{"DefaultColoursStayPlainInHtml", 1, -1, -1, 100, "ab", 98},
        RunCase{"DefaultColoursGivenExplicitlyStayPlain", 2, 0x000000, 0xFFFFFF, 100, "ab", 98},
        RunCase{"PlainModeDropsColours", 0, kRed, kGreen, 100, "ab", 98},
        RunCase{"HtmlForeground", 1, kRed, -1, 100, "<font color=\"#FF0000\" >ab</font>", 68},
        RunCase{"HtmlBackground", 1, -1, kGreen, 100, "<font style=\"background-color: #00FF00;\">ab</font>", 50},
        RunCase{"RtfBothFromTheTable", 2, kRed, kGreen, 100, "\\cf2\\highlight1 ab\\cf0\\highlight0 ", 66},
        RunCase{"RtfColourMissingFromTheTable", 2, 0x123456, -1, 100, " ab\\cf0 ", 92},
        RunCase{"RoomMustExceedTheRun", 0, -1, -1, 2, "", 2}, RunCase{"RoomOneMoreThanTheRun", 0, -1, -1, 3, "ab", 1},
        RunCase{"TagsThatDoNotFitAreLeftOut", 1, kRed, -1, 10, "ab</font>", 1}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

struct AreaCase
{
    const char* name;
    const char* bytes;
    int type;
    int group;
    int lowerCase;
    int mode;
    const char* expected;
};

void PrintTo(const AreaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportFormatsAreaText : public EditorView, public ::testing::WithParamInterface<AreaCase>
{
};

// Rows of 4 bytes; the first byte of the file is red so that a coloured run can be seen.
TEST_P(ExportFormatsAreaText, RendersTheRow)
{
    const AreaCase& c = GetParam();
    OpenHex(QByteArray(c.bytes) + QByteArray(12, 'z'));
    fEditor->SetDataWidth(4);
    fEditor->SetGroupBy(c.group);
    fEditor->SetLowercaseHex(c.lowerCase);
    QObject::connect(fEditor.get(), &REditZyq::OnGetHexData, [](Ruint64 pos, int width, uchar*, RColor* fore, RColor*) {
        if (fore && pos == 0 && width > 0)
            fore[0] = kRed;
    });
    char out[512];
    const int count = int(std::strlen(c.bytes));
    fEditor->AreaToString(0, count, c.type, c.mode, out, int(sizeof(out)), nullptr);
    EXPECT_EQ(std::string(out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , ExportFormatsAreaText,
    ::testing::Values(AreaCase{"HexGroupsOfTwo", "\x01\x02\x03\x04", REditZyq::kAreaHex, 2, 0, 0, " 0102 0304 "},
                      AreaCase{"HexLowerCase", "\xAB", REditZyq::kAreaHex, 1, 1, 0, " ab "},
                      AreaCase{"Octal", "A\x08", REditZyq::kAreaOctal, 1, 0, 0, " 101 010 "},
                      AreaCase{"Decimal", "\x07\xFF", REditZyq::kAreaDecimal, 1, 0, 0, " 007 255 "},
                      AreaCase{"Binary", "\x05", REditZyq::kAreaBinary, 1, 0, 0, " 00000101 "},
                      AreaCase{"HtmlRunSplitsAtTheColourChange", "\x01\x02\x03", REditZyq::kAreaHex, 1, 0, 1,
                               " <font color=\"#FF0000\" >01 </font>02 03 "},
                      // A full row of characters gets one more space; HTML escapes its markup characters.
                      AreaCase{"HtmlCharactersEscaped", "<&>b", REditZyq::kAreaChar, 1, 0, 1,
                               " <font color=\"#FF0000\" >&lt;</font>&amp;&gt;b "},
                      AreaCase{"ShortCharacterRowHasNoTrailingSpace", "ab", REditZyq::kAreaChar, 1, 0, 0, " ab"},
                      AreaCase{"RtfEscapesItsControlCharacters", "{\\}", REditZyq::kAreaChar, 1, 0, 2,
                               "  \\{\\cf0 \\\\\\}"}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

class ExportFormatsPrintLayout : public EditorView
{
};

// The print layout takes the export's width in black on white and gives the screen back as it was.
TEST_F(ExportFormatsPrintLayout, EndRestoresTheScreenLayout)
{
    OpenHex(QByteArray(4096, 'q'));
    fEditor->SetDataWidth(16);
    fEditor->SetGroupBy(4);
    fEditor->SetBackgroundColor(0x202020);
    fEditor->SetForegroundColor(0xE0E0E0);
    fEditor->SetScrollY(10, 0, 0, 0, 0);
    const QFont screen = fEditor->font();
    QFont print = screen;
    print.setPointSize(screen.pointSize() + 7);

    fEditor->PrintBegin(&print, 6, 0);
    EXPECT_EQ(fEditor->GetDataWidth(), 6);
    EXPECT_EQ(fEditor->GetBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(fEditor->font(), print);
    EXPECT_TRUE(fEditor->GetPrintingLines());
    // A row as wide as the print width is a full row: the character area ends in a space.
    char out[64];
    fEditor->AreaToString(0, 6, REditZyq::kAreaChar, 0, out, int(sizeof(out)), nullptr);
    EXPECT_EQ(std::string(out), " qqqqqq ");

    fEditor->PrintEnd();
    EXPECT_EQ(fEditor->GetDataWidth(), 16);
    EXPECT_EQ(fEditor->GetGroupBy(), 4);
    EXPECT_EQ(fEditor->GetBackgroundColor(), 0x202020);
    EXPECT_EQ(fEditor->GetTopLine(), 10);
    EXPECT_EQ(fEditor->font(), screen);
    EXPECT_FALSE(fEditor->GetPrintingLines());
}

} // namespace
