#include "EExitException.h"
#include "ERuntimeError.h"
#include "RBuiltinIO.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RFunctionList.h"
#include "RIntegerProgram.h"
#include "RList.h"
#include "RNode.h"
#include "RNodeBuilders.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RVariable.h"
#include "RVariantBits.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr int kInt = 4;
constexpr int kUInt = 5;
constexpr int kInt64 = 6;

// Frees a temporary on every exit, errors included; a variable that sits in a list is left alone.
class TemporaryGuard
{
public:
    explicit TemporaryGuard(RVariable* variable = nullptr) : variable(variable) {}
    ~TemporaryGuard() { Free(); }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    RVariable* Get() const { return variable; }
    void Reset(RVariable* v)
    {
        Free();
        variable = v;
    }
    RVariable* Release()
    {
        RVariable* v = variable;
        variable = nullptr;
        return v;
    }
    void Free()
    {
        if (variable && variable->IsTemporary())
            delete variable;
        variable = nullptr;
    }

private:
    RVariable* variable;
};

// The lists LookUpName looks a name up in, innermost first: the frame's locals, the structures being declared
// (only the innermost in a script), the top-level variables. Look says whether it found what it wanted there.
template <typename Look> void LookInNameLists(RCompile& compile, Look look)
{
    if (look(compile.locals))
        return;
    for (RVariable* scope = compile.currentStruct; scope; scope = scope->parent) {
        if (look(scope->children))
            return;
        if (compile.scriptMode != 0)
            break;
    }
    look(compile.variables.get());
}

// A built-in whose arguments all go through CheckArguments as values before anything looks at them: a file
// variable may be handed over as its value instead of a reference to a temporary.
bool TakesValueArguments(const _node* call)
{
    const auto* entry = call->kind == NODE_CALL ? static_cast<const RFunctionEntry*>(call->aux1) : nullptr;
    return entry && (entry->handler == &RCompile::Printf || entry->handler == &RCompile::FSeek ||
                     entry->handler == &RCompile::FSkip);
}

// Texts up to this size stay in an argument slot for the next call at the same level.
constexpr int kKeptArgumentBytes = 256;

// Holds one nesting level's argument frame for a call and hands it back, errors included: the temporaries that
// reference values point to and the values a built-in appended are freed, small strings stay in their slots.
class ArgumentFrameGuard
{
public:
    // used: the slots this call fills. The others were let go by the call that last used them, so a call with many
    // arguments (a keyword list's) never makes later calls at its depth walk all its slots.
    ArgumentFrameGuard(int& depth, RArgumentFrame& frame, size_t used) : depth(depth), frame(frame), used(used)
    {
        ++depth;
    }
    ~ArgumentFrameGuard()
    {
        RList& list = frame.list;
        void** items = list.Items();
        const int count = list.GetCount();
        for (int i = 0; i < count; i++) {
            auto* value = static_cast<RVariant*>(items[i]);
            if (value && value->IsReference() && value->data.var && value->data.var->IsTemporary())
                delete value->data.var;
            // The call site listed slot i at index i; anything else was appended by the callee.
            if (size_t(i) >= frame.values.size() || value != &frame.values[size_t(i)])
                delete value;
        }
        list.SetCount(0);
        // A slot's other contents are overwritten by the next call; only storage needs letting go.
        for (size_t i = 0; i < used && i < frame.values.size(); i++) {
            RVariant& slot = frame.values[i];
            if (slot.IsArray() && slot.length > (slot.IsString() ? kKeptArgumentBytes : 0))
                slot.Clear();
        }
        --depth;
    }
    ArgumentFrameGuard(const ArgumentFrameGuard&) = delete;
    ArgumentFrameGuard& operator=(const ArgumentFrameGuard&) = delete;

private:
    int& depth;
    RArgumentFrame& frame;
    size_t used;
};

const char* NameOf(const _node* node)
{
    const char* name = node ? R_NodeName(node) : nullptr;
    return name ? name : "";
}

// The most recent variable of the name in one keyed list; index >= 0 asks for that duplicate instead.
RVariable* FindInList(RCompile* compile, RQuickList* list, const char* name, int index)
{
    if (!list || !name)
        return nullptr;
    return compile->FindVariable(list, name, index);
}

void CheckOperation(RCompile* compile, const _node* node, int code)
{
    if (code == -8)
        compile->RuntimeError(node, "%s", "Division by zero.");
    if (code == -99)
        compile->RuntimeError(node, "%s", "Shift value out of range.");
    if (code == rvariant::kStringTooLarge)
        compile->RuntimeError(node, "%s", "Could not allocate array. String too large.");
    if (code < 0)
        compile->RuntimeError(node, "%s", "Incompatible types for operation.");
}

// Both operands integers: what converting the left operand to type and calling its operation gives, without the
// calls. Division and shifts keep to the operations, with their checks.
int IntegerOperation(int kind, RVariant& left, const RVariant& right, int type)
{
    using namespace rvariant;
    const Ruint64 a = ConvertIntegerBits(left, type);
    left.type = type;
    StoreBits(left, a);
    switch (kind) {
    case NODE_ADD:
        StoreBits(left, a + ConvertIntegerBits(right, type));
        return 0;
    case NODE_SUB:
        StoreBits(left, a - ConvertIntegerBits(right, type));
        return 0;
    case NODE_MUL:
        StoreBits(left, a * ConvertIntegerBits(right, type));
        return 0;
    case NODE_BIT_AND:
        StoreBits(left, a & ConvertIntegerBits(right, type));
        return 0;
    case NODE_BIT_OR:
        StoreBits(left, a | ConvertIntegerBits(right, type));
        return 0;
    case NODE_BIT_XOR:
        StoreBits(left, a ^ ConvertIntegerBits(right, type));
        return 0;
    case NODE_DIV:
        return left.Divide(&right);
    case NODE_MOD:
        return left.Modulus(&right);
    case NODE_SHIFT_LEFT:
        return left.ShiftLeft(&right);
    default:
        return left.ShiftRight(&right);
    }
}

RVariant MakeInt(int value)
{
    return RVariant(kInt, value);
}

// The parser evaluates enumerator values through the interpreter, so constants may use any operator.
struct EnumEvaluatorInstaller
{
    EnumEvaluatorInstaller() { R_SetEnumValueEvaluator(&RCompile::EnumValueHook); }
} sEnumEvaluatorInstaller;

} // namespace

int RCompile::EnumValueHook(RCompile* compile, _node* expression, RVariant* value)
{
    try {
        *value = compile->DoExpression(expression, 0);
    } catch (const ERuntimeError&) {
        return -1;
    } catch (const EExitException&) {
        // The parse cannot go on half-built: the enum fails like any other error in it.
        return -1;
    }
    return value->IsSimpleType() ? 0 : -2;
}

void RCompile::EvaluateHook(RCompile* compile, _node* expression, RVariant* value, int asReference)
{
    *value = compile->DoExpression(expression, asReference);
}

namespace {

// Whether node has the shape `name[index].member`.
bool IsElementMember(const _node* node)
{
    return node && node->kind == NODE_VARIABLE && node->left && node->right;
}

// The changes of the names a remembered look-up of node depends on: its own and, for `name[index].member`, the
// member's. Counts only grow, so their sum moves whenever one of them does. Outside every structure (no scope) a
// name without a member is looked for in the frame's locals and the top-level variables only, so changes to
// structures' members leave it alone.
[[gnu::always_inline]] inline Ruint64 NameChangesOf(const _node* node, const RVariable* scope)
{
    const _node* member = node->right;
    Ruint64 changes = RQuickList::NameChanges(node->nameCounter, scope || member);
    if (member && member->kind == NODE_VARIABLE)
        changes += RQuickList::NameChanges(member->nameCounter);
    return changes;
}

// The entry of a node's look-up slot in one of the caches kept by slot; null for a node without one.
template <class Entry>
[[gnu::always_inline]] inline Entry* CacheSlot(std::vector<Entry>& cache, unsigned int slot, unsigned int handedOut)
{
    if (slot - 1 < cache.size()) // slot 0 wraps around
        return &cache[slot - 1];
    // Nodes of other compiles (a watch looking into its program, say) may bring slots past this compile's own.
    if (slot == 0 || slot > std::max(handedOut, 1u << 20))
        return nullptr;
    cache.resize(std::max<size_t>(slot, handedOut));
    return &cache[slot - 1];
}

} // namespace

