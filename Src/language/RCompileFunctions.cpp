#include "RAssert.h"
#include "RBreakpointLink.h"
#include "RCompile.h"
#include "RFunctionList.h"
#include "RList.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RVariable.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kIntCode = 4;
constexpr int kInt64Code = 6;
constexpr Ruint64 kReferenceTypeMask = FLAG_STRUCT | FLAG_SIGNED | FLAG_UNSIGNED | FLAG_ENUM;

// Callers stay below the list's count.
RVariant* ArgumentAt(RList* args, int index)
{
    return static_cast<RVariant*>(args->Items()[index]);
}

bool IsArrayVariable(const RVariable* variable)
{
    return variable->count >= 0;
}

// The variable that a look-up temporary stands for (file variables come to a call as temporaries); null when it
// cannot be found.
RVariable* OriginalOf(RCompile* compile, RVariable* variable)
{
    if (!variable->IsTemporary())
        return variable;
    RQuickList* list = variable->parent ? variable->parent->children : compile->variables.get();
    if (!list)
        return nullptr;
    RVariable* found = compile->FindVariable(list, variable->name.c_str(), variable->duplicate);
    if (found && found != variable && found->start == variable->start && found->typeId == variable->typeId)
        return found;
    return nullptr;
}

// Gives the referenced variable the members that were created through its alias (an on-demand structure filled
// inside the call), so they outlive the alias and the argument's temporary.
void ReturnChildren(RCompile* compile, RVariable* alias, RVariable* target)
{
    if (!alias->children || alias->children == target->children)
        return;
    RVariable* home = target->children ? nullptr : OriginalOf(compile, target);
    if (home && !home->children) {
        home->children = alias->children;
        for (int i = 0; i < home->children->GetCount(); i++)
            static_cast<RVariable*>(home->children->Get(i))->parent = home;
        home->flags |= alias->flags & FLAG_LOADED;
    } else {
        // The target was filled on its own meanwhile, or has no home to keep them; the alias's copies are surplus.
        for (int i = 0; i < alias->children->GetCount(); i++)
            RCompile::FreeVariable(static_cast<RVariable*>(alias->children->Get(i)));
        delete alias->children;
    }
    alias->children = nullptr;
}

// Undoes a call's frame when an error or exit unwinds through it, so a run that goes on afterwards (an attached
// read function that failed, say) finds the stack as it was.
class FrameUnwindGuard
{
public:
    FrameUnwindGuard(RCompile* compile, RList* args)
        : compile(compile), args(args), depth(compile->GetCallStackSize()), running(compile->runningFunction)
    {
    }
    ~FrameUnwindGuard()
    {
        if (done)
            return;
        compile->runningFunction = running;
        while (compile->GetCallStackSize() > depth)
            compile->FreeUserFunctionStack(args);
    }
    FrameUnwindGuard(const FrameUnwindGuard&) = delete;
    FrameUnwindGuard& operator=(const FrameUnwindGuard&) = delete;
    void Release() { done = true; }

private:
    RCompile* compile;
    RList* args;
    int depth;
    RUserFunction* running;
    bool done = false;
};

const char* KindWord(int kind)
{
    switch (kind) {
    case RCompile::kFunctionSize:
        return "Size";
    case RCompile::kFunctionFgColor:
        return "Fgcolor";
    case RCompile::kFunctionBgColor:
        return "Bgcolor";
    case RCompile::kFunctionDisasm:
        return "Disasm";
    case RCompile::kFunctionHidden:
        return "Hidden";
    case RCompile::kFunctionPos:
        return "pos";
    case RCompile::kFunctionLocalPos:
        return "localpos";
    default:
        return "A";
    }
}

