// The index of a tree's wide nodes against the runtime's own child lookup: every step down to a byte lands on the
// same child, at the same index, through the index as through the runtime's walk over all the children before it.
// And the nodes a window's queries start from in deep trees.

#include "RSyntaxMap.h"
#include "RSyntaxTree.h"
#include "RWideNodes.h"
#include "SyntaxTreeFixture.h"

#include <QRandomGenerator>
#include <set>
#include <tuple>

namespace {

struct Step
{
    int64_t child;
    const void* node;
    uint32_t start, end;
    bool operator==(const Step&) const = default;
};

// The path from the root down to the byte, one lookup a level, through the index when one is given.
std::vector<Step> PathTo(const TSTree* tree, const RWideNodes* index, uint32_t byte)
{
    std::vector<Step> path;
    TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(tree));
    for (int64_t child; (child = RWideNodes::GotoFirstChildForByte(index, &cursor, byte)) >= 0;) {
        const TSNode node = ts_tree_cursor_current_node(&cursor);
        path.push_back({child, node.id, ts_node_start_byte(node), ts_node_end_byte(node)});
    }
    // Where no child ends after the byte the cursor stays on its node.
    const TSNode last = ts_tree_cursor_current_node(&cursor);
    path.push_back({-1, last.id, ts_node_start_byte(last), ts_node_end_byte(last)});
    ts_tree_cursor_delete(&cursor);
    return path;
}

} // namespace

class SyntaxWideNodes : public SyntaxTreeFixture
{
protected:
    TSTree* Parse(RSyntax* syntax, const QByteArray& text)
    {
        TSParser* parser = ts_parser_new();
        EXPECT_TRUE(ts_parser_set_language(parser, syntax->GetLanguage()));
        TSTree* tree = ts_parser_parse_string(parser, nullptr, text.constData(), uint32_t(text.size()));
        ts_parser_delete(parser);
        return tree;
    }
};

TEST_F(SyntaxWideNodes, LookupsThroughTheIndexLandWhereTheRuntimesWalkDoes)
{
    RSyntax* c = Shipped("cpp");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CreateMaps(), 0);
    QByteArray noise(1 << 20, '\0');
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QByteArray code;
    while (code.size() < 100000)
        code += "int f(int a) {\n  return a + 1; /* x */\n}\n";
    const struct
    {
        const char* name;
        QByteArray text;
        bool wide;
    } cases[] = {{"noise: an error node of flat children", noise, true},
                 {"functions: nested repeats, no wide node", code, false}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        TSTree* tree = Parse(c, sample.text);
        ASSERT_NE(tree, nullptr);
        const std::unique_ptr<RWideNodes> index = RWideNodes::Build(tree);
        ASSERT_EQ(index != nullptr, sample.wide);
        const auto size = uint32_t(sample.text.size());
        // Bytes all over the text, the first and last, and past its end.
        std::vector<uint32_t> bytes{0, 1, size - 1, size, size + 100};
        for (uint32_t byte = 3; byte < size; byte += 4099)
            bytes.push_back(byte);
        for (uint32_t byte : bytes) {
            SCOPED_TRACE(byte);
            const std::vector<Step> walked = PathTo(tree, nullptr, byte);
            EXPECT_TRUE(PathTo(tree, index.get(), byte) == walked);
        }
        ts_tree_delete(tree);
    }
}