[[gnu::always_inline]] inline RCompile::RLookupCacheEntry* RCompile::LookupCacheEntry(const _node* node)
{
    return CacheSlot(lookupCache, node->lookupSlot, lookupSlots);
}

[[gnu::always_inline]] inline bool RCompile::LookupCacheHolds(const RLookupCacheEntry* entry, const _node* node) const
{
    return entry && entry->node == node && entry->nameChanges == NameChangesOf(node, currentStruct) &&
           entry->locals == locals && entry->currentStruct == currentStruct &&
           entry->enumConstantCount == enumConstants.size() && entry->scriptMode == scriptMode;
}

[[gnu::always_inline]] inline RVariable* RCompile::CachedLocal(const _node* node)
{
    if (node->kind != NODE_VARIABLE || node->left || node->right || (scriptMode != 0 && parent))
        return nullptr;
    const RLookupCacheEntry* entry = LookupCacheEntry(node);
    if (!LookupCacheHolds(entry, node))
        return nullptr;
    RVariable* found = entry->found;
    return found->IsLocal() && !(found->flags & FLAG_STRUCT) ? found : nullptr;
}

[[gnu::always_inline]] inline RVariable* RCompile::CachedIndexedLocal(const _node* node)
{
    if (node->kind != NODE_VARIABLE || !node->left || node->right || (scriptMode != 0 && parent))
        return nullptr;
    const RLookupCacheEntry* entry = LookupCacheEntry(node);
    return LookupCacheHolds(entry, node) ? entry->found : nullptr;
}

void RCompile::RememberIndexedLocal(const _node* node, const RLookupCacheEntry& before, const RVariable* element)
{
    // Only a look-up whose terms held throughout: the index expression may have declared or run anything.
    RLookupCacheEntry* entry = LookupCacheEntry(node);
    RVariable* array = element->parent;
    if (!entry || !(element->flags & FLAG_ARRAY_ELEMENT) || !element->IsTemporary() || !array || !array->IsLocal() ||
        (array->flags & FLAG_STRUCT) || array->duplicate != -1 || !array->value || !array->value->IsArray())
        return;
    RLookupCacheEntry now{node, before.nameChanges, locals, currentStruct, enumConstants.size(), scriptMode, array};
    if (now.locals != before.locals || now.currentStruct != before.currentStruct ||
        now.enumConstantCount != before.enumConstantCount || now.scriptMode != before.scriptMode)
        return;
    *entry = now;
}

RVariant RCompile::DoConstant(_node* node)
{
    const auto* constant = static_cast<const RVariant*>(node->value);
    return constant ? *constant : RVariant();
}

void RCompile::MachineStackFull(const _node* node)
{
    RuntimeError(node, "%s", "Functions nested too deeply. Check for infinite recursion.");
}

RVariant RCompile::DoExpression(_node* node, int reference)
{
    UpdateProgress(node, 0);
    CheckMachineStack(node);
    if (!node)
        return RVariant();

    switch (node->kind) {
    case NODE_CALL:
        return DoFunctionCall(node);
    case NODE_LIST:
        DoExpression(node->left, 0);
        return DoExpression(node->right, reference);
    case NODE_PRE_INC:
    case NODE_PRE_DEC:
    case NODE_POST_INC:
    case NODE_POST_DEC: {
        simpleStruct = 0;
        const bool increment = node->kind == NODE_PRE_INC || node->kind == NODE_POST_INC;
        RVariable* local = CachedLocal(node->left);
        TemporaryGuard target(
            local && !(local->flags & FLAG_CONST) ? local : DoVariable(node->left, 0, this, 0, nullptr, 1).variable);
        RVariable* variable = target.Get();
        if (!variable->value)
            RuntimeError(node, "%s",
                         increment ? "Incompatible types for increment operation."
                                   : "Incompatible types for decrement operation.");
        const RVariant before = *variable->value;
        if (rvariant::IsIntegerCode(before.type)) {
            const Ruint64 bits = rvariant::LoadBits(before);
            rvariant::StoreBits(*variable->value, increment ? bits + 1 : bits - 1);
        } else {
            const RVariant one(kUInt, 1);
            RVariant step;
            if (step.Cast(&one, variable->value->type) < 0)
                RuntimeError(node, "%s",
                             increment ? "Incompatible types for increment operation."
                                       : "Incompatible types for decrement operation.");
            CheckOperation(this, node, increment ? variable->value->Add(&step) : variable->value->Subtract(&step));
        }
        RVariant after = *variable->value;
        target.Release();
        WriteBackVariable(node, variable);
        return node->kind == NODE_PRE_INC || node->kind == NODE_PRE_DEC ? after : before;
    }
    case NODE_CONSTANT:
        return DoConstant(node);
    case NODE_VARIABLE:
    case NODE_PARENTOF:
    case NODE_THIS: {
        // A local scalar whose look-up is remembered needs no temporary and no error bookkeeping.
        if (RVariable* local = CachedLocal(node)) {
            if (!(local->flags & FLAG_CONST))
                simpleStruct = 0;
            if (reference)
                return RVariant(RVariant::kReference, local, 0);
            if (!local->value)
                RuntimeError(node, "%s", "Incompatible types for operation.");
            return *local->value;
        }
        // An element of a local array or string whose look-up is remembered: read in place, checked as the
        // look-up checks it.
        if (RVariable* array = useIntegerPrograms && !reference ? CachedIndexedLocal(node) : nullptr) {
            const int index = DoArrayIndex(node->left, this);
            simpleStruct = 0;
            if (!array->value || !array->value->IsArray())
                RuntimeError(node, "Variable '%s' is not an array.", array->name.c_str());
            if (index >= array->value->length)
                RuntimeError(node, "%s", "Array index out of range.");
            RVariant element(array->value->type - RVariant::kArray);
            if (element.GetItem(array->value, index) < 0)
                RuntimeError(node, "%s", "Error in array access. Operation not allowed.");
            return element;
        }
        const bool indexedName = useIntegerPrograms && !reference && node->kind == NODE_VARIABLE && node->left &&
                                 !node->right && !(scriptMode != 0 && parent);
        const RLookupCacheEntry before{
            node, NameChangesOf(node, currentStruct), locals, currentStruct, enumConstants.size(), scriptMode, nullptr};
        RVariable* variable = nullptr;
        if (useIntegerPrograms && IsElementMember(node) && reference != 1) {
            const int index = DoArrayIndex(node->left, this);
            if (RVariant value; ReadCachedElementMember(node, index, value)) {
                simpleStruct = 0;
                return value;
            }
            if (RVariant value; ReadFileValue(node, index, value)) {
                CacheElementMember(node, index);
                return value;
            }
            variable = DoVariableAt(node, index, 1, this, 0, nullptr, 1).variable;
            CacheElementMember(node, index);
        } else if (reference != 1 && node->kind == NODE_VARIABLE) {
            const int index = node->left ? DoArrayIndex(node->left, this) : -1;
            if (RVariant value; ReadFileValue(node, index, value))
                return value;
            variable = DoVariableAt(node, index, 1, this, 0, nullptr, 1).variable;
            if (indexedName)
                RememberIndexedLocal(node, before, variable);
        } else {
            variable = DoVariable(node, 1, this, 0, nullptr, 1).variable;
            if (indexedName)
                RememberIndexedLocal(node, before, variable);
        }
        if (!(variable->IsLocal() && (variable->flags & FLAG_CONST)))
            simpleStruct = 0;
        if (reference)
            return RVariant(RVariant::kReference, variable, 0);
        TemporaryGuard guard(variable);
        if (!variable->value)
            RuntimeError(node, "%s", "Incompatible types for operation.");
        return *variable->value;
    }
    case NODE_MUL:
    case NODE_DIV:
    case NODE_MOD:
    case NODE_ADD:
    case NODE_SUB:
    case NODE_BIT_AND:
    case NODE_BIT_OR:
    case NODE_BIT_XOR:
    case NODE_SHIFT_LEFT:
    case NODE_SHIFT_RIGHT: {
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        RVariant left = DoExpression(node->left, 0);
        if (node->kind == NODE_SUB && !node->right) {
            CheckOperation(this, node, left.Negate());
            return left;
        }
        const RVariant right = DoExpression(node->right, 0);
        const int type = RIntegerProgram::OperationType(node->kind, left.type, right.type, calculatorRun);
        if (rvariant::IsIntegerCode(left.type) && rvariant::IsIntegerCode(right.type)) {
            if (const int code = IntegerOperation(node->kind, left, right, type))
                CheckOperation(this, node, code);
            return left;
        }
        if (type != left.type)
            CheckOperation(this, node, left.Cast(&left, type));
        int code = 0;
        switch (node->kind) {
        case NODE_MUL:
            code = left.Multiply(&right);
            break;
        case NODE_DIV:
            code = left.Divide(&right);
            break;
        case NODE_MOD:
            code = left.Modulus(&right);
            break;
        case NODE_ADD:
            code = left.Add(&right);
            break;
        case NODE_SUB:
            code = left.Subtract(&right);
            break;
        case NODE_BIT_AND:
            code = left.And(&right);
            break;
        case NODE_BIT_OR:
            code = left.Or(&right);
            break;
        case NODE_BIT_XOR:
            code = left.Xor(&right);
            break;
        case NODE_SHIFT_LEFT:
            code = left.ShiftLeft(&right);
            break;
        default:
            code = left.ShiftRight(&right);
            break;
        }
        CheckOperation(this, node, code);
        return left;
    }
    case NODE_BIT_NOT: {
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        RVariant value = DoExpression(node->left, 0);
        CheckOperation(this, node, value.Invert());
        return value;
    }
    case NODE_NOT:
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        return MakeInt(DoCondition(node->left) ? 0 : 1);
    case NODE_AND:
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        return MakeInt(DoCondition(node->left) && DoCondition(node->right) ? 1 : 0);
    case NODE_OR:
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        return MakeInt(DoCondition(node->left) || DoCondition(node->right) ? 1 : 0);
    case NODE_LT:
    case NODE_GT:
    case NODE_LE:
    case NODE_GE:
    case NODE_EQ:
    case NODE_NE:
        if (RVariant fast; TryIntegerExpression(node, fast, false))
            return fast;
        return MakeInt(DoLogicalOperand(node));
    case NODE_ASSIGN:
        return DoAssignOp(node);
    case NODE_SIZEOF:
        return DoSizeof(node);
    case NODE_TERNARY:
        return DoTernary(node);
    case NODE_CAST:
        return DoCast(node);
    case NODE_EXISTS:
        return DoExists(node);
    case NODE_STARTOF:
        return DoStartof(node);
    case NODE_FUNCTION_EXISTS:
        simpleStruct = 0;
        return DoFunctionExists(node);
    default:
        return RVariant();
    }
}