// A copy of a file variable with its bytes read, or null when they cannot be read.
std::unique_ptr<RVariable> ReadFileArgument(RCompile* compile, _node* node, const RVariable* variable)
{
    auto copy = std::make_unique<RVariable>();
    copy->name = variable->name;
    copy->typeId = variable->typeId;
    copy->flags = (variable->flags & ~FLAG_REFERENCE) | FLAG_TEMPORARY;
    copy->start = variable->start;
    copy->size = variable->size;
    copy->count = variable->count;
    copy->bitWidth = variable->bitWidth;
    copy->bitOffset = variable->bitOffset;
    copy->SetDisasmMode(variable->Attributes().disasmMode);
    if (!compile->ReadStructureVariable(node, copy.get(), 1))
        return nullptr;
    return copy;
}

} // namespace

RVariant RCompile::ExecuteFunction(_node* node, RList* args)
{
    const char* name = R_NodeName(node);
    // A call node carries its table row from the parse; other names (and rows added for tests) are looked up.
    const auto* listed = node->kind == NODE_CALL ? static_cast<const RFunctionEntry*>(node->aux1) : nullptr;
    if (const RFunctionEntry* entry = listed ? listed : R_FindBaseFunction(name)) {
        if (entry->layoutFlag == 1)
            simpleStruct = 0;
        if (!entry->handler)
            return RVariant(kIntCode, 0);
        return (this->*entry->handler)(node, args);
    }
    RUserFunction* function = FindUserFunction(name);
    if (!function && parent)
        function = parent->FindUserFunction(name);
    if (!function)
        RuntimeError(node, "Function '%s' not found.", name ? name : "");
    simpleStruct = 0;
    return ExecuteUserFunction(node, args, function);
}

RVariant RCompile::ExecuteUserFunction(_node* node, RList* args, RUserFunction* function)
{
    RVariant result(kIntCode, 0);
    _node* declaration = function->declaration;
    const bool isExpression = declaration == nullptr;
    const char* name = isExpression ? "expression" : R_NodeName(declaration);
    _node* body = nullptr;
    _node* parameters = nullptr;
    if (!isExpression) {
        if (declaration->kind == NODE_LINKED_FUNCTION) {
            // A function found in the parent compile lives in the parent's #link blocks.
            RCompile* owner = parent && FindUserFunction(name) != function ? parent : this;
            return ExecuteDllFunction(node, args, declaration, owner);
        }
        body = static_cast<_node*>(declaration->aux3);
        if (!body)
            RuntimeError(node, "No body was found for function '%s'.", name);
        parameters = declaration->right;
    }

    FrameUnwindGuard unwind(this, args);
    RUserFunction* const savedRunning = runningFunction;
    BuildUserFunctionStack(node, args, parameters, declaration, nullptr, name, 0, 0, isExpression);
    runningFunction = function;
    if (isExpression)
        result = DoExpression(function->expression, 0);
    else
        DoStatement(body, 0);
    runningFunction = savedRunning;
    CheckInvalidBreakCodes();
    FreeUserFunctionStack(args);
    unwind.Release();
    if (isExpression)
        return result;

    // A return that carried a value leaves it in returnValue with the return statement as breakNode.
    _node* returnNode = breakCode == 1 ? breakNode : nullptr;
    const bool returnedValue = returnNode && returnNode->kind == NODE_RETURN && returnNode->left && returnValue;
    std::unique_ptr<RVariant> returned = returnedValue ? std::move(returnValue) : nullptr;
    breakCode = 0;
    returnValue.reset();

    auto* returnType = static_cast<_node*>(declaration->aux1);
    if (!returnType) {
        if (returned)
            RuntimeError(returnNode, "Void function '%s' cannot return a value.", name);
        return result;
    }
    if (!returned)
        RuntimeError(body, "Return missing for function '%s'.", name);
    int typeId = 0;
    int valueType = 0;
    Ruint64 flags = 0;
    RTypedef* type = DoType(returnType, &typeId, &valueType, &flags, nullptr, 0);
    const bool arrayMark = declaration->aux4 != nullptr;
    int code = valueType;
    if (type && (type->arrayLength >= 0 || (flags & FLAG_OPEN_STRING))) {
        if (arrayMark)
            RuntimeError(declaration, "Multi-dimensional arrays cannot be returned from functions.");
        code = valueType + RVariant::kArray;
    } else if (arrayMark) {
        code = valueType + RVariant::kArray;
    }
    if (result.Cast(returned.get(), code) < 0)
        RuntimeError(returnNode, "Function '%s' returned an invalid value.", name);
    return result;
}

