#include "FormEdit.h"
#include "MainWindowFixture.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RSettings.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "TestFiles.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct ValueCase
{
    const char* name;
    long long value;
    int format;
    int commas;
    long long sectorSize;
    const char* text;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Write(long long value, int format, int commas, long long sectorSize)
{
    char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    RStatusBar::StatusValueToString(buffer, int(sizeof buffer), value, format, commas, sectorSize);
    return buffer;
}

class StatusFormatsValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(StatusFormatsValue, WritesTheCode)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(Write(c.value, c.format, c.commas, c.sectorSize), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    , StatusFormatsValue,
    ::testing::Values(
        ValueCase{"Hex", 1234, 0, 0, 512, "4D2h"}, ValueCase{"HexIgnoresCommas", 1234, 0, 1, 512, "4D2h"},
        ValueCase{"Dec", 1234, 1, 0, 512, "1234"}, ValueCase{"DecCommas", 1234, 1, 1, 512, "1,234"},
        ValueCase{"DecCommasLarge", 1234567, 1, 1, 512, "1,234,567"}, ValueCase{"Both", 1234, 2, 0, 512, "1234 [4D2h]"},
        ValueCase{"BothCommas", 1234, 2, 1, 512, "1,234 [4D2h]"}, ValueCase{"Octal", 1234, 3, 0, 512, "2322o"},
        ValueCase{"LineIsOneBased", 1234, 4, 0, 512, "1235"}, ValueCase{"SectorHex", 1234, 5, 0, 512, "2|0D2h"},
        ValueCase{"SectorDec", 1234, 6, 0, 512, "2|210"}, ValueCase{"ShortHexEven", 1234, 8, 0, 512, "269wh"},
        ValueCase{"ShortHexOdd", 1235, 8, 0, 512, "269.5wh"}, ValueCase{"ShortHexOne", 1, 8, 0, 512, "0.5wh"},
        ValueCase{"ShortHexZero", 0, 8, 0, 512, "0wh"}, ValueCase{"ShortDecEven", 1234, 9, 0, 512, "617w"},
        ValueCase{"ShortDecOdd", 1235, 9, 0, 512, "617.5w"},
        // Sector boundaries and the offset width that follows the sector size's digits.
        ValueCase{"SectorStart", 512, 5, 0, 512, "1|000h"}, ValueCase{"SectorEnd", 511, 5, 0, 512, "0|1FFh"},
        ValueCase{"Sector4096", 1234, 5, 0, 4096, "0|04D2h"}, ValueCase{"Sector256", 1234, 5, 0, 256, "4|0D2h"},
        ValueCase{"Sector255", 300, 5, 0, 255, "1|2Dh"}, ValueCase{"SectorDec99", 250, 6, 0, 99, "2|52"},
        ValueCase{"SectorDec999", 1234, 6, 0, 999, "1|235"}, ValueCase{"SectorDec1000", 1234, 6, 0, 1000, "1|0234"},
        // A damaged profile's sector size is never divided by: the plain number instead.
        ValueCase{"SectorHexZeroSize", 1234, 5, 0, 0, "4D2h"},
        ValueCase{"SectorDecNegativeSize", 1234, 6, 0, -8, "1234"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(StatusFormatsValueBuffer, NoneAndUnknownCodesLeaveTheBufferAlone)
{
    for (int format : {7, 10, 11, -1}) {
        char buffer[256];
        std::memset(buffer, 'q', sizeof buffer);
        RStatusBar::StatusValueToString(buffer, int(sizeof buffer), 1234, format, 1, 512);
        char expected[256];
        std::memset(expected, 'q', sizeof expected);
        EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0) << "code " << format;
    }
}

// The configured hex style reaches every hex conversion, also the one after the decimal.
TEST(StatusFormatsValueHexStyle, FollowsTheSettings)
{
    const RSettings saved = *gSettings;
    gSettings->lowercaseHex = 1;
    EXPECT_EQ(Write(1234, 0, 0, 512), "4d2h");
    EXPECT_EQ(Write(1234, 2, 1, 512), "1,234 [4d2h]");
    gSettings->lowercaseHex = 0;
    gSettings->hexDisplayFormat = 1;
    EXPECT_EQ(Write(1234, 0, 0, 512), "0x4D2");
    EXPECT_EQ(Write(1234, 2, 0, 512), "1234 [0x4D2]");
    EXPECT_EQ(RStatusBar::StatusByteText(60, 0), QStringLiteral("0x3C"));
    *gSettings = saved;
}

TEST(StatusFormatsByte, WritesEachValueFormat)
{
    const struct
    {
        int byte;
        int format;
        const char* text;
    } cases[] = {
        {60, 1, "60"},
        {60, 0, "3Ch"},
        {60, 2, "60 3Ch"},
        {60, 10, "60 3Ch 00111100b"},
        {255, 10, "255 FFh 11111111b"},
        {0, 10, "0 0h 00000000b"},
        {60, 7, ""},
        {60, 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RStatusBar::StatusByteText(c.byte, c.format), QString::fromLatin1(c.text))
            << c.byte << " in " << c.format;
    }
}

// The Value field's own text: the lead, then the byte; a format without a number leaves the lead alone.
TEST(StatusFormatsByte, WritesTheLeadFirst)
{
    const struct
    {
        int format;
        const char* lead;
        const char* text;
    } cases[] = {
        {2, "Val: ", "Val: 60 3Ch"},
        {10, "Val: ", "Val: 60 3Ch 00111100b"},
        {7, "Val: ", "Val: "},
        {7, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RStatusBar::StatusByteText(60, c.format, c.lead), QString::fromLatin1(c.text)) << c.format;
    EXPECT_TRUE(RStatusBar::StatusByteText(60, 7).isNull());
}

// The Position and Size texts of a hex document over a 256-byte file. Each case runs in a process of its own, so
// the profile changes need no undoing.
class StatusFormatsHexDocument : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        Build();
        // Zero bytes read as binary, so the file opens in a hex view.
        QByteArray bytes(256, '\0');
        bytes[0x10] = char(60);
        const QString path = fDir.Write(QStringLiteral("a.bin"), bytes);
        fFile.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_EQ(fFile->Open(path, 0), 0);
        fDocument = fWindow->CreateEditWindow(fFile.get(), true);
        ASSERT_TRUE(fDocument);
        ASSERT_EQ(gEdit, fDocument);
        // The bare configuration's default profile is a text one: show the bytes through a hex profile.
        fHex.fTextMode = 0;
        fDocument->SetInterface(&fHex, 1);
        fDocument->ApplyInterface(0);
        ASSERT_EQ(fDocument->GetInterface(), &fHex);
        ASSERT_FALSE(fDocument->IsTextMode());
    }

    void TearDown() override
    {
        // The window deletes its document's file as it goes.
        if (fDocument)
            (void)fFile.release();
        MainWindowFixture::TearDown();
        fFile.reset();
    }

    RInterface& Profile() { return *fDocument->GetInterface(); }

    QString Position(QString* prefix = nullptr)
    {
        QString p = QStringLiteral("unset");
        const QString text = fWindow->Status()->GetStatusBarPositionText(p);
        if (prefix)
            *prefix = p;
        return text;
    }

    RInterface fHex;
    TestDir fDir;
    std::unique_ptr<RFile> fFile;
    TFormEdit* fDocument = nullptr;
};

TEST_F(StatusFormatsHexDocument, PositionIsTheCursorOrTheSelectionStart)
{
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    QString prefix;
    EXPECT_EQ(Position(&prefix), QStringLiteral("16 [10h]"));
    EXPECT_EQ(prefix, QStringLiteral("Pos"));

    fDocument->SetSelection(0x10, 32, 0, 0, 0, 0);
    EXPECT_EQ(Position(&prefix), QStringLiteral("16 [10h]"));
    EXPECT_EQ(prefix, QStringLiteral("Start"));

    // Line numbers mean nothing without a line index: the address in both forms.
    Profile().fStatusPos = 4;
    EXPECT_EQ(Position(&prefix), QStringLiteral("16 [10h]"));
    EXPECT_EQ(prefix, QStringLiteral("Start"));
    Profile().fStatusPos = 0;
    EXPECT_EQ(Position(), QStringLiteral("10h"));
}

// The field's whole text names the cursor or the selection start, and stays empty where the format writes nothing.
TEST_F(StatusFormatsHexDocument, LabelledPositionIsTheFieldsText)
{
    const struct
    {
        bool selected;
        int format;
        const char* text;
    } cases[] = {
        // The cursor first: moving it keeps a selection.
        {false, 2, "Pos: 16 [10h]"},  {false, 0, "Pos: 10h"},       {false, 7, ""},
        {true, 2, "Start: 16 [10h]"}, {true, 4, "Start: 16 [10h]"},
    };
    for (const auto& c : cases) {
        if (c.selected)
            fDocument->SetSelection(0x10, 32, 0, 0, 0, 0);
        else
            fDocument->SetCursor(0x10, 0, 0, 0, 0);
        Profile().fStatusPos = c.format;
        QString prefix;
        const QString text = fWindow->Status()->GetStatusBarPositionText(prefix, true);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.selected << " in " << c.format;
        EXPECT_EQ(text.isEmpty(), text.isNull());
        fWindow->UpdateStatusBarPosition();
        EXPECT_EQ(fWindow->Status()->GetStatusLabel(RStatusBar::kStatusPosition)->text(), text);
    }
}

TEST_F(StatusFormatsHexDocument, PositionIsVirtualAndSizeIsNot)
{
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    fDocument->SetStartingAddress(0x1000, 1);
    EXPECT_EQ(Position(), QStringLiteral("4112 [1010h]"));
    EXPECT_EQ(fWindow->Status()->GetStatusBarSizeText(), QStringLiteral("256"));
}

TEST_F(StatusFormatsHexDocument, SizeFollowsFormatAndCommas)
{
    const struct
    {
        int format;
        int commas;
        const char* text;
    } cases[] = {
        {1, 1, "256"},
        {0, 1, "100h"},
        {2, 1, "256 [100h]"},
        {3, 0, "400o"},
        {8, 0, "80wh"},
        // Line counts in a hex view are the plain byte count.
        {4, 1, "256"},
    };
    for (const auto& c : cases) {
        Profile().fStatusSize = c.format;
        Profile().fStatusSizeCommas = c.commas;
        EXPECT_EQ(fWindow->Status()->GetStatusBarSizeText(), QString::fromLatin1(c.text)) << "format " << c.format;
    }
}

TEST_F(StatusFormatsHexDocument, SectorCodesUseTheViewsSectorSize)
{
    Profile().fSectorSize = 256;
    fDocument->SetCursor(0x10, 0, 0, 0, 0);
    Profile().fStatusPos = 5;
    EXPECT_EQ(Position(), QStringLiteral("0|010h"));
    char buffer[256] = {};
    fWindow->Status()->StatusValueToString(buffer, 0x123, 5, 0);
    EXPECT_STREQ(buffer, "1|023h");
}

} // namespace
