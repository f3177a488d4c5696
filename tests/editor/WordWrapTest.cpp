// Word wrap of the line index, measured by a row layout whose characters are all one width (no widget).

#include "NullMainWindowLink.h"
#include "RowLayoutFixture.h"

#include <QStringList>
#include <QTimer>

namespace {

class WarningLink : public NullMainWindowLink
{
public:
    QStringList warnings;
    void ShowStatusWarning(const QString& text, int, int) override { warnings << text; }
};

class WordWrap : public RowLayout
{
protected:
    static constexpr double kUnit = FixedWidthRowSource::kUnitWidth;

    void SetUp() override
    {
        RowLayout::SetUp();
        fLayout.fSource = &fSource;
        fLayout.fTabWidth = int(4 * kUnit);
        UseCharSet(kAnsiSet);
    }

    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        RowLayout::TearDown();
    }

    // An index over the text that wraps at columns characters.
    RLinefeeds* Wrapped(const QByteArray& text, int columns, int onLetters = 0)
    {
        RLinefeeds* index = Index(OpenBytes(text), kAnsiSet);
        index->SetMeasuringLayout(&fLayout);
        index->SetWrapOnLetters(onLetters);
        index->SetWrapWidth(int((columns + 0.5) * kUnit));
        index->SetWordWrap(1);
        return index;
    }

    // The start offsets of the rows of a line after the first.
    static std::vector<Rint64> RowStarts(RLinefeeds* index, Rint64 line)
    {
        std::vector<Rint64> starts;
        const Rint64 lineStart = index->GetLineAddress(line);
        const int count = index->GetSubLineCount(line);
        for (int sub = 1; sub < count; ++sub)
            starts.push_back(index->GetSubLineAddress(line, sub) - lineStart);
        return starts;
    }
};

