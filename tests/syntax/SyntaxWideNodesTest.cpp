// The index of a tree's wide nodes against the runtime's own child lookup: every step down to a byte lands on the
// same child, at the same index, through the index as through the runtime's walk over all the children before it.

#include "RWideNodes.h"
#include "SyntaxTreeFixture.h"

#include <QRandomGenerator>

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
