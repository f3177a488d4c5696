#include "LinefeedsFixture.h"

#include <QString>

namespace {

struct ScanCase
{
    const char* name;
    int charSet;
    int bigEndian;
    std::vector<uint8_t> bytes;
    // Line starts and kinds; widths follow from the next start (the file size for the last).
    std::vector<NaiveLine> lines;
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinefeedsScan : public LinefeedsFixture, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(LinefeedsScan, FindsLinesKindsAndWidths)
{
    const ScanCase& c = GetParam();
    RFile* file = OpenBytes(c.bytes);
    RLinefeeds* index = Index(file, c.charSet, c.bigEndian);
    EXPECT_EQ(c.lines, LinesOf(index));
    const Rint64 count = index->GetNumLines();
    for (Rint64 line = 0; line < count; ++line) {
        const Rint64 next = line + 1 < count ? c.lines[size_t(line) + 1].start : Rint64(c.bytes.size());
        int linefeedWidth = -1;
        EXPECT_EQ(next - c.lines[size_t(line)].start, index->GetLineWidth(line, &linefeedWidth)) << line;
        EXPECT_EQ(RLinefeeds::gLinefeedWidths[c.lines[size_t(line)].kind], linefeedWidth) << line;
    }
    EXPECT_EQ(c.lines, NaiveScan(c.bytes, RCharSet::LocateCharSet(c.charSet, 1)->fLinefeedGroup, c.bigEndian));
    EXPECT_EQ(0, index->CheckBlocks());
}

INSTANTIATE_TEST_SUITE_P(
    , LinefeedsScan,
    ::testing::Values(ScanCase{"Empty", kAnsiSet, 0, {}, {{0, 0}}},
                      ScanCase{"LfThenEmptyLastLine", kAnsiSet, 0, Hex({0x61, 0x62, 0x63, 0x0A}), {{0, 1}, {4, 0}}},
                      ScanCase{"CrLf", kAnsiSet, 0, Hex({0x61, 0x0D, 0x0A, 0x62}), {{0, 2}, {3, 0}}},
                      ScanCase{"LoneCr", kAnsiSet, 0, Hex({0x61, 0x0D, 0x62}), {{0, 3}, {2, 0}}},
                      ScanCase{"TrailingCr", kAnsiSet, 0, Hex({0x61, 0x0D}), {{0, 3}, {2, 0}}},
                      ScanCase{"LfCrIsTwoLinefeeds", kAnsiSet, 0, Hex({0x0A, 0x0D}), {{0, 1}, {1, 3}, {2, 0}}},
                      ScanCase{"AnsiIgnoresEbcdicLf", kAnsiSet, 0, Hex({0x25, 0x15}), {{0, 0}}},
                      ScanCase{"EbcdicCrAloneIsText", kEbcdicSet, 0, Hex({0x61, 0x0D, 0x62}), {{0, 0}}},
                      ScanCase{"EbcdicCrLf", kEbcdicSet, 0, Hex({0x61, 0x0D, 0x25, 0x62}), {{0, 6}, {3, 0}}},
                      ScanCase{"EbcdicLfAndNel", kEbcdicSet, 0, Hex({0x25, 0x0A, 0x15}), {{0, 5}, {1, 4}, {3, 0}}},
                      ScanCase{"Utf16LeCrLf", kUnicodeSet, 0, Hex({0x0D, 0x00, 0x0A, 0x00}), {{0, 9}, {4, 0}}},
                      ScanCase{"Utf16BeCrLf", kUnicodeSet, 1, Hex({0x00, 0x0D, 0x00, 0x0A}), {{0, 9}, {4, 0}}},
                      ScanCase{"Utf16LeReadAsBeIsText", kUnicodeSet, 1, Hex({0x0D, 0x00, 0x0A, 0x00}), {{0, 0}}},
                      ScanCase{
                          "Utf16UnitsOnlyAtEvenPositions", kUnicodeSet, 0, Hex({0x41, 0x0A, 0x00, 0x41}), {{0, 0}}},
                      ScanCase{"Utf16TrailingOddByte", kUnicodeSet, 0, Hex({0x41, 0x00, 0x0A}), {{0, 0}}},
                      ScanCase{"Utf16OtherKinds",
                               kUnicodeSet,
                               0,
                               Hex({0x0D, 0x00, 0x85, 0x00, 0x0C, 0x00, 0x28, 0x20, 0x29, 0x20, 0x0A, 0x00}),
                               {{0, 8}, {2, 10}, {4, 11}, {6, 12}, {8, 13}, {10, 7}, {12, 0}}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

class LinefeedsQueries : public LinefeedsFixture
{
};

class LinefeedsScanPieces : public LinefeedsFixture, public ::testing::WithParamInterface<int>
{
};

// A pair cut by the 4096-byte read pieces is one linefeed, wherever the cut falls.
TEST_P(LinefeedsScanPieces, PairAcrossAPieceBoundaryIsOneLinefeed)
{
    const int crAt = GetParam();
    std::vector<uint8_t> bytes(8200, 'x');
    bytes[size_t(crAt)] = 0x0D;
    bytes[size_t(crAt) + 1] = 0x0A;
    RLinefeeds* index = Index(OpenBytes(bytes), kAnsiSet);
    EXPECT_EQ((std::vector<NaiveLine>{{0, 2}, {crAt + 2, 0}}), LinesOf(index));
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsScanPieces, ::testing::Values(4094, 4095, 4096, 8191));

TEST_F(LinefeedsQueries, AnswerPositionsAndRefuseMissingLines)
{
    // Lines: "ab\r\n" 0-3, "c\n" 4-5, "" at 6.
    RFile* file = OpenBytes(QByteArray("ab\r\nc\n"));
    RLinefeeds* index = Index(file, kAnsiSet);
    ASSERT_EQ(3, index->GetNumLines());
    EXPECT_EQ(2, index->GetLineNumber(6));
    EXPECT_EQ(2, index->GetLineNumber(1000));
    EXPECT_EQ(1, index->GetLineNumber(5));
    EXPECT_EQ(0, index->GetLineNumber(3));
    EXPECT_EQ(-1, index->GetLineNumber(-1));
    EXPECT_EQ(-1, index->GetLineAddress(3));
    EXPECT_EQ(-1, index->GetLineAddress(-1));
    EXPECT_EQ(4, index->GetLineStart(5));
    EXPECT_EQ(-1, index->GetLineStart(-5));
    EXPECT_EQ(1, index->IsBeginningOfLine(4));
    EXPECT_EQ(0, index->IsBeginningOfLine(3));
    EXPECT_EQ(-1, index->GetLineWidth(3, nullptr));
    int width = 0;
    EXPECT_EQ(4, index->GetLineWidthFromStart(2, &width));
    EXPECT_EQ(2, width);
    Rint64 linefeedStart = 0;
    EXPECT_EQ(1, index->GetEndOfLine(1, &linefeedStart, &width));
    EXPECT_EQ(2, linefeedStart);
    EXPECT_EQ(2, width);
    EXPECT_EQ(0, index->GetEndOfLine(6, &linefeedStart, &width)); // the empty last line
    EXPECT_EQ(0, index->GetEndOfLine(-1, &linefeedStart, &width));

    EXPECT_EQ(0, index->GetLineFlags(1));
    index->SetLineFlags(1, 1);
    EXPECT_EQ(1, index->GetLineFlags(1));
    EXPECT_EQ(-1, index->GetLineFlags(9));
    index->SetLineFlags(9, 1); // nothing to set
    {
        QMutexLocker lock(index->GetLock());
        index->SetLineFlagsAndRule(0, 1, 0xBEEF);
        int flags = -1, rule = -1;
        index->GetLineFlagsAndRule(0, &flags, &rule);
        EXPECT_EQ(1, flags);
        EXPECT_EQ(0xBEEF, rule);
        index->GetLineFlagsAndRule(7, &flags, &rule);
        EXPECT_EQ(0, flags);
        EXPECT_EQ(0, rule);
        EXPECT_EQ(-1, index->GetLineRule(7));
        EXPECT_EQ(-1, index->GetLineType(7));
        EXPECT_EQ(2, index->GetLineType(0)); // the state left the kind alone
    }
}

TEST_F(LinefeedsQueries, ReadLineGrowsTheBufferAndDropsTheLinefeed)
{
    RFile* file = OpenBytes(QByteArray("hello world\r\n\nx"));
    RLinefeeds* index = Index(file, kAnsiSet);
    Rint64 size = 4;
    unsigned char* buffer = new unsigned char[4];
    Rint64 start = -1, length = -1;
    int width = -1;
    ASSERT_EQ(0, index->ReadLine(0, &start, &length, &buffer, &size, &width));
    EXPECT_EQ(0, start);
    EXPECT_EQ(11, length);
    EXPECT_EQ(11, size);
    EXPECT_EQ(2, width);
    EXPECT_EQ(QByteArray("hello world"), QByteArray(reinterpret_cast<char*>(buffer), int(length)));
    ASSERT_EQ(0, index->ReadLine(1, &start, &length, &buffer, &size, nullptr));
    EXPECT_EQ(0, length);
    EXPECT_EQ(11, size); // an empty line leaves the buffer alone
    EXPECT_EQ(-1, index->ReadLine(3, &start, &length, &buffer, &size, nullptr));
    delete[] buffer;

    QString text = QStringLiteral("old");
    EXPECT_EQ(0, index->ReadLine(0, &text, kAnsiSet, 0));
    EXPECT_EQ(QStringLiteral("hello world"), text);
    EXPECT_EQ(0, index->ReadLine(0, &text, kAnsiSet, 5));
    EXPECT_EQ(QStringLiteral("hello"), text);
    EXPECT_EQ(0, index->ReadLine(1, &text, kAnsiSet, 0));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(-1, index->ReadLine(-1, &text, kAnsiSet, 0));
}

TEST_F(LinefeedsQueries, ReadLineDecodesUtf16InTheIndexByteOrder)
{
    RFile* file = OpenBytes(Hex({0x00, 0x48, 0x00, 0x69, 0x00, 0x0A, 0x00, 0x21}));
    RLinefeeds* index = Index(file, kUnicodeSet, 1);
    QString text;
    ASSERT_EQ(0, index->ReadLine(0, &text, kUnicodeSet, 0));
    EXPECT_EQ(QStringLiteral("Hi"), text);
    ASSERT_EQ(0, index->ReadLine(1, &text, kUnicodeSet, 0));
    EXPECT_EQ(QStringLiteral("!"), text);
}

TEST_F(LinefeedsQueries, BeforeAScanEveryQueryFindsNothing)
{
    RFile* file = OpenBytes(QByteArray("a\nb"));
    RLinefeeds index(file, kAnsiSet, 0, 0);
    EXPECT_EQ(-1, index.GetNumLines());
    EXPECT_EQ(-1, index.GetLineNumber(0));
    EXPECT_EQ(-1, index.GetLineAddress(0));
    EXPECT_EQ(-1, index.InsertBytes(0, 1));
    EXPECT_EQ(0, index.CheckBlocks());
}

struct NameCase
{
    int group;
    int index;
    const char* name;
    int kind;
};

class LinefeedsNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(LinefeedsNames, NameAndKindOfEachPlaceInAGroup)
{
    const NameCase& c = GetParam();
    int kind = -1;
    EXPECT_EQ(QString::fromLatin1(c.name), RLinefeeds::GetLinefeedName(c.group, c.index, &kind));
    EXPECT_EQ(c.kind, kind);
    if (c.kind != 0) {
        EXPECT_EQ(c.kind, RLinefeeds::FindLinefeedId(c.group, QString::fromLatin1(c.name)));
    }
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsNames,
                         ::testing::Values(NameCase{0, 0, "CRLF (DOS)", 2}, NameCase{0, 1, "LF (Unix)", 1},
                                           NameCase{0, 2, "CR (Mac)", 3}, NameCase{0, 3, "", 0},
                                           NameCase{1, 0, "CRLF (DOS)", 6}, NameCase{1, 2, "NEL", 4},
                                           NameCase{1, 3, "", 0}, NameCase{2, 2, "CR (Mac)", 8},
                                           NameCase{2, 3, "NEL (U+0085)", 10}, NameCase{2, 6, "PS (U+2029)", 13},
                                           NameCase{2, 7, "", 0}, NameCase{3, 0, "", 0}, NameCase{-1, 0, "", 0}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return "Group" +
                                    (info.param.group < 0 ? std::string("None") : std::to_string(info.param.group)) +
                                    "Index" + std::to_string(info.param.index);
                         });

TEST(LinefeedsKinds, GroupSizesNamesAndBytes)
{
    EXPECT_EQ(3, RLinefeeds::GetLinefeedGroupSize(0));
    EXPECT_EQ(3, RLinefeeds::GetLinefeedGroupSize(1));
    EXPECT_EQ(7, RLinefeeds::GetLinefeedGroupSize(2));
    EXPECT_EQ(0, RLinefeeds::GetLinefeedGroupSize(3));
    EXPECT_EQ(-1, RLinefeeds::FindLinefeedId(0, QStringLiteral("lf (unix)")));
    EXPECT_EQ(-1, RLinefeeds::FindLinefeedId(0, QStringLiteral("NEL")));
    EXPECT_EQ(4, RLinefeeds::FindLinefeedId(1, QStringLiteral("NEL")));

    struct BytesCase
    {
        int kind, order;
        std::vector<uint8_t> bytes;
    };
    const BytesCase cases[] = {
        {12, 0, Hex({0x28, 0x20})}, {12, 1, Hex({0x20, 0x28})}, {9, 1, Hex({0x00, 0x0D, 0x00, 0x0A})},
        {0, 0, Hex({0x0D, 0x0A})},  {6, 0, Hex({0x0D, 0x25})},  {1, 1, Hex({0x0A})}};
    for (const BytesCase& c : cases) {
        unsigned char out[4] = {};
        int count = -1;
        RLinefeeds::GetLinefeedBytesToInsert(c.kind, c.order, out, &count);
        EXPECT_EQ(c.bytes, std::vector<uint8_t>(out, out + std::max(count, 0))) << c.kind << " " << c.order;
    }
    unsigned char out[4] = {};
    int count = 77;
    RLinefeeds::GetLinefeedBytesToInsert(14, 0, out, &count);
    EXPECT_EQ(77, count);

    EXPECT_EQ(2, RLinefeeds::IsLinefeed(1, 0x0D, 0x0A));
    EXPECT_EQ(1, RLinefeeds::IsLinefeed(4, 0x2028, 0));
    EXPECT_EQ(0, RLinefeeds::IsLinefeed(1, 0x2028, 0));
}

struct DefaultCase
{
    int charSet;
    int preferred;
    int expected;
};

class LinefeedsDefaults : public LinefeedsFixture, public ::testing::WithParamInterface<DefaultCase>
{
};

// With no linefeed in the file, new lines get the profile's kind when it fits the group, else the group default.
TEST_P(LinefeedsDefaults, ChoosesThePreferredKindOnlyWithinTheGroup)
{
    const DefaultCase& c = GetParam();
    RLinefeeds* index = Index(OpenBytes(QByteArray("no linefeed")), c.charSet, 0, c.preferred);
    EXPECT_EQ(c.expected, index->ChooseDefaultLinefeeds());
    EXPECT_EQ(c.expected, index->GetLinefeedTypeOrDefault());
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsDefaults,
                         ::testing::Values(DefaultCase{kAnsiSet, 3, 3}, DefaultCase{kAnsiSet, 5, 1},
                                           DefaultCase{kAnsiSet, 0, 1}, DefaultCase{kEbcdicSet, 6, 6},
                                           DefaultCase{kEbcdicSet, 2, 5}, DefaultCase{kUnicodeSet, 12, 12},
                                           DefaultCase{kUnicodeSet, 1, 7}),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                             return "Set" + std::to_string(info.param.charSet) + "Preferred" +
                                    std::to_string(info.param.preferred);
                         });

TEST_F(LinefeedsQueries, InsertBytesFollowTheFileOrTheDefault)
{
    gSettings->defaultLinefeeds[2] = 13;
    RLinefeeds* none = Index(OpenBytes(Hex({0x41, 0x00})), kUnicodeSet, 1, 3);
    unsigned char out[4] = {};
    int count = 0;
    none->GetLinefeedBytesToInsert(out, &count);
    EXPECT_EQ(Hex({0x20, 0x29}), std::vector<uint8_t>(out, out + count)); // configured default, big-endian

    RLinefeeds* found = Index(OpenBytes(QByteArray("a\rb\nc")), kAnsiSet, 0, 1);
    EXPECT_EQ(3, found->GetFoundType());
    found->GetLinefeedBytesToInsert(out, &count);
    EXPECT_EQ(Hex({0x0D}), std::vector<uint8_t>(out, out + count));
}

TEST_F(LinefeedsQueries, CharSetChangeRescansOnlyForANewGroupOrWideByteOrder)
{
    RFile* file = OpenBytes(Hex({0x0D, 0x25, 0x0A, 0x00}));
    RLinefeeds* index = Index(file, kAnsiSet);
    EXPECT_EQ((std::vector<NaiveLine>{{0, 3}, {1, 1}, {3, 0}}), LinesOf(index));
    EXPECT_EQ(0, index->SetCharSet(20, 0)); // UTF-8: same group
    EXPECT_EQ(1, index->SetCharSet(kEbcdicSet, 0));
    EXPECT_EQ((std::vector<NaiveLine>{{0, 6}, {2, 0}}), LinesOf(index));
    EXPECT_EQ(1, index->SetCharSet(kUnicodeSet, 0));
    EXPECT_EQ((std::vector<NaiveLine>{{0, 7}, {4, 0}}), LinesOf(index)); // units 250D 000A
    EXPECT_EQ(0, index->SetCharSet(kUnicodeSet, 0));
    EXPECT_EQ(1, index->SetCharSet(kUnicodeSet, 1));
    EXPECT_EQ(0, index->CheckBlocks());
}

} // namespace
