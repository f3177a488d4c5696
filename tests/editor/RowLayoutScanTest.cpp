// Row and buffer scans of the layout: word stops, word runs, whitespace, columns and character bounds.

#include "RowLayoutFixture.h"

#include <vector>

namespace {

class RowLayoutScan : public RowLayout
{
};

TEST_F(RowLayoutScan, WordStopsForwardAndBackward)
{
    Text("abc  def(x)\nnext\n");
    std::vector<Rint64> forward;
    for (Rint64 p = 0, n; (n = fLayout.ScanTextLineNextChar(p, 1)) < 11 && n != p; p = n)
        forward.push_back(n);
    EXPECT_EQ(forward, (std::vector<Rint64>{5, 8, 9, 10}));
    std::vector<Rint64> backward;
    for (Rint64 p = 11, n; (n = fLayout.ScanTextLineNextChar(p, -1)) != p; p = n) {
        backward.push_back(n);
        if (n == 0)
            break;
    }
    EXPECT_EQ(backward, (std::vector<Rint64>{10, 9, 8, 5, 0}));
}

TEST_F(RowLayoutScan, StopsCrossLines)
{
    Text("one a\r\ntwo\n");
    EXPECT_EQ(fLayout.ScanTextLineNextChar(5, 1), 7) << "text end to the next line's start";
    EXPECT_EQ(fLayout.ScanTextLineNextChar(7, -1), 5) << "line start to the text end before the linefeed";
    EXPECT_EQ(fLayout.ScanTextLineNextChar(5, -1), 4) << "a one-letter last word";
    EXPECT_EQ(fLayout.ScanTextLineNextChar(0, -1), 0);
    EXPECT_EQ(fLayout.ScanTextLineNextChar(11, 1), 11) << "no next line";
}

TEST_F(RowLayoutScan, BackwardFromAContinuationRowScansTheRowAbove)
{
    Text("abcdefghi jklmnop\n", 10);
    ASSERT_EQ(fLayout.LineToPos(0, 1), 10);
    EXPECT_EQ(fLayout.ScanTextLineNextChar(10, -1), 0);
}

struct WordCase
{
    const char* name;
    Rint64 pos;
    int wordOnly;
    Rint64 start;
    Rint64 length;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowLayoutScanWords : public RowLayoutScan, public ::testing::WithParamInterface<WordCase>
{
};

TEST_P(RowLayoutScanWords, RunAroundThePosition)
{
    Text("ab_1   x+-y\n");
    const WordCase& c = GetParam();
    Rint64 start = -1, length = -1;
    ASSERT_EQ(fLayout.ScanTextLineForWord(c.pos, start, length, c.wordOnly), 1);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(, RowLayoutScanWords,
                         ::testing::Values(WordCase{"word", 2, 0, 0, 4}, WordCase{"spaces", 5, 0, 4, 3},
                                           WordCase{"spaces_word_only", 5, 1, 5, 0},
                                           WordCase{"punctuation", 8, 0, 8, 2}, WordCase{"text_end", 11, 0, 11, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowLayoutScan, ColumnsAndWhitespace)
{
    Text("");
    int column = -1, offset = -1, found = -1;
    fLayout.CalculateFirstNonWhitespaceColumn(U("\t  x"), 4, column, offset, 4, &found);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(found, 1);
    fLayout.CalculateFirstNonWhitespaceColumn(U("  "), 2, column, offset, 4, &found);
    EXPECT_EQ(found, 0);

    EXPECT_EQ(fLayout.CalculatePositionFromColumn(U("\t  x"), 4, 5, 4), 2);
    EXPECT_EQ(fLayout.CalculatePositionFromColumn(U("\t  x"), 4, 0, 4), 0);
    EXPECT_EQ(fLayout.CalculatePositionFromColumn(U("ab"), 2, 5, 4), -1);
    EXPECT_EQ(fLayout.CalculateColumnFromPosition(U("a\tb"), 3, 2, 4), 5);
    EXPECT_EQ(fLayout.CalculateColumnFromPosition(U("ab"), 2, 5, 4), -1);
    EXPECT_EQ(fLayout.CalculateColumnFromPosition(U(""), 0, 0, 4), 0);
    EXPECT_EQ(fLayout.CalculateLastWhitespacePosition(U("ab \t "), 5), 2);
    EXPECT_EQ(fLayout.CalculateLastWhitespacePosition(U("a b"), 3), -1);
}

TEST_F(RowLayoutScan, BlanksPassInBuffersButStopRows)
{
    Text(" \x01x\n");
    EXPECT_EQ(fLayout.ScanBufferForSpaces(U(" \x01x"), 3), 2);
    EXPECT_EQ(fLayout.ScanBufferForSpaces(U("  "), 2), -1);
    EXPECT_EQ(fLayout.ScanBufferForSpaces(U("x"), 0), -1);
    EXPECT_EQ(fLayout.ScanTextLineForSpaces(0, 0), 1);
}

TEST_F(RowLayoutScan, CharBoundsCoverLinefeedPairs)
{
    Text("ab\r\ncd");
    Rint64 start = -1, length = -1;
    ASSERT_EQ(fLayout.GetCharBounds(2, start, length), 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 2);
    ASSERT_EQ(fLayout.GetCharBounds(1, start, length), 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 1);
}

TEST_F(RowLayoutScan, TwoByteSetStepsWholeCharacters)
{
    Text(QByteArray("a\0b\0 \0c\0\n\0", 10), 8096, kUnicodeSet);
    ASSERT_EQ(fLayout.fBytesPerChar, 2);
    EXPECT_EQ(fLayout.ScanTextLineNextChar(0, 1), 6);
    EXPECT_EQ(fLayout.ScanTextLineNextChar(8, -1), 6);
    Rint64 start = -1, length = -1;
    ASSERT_EQ(fLayout.GetCharBounds(3, start, length), 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 2);
}

TEST_F(RowLayoutScan, FoldColumnCountsLeadingWhitespace)
{
    Text("x\n\t  y = 1\n");
    EXPECT_EQ(fLayout.CalculateFoldColumn(10, 4), 6);
}

} // namespace
