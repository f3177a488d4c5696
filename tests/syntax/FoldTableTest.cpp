#include "RSymbolName.h"
#include "RSymbolTable.h"
#include "SyntaxTreeFixture.h"

#include <QReadLocker>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <shared_mutex>
#include <string>
#include <vector>

namespace {

// A node of a hand-built tree: absolute span and children.
struct Span
{
    Rint64 start;
    Rint64 end;
    std::vector<Span> children;
    int kind = RSyntaxMap::kCodeFold;
};

RSymbolNode* Build(const Span& span, RSymbolNode* parent, Rint64 parentStart)
{
    auto* node = new RSymbolNode;
    node->fKind = int16_t(span.kind);
    node->fOffset = span.start - parentStart;
    node->fSize = int32_t(span.end - span.start);
    node->fParent = parent;
    for (const Span& child : span.children) {
        if (!node->fChildren)
            node->fChildren = new RSymbolNodeList;
        node->fChildren->push_back(Build(child, node, span.start));
    }
    return node;
}

void Fill(RSymbolNodeList* list, const std::vector<Span>& spans)
{
    for (const Span& span : spans)
        list->push_back(Build(span, nullptr, 0));
}

// The tree as "start-end" in preorder, children in brackets.
std::string Shape(const RSymbolNodeList* list, Rint64 base = 0)
{
    std::string out;
    if (!list)
        return out;
    for (const RSymbolNode* node : *list) {
        if (!out.empty())
            out += ' ';
        const Rint64 start = base + node->fOffset;
        out += std::to_string(start) + "-" + std::to_string(start + node->fSize);
        if (node->fChildren && !node->fChildren->empty())
            out += "[" + Shape(node->fChildren, start) + "]";
    }
    return out;
}

// A table and the nodes of a hand-built tree; the column function counts its calls.
class FoldTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fTable.SetColumnFunction([this](REditZyq*, Rint64 pos) {
            ++fColumnCalls;
            return int(pos % 100);
        });
    }
    void Load(const std::vector<Span>& spans) { Fill(&fTable.GetChildren(), spans); }
    std::string Shape() { return ::Shape(&fTable.GetChildren()); }
    std::vector<int> Columns(Rint64 pos, int capacity = 64)
    {
        uint16_t columns[64];
        const int n = fTable.CalculateFoldLinePositions(pos, columns, capacity, nullptr);
        return std::vector<int>(columns, columns + n);
    }
    // Merges a scan's finds over a window, as a scan would.
    void Merge(const std::vector<Span>& found, Rint64 start, Rint64 end)
    {
        RSymbolNodeList list;
        Fill(&list, found);
        fTable.MergeTrees(&fTable.GetChildren(), &list, 0, start, end, nullptr);
        fTable.ClearSymbols(&list);
    }

    RSymbolTable fTable{nullptr};
    int fColumnCalls = 0;
};

struct EditCase
{
    const char* name;
    int type; // 2 insert, 1 delete
    Rint64 pos;
    Rint64 count;
    const char* expect;
};

class FoldTableEdits : public FoldTable, public ::testing::WithParamInterface<EditCase>
{
};

} // namespace