void RCompile::BuildUserFunctionStack(_node* node, RList* args, _node* parameters, _node* declaration,
                                      RVariable* thisVariable, const char* name, int isStruct, int isUnion,
                                      int isExpression)
{
    (void)declaration;
    const char* word = isStruct ? "struct" : isUnion ? "union" : "function";
    const char* verb = isStruct || isUnion ? "declaring" : "calling";
    if (!name)
        name = "";

    // PushFunctionVariables raises the nesting error, with the word that thisVariable implies.
    R_ASSERT(!thisVariable || isStruct || isUnion);
    PushFunctionVariables(nullptr, node, parameters, thisVariable);
    try {
        BindArguments(node, args, parameters, name, word, verb, isExpression);
    } catch (...) {
        // A frame that could not be filled is not left for the caller to find.
        FreeUserFunctionStack(args);
        throw;
    }
}

void RCompile::BindArguments(_node* node, RList* args, _node* parameters, const char* name, const char* word,
                             const char* verb, int isExpression)
{
    const int received = args ? args->GetCount() : 0;
    if (isExpression) {
        if (received > 0) {
            const RVariant* first = ArgumentAt(args, 0);
            auto* value = new RVariable;
            value->name = "value";
            value->flags = FLAG_LOCAL;
            value->count = -1;
            const int typeId = FindTypedefFromBaseType(first->type);
            value->typeId = static_cast<unsigned short>(typeId < 0 ? 0 : typeId);
            value->value = new RVariant(*first);
            locals->Add(value->name.c_str(), value, true);
        }
        return;
    }

    int required = 0;
    const int total = CountListSize(parameters, &required);
    if (received < required || received > total) {
        const QByteArray range = required == total ? QByteArray::number(total)
                                                   : QByteArray::number(required) + " to " + QByteArray::number(total);
        RuntimeError(node, "Require %s arguments when %s %s '%s' but received %d.", range.constData(), verb, word, name,
                     received);
    }

    int position = 0;
    for (_node* item = parameters; item; item = item->right, ++position) {
        _node* parameter = item->left;
        const int number = position + 1;
        const bool byReference = R_ArgumentByReference(parameter);
        RVariant defaultValue;
        RVariant* argument = nullptr;
        if (position < received) {
            argument = ArgumentAt(args, position);
        } else {
            auto* expression = static_cast<_node*>(parameter->aux2);
            if (!expression)
                RuntimeError(node, "For '%s', argument %d was missing a default value.", name, number);
            // Read as a value: a reference default would need a temporary that the frame then had to own.
            defaultValue = DoExpression(expression, 0);
            argument = &defaultValue;
        }
        const char* parameterName = R_NodeName(parameter);
        if (!parameterName || !*parameterName)
            continue;

        int typeId = 0;
        int valueType = 0;
        Ruint64 flags = 0;
        RTypedef* type = DoType(parameter->left, &typeId, &valueType, &flags, nullptr, 0);
        if (type && type->baseType == kStructBaseType)
            flags |= FLAG_STRUCT;
        const bool isArray =
            R_ArgumentIsArray(parameter) || (type && type->arrayLength >= 0) || (flags & FLAG_OPEN_STRING) != 0;
        const int code = isArray ? valueType + RVariant::kArray : valueType;
        // A string is a value like an int: without '&' the function gets its own copy, converted as assignment
        // converts, so it accepts char arrays and never writes through to the caller. Other arrays pass as arrays.
        const bool stringValue = (flags & FLAG_OPEN_STRING) != 0 && !R_ArgumentIsArray(parameter);

        auto local = std::make_unique<RVariable>();
        local->name = parameterName;
        local->typeId = static_cast<unsigned short>(typeId);
        local->flags = flags;
        local->count = -1;
        local->duplicate = -1;

        if (byReference || (isArray && !stringValue && argument->IsReference())) {
            if (!argument->IsReference())
                RuntimeError(node, "For %s '%s', argument %d required an l-value.", word, name, number);
            RVariable* target = argument->data.var;
            if (!target || !CompareTypeIndexes(target->typeId, typeId) ||
                ((target->flags ^ flags) & kReferenceTypeMask) != 0 || IsArrayVariable(target) != isArray)
                RuntimeError(node, "For %s '%s', argument %d was an incompatible type.", word, name, number);
            local->start = target->start;
            local->size = target->size;
            local->count = target->count;
            local->parent = target->parent;
            local->children = target->children;
            local->declaration = target->declaration;
            local->value = target->value;
            // A bitfield read through its alias must see the same bits.
            local->bitWidth = target->bitWidth;
            local->bitOffset = target->bitOffset;
            // An element of a local array writes back into the array through its parent and index.
            local->flags |=
                target->flags & (FLAG_LOCAL | FLAG_BIG_ENDIAN | FLAG_SIZE_FUNC | FLAG_LOADED | FLAG_ARRAY_ELEMENT);
            local->flags |= FLAG_REFERENCE;
            callStack.back()->references.push_back({local.get(), target});
        } else {
            if (flags & FLAG_STRUCT)
                RuntimeError(node, "For %s '%s', struct or union argument %d must be passed by reference.", word, name,
                             number);
            local->flags |= FLAG_LOCAL;
            const RVariant* source = argument;
            std::unique_ptr<RVariable> read;
            if (argument->IsReference()) {
                const RVariable* variable = argument->data.var;
                source = variable ? variable->value : nullptr;
                if (variable && !source && !variable->IsLocal() && !(variable->flags & FLAG_STRUCT)) {
                    // File variables keep no value: an attached function's variable is read as an expression would.
                    read = ReadFileArgument(this, node, variable);
                    source = read ? read->value : nullptr;
                }
            }
            auto value = std::make_unique<RVariant>();
            if (!source || value->Cast(source, code) < 0)
                RuntimeError(node, "For %s '%s', argument %d was an incompatible type.", word, name, number);
            if (value->IsArray())
                local->count = value->length;
            local->value = value.release();
        }
        RVariable* added = local.release();
        locals->Add(added->name.c_str(), added, true);
    }
}

