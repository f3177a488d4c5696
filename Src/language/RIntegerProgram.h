#pragma once

#include "RNode.h"
#include "RTypeNames.h"

#include <cstddef>
#include <vector>

class RQuickList;
class RVariable;
class RVariant;

// An integer expression over local scalars, elements of local integer arrays and strings, and constants (the shape
// RCompile::HasIntegerShape accepts), flattened
// into operations on 64-bit registers whose types are worked out once, for the types its locals had when it was
// bound. A loop then evaluates it without walking the tree, looking up a name or choosing a type per node. Each
// compile keeps its own programs, so that a watch evaluating the same tree on another thread never shares one.
class RIntegerProgram
{
public:
    // What the names of an expression stood for stays valid while none of these change (the look-up cache's terms).
    struct Binding
    {
        Ruint64 nameChanges = 0;
        const RQuickList* locals = nullptr;
        const RVariable* currentStruct = nullptr;
        size_t enumConstantCount = 0;
        int scriptMode = 0;
        int calculatorRun = 0;
        bool operator==(const Binding&) const = default;
    };

    // The deepest expression a program takes; deeper ones are left to the tree walk.
    static constexpr int kMaxDepth = 32;

    // The program of node: its expression (null for none), whether that has the integer shape (a program stays
    // unusable otherwise), and the plain name it stores into (null for none), which comes first among the names.
    // Its names are bound later.
    RIntegerProgram(_node* node, _node* expression, bool integerShaped, _node* target);

    // Whether this is the program of node in these roles.
    bool Serves(const _node* owner, const _node* expression, const _node* target) const
    {
        return node == owner && root == expression && (hasTarget ? names[0] : nullptr) == target;
    }
    // Whether the node can have a program at all: an integer-shaped expression of a depth the registers hold, a
    // plain name as target.
    bool Usable() const { return usable; }
    const std::vector<_node*>& Names() const { return names; }
    // The distinct change counters of the names (RQuickList::NameCounter): a binding's name changes sum these.
    // No name of a usable program has a member, so only the frame's scope decides whether members count.
    const std::vector<unsigned short>& NameCounters() const { return counters; }
    bool BoundTo(const Binding& binding) const { return bound && this->binding == binding; }
    // Binds the names (in the order of Names) to their variables and types the operations for the variables' value
    // types; false, leaving the program unbound, when a value is no integer.
    bool Bind(const Binding& binding, const std::vector<RVariable*>& variables);
    // Whether Bind last refused under this binding and would again: the binding's names stand for the same
    // variables, and the one whose value was no integer still has that value (a string that a loop appends to).
    bool RefusedUnder(const Binding& binding) const;
    // The variable the target names once bound; null without a target.
    RVariable* Target() const { return hasTarget ? variables[0] : nullptr; }
    void Unbind() { bound = false; }
    // Whether a bound name may change between runs (not const): such reads make a structure no longer simple.
    bool ReadsMutable() const { return readsMutable; }

    // Evaluates the bound program into bits (zero-extended to the type's width) and type, adding the nodes it
    // visited to visited. False, with visited unchanged, when a variable's type changed since binding or an
    // operation would fail (a zero divisor, a shift out of range): the tree walk then evaluates it and reports.
    bool Run(Ruint64& bits, int& type, unsigned& visited) const;

    // The type an arithmetic or bitwise operator works in, for both operand types; calculatorRun widens products.
    static int OperationType(int kind, int left, int right, int calculatorRun);
    // What a comparison operator makes of a three-way comparison.
    static int ComparisonResult(int kind, int compared)
    {
        switch (kind) {
        case NODE_LT:
            return compared < 0;
        case NODE_GT:
            return compared > 0;
        case NODE_LE:
            return compared < 1;
        case NODE_GE:
            return compared >= 0;
        case NODE_EQ:
            return compared == 0;
        default:
            return compared != 0;
        }
    }

private:
    // Where a binary operation finds its right operand: the next register, or without a register of its own when
    // it is a constant or a name.
    enum Source : unsigned char
    {
        kFromRegister,
        kFromConstant,
        kFromName,
    };

