#pragma once

// One parse-tree record. Every node of a compile hangs in the compile's chain (next), which owns it; the tree links
// own nothing. The parse-tree builders fill the kinds and the children.
struct _node
{
    int kind;
    // Bits 0-28: line in the preprocessed text, from 1, signed; bit 29 breakpoint mark; bit 30 statement mark.
    unsigned int line;
    int op;
    _node* left;
    _node* right;
    void* value;
    void* aux1;
    void* aux2;
    void* aux3;
    void* aux4;
    _node* next;
};

constexpr unsigned int kNodeLineMask = 0x1FFFFFFFu;
constexpr unsigned int kNodeBreakpointMark = 0x20000000u;
constexpr unsigned int kNodeStatementMark = 0x40000000u;

// The preprocessed line of a node; 0 without a node.
inline int R_NodeLine(const _node* node)
{
    if (!node)
        return 0;
    // Sign-extend the 29-bit field.
    return int((node->line & kNodeLineMask) << 3) >> 3;
}

inline void R_SetNodeLine(_node* node, int line)
{
    node->line = (node->line & ~kNodeLineMask) | (unsigned(line) & kNodeLineMask);
}
