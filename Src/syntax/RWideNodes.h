#pragma once

#include <cstdint>
#include <memory>
#include <tree_sitter/api.h>
#include <unordered_map>
#include <vector>

// Ways into the nodes of one tree that hold very many children. The runtime finds a node's child at a byte by
// adding up the sizes of the children before it: the error node of a piece of noise holds a million, and each
// paint or Expand Selection step over it kept the main thread for tens of milliseconds. Every kStep-th child of
// such a node is kept here as a cursor, with its start, so that a lookup begins at most kStep children before its
// byte.
//
// Threads: built on the parse thread from a tree no other thread sees yet; then read only, by the thread that reads
// the tree, for as long as the tree is not edited (RSyntaxRange::WideNodes).
class RWideNodes
{
public:
    RWideNodes() = default;
    ~RWideNodes();
    RWideNodes(const RWideNodes&) = delete;
    RWideNodes& operator=(const RWideNodes&) = delete;

    // The index of the tree's wide nodes; null when it has none.
    static std::unique_ptr<RWideNodes> Build(const TSTree* tree);
    // As ts_tree_cursor_goto_first_child_for_byte: moves the cursor to the first child of its node that ends after
    // byte and returns that child's index, or returns -1 and leaves the cursor on the node. Through the index when
    // the node is one of its tree's wide ones (index may be null).
    static int64_t GotoFirstChildForByte(const RWideNodes* index, TSTreeCursor* cursor, uint32_t byte);
    int GetNodeCount() const { return int(fNodes.size()); }

    // A node is indexed from this many children on, every kStep-th of them.
    static constexpr uint32_t kWide = 4096;
    static constexpr uint32_t kStep = 64;

private:
    struct Mark
    {
        uint32_t start;
        int64_t child;
        TSTreeCursor cursor;
    };
    static int64_t FromMarks(const std::vector<Mark>& marks, TSTreeCursor* cursor, uint32_t byte);

    const TSTree* fTree = nullptr;
    std::unordered_map<const void*, std::vector<Mark>> fNodes;
};
