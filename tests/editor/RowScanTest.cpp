#include "EditorViewFixture.h"

#include <vector>

namespace {

class RowScan : public EditorView
{
protected:
    static const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }
};

TEST_F(RowScan, WordStopsForwardAndBackward)
{
    OpenText("abc  def(x)\nnext\n");
    std::vector<Rint64> forward;
    for (Rint64 p = 0, n; (n = fEditor->ScanTextLineNextChar(p, 1)) < 11 && n != p; p = n)
        forward.push_back(n);
    EXPECT_EQ(forward, (std::vector<Rint64>{5, 8, 9, 10}));
    std::vector<Rint64> backward;
    for (Rint64 p = 11, n; (n = fEditor->ScanTextLineNextChar(p, -1)) != p; p = n) {
        backward.push_back(n);
        if (n == 0)
            break;
    }
    EXPECT_EQ(backward, (std::vector<Rint64>{10, 9, 8, 5, 0}));
}

TEST_F(RowScan, StopsCrossLines)
{
    OpenText("one a\r\ntwo\n");
    EXPECT_EQ(fEditor->ScanTextLineNextChar(5, 1), 7) << "text end to the next line's start";
    EXPECT_EQ(fEditor->ScanTextLineNextChar(7, -1), 5) << "line start to the text end before the linefeed";
    EXPECT_EQ(fEditor->ScanTextLineNextChar(5, -1), 4) << "a one-letter last word";
    EXPECT_EQ(fEditor->ScanTextLineNextChar(0, -1), 0);
    EXPECT_EQ(fEditor->ScanTextLineNextChar(11, 1), 11) << "no next line";
}

TEST_F(RowScan, BackwardFromAContinuationRowScansTheRowAbove)
{
    OpenText("abcdefgh ijklmnop\n", 10);
    ASSERT_EQ(fIndex->GetSubLineAddress(0, 1), 9);
    EXPECT_EQ(fEditor->ScanTextLineNextChar(9, -1), 0);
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

class RowScanWords : public RowScan, public ::testing::WithParamInterface<WordCase>
{
};

TEST_P(RowScanWords, RunAroundThePosition)
{
    OpenText("ab_1   x+-y\n");
    const WordCase& c = GetParam();
    Rint64 start = -1, length = -1;
    ASSERT_EQ(fEditor->ScanTextLineForWord(c.pos, start, length, c.wordOnly), 1);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(, RowScanWords,
                         ::testing::Values(WordCase{"word", 2, 0, 0, 4}, WordCase{"spaces", 5, 0, 4, 3},
                                           WordCase{"spaces_word_only", 5, 1, 5, 0},
                                           WordCase{"punctuation", 8, 0, 8, 2}, WordCase{"text_end", 11, 0, 11, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowScan, ColumnsAndWhitespace)
{
    int column = -1, offset = -1, found = -1;
    fEditor->CalculateFirstNonWhitespaceColumn(U("\t  x"), 4, column, offset, 4, &found);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(found, 1);
    fEditor->CalculateFirstNonWhitespaceColumn(U("  "), 2, column, offset, 4, &found);
    EXPECT_EQ(found, 0);

    EXPECT_EQ(fEditor->CalculatePositionFromColumn(U("\t  x"), 4, 5, 4), 2);
    EXPECT_EQ(fEditor->CalculatePositionFromColumn(U("\t  x"), 4, 0, 4), 0);
    EXPECT_EQ(fEditor->CalculatePositionFromColumn(U("ab"), 2, 5, 4), -1);
    EXPECT_EQ(fEditor->CalculateColumnFromPosition(U("a\tb"), 3, 2, 4), 5);
    EXPECT_EQ(fEditor->CalculateColumnFromPosition(U("ab"), 2, 5, 4), -1);
    EXPECT_EQ(fEditor->CalculateColumnFromPosition(U(""), 0, 0, 4), 0);
    EXPECT_EQ(fEditor->CalculateLastWhitespacePosition(U("ab \t "), 5, 0), 2);
    EXPECT_EQ(fEditor->CalculateLastWhitespacePosition(U("a b"), 3, 0), -1);
}

TEST_F(RowScan, BlanksPassInBuffersButStopRows)
{
    OpenText(" \x01x\n");
    EXPECT_EQ(fEditor->ScanBufferForSpaces(U(" \x01x"), 3), 2);
    EXPECT_EQ(fEditor->ScanBufferForSpaces(U("  "), 2), -1);
    EXPECT_EQ(fEditor->ScanBufferForSpaces(U("x"), 0), -1);
    EXPECT_EQ(fEditor->ScanTextLineForSpaces(0, 0), 1);
}

TEST_F(RowScan, CharBoundsCoverLinefeedPairs)
{
    OpenText("ab\r\ncd");
    Rint64 start = -1, length = -1;
    ASSERT_EQ(fEditor->GetCharBounds(2, start, length), 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 2);
    ASSERT_EQ(fEditor->GetCharBounds(1, start, length), 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 1);
}

TEST_F(RowScan, FoldColumnCountsLeadingWhitespace)
{
    OpenText("x\n\t  y = 1\n");
    EXPECT_EQ(fEditor->CalculateFoldColumn(10), 6);
}

} // namespace