void RCompile::WriteBackVariable(_node* node, RVariable* variable)
{
    TemporaryGuard guard(variable);
    if (variable->flags & FLAG_ARRAY_ELEMENT) {
        if (!variable->parent || !variable->parent->value ||
            variable->value->SetItem(variable->parent->value, int(variable->start)) < 0)
            RuntimeError(node, "%s", "Error in array access. Operation not allowed.");
        return;
    }
    if (variable->IsLocal())
        return;
    if (scriptMode == 0 && !calculatorRun)
        RuntimeError(node, "%s",
                     "Could not assign to a non-local variable in a template. Use a script or the calculator to "
                     "edit this file.");
    guard.Release();
    UpdateVariable(node, variable, 1);
}

int RCompile::DoCondition(_node* node)
{
    // A program's bits are zero-extended: they are its truth without a value made of them.
    unsigned visited = 1;
    bool readMutable = false;
    Ruint64 bits = 0;
    int type = 0;
    if (RunIntegerProgram(node, bits, type, visited, readMutable)) {
        CountIntegerNodes(node, visited, readMutable);
        return bits != 0;
    }
    if (RVariant walked; HasIntegerShape(node) && DoIntegerExpression(node, walked, visited, readMutable)) {
        CountIntegerNodes(node, visited, readMutable);
        return rvariant::LoadBits(walked) != 0;
    }
    // A comparison that is no integer program now would not be one a moment later in DoExpression either: what
    // DoExpression does for it, without trying again (a loop's test of a string length, say).
    if (node && node->kind >= NODE_LT && node->kind <= NODE_NE) {
        UpdateProgress(node, 0);
        CheckMachineStack(node);
        return DoLogicalOperand(node) != 0;
    }
    const RVariant value = DoExpression(node, 0);
    // The same answer as a comparison with an unsigned 0, without converting both sides on every loop test.
    const int zero = value.IsZero();
    if (zero < 0)
        RuntimeError(node, "%s", "Comparison did not evaluate to an integral type.");
    return zero == 0;
}

int RCompile::DoLogicalOperand(_node* node)
{
    // The right side first, as the language has always done; side effects depend on it.
    const RVariant right = DoExpression(node->right, 0);
    const RVariant left = DoExpression(node->left, 0);
    const int result = left.Compare(&right);
    if (result == -2)
        RuntimeError(node, "%s", "Types not compatible in comparison.");
    if (node->kind < NODE_LT || node->kind > NODE_NE)
        RuntimeError(node, "%s", "Syntax error in logical comparison.");
    return RIntegerProgram::ComparisonResult(node->kind, result);
}

bool RCompile::HasIntegerShape(_node* node)
{
    if (!node)
        return false;
    // Another thread may evaluate the same tree (a watch); both find the same answer.
    std::atomic_ref<unsigned char> shape(node->integerShape);
    const unsigned char known = shape.load(std::memory_order_relaxed);
    if (known != kIntegerShapeUnknown)
        return known == kIntegerShapeYes;
    bool yes = false;
    switch (node->kind) {
    case NODE_CONSTANT: {
        const auto* constant = static_cast<const RVariant*>(node->value);
        yes = constant && rvariant::IsIntegerCode(constant->type);
        break;
    }
    case NODE_VARIABLE:
        yes = !node->right && node->lookupSlot != 0 && (!node->left || HasIntegerShape(node->left));
        break;
    case NODE_SUB:
        yes = HasIntegerShape(node->left) && (!node->right || HasIntegerShape(node->right));
        break;
    case NODE_NOT:
    case NODE_BIT_NOT:
        yes = HasIntegerShape(node->left);
        break;
    case NODE_MUL:
    case NODE_DIV:
    case NODE_MOD:
    case NODE_ADD:
    case NODE_BIT_AND:
    case NODE_BIT_OR:
    case NODE_BIT_XOR:
    case NODE_SHIFT_LEFT:
    case NODE_SHIFT_RIGHT:
    case NODE_AND:
    case NODE_OR:
    case NODE_LT:
    case NODE_GT:
    case NODE_LE:
    case NODE_GE:
    case NODE_EQ:
    case NODE_NE:
        yes = HasIntegerShape(node->left) && HasIntegerShape(node->right);
        break;
    default:
        break;
    }
    shape.store(yes ? kIntegerShapeYes : kIntegerShapeNo, std::memory_order_relaxed);
    return yes;
}