struct BreakCase
{
    const char* name;
    const char* text;
    int columns;
    int onLetters;
    std::vector<Rint64> starts;
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordWrapBreaks : public WordWrap, public ::testing::WithParamInterface<BreakCase>
{
};

TEST_P(WordWrapBreaks, RowStartsOfOneLine)
{
    const BreakCase& c = GetParam();
    RLinefeeds* index = Wrapped(QByteArray(c.text) + "\n", c.columns, c.onLetters);
    EXPECT_EQ(RowStarts(index, 0), c.starts);
}

const BreakCase kBreaks[] = {
    {"FitsOnOneRow", "abc def", 10, 0, {}},
    {"RowEndingInSpacesBreaksAfterTheLastSpace", "abcdefg        hij", 10, 0, {11}},
    {"LongFirstWordBreaksBetweenLetters", "abcdefghijklmnopqrstuvwxyz", 10, 0, {10, 20}},
    {"LongWordAfterASpaceMovesWhole", "abc defghijklmnop", 10, 0, {4, 14}},
    {"WrapOnLettersFillsTheRow", "abc defghijklmnop", 10, 1, {10}},
    {"HyphenatedWordBreaksAtItsHyphen", "abc well-known", 10, 0, {9}},
    {"PunctuationIsPartOfTheWord", "ab cd,efghij", 10, 0, {3}},
    {"TabAdvancesToTheNextStop", "ab\tcdefghijk", 10, 1, {9}},
};

INSTANTIATE_TEST_SUITE_P(WordWrap, WordWrapBreaks, ::testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

struct LengthCase
{
    int textBytes;
    int rows;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.textBytes << " bytes";
}

class WordWrapMaxLength : public WordWrap, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P(WordWrapMaxLength, LongLinesAreCutWithWrapOff)
{
    const LengthCase& c = GetParam();
    RLinefeeds* index = Index(OpenBytes(QByteArray(c.textBytes, 'x') + "\r\nend"), kAnsiSet);
    ASSERT_EQ(index->GetMaxLineLength(), 8096);
    EXPECT_EQ(index->GetSubLineCount(0), c.rows == 1 ? -1 : c.rows);
    EXPECT_EQ(index->GetSubLineAddress(0, 1), c.rows == 1 ? -1 : 8096);
    EXPECT_EQ(index->GetNumRows(0), c.rows + 1);
    int lf = -1;
    EXPECT_EQ(index->GetSubLineWidth(0, c.rows - 1, &lf), c.textBytes - 8096 * (c.rows - 1) + 2);
    EXPECT_EQ(lf, 2);
}

INSTANTIATE_TEST_SUITE_P(WordWrap, WordWrapMaxLength,
                         ::testing::Values(LengthCase{8096, 1}, LengthCase{8097, 2}, LengthCase{16193, 3}));

TEST_F(WordWrap, MaximumLineLengthChangeRecomputes)
{
    RLinefeeds* index = Index(OpenBytes(QByteArray(100, 'x')), kAnsiSet);
    EXPECT_EQ(index->GetSubLineCount(0), -1);
    index->SetMaxLineLength(30);
    EXPECT_EQ(index->GetSubLineCount(0), 4);
    EXPECT_EQ(index->GetSubLineAddress(0, 3), 90);
    EXPECT_EQ(index->GetSubLineAddress(0, 4), -1);
    index->SetMaxLineLength(0); // ignored
    EXPECT_EQ(index->GetMaxLineLength(), 30);
}

TEST_F(WordWrap, SubLineQueriesOfAWrappedLine)
{
    RLinefeeds* index = Wrapped("short\nabcdefghijklmnopqrstuvwxyz\r\nend", 10);
    EXPECT_EQ(index->GetSubLineCount(0), -1);
    EXPECT_EQ(index->GetSubLineAddress(0, 1), -1);
    EXPECT_EQ(index->GetSubLineCount(1), 3);
    int lf = -1;
    EXPECT_EQ(index->GetSubLineWidth(1, 0, &lf), 10);
    EXPECT_EQ(lf, 0);
    EXPECT_EQ(index->GetSubLineWidth(1, 1, &lf), 10);
    EXPECT_EQ(index->GetSubLineWidth(1, 2, &lf), 8);
    EXPECT_EQ(lf, 2);
    EXPECT_EQ(index->GetSubLineWidth(1, 7, &lf), 28);
    EXPECT_EQ(index->GetSubLineWidth(9, 0, &lf), -1);
    Rint64 line = -1;
    int sub = -1;
    EXPECT_EQ(index->GetSubLineNumber(6 + 15, &line, &sub), 0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(index->GetSubLineNumber(2, &line, &sub), 0);
    EXPECT_EQ(sub, 0);
}

TEST_F(WordWrap, RowsAndLinesConvertBothWays)
{
    QByteArray text;
    for (int i = 0; i < 600; ++i)
        text += i % 7 == 0 ? QByteArray("abcdefghijklmnopqrstuvwxyz\n") : QByteArray("row\n");
    text += "last line with words";
    RLinefeeds* index = Wrapped(text, 10);
    const Rint64 rows = index->GetNumRows(0);
    Rint64 expectedRows = 0;
    for (Rint64 line = 0; line < index->GetNumLines(); ++line)
        expectedRows += std::max(1, index->GetSubLineCount(line));
    EXPECT_EQ(rows, expectedRows);
    const Rint64 lastLine = index->GetNumLines() - 1;
    const int lastSub = std::max(1, index->GetSubLineCount(lastLine)) - 1;
    EXPECT_EQ(index->LineToRow(lastLine, lastSub), rows - 1);
    Rint64 line = -1;
    int sub = -1;
    EXPECT_EQ(index->RowToLine(rows - 1, &line, &sub), 1);
    EXPECT_EQ(line, lastLine);
    EXPECT_EQ(sub, lastSub);
    EXPECT_EQ(index->RowToLine(rows, &line, &sub), -1);
    EXPECT_EQ(index->LineToRow(lastLine + 1, 0), -1);
    for (Rint64 probe : {Rint64(0), Rint64(1), Rint64(2), Rint64(3), Rint64(300), Rint64(541)}) {
        const Rint64 row = index->LineToRow(probe, 1 % std::max(1, index->GetSubLineCount(probe)));
        ASSERT_EQ(index->RowToLine(row, &line, &sub), 1);
        EXPECT_EQ(line, probe);
    }
}

TEST_F(WordWrap, VeryLongLineWarnsOnceAndIsWrappedOnlyAtItsStart)
{
    WarningLink link;
    R_SetMainWindowLink(&link);
    QByteArray text;
    while (text.size() < 250000)
        text += "lorem ipsum dolor sit amet ";
    text.truncate(250000);
    RLinefeeds* index = Wrapped(text + "\nnext\n", 80);
    const int count = index->GetSubLineCount(0);
    ASSERT_GT(count, 1);
    EXPECT_LE(index->GetSubLineAddress(0, count - 1), 100000);
    int lf = 0;
    EXPECT_LE(index->GetSubLineWidth(0, count - 1, &lf), 100000);
    EXPECT_EQ(lf, 1);
    // Layout again at another width: no second warning.
    index->SetWrapWidth(int(60.5 * kUnit));
    EXPECT_GT(index->GetSubLineCount(0), count);
    ASSERT_EQ(link.warnings.size(), 1);
    EXPECT_EQ(link.warnings[0], "Very long line 1 encountered and not fully wrapped. Hex mode recommended.");
}

TEST_F(WordWrap, NoWidthOrNoMeasureComputesNothing)
{
    RLinefeeds* index = Index(OpenBytes(QByteArray("abcdefghijklmnopqrstuvwxyz")), kAnsiSet);
    index->SetWordWrap(1);
    index->SetWrapWidth(int(10.5 * kUnit));
    EXPECT_EQ(index->GetSubLineCount(0), -1);
    index->SetMeasuringLayout(&fLayout);
    EXPECT_EQ(index->GetSubLineCount(0), 3);
    index->SetWrapWidth(0);
    EXPECT_EQ(index->GetSubLineCount(0), 3); // kept until a width comes back
    index->SetWrapWidth(int(5.5 * kUnit));
    EXPECT_EQ(index->GetSubLineCount(0), 6);
    index->SetWordWrap(0);
    EXPECT_EQ(index->GetSubLineCount(0), -1);
}

TEST_F(WordWrap, OnlyQueriedLinesAreComputedAndOnlyOnce)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "word word word word word\n";
    RLinefeeds* index = Wrapped(text, 10);
    const Rint64 before = index->GetSubLineCalculations();
    for (int pass = 0; pass < 3; ++pass)
        for (Rint64 line = 2000; line < 2040; ++line)
            EXPECT_EQ(index->GetSubLineCount(line), 3);
    EXPECT_EQ(index->GetSubLineCalculations() - before, 40);
}

TEST_F(WordWrap, CancelledLayoutContinuesWhereItStopped)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "word word word word word\n";
    RLinefeeds* index = Wrapped(text, 10);
    ASSERT_GT(index->GetBlockCount(), 2);
    QTimer::singleShot(0, [] { gProgressMain->cancelState = 1; });
    EXPECT_EQ(index->GetNumRows(1), -1);
    const Rint64 partial = index->GetSubLineCalculations();
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 3001);
    EXPECT_EQ(index->GetNumRows(1), 3000 * 3 + 1);
    EXPECT_EQ(index->GetSubLineCalculations(), 3001);
}