    enum Code : unsigned char
    {
        kConstant,
        kLocal,
        kAdd,
        kSubtract,
        kMultiply,
        kDivide,
        kModulus,
        kBitAnd,
        kBitOr,
        kBitXor,
        kShiftLeft,
        kShiftRight,
        kNegate,
        kInvert,
        kNot,
        kCompare,
        kJumpIfFalse,
        kJumpIfTrue,
        kTruth,
        kElement,
        // The plain forms: no operand needs converting to the operation's type, a constant right operand was
        // converted when the program was typed. The right operand is the next register, a constant or a name.
        kPlainAdd,
        kPlainSubtract,
        kPlainMultiply,
        kPlainBitAnd,
        kPlainBitOr,
        kPlainBitXor,
        kPlainAddConstant,
        kPlainSubtractConstant,
        kPlainMultiplyConstant,
        kPlainBitAndConstant,
        kPlainBitOrConstant,
        kPlainBitXorConstant,
        kPlainAddName,
        kPlainSubtractName,
        kPlainMultiplyName,
        kPlainBitAndName,
        kPlainBitOrName,
        kPlainBitXorName,
        // Shifts by a constant count the tree walk accepts; value holds the count as the processor takes it.
        kShiftLeftConstant,
        kShiftRightSignedConstant,
        kShiftRightUnsignedConstant,
        // Comparisons whose operands need no converting; kind holds the outcomes for less, equal and greater as
        // bits 0-2, a constant right operand is converted (and sign-extended for a signed comparison).
        kCompareSigned,
        kCompareSignedConstant,
        kCompareSignedName,
        kCompareUnsigned,
        kCompareUnsignedConstant,
        kCompareUnsignedName,
    };

    // One operation; the operands are the top registers, the result replaces them.
    struct Operation
    {
        Code code = kConstant;
        unsigned char type = 0;       // of the result
        unsigned char leftShift = 0;  // the left operand's sign extension: 64 less its width when signed, else 0
        unsigned char rightShift = 0; // the same for the right operand
        unsigned char typeShift = 0;  // 64 less the width of the operation's type
        bool isSigned = false;        // the operation's type (or a comparison's) is signed
        Source rightSource = kFromRegister;
        unsigned char rightType = 0; // a right operand name's type
        int rightWidth = 0;          // and its width
        int kind = 0;                // the node kind of a comparison; an element's array code
        int width = 0;               // the operation's type's width in bytes
        unsigned skipped = 0;        // jumps: the nodes of the operand they skip
        size_t target = 0;           // jumps: where to go on
        Ruint64 mask = 0;            // the operation's type's width
        Ruint64 value = 0;           // a constant's bits; a local's (or an element's array's) index into variables
    };

    // Turns a typed binary operation or comparison into its plain form where one applies.
    static void MakePlain(Operation& operation, int left, int right);
    // The right operand of a plain operation from where its code says (Plain, PlainConstant, PlainName).
    template <Source source>
    bool PlainRight(const Operation& operation, Ruint64* registers, int& top, Ruint64& bits) const;
    // A plain operation on the top register and that operand.
    template <Source source, class Combine>
    bool Plain(const Operation& operation, Ruint64* registers, int& top, Combine combine) const;
    // A plain comparison of the top register with that operand, signed or unsigned as its code says.
    template <Source source> bool CompareSigned(const Operation& operation, Ruint64* registers, int& top) const;
    template <Source source> bool CompareUnsigned(const Operation& operation, Ruint64* registers, int& top) const;

    void CollectNames(_node* node, int depth);
    // Appends the operations of node; returns its type, or -1 when the tree cannot be typed.
    int Emit(_node* node, const std::vector<int>& types, size_t& nameIndex, int& depth, int& deepest);
    // The type of a right operand that needs no register (a constant or a name), with the operation's source set
    // for it; -1 when it needs one.
    int EmitRightOperand(_node* node, const std::vector<int>& types, size_t& nameIndex, Operation& operation);
    // A bound name's bits; false when its value no longer has the type the operations were typed for.
    bool Load(Ruint64 index, unsigned char type, int width, Ruint64& bits) const;
    // A binary operation's right operand, from where the operation says; false as Load.
    bool RightOperand(const Operation& operation, Ruint64* registers, int& top, Ruint64& bits) const;
    unsigned CountNodes(const _node* node) const;

    _node* node;
    _node* root;
    bool hasTarget;
    bool usable = true;
    unsigned nodeCount = 0;
    std::vector<_node*> names;
    std::vector<unsigned short> counters;
    std::vector<RVariable*> variables;
    std::vector<int> nameTypes;
    std::vector<Operation> operations;
    int resultType = 0;
    Binding binding;
    bool bound = false;
    bool readsMutable = false;
    // The last refusal of Bind: under which binding, and the variable and value that were no integer.
    struct Refusal
    {
        Binding binding;
        const RVariable* variable = nullptr;
        const RVariant* value = nullptr;
        int type = 0;
    } refusal;
};