namespace {

// The program of node in these roles, made anew: the node has none yet, or it served other roles.
RIntegerProgram* NewIntegerProgram(RCompile* compile, _node* node, _node* expression, _node* target)
{
    const unsigned int slot = node->programSlot;
    if (slot - 1 >= compile->integerPrograms.size()) { // slot 0 wraps around
        // Nodes of other compiles may bring slots past this compile's own, as in the look-up cache.
        if (slot == 0 || slot > std::max(compile->programSlots, 1u << 20))
            return nullptr;
        compile->integerPrograms.resize(std::max<size_t>(slot, compile->programSlots));
    }
    std::unique_ptr<RIntegerProgram>& program = compile->integerPrograms[slot - 1];
    program = std::make_unique<RIntegerProgram>(node, expression, expression && RCompile::HasIntegerShape(expression),
                                                target);
    return program->Usable() ? program.get() : nullptr;
}

} // namespace

[[gnu::always_inline]] inline RIntegerProgram* RCompile::IntegerProgramOf(_node* node, _node* expression, _node* target)
{
    if (!useIntegerPrograms || !node)
        return nullptr;
    const unsigned int slot = node->programSlot;
    if (slot - 1 < integerPrograms.size()) {
        RIntegerProgram* program = integerPrograms[slot - 1].get();
        if (program && program->Serves(node, expression, target))
            return program->Usable() ? program : nullptr;
    }
    return NewIntegerProgram(this, node, expression, target);
}

namespace {

// Binds the program's names as the look-up cache answers them now. A name the cache does not know yet is left to
// the walk, which teaches it.
bool RebindIntegerProgram(RCompile* compile, RIntegerProgram& program, const RIntegerProgram::Binding& binding)
{
    std::vector<RVariable*>& names = compile->programNames;
    names.clear();
    for (_node* name : program.Names()) {
        RVariable* local = name->left ? compile->CachedIndexedLocal(name) : compile->CachedLocal(name);
        if (!local) {
            program.Unbind();
            return false;
        }
        names.push_back(local);
    }
    return program.Bind(binding, names);
}

} // namespace

[[gnu::always_inline]] inline bool RCompile::BindIntegerProgram(RIntegerProgram& program)
{
    // NameChangesOf of each name, but each counter once: counts only grow, so the sum moves whenever one does.
    const bool members = currentStruct != nullptr;
    Ruint64 nameChanges = 0;
    for (const unsigned short counter : program.NameCounters())
        nameChanges += RQuickList::NameChanges(counter, members);
    const RIntegerProgram::Binding binding{nameChanges,          locals,     currentStruct,
                                           enumConstants.size(), scriptMode, calculatorRun};
    return program.BoundTo(binding) || (!program.RefusedUnder(binding) && RebindIntegerProgram(this, program, binding));
}

[[gnu::always_inline]] inline bool RCompile::RunIntegerProgram(_node* node, Ruint64& bits, int& type, unsigned& visited,
                                                               bool& readMutable)
{
    RIntegerProgram* program = IntegerProgramOf(node, node, nullptr);
    if (!program || !BindIntegerProgram(*program) || !program->Run(bits, type, visited))
        return false;
    if (program->ReadsMutable())
        readMutable = true;
    return true;
}

bool RCompile::TryIntegerExpression(_node* node, RVariant& result, bool countNode)
{
    unsigned visited = countNode ? 1 : 0;
    bool readMutable = false;
    Ruint64 bits = 0;
    int type = 0;
    if (RunIntegerProgram(node, bits, type, visited, readMutable)) {
        result.type = type;
        result.data.uq = bits;
    } else if (!HasIntegerShape(node) || !DoIntegerExpression(node, result, visited, readMutable)) {
        return false;
    }
    CountIntegerNodes(node, visited, readMutable);
    return true;
}

bool RCompile::DoIntegerExpression(_node* node, RVariant& result, unsigned& visited, bool& readMutable)
{
    using namespace rvariant;
    ++visited;
    // Scalars only: result never owns storage, so the payload is copied without RVariant's checks.
    const RVariant* leaf = nullptr;
    switch (node->kind) {
    case NODE_CONSTANT:
        leaf = static_cast<const RVariant*>(node->value);
        break;
    case NODE_VARIABLE: {
        RVariable* local = CachedLocal(node);
        if (!local || !local->value || !IsIntegerCode(local->value->type))
            return false;
        if (!(local->flags & FLAG_CONST))
            readMutable = true;
        leaf = local->value;
        break;
    }
    default:
        if (R_StackNearlyFull())
            return false;
        break;
    }
    if (leaf) {
        result.type = leaf->type;
        result.data = leaf->data;
        return true;
    }
    switch (node->kind) {
    case NODE_NOT:
    case NODE_AND:
    case NODE_OR: {
        if (!DoIntegerExpression(node->left, result, visited, readMutable))
            return false;
        bool value = LoadBits(result) != 0;
        if (node->kind == NODE_NOT) {
            value = !value;
        } else if (node->kind == NODE_AND ? value : !value) {
            if (!DoIntegerExpression(node->right, result, visited, readMutable))
                return false;
            value = LoadBits(result) != 0;
        }
        result = MakeInt(value ? 1 : 0);
        return true;
    }
    case NODE_BIT_NOT:
        return DoIntegerExpression(node->left, result, visited, readMutable) && result.Invert() == 0;
    case NODE_LT:
    case NODE_GT:
    case NODE_LE:
    case NODE_GE:
    case NODE_EQ:
    case NODE_NE: {
        RVariant right;
        if (!DoIntegerExpression(node->right, right, visited, readMutable) ||
            !DoIntegerExpression(node->left, result, visited, readMutable))
            return false;
        const int compared = result.Compare(&right);
        if (compared == -2)
            return false;
        result = MakeInt(RIntegerProgram::ComparisonResult(node->kind, compared));
        return true;
    }
    default: {
        if (!DoIntegerExpression(node->left, result, visited, readMutable))
            return false;
        if (node->kind == NODE_SUB && !node->right)
            return result.Negate() == 0;
        RVariant right;
        if (!DoIntegerExpression(node->right, right, visited, readMutable))
            return false;
        return IntegerOperation(node->kind, result, right,
                                RIntegerProgram::OperationType(node->kind, result.type, right.type, calculatorRun)) ==
               0;
    }
    }
}

RVariant RCompile::DoTernary(_node* node)
{
    return DoCondition(static_cast<_node*>(node->value)) ? DoExpression(static_cast<_node*>(node->aux1), 0)
                                                         : DoExpression(static_cast<_node*>(node->aux2), 0);
}

RVariant RCompile::DoCast(_node* node)
{
    const RVariant value = DoExpression(node->right, 0);
    int typeId = 0;
    int valueType = 0;
    Ruint64 flags = 0;
    RExtraVarData extra;
    RTypedef* type = DoType(node->left, &typeId, &valueType, &flags, &extra, 0);
    if (!type)
        RuntimeError(node, "%s", "Could not perform cast operation.");
    if ((flags & FLAG_OPEN_STRING) && valueType >= 0 && valueType < RVariant::kArray)
        valueType += RVariant::kArray;
    RVariant result;
    if (result.Cast(&value, valueType) < 0)
        RuntimeError(node, "%s", "Could not perform cast operation.");
    return result;
}

RVariant RCompile::DoStartof(_node* node)
{
    simpleStruct = 0;
    TemporaryGuard guard(DoVariable(node->left, 1, this, 0, nullptr, 0).variable);
    RVariable* variable = guard.Get();
    if (variable->IsLocal())
        RuntimeError(node, "Could not compute start of local variable '%s'.", variable->name.c_str());
    return RVariant(kInt64, variable->start - offsetStart);
}