struct DetectCase
{
    int longLines; // of 256 lines, each 140 text bytes and a linefeed; the rest short
    int textBytes;
    int expected;
};

void PrintTo(const DetectCase& c, std::ostream* os)
{
    *os << c.longLines << " lines of " << c.textBytes;
}

class WordWrapDetect : public WordWrap, public ::testing::WithParamInterface<DetectCase>
{
};

TEST_P(WordWrapDetect, AdvisesWrapAboveThreePercentLongLines)
{
    const DetectCase& c = GetParam();
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += QByteArray(i < c.longLines ? c.textBytes : 20, 'a') + "\n";
    EXPECT_EQ(Index(OpenBytes(text), kAnsiSet)->AutoDetectWordWrap(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(WordWrap, WordWrapDetect,
                         ::testing::Values(DetectCase{8, 140, 1}, DetectCase{7, 140, 0}, DetectCase{8, 139, 0},
                                           DetectCase{0, 20, 0}));

TEST_F(WordWrap, EmptyIndexAdvisesNoWrap)
{
    RLinefeeds index(OpenBytes(QByteArray("x")), kAnsiSet, 0, 0);
    EXPECT_EQ(index.AutoDetectWordWrap(), 0);
    Rint64 line;
    int sub;
    EXPECT_EQ(index.RowToLine(0, &line, &sub), 0);
    EXPECT_EQ(index.EnsureBlockSubLinesCalculated(0, 1, 0), -1);
}

TEST_F(WordWrap, UnicodeTextWrapsOnCharacters)
{
    UseCharSet(kUnicodeSet);
    QByteArray text;
    for (const char c : QByteArray("abcdefghijklmnopqrstuvwxyz"))
        text += QByteArray(1, c) + QByteArray(1, '\0');
    RLinefeeds* index = Index(OpenBytes(text), kUnicodeSet);
    index->SetMeasuringLayout(&fLayout);
    index->SetWrapWidth(int(10.5 * kUnit));
    index->SetWordWrap(1);
    EXPECT_EQ(RowStarts(index, 0), (std::vector<Rint64>{20, 40}));
}

} // namespace
