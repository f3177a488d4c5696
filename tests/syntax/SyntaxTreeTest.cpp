#include "RSyntaxStyleLink.h"
#include "SyntaxTreeFixture.h"

#include <QFile>
#include <QReadLocker>
#include <QSemaphore>
#include <algorithm>
#include <atomic>
#include <string>

namespace {

// Functions of C, repeated to the size asked for.
QByteArray CSource(qsizetype size)
{
    static const QByteArray unit = "int f(int a) {\n  return a + 1; /* x */\n}\n";
    QByteArray out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    out.truncate(size);
    return out;
}

struct Piece
{
    Rint64 start;
    Rint64 size;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> Pieces(const RSyntaxTree* tree)
{
    std::vector<Piece> out;
    for (int i = 0; i < tree->GetNumRanges(); ++i)
        out.push_back({tree->GetRange(i)->fStart, tree->GetRange(i)->fSize});
    return out;
}

} // namespace

class SyntaxTreePieces : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        gConfig->fSyntaxBlockSize = 1;
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
    }
    RSyntax* fC = nullptr;
};

TEST_F(SyntaxTreePieces, WindowsGetPiecesOfTheBlockSizeCentredOnThemAndKeptInStartOrder)
{
    constexpr Rint64 kFile = 3000000;
    RFile* file = OpenBytes(CSource(kFile));
    RSyntaxTree* tree = TreeOver(file, fC);
    EXPECT_EQ(tree->FindRange(10), -1);

    // At offset 0 no front margin is needed.
    EXPECT_EQ(tree->ParseBytes(0, 100), 0);
    EXPECT_EQ(Pieces(tree), (std::vector<Piece>{{0, 1000000}}));
    EXPECT_EQ(tree->ParseBytes(0, 100), 0);

    // Closer than 0x10000 to the inner edge: a new piece centred on the window.
    const Rint64 nearEdge = 1000000 - 0x10000 + 10;
    EXPECT_EQ(tree->ParseBytes(nearEdge, 20), 1);
    EXPECT_EQ(Pieces(tree), (std::vector<Piece>{{0, 1000000}, {nearEdge + 10 - 500000, 1000000}}));

    // Touching the end: the piece ends at the file's end and then needs no back margin.
    const int last = tree->ParseBytes(kFile - 10, 10);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(Pieces(tree).back(), (Piece{kFile - 5 - 500000, 500005}));
    EXPECT_EQ(tree->ParseBytes(kFile - 100, 100), 2);
    EXPECT_EQ(tree->GetNumRanges(), 3);

    EXPECT_EQ(tree->FindRange(5), 0);
    EXPECT_EQ(tree->FindRange(kFile - 1), 2);
    Settle();
}

// A window wider than a piece's inside gets the piece centred on it; asking again, as Expand Selection does at
// every step over a long line, uses that piece instead of parsing and keeping another of the same extent.
TEST_F(SyntaxTreePieces, AWindowWiderThanAPieceReusesThePieceOfItsExtent)
{
    constexpr Rint64 kFile = 3000000;
    RFile* file = OpenBytes(CSource(kFile));
    RSyntaxTree* tree = TreeOver(file, fC);
    const struct
    {
        Rint64 pos, count;
        Piece piece;
    } windows[] = {
        {0, 999000, {0, 1000000}},
        {1000000, 1000000, {1000000, 1000000}},
        {kFile - 900000, 900000, {kFile - 950000, 950000}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.pos);
        const int first = tree->ParseBytes(w.pos, w.count);
        ASSERT_GE(first, 0);
        EXPECT_EQ((Piece{tree->GetRange(first)->fStart, tree->GetRange(first)->fSize}), w.piece);
        const int pieces = tree->GetNumRanges();
        EXPECT_EQ(tree->ParseBytes(w.pos, w.count), first);
        EXPECT_EQ(tree->GetNumRanges(), pieces);
    }

    // Expand Selection from inside a piece up to the whole of it and on: still one piece per extent.
    Settle();
    Rint64 start = 500000, size = 0;
    for (int step = 0; step < 12; ++step)
        tree->CalculateExpandSelection(start, size, &start, &size);
    std::vector<Piece> pieces = Pieces(tree);
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return std::pair(a.start, a.size) < std::pair(b.start, b.size); });
    EXPECT_EQ(std::adjacent_find(pieces.begin(), pieces.end()), pieces.end()) << "two pieces of one extent";
    Settle();
}

TEST_F(SyntaxTreePieces, AnEditWithoutPiecesCreatesOneAtTheStart)
{
    RFile* file = OpenBytes(CSource(2000));
    RSyntaxTree* tree = TreeOver(file, fC);
    tree->UpdateRanges(2, 100, 5, 0);
    ASSERT_EQ(tree->GetNumRanges(), 1);
    // The piece was cut to the file, then grew by the insertion.
    EXPECT_EQ(Pieces(tree), (std::vector<Piece>{{0, 2005}}));
    Settle();
}

// Three pieces of 100 bytes at 0, 1000 and 2000 (set by hand: the geometry alone is under test).
class SyntaxTreeEdits : public SyntaxTreePieces
{
protected:
    RSyntaxTree* ThreePieces()
    {
        RFile* file = OpenBytes(CSource(3000000));
        RSyntaxTree* tree = TreeOver(file, fC);
        for (Rint64 at : {0, 1500000, 2999990})
            tree->ParseBytes(at, 10);
        Settle();
        return tree;
    }
};