RVariant RCompile::DoExists(_node* node)
{
    simpleStruct = 0;
    TemporaryGuard guard(DoVariable(node->left, 1, this, 1, nullptr, 0).variable);
    return MakeInt(guard.Get() ? 1 : 0);
}

void RCompile::DoDiscardedExpression(_node* node)
{
    if (node && node->kind == NODE_ASSIGN) {
        UpdateProgress(node, 0);
        CheckMachineStack(node);
        if (!DoIntegerAssign(node))
            DoAssignOp(node, false);
        return;
    }
    if (DoIntegerStep(node))
        return;
    // A structure a built-in made for this call is nobody's once its value is dropped.
    const RVariant value = DoExpression(node, 0);
    if (value.IsReference() && value.data.var && value.data.var->IsTemporary())
        delete value.data.var;
}

bool RCompile::DoIntegerStep(_node* node)
{
    if (!node || node->kind < NODE_PRE_INC || node->kind > NODE_POST_DEC)
        return false;
    RIntegerProgram* program = IntegerProgramOf(node, nullptr, node->left);
    RVariable* local = program && BindIntegerProgram(*program) ? program->Target() : CachedLocal(node->left);
    if (!local || (local->flags & FLAG_CONST) || !local->value || !rvariant::IsIntegerCode(local->value->type))
        return false;
    UpdateProgress(node, 0);
    CheckMachineStack(node);
    simpleStruct = 0;
    const bool increment = node->kind == NODE_PRE_INC || node->kind == NODE_POST_INC;
    const Ruint64 bits = rvariant::LoadBits(*local->value);
    rvariant::StoreBits(*local->value, increment ? bits + 1 : bits - 1);
    return true;
}

namespace {

// The outcome of an assignment operator on the target, as DoAssignOp reports it.
void CheckAssignment(RCompile* compile, _node* node, int code)
{
    if (code == -8)
        compile->RuntimeError(node, "%s", "Division by zero.");
    if (code == rvariant::kStringTooLarge)
        compile->RuntimeError(node, "%s", "Could not allocate array. String too large.");
    if (code < 0)
        compile->RuntimeError(node, "%s", "Incompatible types for assignment.");
}

int ApplyAssignment(int op, RVariant* current, const RVariant* right)
{
    switch (op) {
    case '=':
        return current->Assign(right);
    case '+':
        return current->Add(right);
    case '-':
        return current->Subtract(right);
    case '*':
        return current->Multiply(right);
    case '/':
        return current->Divide(right);
    case '%':
        return current->Modulus(right);
    case '&':
        return current->And(right);
    case '|':
        return current->Or(right);
    case '^':
        return current->Xor(right);
    case '<':
        return current->ShiftLeft(right);
    case '>':
        return current->ShiftRight(right);
    default:
        return -1;
    }
}

// An assignment operator on integers as RVariant's operations do it, from the right side's bits and type; false
// for the operators left to them.
[[gnu::always_inline]] inline bool AssignIntegerBits(int op, RVariant& target, Ruint64 bits, int type)
{
    using namespace rvariant;
    const Ruint64 b = RVariant::IsTypeSigned(type) ? static_cast<Ruint64>(SignExtend(bits, ScalarWidth(type))) : bits;
    const Ruint64 a = LoadBits(target);
    switch (op) {
    case '=':
        StoreBits(target, b);
        return true;
    case '+':
        StoreBits(target, a + b);
        return true;
    case '-':
        StoreBits(target, a - b);
        return true;
    case '*':
        StoreBits(target, a * b);
        return true;
    case '&':
        StoreBits(target, a & b);
        return true;
    case '|':
        StoreBits(target, a | b);
        return true;
    case '^':
        StoreBits(target, a ^ b);
        return true;
    default:
        return false;
    }
}

} // namespace

bool RCompile::DoIntegerAssign(_node* node)
{
    // A bound program found every name an integer, the target too: the target needs no look-up of its own.
    if (RIntegerProgram* program = IntegerProgramOf(node, node->right, node->left);
        program && BindIntegerProgram(*program) && !(program->Target()->flags & FLAG_CONST) &&
        program->Target()->value && rvariant::IsIntegerCode(program->Target()->value->type)) {
        unsigned visited = 1;
        Ruint64 bits = 0;
        int type = 0;
        if (program->Run(bits, type, visited)) {
            CountIntegerNodes(node->right, visited, program->ReadsMutable());
            simpleStruct = 0;
            RVariant* current = program->Target()->value;
            if (!AssignIntegerBits(node->op, *current, bits, type)) {
                RVariant right;
                right.type = type;
                right.data.uq = bits;
                CheckAssignment(this, node, ApplyAssignment(node->op, current, &right));
            }
            return true;
        }
    }
    // A remembered local that holds no integer (text += part) takes neither way below.
    RVariable* local = CachedLocal(node->left);
    if (!local || (local->flags & FLAG_CONST) || !local->value || !rvariant::IsIntegerCode(local->value->type))
        return false;
    RVariant right;
    if (useIntegerPrograms && IsElementMember(node->right)) {
        // s += recs[i].a: what DoAssignOp does for a local target, without its look-ups.
        simpleStruct = 0;
        right = DoExpression(node->right, 0);
        if (rvariant::IsIntegerCode(right.type) &&
            AssignIntegerBits(node->op, *local->value, rvariant::LoadBits(right), right.type))
            return true;
    } else if (!TryIntegerExpression(node->right, right, true)) {
        return false;
    }
    simpleStruct = 0;
    // A local in its list: nothing to write back.
    CheckAssignment(this, node, ApplyAssignment(node->op, local->value, &right));
    return true;
}

RVariant RCompile::DoAssignOp(_node* node, bool keepResult)
{
    simpleStruct = 0;
    RVariable* local = CachedLocal(node->left);
    TemporaryGuard guard(
        local && !(local->flags & FLAG_CONST) ? local : DoVariable(node->left, 0, this, 0, nullptr, 1).variable);
    RVariable* target = guard.Get();

    const bool structCopy = node->op == '=' && (target->flags & FLAG_STRUCT) && target->IsLocal();
    // A local string on the right is read where it is: s += s would otherwise copy the whole text first.
    RVariable* rightLocal = structCopy ? nullptr : CachedLocal(node->right);
    const RVariant* borrowed =
        rightLocal && rightLocal->value && rightLocal->value->IsArray() ? rightLocal->value : nullptr;
    RVariant value = borrowed ? RVariant() : DoExpression(node->right, structCopy ? 1 : 0);
    if (structCopy && value.IsReference()) {
        TemporaryGuard source(value.data.var);
        if (value.data.var)
            CopyLocalStruct(node, target, value.data.var);
        return RVariant();
    }
    if (!target->value)
        RuntimeError(node, "%s", "Invalid types for assignment.");

    RVariant* current = target->value;
    const RVariant* right = borrowed ? borrowed : &value;
    const int code = ApplyAssignment(node->op, current, right);
    CheckAssignment(this, node, code);
    if (code == 2) {
        if (!(target->flags & (FLAG_OPEN_STRING | FLAG_NO_WARN)))
            Warn(node, kWarnStringExpanded, "%s", "String was automatically expanded.");
        stringExpanded = 1;
    }
    RVariant result = keepResult ? *current : RVariant();
    guard.Release();
    WriteBackVariable(node, target);
    return result;
}

int RCompile::DoArrayIndex(_node* index, RCompile* origin)
{
    RCompile* compile = origin ? origin : this;
    RVariant value;
    const RVariant* read = &value;
    // A local index is read where it is, counted and checked as DoExpression would.
    if (RVariable* local = compile->useIntegerPrograms ? compile->CachedLocal(index) : nullptr; local && local->value) {
        compile->UpdateProgress(index, 0);
        compile->CheckMachineStack(index);
        if (!(local->flags & FLAG_CONST))
            compile->simpleStruct = 0;
        read = local->value;
    } else {
        value = compile->DoExpression(index, 0);
    }
    RVariant converted;
    if (!read->IsSimpleType() || converted.Cast(read, kInt) < 0)
        compile->RuntimeError(index, "%s", "Array index was not an integral type.");
    if (converted.data.i < 0)
        compile->RuntimeError(index, "%s", "Array index was negative.");
    return converted.data.i;
}

