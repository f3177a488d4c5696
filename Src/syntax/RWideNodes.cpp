#include "RWideNodes.h"

#include <algorithm>

namespace {

// A node shorter than this holds too few children to be wide; it is not looked into.
constexpr uint32_t kSmallSpan = RWideNodes::kWide;

} // namespace

RWideNodes::~RWideNodes()
{
    for (auto& [node, marks] : fNodes)
        for (Mark& mark : marks)
            ts_tree_cursor_delete(&mark.cursor);
}

std::unique_ptr<RWideNodes> RWideNodes::Build(const TSTree* tree)
{
    if (!tree)
        return nullptr;
    auto index = std::make_unique<RWideNodes>();
    index->fTree = tree;
    TSTreeCursor walk = ts_tree_cursor_new(ts_tree_root_node(tree));
    for (;;) {
        const TSNode node = ts_tree_cursor_current_node(&walk);
        if (ts_node_child_count(node) >= kWide) {
            std::vector<Mark>& marks = index->fNodes[node.id];
            TSTreeCursor child = ts_tree_cursor_copy(&walk);
            int64_t at = 0;
            if (ts_tree_cursor_goto_first_child(&child)) {
                do {
                    if (at % kStep == 0)
                        marks.push_back(
                            {ts_node_start_byte(ts_tree_cursor_current_node(&child)), at, ts_tree_cursor_copy(&child)});
                    ++at;
                } while (ts_tree_cursor_goto_next_sibling(&child));
            }
            ts_tree_cursor_delete(&child);
        }
        // Depth first through the nodes long enough to hold a wide one; iterative, as brackets nest deep.
        if (ts_node_end_byte(node) - ts_node_start_byte(node) >= kSmallSpan && ts_tree_cursor_goto_first_child(&walk))
            continue;
        bool moved = false;
        while (!(moved = ts_tree_cursor_goto_next_sibling(&walk)))
            if (!ts_tree_cursor_goto_parent(&walk))
                break;
        if (!moved)
            break;
    }
    ts_tree_cursor_delete(&walk);
    if (index->fNodes.empty())
        return nullptr;
    return index;
}

int64_t RWideNodes::GotoFirstChildForByte(const RWideNodes* index, TSTreeCursor* cursor, uint32_t byte)
{
    const TSNode node = ts_tree_cursor_current_node(cursor);
    if (index && node.tree == index->fTree) {
        const auto found = index->fNodes.find(node.id);
        if (found != index->fNodes.end() && !found->second.empty())
            return FromMarks(found->second, cursor, byte);
    }
    return ts_tree_cursor_goto_first_child_for_byte(cursor, byte);
}

int64_t RWideNodes::FromMarks(const std::vector<Mark>& marks, TSTreeCursor* cursor, uint32_t byte)
{
    // The last mark starting at or before the byte: every child before it ends there or earlier.
    const auto after = std::upper_bound(marks.begin(), marks.end(), byte,
                                        [](uint32_t goal, const Mark& mark) { return goal < mark.start; });
    const Mark& mark = after == marks.begin() ? marks.front() : *(after - 1);
    ts_tree_cursor_reset_to(cursor, &mark.cursor);
    int64_t child = mark.child;
    do {
        if (ts_node_end_byte(ts_tree_cursor_current_node(cursor)) > byte)
            return child;
        ++child;
    } while (ts_tree_cursor_goto_next_sibling(cursor));
    ts_tree_cursor_goto_parent(cursor);
    return -1;
}