struct EditCase
{
    const char* name;
    int type;
    Rint64 pos;
    Rint64 count;
    // The pieces' starts and sizes after the edit, relative to the three made by ThreePieces.
    std::vector<Piece> after;
};

class SyntaxTreeEditTable : public SyntaxTreeEdits, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(SyntaxTreeEditTable, PiecesGrowMoveShrinkOrGoAsTheEditDemands)
{
    RSyntaxTree* tree = ThreePieces();
    const std::vector<Piece> before = Pieces(tree);
    ASSERT_EQ(before, (std::vector<Piece>{{0, 1000000}, {1000005, 1000000}, {2499995, 500005}}));
    tree->UpdateRanges(GetParam().type, GetParam().pos, GetParam().count, 0);
    EXPECT_EQ(Pieces(tree), GetParam().after);
    Settle();
}

INSTANTIATE_TEST_SUITE_P(
    SyntaxTreeEdits, SyntaxTreeEditTable,
    ::testing::Values(
        EditCase{"InsertAtAPieceStartGrowsIt", 2, 1000005, 7, {{0, 1000000}, {1000005, 1000007}, {2500002, 500005}}},
        EditCase{"InsertAtAPieceEndGrowsIt", 2, 1000000, 7, {{0, 1000007}, {1000012, 1000000}, {2500002, 500005}}},
        EditCase{"DeleteOverAWholePieceDeletesIt", 1, 1000003, 1000004, {{0, 1000000}, {1499991, 500005}}},
        EditCase{"DeleteFromBeforeIntoAPieceDeletesIt", 1, 999990, 100, {{0, 999990}, {2499895, 500005}}},
        EditCase{
            "DeleteStartingInsideOnlyCutsIt", 1, 1999995, 20, {{0, 1000000}, {1000005, 999990}, {2499975, 500005}}},
        EditCase{"AChangeMovesNothing", 3, 999000, 5000, {{0, 1000000}, {1000005, 1000000}, {2499995, 500005}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyntaxTreeEdits, AChangeReparsesOnlyThePiecesItOverlaps)
{
    RSyntaxTree* tree = ThreePieces();
    std::vector<int32_t> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(tree->GetRange(i)->fEditCount);
    tree->UpdateRanges(3, 1500000, 10, 0);
    EXPECT_EQ(tree->GetRange(0)->fEditCount, before[0]);
    EXPECT_EQ(tree->GetRange(1)->fEditCount, before[1] + 1);
    EXPECT_EQ(tree->GetRange(2)->fEditCount, before[2]);
    EXPECT_EQ(NeedsParse(tree->GetRange(1)), 1);
    Settle();
    EXPECT_EQ(NeedsParse(tree->GetRange(1)), 0);
}

class SyntaxTreeColours : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
    }
    RSyntaxStyle& Style(const char* name)
    {
        return *gTheme->fStyles[size_t(R_FindSyntaxStyle(QString::fromLatin1(name)))];
    }
    std::vector<RTextColor> Colour(RSyntaxTree* tree, const QByteArray& text)
    {
        std::vector<RTextColor> colours(size_t(text.size()), RTextColor(gColorNone, gColorNone));
        tree->ApplySyntaxHighlighting(0, text.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                                      colours.data());
        return colours;
    }
    RSyntax* fC = nullptr;
};

TEST_F(SyntaxTreeColours, KeywordsStringsAndCommentsTakeTheirStylesOnceParsed)
{
    const QByteArray text = "int f(void) {\n  return \"s\"; /* c */\n}\n";
    Style("keyword").fColor = RTextColor(0x0000AA, gColorNone);
    Style("keyword").fBold = 1;
    Style("string").fColor = RTextColor(0x00AA00, gColorNone);
    Style("comment").fColor = RTextColor(0x777777, gColorNone);
    fC->ApplyStyles();
    RSyntaxTree* tree = TreeOver(OpenBytes(text), fC);
    // Before the parse thread has run, the piece holds the tree of an empty text: nothing coloured.
    std::vector<RTextColor> first = Colour(tree, text);
    Settle();
    std::vector<RTextColor> colours = Colour(tree, text);
    const auto at = [&](const char* word) { return colours[size_t(text.indexOf(word))]; };
    EXPECT_EQ(at("return").fore, RColor(0x0000AA | (1 << 24)));
    EXPECT_EQ(at("\"s\"").fore, RColor(0x00AA00));
    EXPECT_EQ(at("/* c").fore, RColor(0x777777));
    (void)first;
}

TEST_F(SyntaxTreeColours, AGrammarTheRuntimeRefusesLeavesThePieceWithoutTreeAndColoursNothing)
{
    RSyntax* broken = WithDefinition("cpp", "(identifier) @variable\n");
    broken->fDLLFile = FixtureLibrary("libtree-sitter-abi16.so");
    broken->fLanguageFunc.store(nullptr);
    const QByteArray text = "int x;";
    RSyntaxTree* tree = TreeOver(OpenBytes(text), broken);
    std::vector<RTextColor> colours(size_t(text.size()), RTextColor(gColorNone, gColorNone));
    EXPECT_EQ(tree->ApplySyntaxHighlighting(0, text.size(), reinterpret_cast<const unsigned char*>(text.data()),
                                            colours.data()),
              -1);
    for (const RTextColor& c : colours)
        EXPECT_EQ(c.fore, gColorNone);
}