RVariable* RCompile::LocateLocalVariable(RVariable* variable, _node* node, int index, int, RCompile*, int,
                                         RStructAccessError*, int)
{
    if (!variable->IsLocal())
        RuntimeError(node, "%s", "Internal error - local variable access.");
    if (variable->flags & FLAG_STRUCT)
        return variable;
    if (node->right)
        RuntimeError(node, "Operator '.' not allowed on variable '%s'.", variable->name.c_str());
    if (index < 0)
        return variable;
    if (!variable->value || !variable->value->IsArray())
        RuntimeError(node, "Variable '%s' is not an array.", variable->name.c_str());
    if (index >= variable->value->length)
        RuntimeError(node, "%s", "Array index out of range.");

    TemporaryGuard element(new RVariable);
    RVariable* result = element.Get();
    result->name = "__";
    result->flags = FLAG_LOCAL | FLAG_TEMPORARY | FLAG_ARRAY_ELEMENT | (variable->flags & FLAG_ENUM);
    result->typeId = variable->typeId;
    result->parent = variable;
    result->start = index;
    result->value = new RVariant(variable->value->type - RVariant::kArray);
    if (result->value->GetItem(variable->value, index) < 0)
        RuntimeError(node, "%s", "Error in array access. Operation not allowed.");
    return element.Release();
}

namespace {

// A temporary standing for a file variable or one of its elements; it shares a structure's members.
RVariable* NewFileTemporary(const RVariable* source, int index)
{
    auto* copy = new RVariable;
    copy->name = source->name;
    copy->typeId = source->typeId;
    copy->parent = source->parent;
    copy->declaration = source->declaration;
    copy->duplicate = source->duplicate;
    copy->ShareAttributes(*source);
    copy->color = source->color;
    if (index >= 0) {
        copy->flags = (source->flags & ~(FLAG_REFERENCE | FLAG_OPEN_STRING | FLAG_TEMPORARY)) | FLAG_TEMPORARY;
        copy->count = -1;
        copy->size = source->size / source->count;
        copy->start = source->start + Rint64(index) * copy->size;
    } else {
        copy->flags = source->flags | FLAG_TEMPORARY;
        copy->start = source->start;
        copy->size = source->size;
        copy->count = source->count;
        copy->bitWidth = source->bitWidth;
        copy->bitOffset = source->bitOffset;
    }
    if (source->children) {
        copy->children = source->children;
        copy->value = source->value;
        copy->flags |= FLAG_REFERENCE;
    } else {
        copy->flags &= ~FLAG_REFERENCE;
        copy->value = new RVariant;
    }
    return copy;
}

} // namespace

RVariable* RCompile::LocateStructureVariable(RQuickList* list, _node* node, int index, int read, RCompile* origin,
                                             int noError, RStructAccessError* accessError, int readBytes)
{
    RVariable* found = nullptr;
    if (node->kind == NODE_THIS) {
        found = currentStruct;
    } else if (node->kind == NODE_PARENTOF) {
        TemporaryGuard inner(DoVariable(node->left, read, origin, noError, accessError, 0).variable);
        RVariable* named = inner.Get();
        found = named ? named->parent : nullptr;
    } else {
        const char* name = NameOf(node);
        if (index >= 0) {
            found = FindInList(this, list, name, index);
            if (found)
                index = -1;
        }
        if (!found)
            found = FindInList(this, list, name, -1);
    }
    if (!found)
        return nullptr;

    if (_node* path = node->right) {
        if (!(found->flags & FLAG_STRUCT)) {
            if (node->kind == NODE_THIS)
                RuntimeError(node, "%s", "Could not use '.' operator on variable 'this'.");
            if (node->kind == NODE_PARENTOF)
                RuntimeError(node, "%s", "Could not use '.' operator on parentof.");
            RuntimeError(node, "Could not use '.' operator on variable '%s'.", found->name.c_str());
        }
        if (index >= 0 && index >= (found->count < 0 ? 1 : found->count))
            RuntimeError(node, "%s", "Array index out of bounds.");
        if ((found->flags & FLAG_SIZE_FUNC) && !(found->flags & FLAG_LOADED) && !found->IsLocal())
            LoadVariableChildren(found, 0);
        const int memberIndex = path->left ? DoArrayIndex(path->left, origin) : -1;
        RStructAccessError ownError;
        RVariable* member = LocateStructureVariable(found->children, path, memberIndex, read, origin, noError,
                                                    accessError ? accessError : &ownError, 0);
        if (!member) {
            if (accessError && accessError->typeId < 0) {
                accessError->typeId = found->typeId;
                accessError->member = NameOf(path);
            }
            if (noError || accessError)
                return nullptr;
            RuntimeError(path, "Variable '%s' is not a member of the structure.", NameOf(path));
        }
        if (member->IsTemporary() && !member->IsLocal()) {
            TemporaryGuard guard(member);
            if (found->IsReference())
                member->start = UpdateStartForReference(found, member, member->start);
            if (index > 0 && found->count > 0)
                member->start += Rint64(index) * (found->size / found->count);
            if (readBytes && !member->children)
                ReadStructureVariable(node, member, 0);
            return guard.Release();
        }
        return member;
    }
    return FoundVariable(found, node, index, read, origin, noError, accessError, readBytes);
}

RVariable* RCompile::FoundVariable(RVariable* found, _node* node, int index, int read, RCompile* origin, int noError,
                                   RStructAccessError* accessError, int readBytes)
{
    if (found->IsLocal()) {
        if (found->flags & FLAG_STRUCT)
            return found;
        return LocateLocalVariable(found, node, index, read, origin, noError, accessError, readBytes);
    }

    if (index >= 0) {
        if (found->count < 0) {
            if (index != 0)
                RuntimeError(node, "Could not perform array access on variable '%s'.", found->name.c_str());
            index = -1;
        } else if (index >= found->count) {
            RuntimeError(node, "%s", "Array index out of bounds.");
        }
    }
    TemporaryGuard guard(NewFileTemporary(found, index));
    RVariable* temporary = guard.Get();
    // An opcode array's elements are its instructions, not its bytes.
    if (index >= 0 && found->Attributes().disasmMode && GetVariableValueType(found) == kTypeOpcode)
        LocateInstruction(node, found, index, temporary);
    if (readBytes && !temporary->children)
        ReadStructureVariable(node, temporary, 0);
    return guard.Release();
}

