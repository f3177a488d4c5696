#include "RIntegerProgram.h"

#include "RNode.h"
#include "RVariable.h"
#include "RVariant.h"
#include "RVariantBits.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int kInt = kTypeSignedInt;

int WidthOf(int type)
{
    return gTypeSizes[type];
}

Ruint64 MaskOf(int type)
{
    return RVariant::MakeMask(8 * WidthOf(type));
}

// How far a value of the type is shifted up and back to extend its sign to 64 bits; 0 for an unsigned type.
unsigned char SignShiftOf(int type)
{
    return RVariant::IsTypeSigned(type) ? static_cast<unsigned char>(64 - 8 * WidthOf(type)) : 0;
}

// A value's bits converted as RVariant converts between integer codes: extended by the source's sign, cut to the
// target's width.
inline Ruint64 Convert(Ruint64 bits, unsigned char signShift, Ruint64 mask)
{
    return static_cast<Ruint64>(static_cast<Rint64>(bits << signShift) >> signShift) & mask;
}

inline Rint64 Signed(Ruint64 bits, unsigned char typeShift)
{
    return static_cast<Rint64>(bits << typeShift) >> typeShift;
}

// Whether Convert leaves the bits of a value of type from as they are in an operation of width bytes: those of an
// unsigned type no wider, or of a type of that width.
bool ConvertsAsIs(int from, int width)
{
    const int fromWidth = WidthOf(from);
    return fromWidth == width || (!RVariant::IsTypeSigned(from) && fromWidth < width);
}

// An array element's bits, zero-extended: a copy of a fixed width is a load, one of a width known only at run time
// a library call.
inline Ruint64 ElementBits(const unsigned char* at, int width)
{
    switch (width) {
    case 1:
        return *at;
    case 2: {
        quint16 bits;
        std::memcpy(&bits, at, sizeof bits);
        return bits;
    }
    case 4: {
        quint32 bits;
        std::memcpy(&bits, at, sizeof bits);
        return bits;
    }
    case 8: {
        Ruint64 bits;
        std::memcpy(&bits, at, sizeof bits);
        return bits;
    }
    default: {
        Ruint64 bits = 0;
        std::memcpy(&bits, at, size_t(width));
        return bits;
    }
    }
}

} // namespace

RIntegerProgram::RIntegerProgram(_node* node, _node* expression, bool integerShaped, _node* target)
    : node(node), root(expression), hasTarget(target != nullptr)
{
    if (target) {
        if (target->kind != NODE_VARIABLE || target->left || target->right || target->lookupSlot == 0)
            usable = false;
        names.push_back(target);
    }
    // Only a tree HasIntegerShape accepted is walked here.
    if (root && !integerShaped)
        usable = false;
    if (root && usable) {
        CollectNames(root, 0);
        nodeCount = usable ? CountNodes(root) : 0;
    }
    for (const _node* name : names)
        if (std::find(counters.begin(), counters.end(), name->nameCounter) == counters.end())
            counters.push_back(name->nameCounter);
}

int RIntegerProgram::OperationType(int kind, int left, int right, int calculatorRun)
{
    switch (kind) {
    case NODE_MUL:
        return RVariant::ChooseMultiplyType(left, right, calculatorRun);
    // The remainder takes the division's type: converting to the right operand's type would truncate
    // 1000 % (uchar)7 to 232 % 7.
    case NODE_DIV:
    case NODE_MOD:
        return RVariant::ChooseDivType(left, right);
    case NODE_SHIFT_LEFT:
    case NODE_SHIFT_RIGHT:
        return left;
    default:
        return RVariant::ChooseType(left, right);
    }
}

