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

// A query walks from its root down to its window: where the window lies thousands of levels down, it starts a few
// levels above the smallest node holding the window instead, with the same colours there; a shallow window is still
// queried from the root.
TEST_F(SyntaxWideNodes, AWindowDeepInTheTreeIsQueriedFromAFewLevelsAboveIt)
{
    RSyntax* c = Shipped("cpp");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->CreateMaps(), 0);
    ASSERT_TRUE(c->fHighlightMap && c->fHighlightMap->fQuery);
    const TSQuery* query = c->fHighlightMap->fQuery;
    for (const int nesting : {20, 1500}) {
        SCOPED_TRACE(nesting);
        const QByteArray text = "int x = " + QByteArray(nesting, '(') + "f(\"s\", 1) /* c */" +
                                QByteArray(nesting, ')') + ";\nint y = 2;\n";
        TSTree* tree = Parse(c, text);
        ASSERT_NE(tree, nullptr);
        const TSNode root = ts_tree_root_node(tree);
        const auto inner = uint32_t(text.indexOf("f(")), innerEnd = uint32_t(text.indexOf("*/") + 2);
        const struct
        {
            const char* name;
            uint32_t start, end;
            bool deep;
        } windows[] = {{"the declaration's start", 0, 5, false},
                       {"the call deep inside", inner, innerEnd, nesting > 100},
                       {"one byte of it", inner + 3, inner + 4, nesting > 100}};
        for (const auto& window : windows) {
            SCOPED_TRACE(window.name);
            const std::vector<TSNode> roots = RSyntaxTree::QueryRoots(root, window.start, window.end, nullptr);
            ASSERT_EQ(roots.size(), 1u);
            const TSNode smallest = ts_node_descendant_for_byte_range(root, window.start, window.end);
            if (window.deep) {
                EXPECT_LE(ts_node_start_byte(roots[0]), window.start);
                EXPECT_GE(ts_node_end_byte(roots[0]), window.end);
                EXPECT_EQ(LevelsDown(roots[0], smallest), 16);
            } else {
                EXPECT_TRUE(ts_node_eq(roots[0], root));
            }
            EXPECT_EQ(CapturesFrom(query, roots[0], window.start, window.end),
                      CapturesFrom(query, root, window.start, window.end));
        }
        ts_tree_delete(tree);
    }
}