void RCompile::PushFunctionVariables(RQuickList* frameLocals, _node* node, _node* parameters, RVariable* thisVariable)
{
    // Room for a spare of every frame the nesting limit allows, so that putting one aside cannot fail.
    if (spareFrames.capacity() == 0)
        spareFrames.reserve(kMaxCallDepth + 1);
    std::unique_ptr<RCallFrame> frame;
    if (spareFrames.empty()) {
        frame = std::make_unique<RCallFrame>();
        frame->locals = std::make_unique<RQuickList>();
    } else {
        frame = std::move(spareFrames.back());
        spareFrames.pop_back();
    }
    if (frameLocals)
        frame->locals.reset(frameLocals);
    frame->callNode = node;
    frame->parameters = parameters;
    frame->thisVariable = thisVariable;
    callStack.push_back(std::move(frame));
    locals = callStack.back()->locals.get();
    if (breakpointControl)
        breakpointControl->ChangeDepth(1);
    // Checked here rather than only for calls with parameters: a structure that nests itself without parameters
    // recurses through the same walkers and would otherwise run out of machine stack.
    if (GetCallStackSize() > kMaxCallDepth) {
        PopFunctionVariables();
        const char* word = !thisVariable ? "Function" : (thisVariable->flags & FLAG_UNION) ? "Union" : "Struct";
        RuntimeError(node, "%ss nested too deeply. Check for infinite recursion.", word);
    }
}