// A fold 10-30 holding 15-20, then a fold 40-50.
TEST_P(FoldTableEdits, ShiftsGrowsCutsAndRemovesFolds)
{
    const EditCase& c = GetParam();
    Load({{10, 30, {{15, 20, {}}}}, {40, 50, {}}});
    fTable.UpdateRanges(c.type, c.pos, c.count);
    EXPECT_EQ(Shape(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldTableEdits,
    ::testing::Values(EditCase{"InsertInsideGrows", 2, 12, 3, "10-33[18-23] 43-53"},
                      EditCase{"InsertAtFirstByteMoves", 2, 10, 3, "13-33[18-23] 43-53"},
                      EditCase{"InsertAfterLastByteLeavesIt", 2, 30, 3, "10-30[15-20] 43-53"},
                      EditCase{"InsertInsideChildGrowsBoth", 2, 17, 2, "10-32[15-22] 42-52"},
                      EditCase{"DeleteIntoFoldCutsItToTheDeletionPoint", 1, 5, 10, "5-20[5-10] 30-40"},
                      EditCase{"DeleteInsideShrinks", 1, 21, 4, "10-26[15-20] 36-46"},
                      EditCase{"DeleteOverTheEndCutsAtTheDeletion", 1, 25, 10, "10-25[15-20] 30-40"},
                      EditCase{"DeleteOfWholeFoldRemovesIt", 1, 35, 20, "10-30[15-20]"},
                      EditCase{"DeleteOfFoldWithChildrenRemovesBoth", 1, 0, 35, "5-15"},
                      EditCase{"DeleteOfChildOnly", 1, 14, 7, "10-23 33-43"},
                      EditCase{"AChangeMovesNothing", 3, 0, 100, "10-30[15-20] 40-50"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(FoldTable, ARescanOfTheSameFoldKeepsTheNodeAndItsColumn)
{
    Load({{10, 30, {{15, 20, {}}}}});
    RSymbolNode* outer = fTable.GetChildren()[0];
    EXPECT_EQ(Columns(16), (std::vector<int>{10, 15}));
    EXPECT_EQ(fColumnCalls, 2);
    Merge({{10, 30, {{15, 20, {}}}}}, 0, 100);
    EXPECT_EQ(fTable.GetChildren()[0], outer) << "the old node stays";
    EXPECT_EQ(Columns(16), (std::vector<int>{10, 15}));
    EXPECT_EQ(fColumnCalls, 2) << "cached columns survive a merge that changes nothing";
    Rint64 start = 0, end = 0;
    fTable.GetChangedRange(&start, &end);
    EXPECT_GE(start, end) << "nothing to repaint";
    // An edit may change the lines the columns were measured on.
    fTable.UpdateRanges(2, 50, 1);
    Columns(16);
    EXPECT_EQ(fColumnCalls, 4);
}

TEST_F(FoldTable, AWindowThatCutsThroughAnOlderFoldReplacesItAndMarksItsSpanDirty)
{
    Load({{10, 100, {{20, 30, {}}}}});
    Merge({{10, 50, {}}}, 0, 60);
    EXPECT_EQ(Shape(), "10-50");
    Rint64 start = 0, end = 0;
    fTable.GetDirtyRange(&start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 100) << "the next scan covers what the old fold reached";
    fTable.GetChangedRange(&start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 100);
}

TEST_F(FoldTable, MergesKeepFoldsOutsideTheWindowAndDropOnesTheScanNoLongerFinds)
{
    Load({{0, 5, {}}, {10, 20, {}}, {30, 40, {{32, 35, {}}}}, {60, 70, {}}});
    // The window 8-45 was scanned: 10-20 is gone, 30-40 lost its child and gained another, 22-25 is new.
    Merge({{22, 25, {}}, {30, 40, {{36, 38, {}}}}}, 8, 45);
    EXPECT_EQ(Shape(), "0-5 22-25 30-40[36-38] 60-70");
    Rint64 start = 0, end = 0;
    fTable.GetChangedRange(&start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 38);
}

TEST_F(FoldTable, FindSymbolTakesTheFloorNodeAndTheFirstBeforeIt)
{
    EXPECT_EQ(RSymbolTable::FindSymbol(&fTable.GetChildren(), 5), -1) << "empty";
    EXPECT_EQ(fTable.FindSymbol(5), nullptr);
    Load({{10, 30, {{15, 20, {}}}}, {40, 50, {}}});
    const RSymbolNodeList& top = fTable.GetChildren();
    EXPECT_EQ(RSymbolTable::FindSymbol(&top, 0), 0);
    EXPECT_EQ(RSymbolTable::FindSymbol(&top, 39), 0);
    EXPECT_EQ(RSymbolTable::FindSymbol(&top, 40), 1);
    EXPECT_EQ(fTable.FindSymbol(2), (*top[0]->fChildren)[0]) << "before the first node: the first, at every depth";
    EXPECT_EQ(fTable.FindSymbol(17), (*top[0]->fChildren)[0]);
    EXPECT_EQ(RSymbolTable::GetNodeStart(fTable.FindSymbol(17)), 15);
}

TEST_F(FoldTable, GuideColumnsComeOutermostFirstAndStopAtTheCapacity)
{
    Load({{10, 90, {{20, 80, {{30, 70, {}}}}}}, {95, 99, {}}});
    EXPECT_EQ(Columns(40), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Columns(40, 2), (std::vector<int>{10, 20}));
    EXPECT_EQ(Columns(25), (std::vector<int>{10, 20}));
    EXPECT_EQ(Columns(5), std::vector<int>{}) << "before every fold";
    EXPECT_EQ(Columns(92), std::vector<int>{}) << "between folds";
    EXPECT_EQ(Columns(10), (std::vector<int>{10})) << "a fold's first byte lies inside it";
}

TEST_F(FoldTable, FoldsPastTwoGigabytesKeepTheirPlace)
{
    const Rint64 far = Rint64(3) << 30;
    Load({{far, far + 100, {{far + 10, far + 20, {}}}}});
    EXPECT_EQ(Columns(far + 15).size(), 2u);
    fTable.UpdateRanges(2, 5, 1000);
    EXPECT_EQ(Shape(), std::to_string(far + 1000) + "-" + std::to_string(far + 1100) + "[" +
                           std::to_string(far + 1010) + "-" + std::to_string(far + 1020) + "]");
    EXPECT_EQ(Columns(far + 1015), (std::vector<int>{int((far + 1000) % 100), int((far + 1010) % 100)}));
}

// ---- Names ----

namespace {
Span Name(Rint64 start, Rint64 end)
{
    return {start, end, {}, RSyntaxMap::kCodeName};
}
} // namespace

TEST_F(FoldTable, NamesMergeDuplicatesAndKeepUtf16NamesApart)
{
    // "ab", "ac", "ab" in UTF-16 little-endian: the names differ only after their first character, whose second
    // byte is zero.
    const QByteArray text("a\0b\0 \0a\0c\0 \0a\0b\0", 16);
    fTable.SetBytesPerChar(2);
    fTable.SetByteSource([&](Rint64 pos, Rint64 count, unsigned char* bytes) {
        const Rint64 n = std::max<Rint64>(0, std::min<Rint64>(count, text.size() - pos));
        std::memcpy(bytes, text.constData() + pos, size_t(n));
        return n;
    });
    Load({Name(0, 4), Name(6, 10), Name(12, 16)});
    fTable.ExtractNames(0, 16);
    ASSERT_EQ(fTable.GetNames().size(), 2u);
    const RSymbolNodeList& nodes = fTable.GetChildren();
    EXPECT_EQ(nodes[0]->fExtra.fName, nodes[2]->fExtra.fName) << "duplicates merge";
    EXPECT_NE(nodes[0]->fExtra.fName, nodes[1]->fExtra.fName);
    EXPECT_EQ(nodes[0]->fExtra.fName->fNodes.size(), 2u);
    EXPECT_EQ(nodes[0]->fExtra.fName->fText, QByteArray("a\0b\0\0\0", 6)) << "two zero bytes end it";
}

TEST_F(FoldTable, ALongNameIsCutAndANameAtTheEndOfTheFileIsShorter)
{
    const QByteArray text(3000, 'x');
    fTable.SetByteSource([&](Rint64 pos, Rint64 count, unsigned char* bytes) {
        const Rint64 n = std::max<Rint64>(0, std::min<Rint64>(count, text.size() - pos));
        std::memcpy(bytes, text.constData() + pos, size_t(n));
        return n;
    });
    Load({Name(0, 2000), Name(2990, 3010)});
    fTable.ExtractNames(0, 3000);
    const RSymbolNodeList& nodes = fTable.GetChildren();
    ASSERT_TRUE(nodes[0]->fExtra.fName && nodes[1]->fExtra.fName);
    EXPECT_EQ(nodes[0]->fExtra.fName->fText.size(), RSymbolTable::kMaxNameBytes + 1);
    EXPECT_EQ(nodes[1]->fExtra.fName->fText.size(), 11);
}

// ---- The randomised model ----

namespace {

// The naive model: every fold an absolute span with its parent, edited by the same rules one node at a time.
struct ModelNode
{
    Rint64 start;
    Rint64 end;
    int parent;
    bool alive = true;
};

void ModelInsert(std::vector<ModelNode>& nodes, Rint64 pos, Rint64 count)
{
    for (ModelNode& n : nodes) {
        if (!n.alive)
            continue;
        if (n.start >= pos) {
            n.start += count;
            n.end += count;
        } else if (pos < n.end) {
            n.end += count;
        }
    }
}

void ModelDelete(std::vector<ModelNode>& nodes, Rint64 pos, Rint64 count)
{
    const Rint64 end = pos + count;
    for (ModelNode& n : nodes) {
        if (!n.alive)
            continue;
        if (n.start < pos) {
            if (pos < n.end)
                n.end = n.end >= end ? n.end - count : pos;
        } else if (n.start < end) {
            if (n.end <= end) {
                n.alive = false;
            } else {
                n.start = pos;
                n.end -= count;
            }
        } else {
            n.start -= count;
            n.end -= count;
        }
    }
    // A node whose parent went goes with it.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].alive && nodes[i].parent >= 0 && !nodes[size_t(nodes[i].parent)].alive)
            nodes[i].alive = false;
}

std::string ModelShape(const std::vector<ModelNode>& nodes, int parent)
{
    std::vector<size_t> children;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].alive && nodes[i].parent == parent)
            children.push_back(i);
    std::sort(children.begin(), children.end(), [&](size_t a, size_t b) { return nodes[a].start < nodes[b].start; });
    std::string out;
    for (size_t i : children) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(nodes[i].start) + "-" + std::to_string(nodes[i].end);
        const std::string inner = ModelShape(nodes, int(i));
        if (!inner.empty())
            out += "[" + inner + "]";
    }
    return out;
}

// Random nested spans inside [from, to).
void RandomSpans(std::mt19937& random, Rint64 from, Rint64 to, int depth, int parent, std::vector<ModelNode>& model,
                 std::vector<Span>& spans)
{
    Rint64 at = from;
    while (depth < 4 && to - at > 2 && random() % 3 != 0) {
        const Rint64 start = at + Rint64(random() % uint32_t(std::min<Rint64>(to - at - 1, 8)));
        const Rint64 end = start + 1 + Rint64(random() % uint32_t(std::min<Rint64>(to - start, 40)));
        if (end > to)
            break;
        model.push_back({start, end, parent});
        spans.push_back({start, end, {}});
        RandomSpans(random, start, end, depth + 1, int(model.size()) - 1, model, spans.back().children);
        at = end;
    }
}

} // namespace

TEST_F(FoldTable, RandomEditsMatchANaiveListOfSpans)
{
    std::mt19937 random(1234);
    for (int sequence = 0; sequence < 2000; ++sequence) {
        RSymbolTable table(nullptr);
        std::vector<ModelNode> model;
        std::vector<Span> spans;
        RandomSpans(random, 0, 200, 0, -1, model, spans);
        Fill(&table.GetChildren(), spans);
        ASSERT_EQ(::Shape(&table.GetChildren()), ModelShape(model, -1));
        for (int step = 0; step < 8; ++step) {
            const Rint64 pos = Rint64(random() % 220);
            const Rint64 count = 1 + Rint64(random() % 30);
            const bool insert = random() % 2 == 0;
            table.UpdateRanges(insert ? 2 : 1, pos, count);
            if (insert)
                ModelInsert(model, pos, count);
            else
                ModelDelete(model, pos, count);
            ASSERT_EQ(::Shape(&table.GetChildren()), ModelShape(model, -1))
                << "sequence " << sequence << " step " << step << (insert ? " insert " : " delete ") << pos << "+"
                << count;
        }
    }
}

// ---- Scans of real grammars ----

class FoldTableScan : public SyntaxTreeFixture
{
protected:
    // A table scanned over the whole text with the definition's fold map.
    std::string ScanShape(const char* language, const QByteArray& text)
    {
        RSyntax* syntax = Shipped(language);
        EXPECT_NE(syntax, nullptr);
        if (!syntax || syntax->CreateMaps() != 0)
            return "no syntax";
        RSyntaxTree* tree = TreeOver(OpenBytes(text), syntax);
        tree->ParseBytes(0, text.size());
        Settle();
        fTable = std::make_unique<RSymbolTable>(nullptr);
        fTable->InvalidateRange(0, text.size());
        std::shared_lock lock(*syntax->fLock);
        fTable->ScanForSymbols(tree, syntax->fFoldMap.get());
        return ::Shape(&fTable->GetChildren());
    }
    std::unique_ptr<RSymbolTable> fTable;
};

TEST_F(FoldTableScan, NestedBlocksOfCAndJsonNestByContainment)
{
    const QByteArray c = "int f(int a) {\n  if (a) {\n    a++;\n  }\n  while (a) {\n  }\n}\n";
    // Each compound statement: the body of f holding the bodies of the if and the while.
    EXPECT_EQ(ScanShape("cpp", c), "13-58[24-38 51-56]");
    const QByteArray json = "{\"a\": [1, {\"b\": 2}], \"c\": {}}";
    EXPECT_EQ(ScanShape("json", json), "0-29[6-19[10-18] 26-28]");
}

TEST_F(FoldTableScan, DeepNestingScansWithoutExhaustingTheStack)
{
    const auto depth = [](const std::string& shape) {
        int level = 0, deepest = 0;
        for (char ch : shape) {
            level += ch == '[' ? 1 : ch == ']' ? -1 : 0;
            deepest = std::max(deepest, level);
        }
        return deepest;
    };
    // Arrays nested deeper than any fold kept: the table stops at its depth limit.
    const std::string nested = ScanShape("json", QByteArray(1500, '[') + QByteArray(1500, ']'));
    EXPECT_EQ(depth(nested), RSymbolTable::kMaxDepth - 1) << "levels below the top one";
    fTable->UpdateRanges(2, 700, 5);
    fTable->UpdateRanges(1, 0, 30);
    // A million opening braces: the parse stops reading at its own nesting limit, the scan and edits still end.
    const std::string braces = ScanShape("cpp", "void f() " + QByteArray(1000000, '{'));
    EXPECT_LT(depth(braces), RSymbolTable::kMaxDepth);
    fTable->UpdateRanges(2, 20, 5);
    fTable->UpdateRanges(1, 0, 30);
}

// A span of megabytes is queried in parts on threads of their own: the folds of a one-line array of records are the
// ones its brackets make, none lost or found twice where two parts meet.
TEST_F(FoldTableScan, AScanOfMegabytesInPartsFindsEachFoldOnce)
{
    const QByteArray unit = "{\"id\":12345,\"name\":\"item name\",\"tags\":[\"a\",\"b\"],\"value\":3.25,\"ok\":true},";
    // Two megabytes and a little: two parts where the program may run on three processors or more.
    QByteArray text = "[";
    while (text.size() < 2050000)
        text += unit;
    text += "{}]";
    // The brackets' spans in preorder, as the table's shape writes them.
    struct Open
    {
        qsizetype start;
        std::string inner;
    };
    std::vector<Open> open;
    std::string expected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '{' || ch == '[') {
            open.push_back({i, {}});
        } else if (ch == '}' || ch == ']') {
            const Open node = std::move(open.back());
            open.pop_back();
            std::string& into = open.empty() ? expected : open.back().inner;
            if (!into.empty())
                into += ' ';
            into += std::to_string(node.start) + "-" + std::to_string(i + 1);
            if (!node.inner.empty())
                into += "[" + node.inner + "]";
        }
    }
    const std::string shape = ScanShape("json", text);
    ASSERT_EQ(shape.size(), expected.size());
    EXPECT_TRUE(shape == expected);
}