namespace {

RCompile::RVariableLookup LookUpName(RCompile* compile, _node* node, int index, int read, RCompile* origin, int noError,
                                     RCompile::RStructAccessError* accessError, int readBytes)
{
    // A plain name's list entry can be remembered; a script with a parent may continue in the parent's lists,
    // which the cache does not follow. A look-up handed on to another compile leaves that compile's cache alone:
    // it may be running on another thread.
    const bool plain = node->kind == NODE_VARIABLE && !node->left && !node->right;
    RCompile::RLookupCacheEntry* cached = plain && origin == compile && !(compile->scriptMode != 0 && compile->parent)
                                              ? compile->LookupCacheEntry(node)
                                              : nullptr;
    if (compile->LookupCacheHolds(cached, node))
        return {compile->FoundVariable(cached->found, node, -1, read, origin, noError, accessError, readBytes),
                compile};

    const char* name = NameOf(node);
    if (auto constant = compile->FindEnumConstant(name))
        return {constant.release(), compile};
    // Taken before the walk: reading a file variable may load on-demand members and so change lists.
    const RVariable* scope = compile->currentStruct;
    const Ruint64 nameChanges = NameChangesOf(node, scope);
    RVariable* listEntry = nullptr;
    auto locate = [&](RQuickList* list) -> RVariable* {
        if (!plain)
            return compile->LocateStructureVariable(list, node, index, read, origin, noError, accessError, readBytes);
        listEntry = FindInList(compile, list, name, -1);
        return listEntry ? compile->FoundVariable(listEntry, node, -1, read, origin, noError, accessError, readBytes)
                         : nullptr;
    };
    RVariable* found = nullptr;
    if (compile->locals)
        found = locate(compile->locals);
    if (!found && compile->scriptMode != 0 && compile->watchRun && compile->parent) {
        const int savedWatch = compile->parent->watchRun;
        compile->parent->watchRun = 1;
        const auto result = LookUpName(compile->parent, node, index, read, origin, noError, accessError, readBytes);
        compile->parent->watchRun = savedWatch;
        return result;
    }
    for (RVariable* scope = compile->currentStruct; !found && scope; scope = scope->parent) {
        found = locate(scope->children);
        // A script sees only the structure it is in.
        if (compile->scriptMode != 0)
            break;
    }
    if (!found && compile->variables)
        found = locate(compile->variables.get());
    if (found) {
        // The count was taken for the scope the walk started in.
        if (cached && listEntry && compile->currentStruct == scope)
            *cached = {node,
                       nameChanges,
                       compile->locals,
                       compile->currentStruct,
                       compile->enumConstants.size(),
                       compile->scriptMode,
                       listEntry};
        return {found, compile};
    }
    if (compile->scriptMode != 0 && compile->parent) {
        const auto result = LookUpName(compile->parent, node, index, read, origin, 1, accessError, readBytes);
        if (result.variable)
            return result;
    }
    if (auto constant = compile->FindConstant(name))
        return {constant.release(), compile};
    return {};
}

} // namespace

namespace {

// An array of structures on the file whose elements lie one after another, each member at the stride of an element
// from where it is in the first: what LocateStructureVariable works out for `name[index].member` without a call.
bool IsStridedFileArray(const RVariable* array)
{
    return !array->IsLocal() && (array->flags & FLAG_STRUCT) &&
           !(array->flags & (FLAG_REFERENCE | FLAG_SIZE_FUNC | FLAG_COLLAPSIBLE)) && array->duplicate == -1 &&
           array->count >= 1 && array->children;
}

// A member read as one scalar from the file's bytes.
bool IsFileScalar(const RVariable* member)
{
    return !member->IsLocal() && !(member->flags & FLAG_STRUCT) && !member->children && member->count < 0 &&
           member->bitWidth <= 0 && member->size > 0 && member->size <= 16;
}

} // namespace

bool RCompile::ReadCachedElementMember(_node* node, int index, RVariant& value)
{
    const RElementCacheEntry* entry =
        scriptMode != 0 && parent ? nullptr : CacheSlot(elementCache, node->lookupSlot, lookupSlots);
    if (!LookupCacheHolds(entry, node) || !entry->member)
        return false;
    const RVariable* array = entry->found;
    const RVariable* member = entry->member;
    // What may change without a look-up changing: the look-up below reports any of these as it always did.
    if (!IsStridedFileArray(array) || !IsFileScalar(member) || index >= array->count ||
        member->typeId != entry->memberTypeId || member->flags != entry->memberFlags || entry->code == kTypeOpcode ||
        member->size != rbuiltinio::TypeSize(entry->code))
        return false;
    RFile* file = scriptMode == 0 && templateDocument ? templateDocument->GetFile() : targetFile;
    const Rint64 start = member->start + (index > 0 ? Rint64(index) * (array->size / array->count) : 0);
    if (!file || start < 0 || start + member->size > file->GetSize())
        return false;
    unsigned char bytes[16] = {};
    file->ReadBytes(start, member->size, bytes, 1);
    value.type = entry->code;
    value.ReadFromBytes(bytes, (member->flags & FLAG_BIG_ENDIAN) != 0);
    return true;
}

void RCompile::CacheElementMember(_node* node, int index)
{
    RElementCacheEntry* entry =
        scriptMode != 0 && parent ? nullptr : CacheSlot(elementCache, node->lookupSlot, lookupSlots);
    // An entry that holds already said what it could: the names lead elsewhere, or the variables were not plain.
    if (!entry || LookupCacheHolds(entry, node))
        return;
    const Ruint64 nameChanges = NameChangesOf(node, currentStruct);
    RElementCacheEntry found;
    static_cast<RLookupCacheEntry&>(found) = {node,       nameChanges, locals, currentStruct, enumConstants.size(),
                                              scriptMode, nullptr};
    const _node* path = node->right;
    const char* name = NameOf(node);
    // The walk of LookUpName up to the first list that has the name; what it found there stands while the
    // look-up cache's terms hold. Anything else (an enum constant, an element picked by its index) is left to it.
    if (path && path->kind == NODE_VARIABLE && !path->left && !path->right && !FindEnumConstant(name)) {
        RVariable* array = nullptr;
        bool seen = false;
        LookInNameLists(*this, [&](RQuickList* list) {
            RVariable* named = seen || !list ? nullptr : FindInList(this, list, name, -1);
            if (!named)
                return false;
            seen = true;
            if (list->Find(name) == named && !FindInList(this, list, name, index))
                array = named;
            return true;
        });
        RVariable* member =
            array && IsStridedFileArray(array) ? FindInList(this, array->children, NameOf(path), -1) : nullptr;
        // The type of the temporary the look-up makes for the member.
        if (member && IsFileScalar(member) &&
            FindTypedef(member->typeId, (member->flags | FLAG_TEMPORARY) & ~FLAG_REFERENCE, &found.code, nullptr)) {
            found.found = array;
            found.member = member;
            found.memberTypeId = member->typeId;
            found.memberFlags = member->flags;
        }
    }
    *entry = found;
}

// What LookUpName, LocateStructureVariable and FoundVariable would find and read for `name`, `name[index]`,
// `name.member` or `name[index].member[constant]`, taken from the list entries themselves. Whatever would take a
// turn of its own there (an enum constant, a local, a reference, an on-demand structure, an error) is left to them.
bool RCompile::ReadFileValue(_node* node, int index, RVariant& value)
{
    if (node->kind != NODE_VARIABLE || (scriptMode != 0 && parent) || inspectorRun || bookmarkRun)
        return false;
    _node* path = node->right;
    // A member's index is evaluated during the look-up; only a constant one can be taken here without running it
    // twice.
    if (path && (path->kind != NODE_VARIABLE || path->right || (path->left && path->left->kind != NODE_CONSTANT)))
        return false;
    const char* name = NameOf(node);
    if (FindEnumConstant(name))
        return false;
    RVariable* found = nullptr;
    LookInNameLists(*this, [&](RQuickList* list) {
        if (!list)
            return false;
        if (index >= 0 && (found = FindInList(this, list, name, index)))
            index = -1;
        else
            found = FindInList(this, list, name, -1);
        return found != nullptr;
    });
    if (!found || found->IsLocal())
        return false;
    RVariable* variable = found;
    Rint64 offset = 0;
    if (path) {
        if (!(found->flags & FLAG_STRUCT) || (found->flags & (FLAG_REFERENCE | FLAG_SIZE_FUNC)) ||
            (index >= 0 && index >= (found->count < 0 ? 1 : found->count)))
            return false;
        if (index > 0 && found->count > 0)
            offset = Rint64(index) * (found->size / found->count);
        index = path->left ? DoArrayIndex(path->left, this) : -1;
        const char* memberName = NameOf(path);
        variable = nullptr;
        if (index >= 0 && (variable = FindInList(this, found->children, memberName, index)))
            index = -1;
        else
            variable = FindInList(this, found->children, memberName, -1);
        if (!variable || variable->IsLocal())
            return false;
    }
    // The temporary NewFileTemporary would make.
    Ruint64 flags = variable->flags | FLAG_TEMPORARY;
    Rint64 start = variable->start;
    Rint64 size = variable->size;
    Rint64 count = variable->count;
    int bitWidth = variable->bitWidth;
    const int bitOffset = variable->bitOffset;
    if (index >= 0) {
        if (variable->count < 0 ? index != 0 : index >= variable->count)
            return false;
        if (variable->count >= 0) {
            flags = (variable->flags & ~(FLAG_REFERENCE | FLAG_OPEN_STRING | FLAG_TEMPORARY)) | FLAG_TEMPORARY;
            size = variable->size / variable->count;
            start += Rint64(index) * size;
            count = -1;
            bitWidth = 0;
        }
    }
    start += offset;
    flags &= ~FLAG_REFERENCE;
    // Enums, wide and open strings and read functions keep the general path.
    if (variable->children || (flags & (FLAG_STRUCT | FLAG_ENUM | FLAG_WIDE | FLAG_OPEN_STRING | FLAG_READ_FUNC)) ||
        variable->Attributes().readFunction)
        return false;
    int code = -1;
    if (!FindTypedef(variable->typeId, flags, &code, nullptr) || code < 0 || code > kTypeDouble)
        return false;
    RFile* file = scriptMode == 0 && templateDocument ? templateDocument->GetFile() : targetFile;
    if (!file || start < 0 || start + size > file->GetSize() ||
        (count < 0 && bitWidth <= 0 && size != rbuiltinio::TypeSize(code)))
        return false;
    ReadFileBytes(file, start, size, count, bitWidth, bitOffset, (flags & FLAG_BIG_ENDIAN) != 0, code, &value);
    if (count >= 0 && !value.IsArray())
        return false;
    simpleStruct = 0;
    ++fileValueReads;
    return true;
}

