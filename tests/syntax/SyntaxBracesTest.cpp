#include "SyntaxTreeFixture.h"

#include <QFile>

// Queries against a parsed C file.
class SyntaxBraces : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
    }
    RSyntaxTree* Parsed(const QByteArray& text)
    {
        fText = text;
        RSyntaxTree* tree = TreeOver(OpenBytes(text), fC);
        tree->ParseBytes(0, 1);
        Settle();
        return tree;
    }
    Rint64 At(const char* what, int after = 0) const { return fText.indexOf(what) + after; }

    RSyntax* fC = nullptr;
    QByteArray fText;
};

struct BraceCase
{
    const char* name;
    const char* cursorAt;
    int cursorAfter;
    bool askKind;
    // Expected: the opening brace's text position (by a marker), -1 for none, and the kind.
    const char* open;
    const char* close;
    int kind;
};

class SyntaxBracesTable : public SyntaxBraces, public ::testing::WithParamInterface<BraceCase>
{
};

TEST_P(SyntaxBracesTable, ThePairAroundTheCursor)
{
    RSyntaxTree* tree = Parsed("int f(int a){\n  return (a);\n}\n");
    const BraceCase& c = GetParam();
    Rint64 s1 = -1, n1 = 0, s2 = -1, n2 = 0;
    int kind = -1;
    ASSERT_EQ(
        tree->CalculateMatchingBraces(At(c.cursorAt, c.cursorAfter), &s1, &n1, &s2, &n2, c.askKind ? &kind : nullptr),
        0);
    if (!c.open) {
        EXPECT_EQ(n1, 0);
        return;
    }
    EXPECT_EQ(s1, At(c.open));
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(s2, At(c.close));
    EXPECT_EQ(n2, 1);
    if (c.askKind) {
        EXPECT_EQ(kind, c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(SyntaxBraces, SyntaxBracesTable,
                         ::testing::Values(BraceCase{"RightAfterTheClosingBrace", "}\n", 1, true, "{", "}\n", 0},
                                           BraceCase{"OnTheOpeningBrace", "{", 0, false, "{", "}\n", 0},
                                           BraceCase{"APairStartingAtTheCursorTakesOver", ")", 1, true, "{", "}\n", 0},
                                           BraceCase{"InsideWithTheFlag", "return", 2, true, "{", "}\n", 1},
                                           BraceCase{"InsideWithoutTheFlag", "return", 2, false, nullptr, nullptr, 0},
                                           BraceCase{"TheInnerPair", "(a)", 2, true, "(a)", ");", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyntaxBraces, ExpandSelectionClimbsToTheSmallestLargerNodeUpToTheRoot)
{
    RSyntaxTree* tree = Parsed("int f(int a){\n  return abc + a;\n}\n");
    Rint64 start = 0, size = 0;
    // Inside a longer identifier: the identifier.
    ASSERT_EQ(tree->CalculateExpandSelection(At("abc", 1), 0, &start, &size), 1);
    EXPECT_EQ(start, At("abc"));
    EXPECT_EQ(size, 3);
    // A selection equal to a node: its parent, "abc + a".
    ASSERT_EQ(tree->CalculateExpandSelection(start, size, &start, &size), 1);
    EXPECT_EQ(start, At("abc"));
    EXPECT_EQ(size, 7);
    // Inside a 1-byte identifier: the smallest ancestor longer than a byte.
    ASSERT_EQ(tree->CalculateExpandSelection(At(" a;", 1), 0, &start, &size), 1);
    EXPECT_EQ(start, At("abc"));
    EXPECT_EQ(size, 7);
    // Repeatedly: the whole file, then nothing larger.
    int steps = 0;
    while (tree->CalculateExpandSelection(start, size, &start, &size) == 1 && steps < 20)
        ++steps;
    EXPECT_EQ(start, 0);
    EXPECT_EQ(size, fText.size());
    EXPECT_LT(steps, 20);
}

TEST_F(SyntaxBraces, ThePrintoutIndentsByDepthAndEscapesLineFeedsAndQuotes)
{
    RSyntaxTree* tree = Parsed("#include <x.h>\nchar* s = \"q\";\n");
    const QString path = fDir.Path(QStringLiteral("tree.txt"));
    ASSERT_EQ(tree->PrintTree(path, 0, 0), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("(translation_unit [0 30]\n  (preproc_include [0 15]\n    \"#include\" [0 8]"))
        << text.constData();
    EXPECT_TRUE(text.contains("\n        \"\\\"\" [25 26]\n")) << text.constData();
    EXPECT_TRUE(text.contains("declarator: (init_declarator")) << text.constData();
    EXPECT_TRUE(text.endsWith(")")) << text.constData();
    // A file that cannot be created.
    EXPECT_EQ(tree->PrintTree(fDir.Path(QStringLiteral("no/such/dir/t.txt")), 0, 0), -1);
}