void RIntegerProgram::CollectNames(_node* node, int depth)
{
    if (depth > kMaxDepth) {
        usable = false;
        return;
    }
    switch (node->kind) {
    case NODE_CONSTANT:
        return;
    case NODE_VARIABLE:
        // An element's array comes before the names of its index.
        names.push_back(node);
        if (node->left)
            CollectNames(node->left, depth + 1);
        return;
    case NODE_NOT:
    case NODE_BIT_NOT:
        CollectNames(node->left, depth + 1);
        return;
    default:
        CollectNames(node->left, depth + 1);
        if (node->right)
            CollectNames(node->right, depth + 1);
        return;
    }
}

unsigned RIntegerProgram::CountNodes(const _node* node) const
{
    switch (node->kind) {
    case NODE_CONSTANT:
        return 1;
    case NODE_VARIABLE:
        return 1 + (node->left ? CountNodes(node->left) : 0);
    case NODE_NOT:
    case NODE_BIT_NOT:
        return 1 + CountNodes(node->left);
    default:
        return 1 + CountNodes(node->left) + (node->right ? CountNodes(node->right) : 0);
    }
}

bool RIntegerProgram::RefusedUnder(const Binding& under) const
{
    return refusal.variable && refusal.binding == under && refusal.variable->value == refusal.value &&
           (!refusal.value || refusal.value->type == refusal.type);
}

bool RIntegerProgram::Bind(const Binding& newBinding, const std::vector<RVariable*>& newVariables)
{
    bound = false;
    bool sameTypes = (!root || !operations.empty()) && newVariables.size() == nameTypes.size() &&
                     newBinding.calculatorRun == binding.calculatorRun;
    bool mutableRead = false;
    for (size_t i = 0; i < newVariables.size(); ++i) {
        const RVariable* variable = newVariables[i];
        const bool element = names[i]->left != nullptr;
        if (!variable->value ||
            (element ? !variable->value->IsArray() || !rvariant::IsIntegerCode(variable->value->type - RVariant::kArray)
                     : !rvariant::IsIntegerCode(variable->value->type))) {
            refusal = {newBinding, variable, variable->value, variable->value ? variable->value->type : 0};
            return false;
        }
        sameTypes = sameTypes && variable->value->type == nameTypes[i];
        // A target is written, not read; an element is read from a temporary, which is never const.
        if (!(hasTarget && i == 0))
            mutableRead = mutableRead || element || !(variable->flags & FLAG_CONST);
    }
    binding = newBinding;
    if (!sameTypes) {
        nameTypes.clear();
        for (const RVariable* variable : newVariables)
            nameTypes.push_back(variable->value->type);
        operations.clear();
        size_t nameIndex = hasTarget ? 1 : 0;
        int depth = 0;
        int deepest = 0;
        resultType = root ? Emit(root, nameTypes, nameIndex, depth, deepest) : 0;
        if (resultType < 0 || deepest > kMaxDepth) {
            usable = false;
            operations.clear();
            return false;
        }
    }
    variables.assign(newVariables.begin(), newVariables.end());
    readsMutable = mutableRead;
    refusal = {};
    bound = true;
    return true;
}