RCompile::RVariableLookup RCompile::DoVariable(_node* node, int read, RCompile* origin, int noError,
                                               RStructAccessError* accessError, int readBytes)
{
    if (node->kind != NODE_THIS && node->kind != NODE_PARENTOF) {
        const int index = node->left ? DoArrayIndex(node->left, origin ? origin : this) : -1;
        return DoVariableAt(node, index, read, origin, noError, accessError, readBytes);
    }
    RStructAccessError ownError;
    if (!accessError)
        accessError = &ownError;
    if (!origin)
        origin = this;
    RVariableLookup result;
    const int index = node->kind == NODE_THIS && node->left ? DoArrayIndex(node->left, origin) : -1;
    result.variable = LocateStructureVariable(nullptr, node, index, read, origin, noError, accessError, readBytes);
    result.compile = this;
    if (!result.variable) {
        if (noError)
            return parent ? parent->DoVariable(node, read, origin, 1, accessError, readBytes) : RVariableLookup{};
        RuntimeError(node, "%s",
                     node->kind == NODE_THIS ? "'this' variable is only valid inside a struct or union."
                                             : "'parentof' could not be calculated for this variable.");
    }
    return CheckedAssignable(node, read, result);
}

RCompile::RVariableLookup RCompile::DoVariableAt(_node* node, int index, int read, RCompile* origin, int noError,
                                                 RStructAccessError* accessError, int readBytes)
{
    RStructAccessError ownError;
    accessError = accessError ? accessError : &ownError;
    RVariableLookup result =
        LookUpName(this, node, index, read, origin ? origin : this, noError, accessError, readBytes);
    if (!result.variable) {
        if (noError)
            return {};
        const char* name = NameOf(node);
        if (customFunction)
            RuntimeError(node, "Function or variable '%s' is undefined.", name);
        if (accessError->typeId >= 0) {
            const RTypedef* type = GetTypedef(accessError->typeId);
            RuntimeError(node, "Variable '%s' is not a member of '%s'.", accessError->member.c_str(),
                         type ? type->name.c_str() : "");
        }
        RuntimeError(node, "Variable '%s' is undefined.", name);
    }
    return CheckedAssignable(node, read, result);
}

RCompile::RVariableLookup RCompile::CheckedAssignable(_node* node, int read, RVariableLookup result)
{
    if (!read && (result.variable->flags & FLAG_CONST)) {
        const std::string name = result.variable->name;
        if (result.variable->IsTemporary())
            delete result.variable;
        RuntimeError(node, "Could not assign to constant variable '%s'.", name.c_str());
    }
    return result;
}

void RCompile::DoArgumentList(_node* arguments, RList* values)
{
    for (_node* argument = arguments; argument; argument = argument->right) {
        RVariant value = DoExpression(argument->left, 1);
        values->Add(new RVariant(std::move(value)));
    }
}

void RCompile::FreeArgumentList(RList* values)
{
    if (!values)
        return;
    for (int i = 0; i < values->GetCount(); i++) {
        auto* value = static_cast<RVariant*>(values->Get(i));
        if (value && value->IsReference() && value->data.var && value->data.var->IsTemporary())
            delete value->data.var;
        delete value;
    }
    values->Clear();
}

RVariant RCompile::DoFunctionCall(_node* node)
{
    if (size_t(argumentDepth) == argumentFrames.size())
        argumentFrames.push_back(std::make_unique<RArgumentFrame>());
    RArgumentFrame& frame = *argumentFrames[size_t(argumentDepth)];
    int count = 0;
    for (const _node* argument = node->right; argument; argument = argument->right)
        ++count;
    // Sized before any slot is listed: the list points into the vector.
    if (frame.values.size() < size_t(count)) {
        frame.values.resize(size_t(count));
        frame.kept.resize(size_t(count));
    }
    ArgumentFrameGuard guard(argumentDepth, frame, size_t(count));
    RVariant* slot = frame.values.data();
    RVariant* kept = frame.kept.data();
    // Only small strings own storage here: the guard let the rest go.
    auto owns = [](const RVariant& value) { return value.IsArray() && value.length > 0; };
    // A value is its three fields: exchanged as they are, without the releases of moves.
    auto exchange = [](RVariant& a, RVariant& b) {
        std::swap(a.type, b.type);
        std::swap(a.length, b.length);
        std::swap(a.data, b.data);
    };
    for (_node* argument = node->right; argument; argument = argument->right, ++slot, ++kept) {
        _node* expression = argument->left;
        if (expression && expression->kind == NODE_CONSTANT && expression->value) {
            const auto* constant = static_cast<const RVariant*>(expression->value);
            // A copy into the slot reuses the storage a constant string left there or in kept last time.
            if (constant->IsArray() && !owns(*slot) && owns(*kept))
                exchange(*slot, *kept);
            UpdateProgress(expression, 0);
            CheckMachineStack(expression);
            *slot = *constant;
        } else {
            if (owns(*slot) && !owns(*kept))
                exchange(*slot, *kept);
            *slot = DoExpression(expression, TakesValueArguments(node) ? kValueOfFileVariable : 1);
        }
        frame.list.Add(slot);
    }
    return ExecuteFunction(node, &frame.list);
}

bool RCompile::IsSimpleVariableExpression(const _node* node)
{
    return node && (node->kind == NODE_VARIABLE || node->kind == NODE_THIS || node->kind == NODE_PARENTOF);
}

RVariable* RCompile::FindVariableByString(const char* name)
{
    _node node{};
    node.kind = NODE_VARIABLE;
    node.value = const_cast<char*>(name);
    return DoVariable(&node, 1, this, 1, nullptr, 0).variable;
}

RVariant RCompile::DoSimpleVariableExpression(_node* node)
{
    RVariable* variable = DoVariable(node, 1, this, 1, nullptr, 1).variable;
    if (!variable)
        parseError = QStringLiteral("Variable '%1' is undefined.").arg(QString::fromLatin1(NameOf(node)));
    return RVariant(RVariant::kReference, variable, 0);
}