void RCompile::PopFunctionVariables()
{
    if (callStack.empty())
        return;
    RCallFrame* frame = callStack.back().get();
    // Locals still listed here (a frame popped without FreeUserFunctionStack) would otherwise leak.
    for (int i = 0; i < frame->locals->GetCount(); i++)
        FreeVariable(static_cast<RVariable*>(frame->locals->Get(i)));
    frame->locals->Clear();
    frame->references.clear();
    // As deep as the calls went, which the nesting limit bounds.
    spareFrames.push_back(std::move(callStack.back()));
    callStack.pop_back();
    locals = callStack.empty() ? nullptr : callStack.back()->locals.get();
    if (breakpointControl)
        breakpointControl->ChangeDepth(-1);
    if (activeFrame >= GetCallStackSize())
        activeFrame = -1;
}

void RCompile::FreeUserFunctionStack(RList* args)
{
    (void)args;
    if (callStack.empty())
        return;
    RCallFrame* frame = callStack.back().get();
    for (const RCallFrame::Reference& reference : frame->references)
        ReturnChildren(this, reference.alias, reference.target);
    frame->references.clear();
    RQuickList* list = frame->locals.get();
    for (int i = 0; i < list->GetCount(); i++)
        FreeVariable(static_cast<RVariable*>(list->Get(i)));
    list->Clear();
    PopFunctionVariables();
}

void RCompile::FreeCallStack()
{
    PopFramesTo(0);
    locals = nullptr;
    runningFunction = nullptr;
    activeFrame = -1;
}

void RCompile::PopFramesTo(int depth)
{
    // Left over from a run that ended in an error: the variables the aliases stand for may be gone already.
    while (GetCallStackSize() > std::max(depth, 0)) {
        callStack.back()->references.clear();
        FreeUserFunctionStack(nullptr);
    }
}

int RCompile::GetCallStackLineAndFile(int index, QString* file) const
{
    if (index < 0 || index >= GetCallStackSize())
        return -1;
    const _node* callNode = callStack[size_t(index)]->callNode;
    if (!callNode)
        return -1;
    QString name = fileName;
    const int line = CalculateBaseLineNumber(R_NodeLine(callNode), &name);
    if (file)
        *file = name;
    return line;
}

RVariant RCompile::DoFunctionExists(_node* node)
{
    const char* name = R_NodeName(node);
    const bool exists =
        R_FindBaseFunction(name) || FindUserFunction(name) || (parent && parent->FindUserFunction(name));
    return RVariant(kIntCode, exists ? 1 : 0);
}

int RCompile::CheckArguments(_node* node, RList* args, const int* types, int count, int t1, int t2, int t3, int t4,
                             int t5, int lvalues)
{
    // Without a fixed count nothing says how long types is.
    R_ASSERT(!types || count >= 0);
    const char* name = node ? R_NodeName(node) : "";
    if (!name)
        name = "";
    const int received = args ? args->GetCount() : 0;
    if (count != -1 && received != count)
        RuntimeError(node, "Function '%s' requires %d arguments, but %d were received.", name, count, received);

    const int fixed[5] = {t1, t2, t3, t4, t5};
    for (int i = 0; i < received; i++) {
        const int number = i + 1;
        const int expected = types ? types[i] : i < 5 ? fixed[i] : -1;
        RVariant* argument = ArgumentAt(args, i);
        auto incompatible = [&] {
            RuntimeError(node, "For function '%s', argument %d was an incompatible type.", name, number);
        };
        auto requireReference = [&] {
            if (!argument->IsReference() || !argument->data.var)
                RuntimeError(node, "For function '%s', argument %d required an l-value.", name, number);
        };
        // The value of a referenced variable replaces the reference; a temporary behind it is no longer needed.
        auto dereference = [&] {
            if (!argument->IsReference())
                return;
            RVariable* variable = argument->data.var;
            if (!variable || !variable->value)
                incompatible();
            RVariant copy(*variable->value);
            if (variable->IsTemporary())
                FreeVariable(variable);
            *argument = std::move(copy);
        };

        if (expected == -1 && lvalues) {
            requireReference();
            if (argument->data.var->flags & FLAG_STRUCT)
                incompatible();
        } else if (expected == -1) {
            dereference();
            if (argument->type == kStructBaseType)
                incompatible();
        } else if (expected & kArgStruct) {
            requireReference();
            if (!(argument->data.var->flags & FLAG_STRUCT))
                incompatible();
        } else if (expected & kArgVariable) {
            requireReference();
            const int code = expected & ~(kArgVariable | kArgUtf8);
            const RVariant* value = argument->data.var->value;
            if (!value)
                incompatible();
            const bool stringPair = (value->type == RVariant::kString && code == RVariant::kUString) ||
                                    (value->type == RVariant::kUString && code == RVariant::kString);
            if (value->type != code && !stringPair)
                incompatible();
        } else {
            dereference();
            const int code = expected & ~kArgUtf8;
            if (argument->Cast(argument, code, (expected & kArgUtf8) != 0) < 0)
                incompatible();
        }
    }

    if (count == -1) {
        int atLeast = 0;
        for (int i = 0; i < 4; i++)
            atLeast += fixed[i] != -1;
        if (received < atLeast)
            RuntimeError(node, "Function '%s' requires at least %d arguments but only %d were received.", name, atLeast,
                         received);
    }
    return 0;
}