int RIntegerProgram::Emit(_node* node, const std::vector<int>& types, size_t& nameIndex, int& depth, int& deepest)
{
    Operation operation;
    switch (node->kind) {
    case NODE_CONSTANT: {
        const auto* constant = static_cast<const RVariant*>(node->value);
        if (!constant || !rvariant::IsIntegerCode(constant->type))
            return -1;
        operation.code = kConstant;
        operation.type = static_cast<unsigned char>(constant->type);
        operation.value = rvariant::LoadBits(*constant);
        operations.push_back(operation);
        deepest = std::max(deepest, ++depth);
        return constant->type;
    }
    case NODE_VARIABLE: {
        if (nameIndex >= types.size())
            return -1;
        if (node->left) {
            const size_t array = nameIndex++;
            const int index = Emit(node->left, types, nameIndex, depth, deepest);
            if (index < 0)
                return -1;
            operation.code = kElement;
            operation.kind = types[array];
            operation.type = static_cast<unsigned char>(types[array] - RVariant::kArray);
            operation.width = WidthOf(operation.type);
            operation.leftShift = SignShiftOf(index);
            operation.value = array;
            operations.push_back(operation);
            return operation.type;
        }
        const int type = types[nameIndex];
        operation.code = kLocal;
        operation.type = static_cast<unsigned char>(type);
        operation.width = WidthOf(type);
        operation.value = nameIndex++;
        operations.push_back(operation);
        deepest = std::max(deepest, ++depth);
        return type;
    }
    case NODE_NOT:
    case NODE_BIT_NOT: {
        const int type = Emit(node->left, types, nameIndex, depth, deepest);
        if (type < 0)
            return -1;
        operation.code = node->kind == NODE_NOT ? kNot : kInvert;
        operation.type = static_cast<unsigned char>(node->kind == NODE_NOT ? kInt : type);
        operation.mask = MaskOf(type);
        operations.push_back(operation);
        return operation.type;
    }
    case NODE_AND:
    case NODE_OR: {
        if (Emit(node->left, types, nameIndex, depth, deepest) < 0)
            return -1;
        const size_t jump = operations.size();
        operation.code = node->kind == NODE_AND ? kJumpIfFalse : kJumpIfTrue;
        operation.skipped = CountNodes(node->right);
        operations.push_back(operation);
        --depth;
        if (Emit(node->right, types, nameIndex, depth, deepest) < 0)
            return -1;
        Operation truth;
        truth.code = kTruth;
        truth.type = kInt;
        operations.push_back(truth);
        operations[jump].target = operations.size();
        return kInt;
    }
    default:
        break;
    }

    const int left = Emit(node->left, types, nameIndex, depth, deepest);
    if (left < 0)
        return -1;
    if (node->kind == NODE_SUB && !node->right) {
        operation.code = kNegate;
        operation.type = static_cast<unsigned char>(RVariant::TypeToSigned(left));
        operation.mask = MaskOf(left);
        operations.push_back(operation);
        return operation.type;
    }
    int right = EmitRightOperand(node->right, types, nameIndex, operation);
    if (right < 0) {
        right = Emit(node->right, types, nameIndex, depth, deepest);
        if (right < 0)
            return -1;
        --depth;
    }
    switch (node->kind) {
    case NODE_LT:
    case NODE_GT:
    case NODE_LE:
    case NODE_GE:
    case NODE_EQ:
    case NODE_NE: {
        const int common = RVariant::ChooseCompareType(left, right);
        operation.code = kCompare;
        operation.type = kInt;
        operation.kind = node->kind;
        operation.leftShift = SignShiftOf(left);
        operation.rightShift = SignShiftOf(right);
        operation.mask = MaskOf(common);
        operation.typeShift = static_cast<unsigned char>(64 - 8 * WidthOf(common));
        operation.isSigned = RVariant::IsTypeSigned(common);
        MakePlain(operation, left, right);
        operations.push_back(operation);
        return kInt;
    }
    case NODE_ADD:
        operation.code = kAdd;
        break;
    case NODE_SUB:
        operation.code = kSubtract;
        break;
    case NODE_MUL:
        operation.code = kMultiply;
        break;
    case NODE_DIV:
        operation.code = kDivide;
        break;
    case NODE_MOD:
        operation.code = kModulus;
        break;
    case NODE_BIT_AND:
        operation.code = kBitAnd;
        break;
    case NODE_BIT_OR:
        operation.code = kBitOr;
        break;
    case NODE_BIT_XOR:
        operation.code = kBitXor;
        break;
    case NODE_SHIFT_LEFT:
        operation.code = kShiftLeft;
        break;
    case NODE_SHIFT_RIGHT:
        operation.code = kShiftRight;
        break;
    default:
        return -1;
    }
    const int type = OperationType(node->kind, left, right, binding.calculatorRun);
    if (!rvariant::IsIntegerCode(type))
        return -1;
    operation.type = static_cast<unsigned char>(type);
    operation.width = WidthOf(type);
    operation.mask = MaskOf(type);
    operation.typeShift = static_cast<unsigned char>(64 - 8 * operation.width);
    operation.isSigned = RVariant::IsTypeSigned(type);
    operation.leftShift = SignShiftOf(left);
    operation.rightShift = SignShiftOf(right);
    MakePlain(operation, left, right);
    operations.push_back(operation);
    return type;
}