namespace {

// The captures of the query from node over [start, end): each capture's node, its place and its name.
std::set<std::tuple<uint32_t, uint32_t, uint32_t, const void*>> CapturesFrom(const TSQuery* query, TSNode node,
                                                                             uint32_t start, uint32_t end)
{
    std::set<std::tuple<uint32_t, uint32_t, uint32_t, const void*>> captures;
    TSQueryCursor* cursor = ts_query_cursor_new();
    ts_query_cursor_set_byte_range(cursor, start, end);
    ts_query_cursor_exec(cursor, query, node);
    TSQueryMatch match;
    uint32_t index = 0;
    while (ts_query_cursor_next_capture(cursor, &match, &index)) {
        const TSQueryCapture& capture = match.captures[index];
        if (ts_node_end_byte(capture.node) > start && ts_node_start_byte(capture.node) < end)
            captures.insert(
                {ts_node_start_byte(capture.node), ts_node_end_byte(capture.node), capture.index, capture.node.id});
    }
    ts_query_cursor_delete(cursor);
    return captures;
}

// The levels from node down to below.
int LevelsDown(TSNode node, TSNode below)
{
    int levels = 0;
    for (TSNode at = below; !ts_node_is_null(at) && !ts_node_eq(at, node); at = ts_node_parent(at))
        ++levels;
    return levels;
}

} // namespace

// A query walks from its root down to its window: where the window, or its part in one child of the smallest node
// holding it, lies thousands of levels down, that part is queried from a few levels above the smallest node holding
// it, with the same colours there; a shallow window is still queried from the root.
TEST_F(SyntaxWideNodes, AWindowDeepInTheTreeIsQueriedFromAFewLevelsAboveIt)
{
    RSyntax* c = Shipped("cpp");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CreateMaps(), 0);
    ASSERT_TRUE(c->fHighlightMap && c->fHighlightMap->fQuery);
    const TSQuery* query = c->fHighlightMap->fQuery;
    QByteArray sum = "1";
    for (int i = 0; i < 1500; ++i)
        sum += " + 1";
    const struct
    {
        const char* name;
        QByteArray text;
        const char* from; // the window's first byte: the first of this text
        int length;       // its length
        int levelsDown;   // from the root to the smallest node holding the window's deep part: 16, or 0 for none
        size_t roots;
    } cases[] = {
        {"nested 20 deep", "int x = " + QByteArray(20, '(') + "f(\"s\", 1) /* c */" + QByteArray(20, ')') + ";\n", "f(",
         18, 0, 1},
        {"nested 1500 deep", "int x = " + QByteArray(1500, '(') + "f(\"s\", 1) /* c */" + QByteArray(1500, ')') + ";\n",
         "f(", 18, 16, 1},
        {"one byte nested 1500 deep",
         "int x = " + QByteArray(1500, '(') + "f(\"s\", 1)" + QByteArray(1500, ')') + ";\n", "\"s", 1, 16, 1},
        {"the start of a file, shallow", "int x = (1);\nint y = 2;\n", "int", 14, 0, 1},
        // The window spans the declaration and the start of the sum, whose first term is 1500 levels down.
        {"a declaration and the deep start of a long sum", "int y = 2;\n" + sum + ";\n", "int", 30, 16, 2},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        TSTree* tree = Parse(c, sample.text);
        ASSERT_NE(tree, nullptr);
        const TSNode root = ts_tree_root_node(tree);
        const auto start = uint32_t(sample.text.indexOf(sample.from));
        const auto end = start + uint32_t(sample.length);
        const std::vector<TSNode> roots = RSyntaxTree::QueryRoots(root, start, end, nullptr);
        ASSERT_EQ(roots.size(), sample.roots);
        const TSNode deep = roots.back();
        if (sample.levelsDown == 0) {
            EXPECT_TRUE(ts_node_eq(deep, root));
        } else {
            const uint32_t from = std::max(start, ts_node_start_byte(deep));
            EXPECT_LT(from, end);
            EXPECT_LE(ts_node_start_byte(deep), from);
            const TSNode smallest = ts_node_descendant_for_byte_range(deep, from, end);
            EXPECT_EQ(LevelsDown(deep, smallest), sample.levelsDown);
        }
        std::set<std::tuple<uint32_t, uint32_t, uint32_t, const void*>> split;
        for (const TSNode& node : roots)
            split.merge(CapturesFrom(query, node, start, end));
        EXPECT_EQ(split, CapturesFrom(query, root, start, end));
        ts_tree_delete(tree);
    }
}
