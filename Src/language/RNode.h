#pragma once

#include <atomic>
#include <cstdint>

// Node kinds. The numbers are stored in saved states and read by the interpreter; the gaps are never built.
enum RNodeKind : int
{
    NODE_PROGRAM = 1,
    NODE_STATEMENT = 2,
    NODE_CALL = 3,
    NODE_LIST = 4,
    NODE_PRE_INC = 5,
    NODE_PRE_DEC = 6,
    NODE_POST_INC = 7,
    NODE_POST_DEC = 8,
    NODE_CONSTANT = 10,
    NODE_VARIABLE = 11,
    NODE_BRANCHES = 12,
    NODE_FOR = 13,
    NODE_IF = 14,
    NODE_RETURN = 15,
    NODE_WHILE = 16,
    NODE_MUL = 20,
    NODE_MOD = 21,
    NODE_DIV = 22,
    NODE_ADD = 23,
    NODE_SUB = 24,
    NODE_NOT = 27,
    NODE_AND = 28,
    NODE_OR = 29,
    NODE_LT = 30,
    NODE_GT = 31,
    NODE_LE = 32,
    NODE_GE = 33,
    NODE_EQ = 34,
    NODE_NE = 35,
    NODE_ASSIGN = 36,
    NODE_BREAK = 37,
    NODE_DECLARATION = 38,
    NODE_BIT_AND = 39,
    NODE_BIT_OR = 40,
    NODE_BIT_XOR = 41,
    NODE_BIT_NOT = 42,
    NODE_SHIFT_LEFT = 43,
    NODE_SHIFT_RIGHT = 44,
    NODE_SIZEOF = 45,
    NODE_TERNARY = 46,
    NODE_CAST = 47,
    NODE_DECLARATOR_LIST = 48,
    NODE_DECLARATOR = 49,
    NODE_TYPE = 50,
    NODE_TYPE_SPECIFIER = 51,
    NODE_TYPEDEF = 52,
    NODE_TYPEDEF_LIST = 53,
    NODE_TYPEDEF_DECLARATOR = 54,
    NODE_DO_WHILE = 55,
    NODE_ENUM = 56,
    NODE_ENUMERATOR = 57,
    NODE_FUNCTION = 58,
    NODE_ARGUMENT_LIST = 59,
    NODE_ARGUMENT = 60,
    NODE_CONTINUE = 61,
    NODE_SWITCH = 62,
    NODE_CASE = 63,
    NODE_CASE_LIST = 64,
    NODE_DEFAULT = 65,
    NODE_EXISTS = 66,
    NODE_STARTOF = 67,
    NODE_PARENTOF = 68,
    NODE_ATTRIBUTE_LIST = 69,
    NODE_ATTRIBUTE = 70,
    NODE_THIS = 71,
    NODE_FUNCTION_EXISTS = 72,
    NODE_LINKED_FUNCTION = 73,
    NODE_STRUCT = 100,
    NODE_UNION = 101,
};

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
    void* aux1; // call nodes: the built-in table's row of the name (borrowed), null when the table has none
    void* aux2;
    void* aux3;
    void* aux4;
    _node* next;
    // Variable nodes: their slot in the look-up cache of the compile that parsed them, from 1; 0 for none.
    unsigned int lookupSlot;
    // Every node's slot among the integer programs of the compile that parsed it, from 1.
    unsigned int programSlot;
    // Whether the expression is built only of what RCompile::DoIntegerExpression evaluates (RIntegerShape), found
    // on its first evaluation.
    unsigned char integerShape;
    // Variable nodes: the counter of their name's changes in the lists (RQuickList::NameCounter).
    unsigned short nameCounter;
};

enum RIntegerShape : unsigned char
{
    kIntegerShapeUnknown = 0,
    kIntegerShapeYes = 1,
    kIntegerShapeNo = 2,
};

constexpr unsigned int kNodeLineMask = 0x1FFFFFFFu;
constexpr unsigned int kNodeBreakpointMark = 0x20000000u;
constexpr unsigned int kNodeStatementMark = 0x40000000u;

// The preprocessed line of a node; 0 without a node.
inline int R_NodeLine(const _node* node)
{
    if (!node)
        return 0;
    // Sign-extend the 29-bit field. Atomic: the debugger rewrites the mark bits of a running compile.
    const unsigned int word =
        std::atomic_ref<unsigned int>(const_cast<unsigned int&>(node->line)).load(std::memory_order_relaxed);
    return int((word & kNodeLineMask) << 3) >> 3;
}

// The debugger's breakpoint mark; read and written atomically, since the main thread marks the nodes of a compile
// that the interpreter thread runs.
inline bool R_NodeHasBreakpoint(const _node* node)
{
    return std::atomic_ref<unsigned int>(const_cast<unsigned int&>(node->line)).load(std::memory_order_relaxed) &
           kNodeBreakpointMark;
}

inline void R_SetNodeBreakpoint(_node* node, bool on)
{
    std::atomic_ref<unsigned int> word(node->line);
    if (on)
        word.fetch_or(kNodeBreakpointMark, std::memory_order_relaxed);
    else
        word.fetch_and(~kNodeBreakpointMark, std::memory_order_relaxed);
}

inline void R_SetNodeLine(_node* node, int line)
{
    node->line = (node->line & ~kNodeLineMask) | (unsigned(line) & kNodeLineMask);
}

// The name text of a node that has one (in `value`, a new[] array the node owns); null for an unnamed node.
inline const char* R_NodeName(const _node* node)
{
    return static_cast<const char*>(node->value);
}

// Stands in a child slot for empty brackets "[]": `left` of a declarator or typedef declarator, `aux4` of a function.
inline _node* R_EmptyBracketsNode()
{
    return reinterpret_cast<_node*>(std::intptr_t(-1));
}

// A child slot that holds a real node (not empty, not the "[]" marker).
inline bool R_IsRealNode(const void* child)
{
    return child && child != R_EmptyBracketsNode();
}

// The by-reference and array flags of a NODE_ARGUMENT, packed into its aux1.
inline bool R_ArgumentByReference(const _node* argument)
{
    return (std::uintptr_t(argument->aux1) & 0xFFFF) != 0;
}

inline bool R_ArgumentIsArray(const _node* argument)
{
    return ((std::uintptr_t(argument->aux1) >> 16) & 0xFFFF) != 0;
}