void RIntegerProgram::MakePlain(Operation& operation, int left, int right)
{
    // The plain codes come in the order of the sources, the arithmetic ones six to a source.
    static_assert(kPlainAddConstant == kPlainAdd + 6 * int(kFromConstant) &&
                  kPlainAddName == kPlainAdd + 6 * int(kFromName) && kPlainBitXor == kPlainAdd + 5);
    static_assert(kCompareSignedName == kCompareSigned + int(kFromName) &&
                  kCompareUnsignedConstant == kCompareUnsigned + int(kFromConstant));
    const int width = (64 - operation.typeShift) / 8;
    const bool constant = operation.rightSource == kFromConstant;
    if (!ConvertsAsIs(left, width) || !(constant || ConvertsAsIs(right, width)))
        return;
    const int source = operation.rightSource;
    int index = 0;
    switch (operation.code) {
    case kCompare: {
        unsigned outcomes = 0;
        for (int compared = -1; compared <= 1; ++compared)
            outcomes |= unsigned(ComparisonResult(operation.kind, compared)) << (compared + 1);
        operation.kind = int(outcomes);
        if (constant) {
            operation.value = Convert(operation.value, operation.rightShift, operation.mask);
            if (operation.isSigned)
                operation.value = static_cast<Ruint64>(Signed(operation.value, operation.typeShift));
        }
        operation.code = static_cast<Code>((operation.isSigned ? kCompareSigned : kCompareUnsigned) + source);
        return;
    }
    case kShiftLeft:
    case kShiftRight: {
        if (!constant)
            return;
        const int n =
            static_cast<int>(static_cast<quint32>(Convert(operation.value, operation.rightShift, 0xFFFFFFFFu)));
        if (operation.code == kShiftLeft) {
            // A count the tree walk refuses, or one that clears every bit, stays with the general form.
            if (n < 0 || n >= 64 || n > 8 * width)
                return;
            operation.value = Ruint64(n);
            operation.code = kShiftLeftConstant;
        } else {
            operation.value = Ruint64(n & (width <= 4 ? 31 : 63));
            operation.code = operation.isSigned ? kShiftRightSignedConstant : kShiftRightUnsignedConstant;
        }
        return;
    }
    case kAdd:
        index = 0;
        break;
    case kSubtract:
        index = 1;
        break;
    case kMultiply:
        index = 2;
        break;
    case kBitAnd:
        index = 3;
        break;
    case kBitOr:
        index = 4;
        break;
    case kBitXor:
        index = 5;
        break;
    default:
        return;
    }
    if (constant)
        operation.value = Convert(operation.value, operation.rightShift, operation.mask);
    operation.code = static_cast<Code>(kPlainAdd + 6 * source + index);
}

int RIntegerProgram::EmitRightOperand(_node* node, const std::vector<int>& types, size_t& nameIndex,
                                      Operation& operation)
{
    if (node->kind == NODE_CONSTANT) {
        const auto* constant = static_cast<const RVariant*>(node->value);
        if (!constant || !rvariant::IsIntegerCode(constant->type))
            return -1;
        operation.rightSource = kFromConstant;
        operation.value = rvariant::LoadBits(*constant);
        return constant->type;
    }
    if (node->kind == NODE_VARIABLE && !node->left && nameIndex < types.size()) {
        const int type = types[nameIndex];
        operation.rightSource = kFromName;
        operation.rightType = static_cast<unsigned char>(type);
        operation.rightWidth = WidthOf(type);
        operation.value = nameIndex++;
        return type;
    }
    return -1;
}