Rint64 RCompile::ExecuteSizeFunction(_node* node, int index, RVariable* variable, int kind)
{
    R_ASSERT(index >= 1 && index < int(customFunctions.size()) && variable);
    RCustomFunction* record = customFunctions[size_t(index)].get();
    if (record->value > 0)
        return record->value;

    const bool anonymous = record->name == "__expression";
    RUserFunction* function = ResolveCustomFunction(record);
    if (!function)
        RuntimeError(node, "Size function '%s' was not found.", record->name.c_str());

    const bool sizeKind = kind == kFunctionSize;
    const Ruint64 sizeFlag = variable->flags & FLAG_SIZE_FUNC;
    if (sizeKind)
        variable->flags &= ~FLAG_SIZE_FUNC;
    std::unique_ptr<RVariable> reference(CreateReferenceVariable(variable));
    if (sizeKind)
        reference->count = -1;
    RVariable* const savedThis = currentStruct;

    // Puts back what the call borrowed, however it ends.
    struct Restore
    {
        RCompile* compile;
        RVariable* variable;
        RVariable* reference;
        RVariable* savedThis;
        Ruint64 sizeFlag;
        ~Restore()
        {
            compile->currentStruct = savedThis;
            variable->flags |= sizeFlag;
            ReturnChildren(compile, reference, variable);
        }
    } restore{this, variable, reference.get(), savedThis, sizeFlag};

    const RVariant result = CallAttachedFunction(node, function, reference.get());
    RVariant converted;
    if (converted.Cast(&result, kInt64Code) < 0) {
        const QByteArray what = anonymous || !function->declaration ? QByteArray("expression")
                                                                    : "'" + QByteArray(record->name.c_str()) + "'";
        RuntimeError(node, "%s function %s should return an int64.", KindWord(kind), what.constData());
    }
    return converted.data.q;
}

RUserFunction* RCompile::ResolveCustomFunction(RCustomFunction* record)
{
    if (record->function)
        return record->function;
    if (record->name != "__expression")
        record->function = FindUserFunction(record->name.c_str());
    if (!record->function && record->node) {
        // Kept out of the name table: the attribute's expression is no function the program can call.
        auto made = std::make_unique<RUserFunction>();
        made->expression = record->node;
        record->function = made.get();
        userFunctionRecords.push_back(std::move(made));
    }
    return record->function;
}

RVariant RCompile::CallAttachedFunction(_node* node, RUserFunction* function, RVariable* reference)
{
    if (!function->declaration) {
        currentStruct = reference;
        return ExecuteUserFunction(node, nullptr, function);
    }
    RVariant argument(RVariant::kReference);
    argument.data.var = reference;
    RList args;
    args.Add(&argument);
    return ExecuteUserFunction(node, &args, function);
}