inline bool RIntegerProgram::Load(Ruint64 index, unsigned char type, int width, Ruint64& bits) const
{
    const RVariant* value = variables[size_t(index)]->value;
    if (!value || value->type != type)
        return false;
    // The common width first: the switch tests the others before it.
    if (width == 8) {
        bits = value->data.uq;
        return true;
    }
    switch (width) {
    case 1:
        bits = value->data.uc;
        break;
    case 2:
        bits = value->data.us;
        break;
    case 4:
        bits = value->data.ui;
        break;
    default:
        bits = value->data.uq;
        break;
    }
    return true;
}

inline bool RIntegerProgram::RightOperand(const Operation& operation, Ruint64* registers, int& top, Ruint64& bits) const
{
    switch (operation.rightSource) {
    case kFromRegister:
        bits = registers[top--];
        return true;
    case kFromConstant:
        bits = operation.value;
        return true;
    default:
        return Load(operation.value, operation.rightType, operation.rightWidth, bits);
    }
}

template <RIntegerProgram::Source source>
[[gnu::always_inline]] inline bool RIntegerProgram::PlainRight(const Operation& operation, Ruint64* registers, int& top,
                                                               Ruint64& bits) const
{
    if constexpr (source == kFromRegister) {
        bits = registers[top--];
        return true;
    } else if constexpr (source == kFromConstant) {
        bits = operation.value;
        return true;
    } else {
        return Load(operation.value, operation.rightType, operation.rightWidth, bits);
    }
}

template <RIntegerProgram::Source source, class Combine>
[[gnu::always_inline]] inline bool RIntegerProgram::Plain(const Operation& operation, Ruint64* registers, int& top,
                                                          Combine combine) const
{
    Ruint64 right;
    if (!PlainRight<source>(operation, registers, top, right))
        return false;
    registers[top] = combine(registers[top], right) & operation.mask;
    return true;
}

template <RIntegerProgram::Source source>
[[gnu::always_inline]] inline bool RIntegerProgram::CompareSigned(const Operation& operation, Ruint64* registers,
                                                                  int& top) const
{
    Ruint64 right;
    if (!PlainRight<source>(operation, registers, top, right))
        return false;
    const Rint64 x = Signed(registers[top], operation.typeShift);
    const Rint64 y = source == kFromConstant ? static_cast<Rint64>(right) : Signed(right, operation.typeShift);
    registers[top] = (unsigned(operation.kind) >> ((x > y) - (x < y) + 1)) & 1;
    return true;
}

template <RIntegerProgram::Source source>
[[gnu::always_inline]] inline bool RIntegerProgram::CompareUnsigned(const Operation& operation, Ruint64* registers,
                                                                    int& top) const
{
    Ruint64 y;
    if (!PlainRight<source>(operation, registers, top, y))
        return false;
    const Ruint64 x = registers[top];
    registers[top] = (unsigned(operation.kind) >> ((x > y) - (x < y) + 1)) & 1;
    return true;
}

bool RIntegerProgram::Run(Ruint64& bits, int& type, unsigned& visited) const
{
    Ruint64 registers[kMaxDepth + 1];
    int top = -1;
    unsigned skipped = 0;
    const Operation* const first = operations.data();
    const size_t count = operations.size();
    for (size_t at = 0; at < count; ++at) {
        const Operation& operation = first[at];
        switch (operation.code) {
        case kConstant:
            registers[++top] = operation.value;
            break;
        case kLocal:
            if (!Load(operation.value, operation.type, operation.width, registers[++top]))
                return false;
            break;
        case kNot:
            registers[top] = registers[top] == 0 ? 1 : 0;
            break;
        case kInvert:
            registers[top] = ~registers[top] & operation.mask;
            break;
        case kNegate:
            registers[top] = (Ruint64(0) - registers[top]) & operation.mask;
            break;
        case kJumpIfFalse:
        case kJumpIfTrue: {
            const bool value = registers[top] != 0;
            if (value == (operation.code == kJumpIfTrue)) {
                registers[top] = value ? 1 : 0;
                skipped += operation.skipped;
                at = operation.target - 1;
            } else {
                --top;
            }
            break;
        }
        case kTruth:
            registers[top] = registers[top] != 0 ? 1 : 0;
            break;
        case kElement: {
            // The index as an int, as the tree walk casts it; what it would refuse is left to it to report.
            const qint32 index = static_cast<qint32>(Convert(registers[top], operation.leftShift, 0xFFFFFFFFu));
            const RVariant* array = variables[size_t(operation.value)]->value;
            if (index < 0 || !array || array->type != operation.kind || index >= array->length || !array->data.p)
                return false;
            registers[top] = ElementBits(
                static_cast<const unsigned char*>(array->data.p) + size_t(index) * operation.width, operation.width);
            break;
        }
        case kPlainAdd:
            if (!Plain<kFromRegister>(operation, registers, top, std::plus<Ruint64>()))
                return false;
            break;
        case kPlainSubtract:
            if (!Plain<kFromRegister>(operation, registers, top, std::minus<Ruint64>()))
                return false;
            break;
        case kPlainMultiply:
            if (!Plain<kFromRegister>(operation, registers, top, std::multiplies<Ruint64>()))
                return false;
            break;
        case kPlainBitAnd:
            if (!Plain<kFromRegister>(operation, registers, top, std::bit_and<Ruint64>()))
                return false;
            break;
        case kPlainBitOr:
            if (!Plain<kFromRegister>(operation, registers, top, std::bit_or<Ruint64>()))
                return false;
            break;
        case kPlainBitXor:
            if (!Plain<kFromRegister>(operation, registers, top, std::bit_xor<Ruint64>()))
                return false;
            break;
        case kPlainAddConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::plus<Ruint64>()))
                return false;
            break;
        case kPlainSubtractConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::minus<Ruint64>()))
                return false;
            break;
        case kPlainMultiplyConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::multiplies<Ruint64>()))
                return false;
            break;
        case kPlainBitAndConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::bit_and<Ruint64>()))
                return false;
            break;
        case kPlainBitOrConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::bit_or<Ruint64>()))
                return false;
            break;
        case kPlainBitXorConstant:
            if (!Plain<kFromConstant>(operation, registers, top, std::bit_xor<Ruint64>()))
                return false;
            break;
        case kPlainAddName:
            if (!Plain<kFromName>(operation, registers, top, std::plus<Ruint64>()))
                return false;
            break;
        case kPlainSubtractName:
            if (!Plain<kFromName>(operation, registers, top, std::minus<Ruint64>()))
                return false;
            break;
        case kPlainMultiplyName:
            if (!Plain<kFromName>(operation, registers, top, std::multiplies<Ruint64>()))
                return false;
            break;
        case kPlainBitAndName:
            if (!Plain<kFromName>(operation, registers, top, std::bit_and<Ruint64>()))
                return false;
            break;
        case kPlainBitOrName:
            if (!Plain<kFromName>(operation, registers, top, std::bit_or<Ruint64>()))
                return false;
            break;
        case kPlainBitXorName:
            if (!Plain<kFromName>(operation, registers, top, std::bit_xor<Ruint64>()))
                return false;
            break;
        case kShiftLeftConstant:
            registers[top] = (registers[top] << operation.value) & operation.mask;
            break;
        case kShiftRightSignedConstant:
            registers[top] =
                static_cast<Ruint64>(Signed(registers[top], operation.typeShift) >> operation.value) & operation.mask;
            break;
        case kShiftRightUnsignedConstant:
            registers[top] >>= operation.value;
            break;
        case kCompareSigned:
            if (!CompareSigned<kFromRegister>(operation, registers, top))
                return false;
            break;
        case kCompareSignedConstant:
            if (!CompareSigned<kFromConstant>(operation, registers, top))
                return false;
            break;
        case kCompareSignedName:
            if (!CompareSigned<kFromName>(operation, registers, top))
                return false;
            break;
        case kCompareUnsigned:
            if (!CompareUnsigned<kFromRegister>(operation, registers, top))
                return false;
            break;
        case kCompareUnsignedConstant:
            if (!CompareUnsigned<kFromConstant>(operation, registers, top))
                return false;
            break;
        case kCompareUnsignedName:
            if (!CompareUnsigned<kFromName>(operation, registers, top))
                return false;
            break;
        case kCompare: {
            Ruint64 right;
            if (!RightOperand(operation, registers, top, right))
                return false;
            const Ruint64 y = Convert(right, operation.rightShift, operation.mask);
            const Ruint64 x = Convert(registers[top], operation.leftShift, operation.mask);
            int compared;
            if (operation.isSigned) {
                const Rint64 sx = Signed(x, operation.typeShift);
                const Rint64 sy = Signed(y, operation.typeShift);
                compared = sx < sy ? -1 : sx > sy ? 1 : 0;
            } else {
                compared = x < y ? -1 : x > y ? 1 : 0;
            }
            registers[top] = Ruint64(ComparisonResult(operation.kind, compared));
            break;
        }
        default: {
            Ruint64 raw;
            if (!RightOperand(operation, registers, top, raw))
                return false;
            const Ruint64 a = Convert(registers[top], operation.leftShift, operation.mask);
            Ruint64 result = 0;
            switch (operation.code) {
            case kAdd:
                result = a + Convert(raw, operation.rightShift, operation.mask);
                break;
            case kSubtract:
                result = a - Convert(raw, operation.rightShift, operation.mask);
                break;
            case kMultiply:
                result = a * Convert(raw, operation.rightShift, operation.mask);
                break;
            case kBitAnd:
                result = a & Convert(raw, operation.rightShift, operation.mask);
                break;
            case kBitOr:
                result = a | Convert(raw, operation.rightShift, operation.mask);
                break;
            case kBitXor:
                result = a ^ Convert(raw, operation.rightShift, operation.mask);
                break;
            case kDivide:
            case kModulus: {
                const Ruint64 b = Convert(raw, operation.rightShift, operation.mask);
                // A zero divisor, also one that the conversion made zero, is the tree walk's error to report.
                if (raw == 0 || b == 0)
                    return false;
                const bool divide = operation.code == kDivide;
                if (!operation.isSigned) {
                    result = divide ? a / b : a % b;
                    break;
                }
                const Rint64 x = Signed(a, operation.typeShift);
                const Rint64 y = Signed(b, operation.typeShift);
                if (y == -1) // the most negative value divided by -1 stays itself, its remainder is 0
                    result = divide ? Ruint64(0) - static_cast<Ruint64>(x) : 0;
                else
                    result = static_cast<Ruint64>(divide ? x / y : x % y);
                break;
            }
            case kShiftLeft: {
                const int n = static_cast<int>(static_cast<quint32>(Convert(raw, operation.rightShift, 0xFFFFFFFFu)));
                if (n < 0 || n > 8 * operation.width)
                    return false;
                result = n >= 64 ? 0 : a << n;
                break;
            }
            default: {
                // The count wraps as the processor's shift does: modulo 32, or 64 for 64-bit codes.
                const int n = static_cast<int>(static_cast<quint32>(Convert(raw, operation.rightShift, 0xFFFFFFFFu)));
                if (operation.width <= 4) {
                    const int k = n & 31;
                    result = operation.isSigned ? static_cast<Ruint64>(static_cast<Rint64>(
                                                      static_cast<qint32>(Signed(a, operation.typeShift)) >> k))
                                                : Ruint64(static_cast<quint32>(a) >> k);
                } else {
                    const int k = n & 63;
                    result = operation.isSigned ? static_cast<Ruint64>(static_cast<Rint64>(a) >> k) : a >> k;
                }
                break;
            }
            }
            registers[top] = result & operation.mask;
            break;
        }
        }
    }
    bits = registers[0];
    type = resultType;
    visited += nodeCount - skipped;
    return true;
}
