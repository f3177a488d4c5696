#include "RCompile.h"
#include "RDocumentLink.h"
#include "RList.h"
#include "RNode.h"
#include "RVariable.h"

#include <algorithm>
#include <memory>

namespace {

// A structure of more members than this grows its list as it goes, so that one large instance does not make every
// later one large.
constexpr int kMemberHintLimit = 64;

void LoadChildrenHook(RCompile* compile, RVariable* variable, int checkSize)
{
    compile->LoadVariableChildren(variable, checkSize);
}

const bool sHookInstalled = [] {
    gCompileRunHooks.loadVariableChildren = &LoadChildrenHook;
    return true;
}();

// The argument list kept in an on-demand structure's value until the structure is filled.
RList* SavedArguments(const RVariable* variable)
{
    if (variable->value && variable->value->type == RVariant::kReference && variable->value->length == 0)
        return static_cast<RList*>(variable->value->data.p);
    return nullptr;
}

void FreeChildren(RVariable* variable)
{
    if (!variable->children || variable->IsReference())
        return;
    for (int i = 0; i < variable->children->GetCount(); i++)
        delete static_cast<RVariable*>(variable->children->Get(i));
    variable->children->Clear();
}

// The members of a structure, once per element for an array of structures (the members describe the first).
void ColourMembers(RCompile* compile, RVariable* structure, RRangeList* ranges, Rint64 offset)
{
    if (!structure->children)
        return;
    if (structure->count < 0) {
        compile->BuildRangeListSub(structure->children, ranges, offset);
        return;
    }
    const Rint64 element = structure->count > 0 ? structure->size / structure->count : 0;
    if (element <= 0)
        return;
    const Rint64 end = compile->GetEndOfFile();
    for (Rint64 i = 0; i < structure->count; i++) {
        const Rint64 shift = offset + i * element;
        compile->BuildRangeListSub(structure->children, ranges, shift);
        if (structure->start + shift > end)
            break;
    }
}

// Runs a structure body with the structure as `this`, in a frame of its own. A return or break just ends the body.
void RunBody(RCompile* compile, _node* declarator, _node* definition, RVariable* structure, RList* args)
{
    RList none;
    RList* bound = args ? args : &none;
    const int depth = compile->GetCallStackSize();
    const bool isUnion = (structure->flags & FLAG_UNION) != 0;
    try {
        // Also without parameters: the frame counts towards the nesting limit of recursive structures.
        compile->BuildUserFunctionStack(declarator, bound, definition->right, definition, structure,
                                        structure->name.c_str(), !isUnion, isUnion, 0);
        compile->DoStatement(definition->left, 0);
    } catch (...) {
        while (compile->GetCallStackSize() > depth)
            compile->FreeUserFunctionStack(bound);
        throw;
    }
    compile->FreeUserFunctionStack(bound);
    if (compile->breakCode == 3)
        compile->RuntimeError(compile->breakNode ? compile->breakNode : declarator, "Misplaced continue.");
    if (compile->breakCode == 1 || compile->breakCode == 2) {
        compile->breakCode = 0;
        compile->breakNode = nullptr;
    }
}

} // namespace

RVariable* RCompile::NewStruct(_node* declarator, const char* name, int typeId, _node* definition, Rint64 count,
                               Ruint64 flags, const RExtraVarData* extra, Rint64* sizeCache)
{
    // Most declarations pass no arguments: they share an empty list instead of making one each.
    RList noArguments;
    std::unique_ptr<RList> args;
    if (declarator && R_IsRealNode(declarator->aux3) && declarator->kind == NODE_DECLARATOR) {
        args = std::make_unique<RList>();
        DoArgumentList(static_cast<_node*>(declarator->aux3), args.get());
    }
    RList* const arguments = args ? args.get() : &noArguments;
    // On-demand structures point into the list until they are filled, so once one took it the compile keeps it
    // (every element of an array shares it), also when a later element fails.
    int argsKept = 0;
    struct ArgumentsGuard
    {
        RCompile* compile;
        std::unique_ptr<RList>& list;
        const int& kept;
        ~ArgumentsGuard()
        {
            if (kept)
                compile->onDemandArguments.emplace_back(list.release());
            else
                RCompile::FreeArgumentList(list.get());
        }
    } guard{this, args, argsKept};
    if (!definition || !definition->left)
        RuntimeError(declarator, "Forward structure or union was never defined.");

    const bool elementwise = count >= 0 && (flags & (FLAG_LOCAL | FLAG_NOT_OPTIMIZED));
    if (!elementwise)
        return NewSingleStruct(declarator, name, typeId, definition, count, flags, extra, sizeCache, arguments,
                               &argsKept);

    if (count == 0)
        RuntimeError(declarator, "Array length was zero.");
    RVariable* enclosing = currentStruct;
    RVariable* collapsible = nullptr;
    if (arraysCollapsible) {
        RExtraVarData literal;
        if (extra) {
            if (!(flags & FLAG_FGCOLOR_FUNC))
                literal.fgColor = extra->fgColor;
            if (!(flags & FLAG_BGCOLOR_FUNC))
                literal.bgColor = extra->bgColor;
            if (!(extra->name & (1 << 30)))
                literal.name = 0;
            else
                literal.name = extra->name;
        }
        const Ruint64 kept = flags & ~(kAttributeFunctionFlags | FLAG_POS_FUNC | FLAG_LOCALPOS_FUNC | FLAG_DISASM_FUNC);
        collapsible = NewStructVariable(declarator, name, typeId, kStructBaseType,
                                        kept | FLAG_STRUCT | FLAG_COLLAPSIBLE, -1, -1, &literal, nullptr);
        currentStruct = collapsible;
    }
    RVariable* last = nullptr;
    try {
        for (Rint64 i = 0; i < count; i++) {
            last = NewSingleStruct(declarator, name, typeId, definition, -1, flags, extra, sizeCache, arguments,
                                   &argsKept);
            if (breakCode)
                break;
        }
    } catch (...) {
        currentStruct = enclosing;
        throw;
    }
    currentStruct = enclosing;
    if (collapsible)
        collapsible->size = position - collapsible->start;
    return last;
}

RVariable* RCompile::NewSingleStruct(_node* declarator, const char* name, int typeId, _node* definition, Rint64 count,
                                     Ruint64 flags, const RExtraVarData* extra, Rint64* sizeCache, RList* args,
                                     int* argsKept)
{
    const Rint64 positionBefore = position;
    const bool measuring = sizeCache && *sizeCache == -1;
    if (measuring)
        *sizeCache = -3;
    const int enclosingSimple = simpleStruct;
    const int enclosingFirst = firstMember;
    const bool isUnion = (flags & FLAG_UNION) != 0;

    int positioned = 0;
    RVariable* structure = NewStructVariable(declarator, name, typeId, kStructBaseType, flags | FLAG_STRUCT, count, -1,
                                             extra, &positioned);
    RVariable* enclosing = currentStruct;
    // An element of an element-by-element array sits under the collapsible parent but belongs to the real
    // enclosing structure.
    if (enclosing && (enclosing->flags & FLAG_COLLAPSIBLE))
        structure->parent = enclosing->parent;
    int bodySimple = 1;

    if (!(flags & FLAG_SIZE_FUNC) || (flags & FLAG_LOADED)) {
        const RTextColor savedColor = color;
        const int savedUnion = inUnion;
        RUserFunction* savedFunction = runningFunction;
        const Rint64 savedCount = structure->count;
        color = structure->color;
        if (flags & FLAG_FGCOLOR_FUNC)
            color.fore = gColorNone;
        if (flags & FLAG_BGCOLOR_FUNC)
            color.back = gColorNone;
        currentStruct = structure;
        inUnion = isUnion;
        runningFunction = nullptr;
        firstMember = 1;
        simpleStruct = 1;
        structure->count = 1;
        if (savedCount < 0)
            structure->flags |= FLAG_BODY_RUNNING;
        auto restore = [&] {
            structure->flags &= ~FLAG_BODY_RUNNING;
            currentStruct = enclosing;
            color = savedColor;
            inUnion = savedUnion;
            runningFunction = savedFunction;
            structure->count = savedCount;
        };
        try {
            RunBody(this, declarator, definition, structure, args);
        } catch (...) {
            restore();
            throw;
        }
        bodySimple = simpleStruct;
        const bool packedBits = !bitfieldPadding && bitfieldBits > 0;
        restore();
        RTypedef* type = GetTypedef(typeId);
        if (type && type->baseType == kStructBaseType)
            type->memberHint = structure->children ? std::min(structure->children->GetCount(), kMemberHintLimit) : 0;
        ApplyStructFunctions(declarator, structure);
        if (!isUnion)
            structure->size = position - structure->start;
        if (structure->size < 0) {
            structure->size = 0;
            RuntimeError(declarator, "Invalid structure. Ending position was in front of starting position.");
        }
        if (structure->size == 0) {
            if (packedBits)
                structure->size = 1;
            else if (!inspectorRun && !(flags & FLAG_LOCAL) && !(flags & FLAG_NO_WARN))
                Warn(declarator, kWarnEmptyStruct, isUnion ? "Empty union." : "Empty structure.");
        }
        BuildDisjointRanges(structure);
    } else {
        const Rint64 size = ExecuteSizeFunction(
            declarator, extra ? extra->sizeFunc : structure->Attributes().sizeFunction, structure, kFunctionSize);
        if (size < 0)
            RuntimeError(declarator, "Invalid size of struct or union.");
        if (size == 0 && !inspectorRun && !(flags & FLAG_LOCAL) && !(flags & FLAG_NO_WARN))
            Warn(declarator, kWarnEmptyStruct, isUnion ? "Empty union." : "Empty structure.");
        structure->size = size;
        position = structure->start + size;
        if (args && args->GetCount() > 0) {
            delete structure->value;
            structure->value = new RVariant(RVariant::kReference, args, 0);
            *argsKept = 1;
        }
        ApplyStructFunctions(declarator, structure);
        bodySimple = 0;
    }

    if (count >= 0) {
        if (count == 0)
            RuntimeError(declarator, "Array length was zero.");
        const Rint64 element = structure->size;
        if ((!bodySimple || (sizeCache && *sizeCache == -2)) && !(flags & FLAG_OPTIMIZED))
            ShowOptimizeWarning(declarator);
        const Rint64 end = GetEndOfFile();
        if (!sizeofNode && element > 0 && structure->start + count * element > end) {
            const Rint64 fit = end > structure->start ? (end - structure->start) / element : 0;
            structure->count = fit;
            structure->size = fit * element;
            position = structure->start + structure->size;
            RuntimeError(declarator, "Template passed end of file.");
        }
        structure->size = count * element;
        position = structure->start + structure->size;
    }

    if (isUnion)
        position = structure->start + structure->size;
    if (positioned)
        position = positionBefore;

    if (enclosing && (enclosing->flags & FLAG_UNION) && !(enclosing->flags & FLAG_COLLAPSIBLE)) {
        inUnion = 1;
        if (position - enclosing->start > enclosing->size)
            enclosing->size = position - enclosing->start;
    } else {
        inUnion = 0;
    }

    simpleStruct = enclosingSimple;
    firstMember = enclosingFirst;
    if (measuring) {
        if (bodySimple)
            *sizeCache = count > 0 ? structure->size / count : structure->size;
        else
            *sizeCache = -2;
    }
    if (sizeCache && *sizeCache < 0)
        simpleStruct = 0;
    return structure;
}

void RCompile::RArgumentListDeleter::operator()(RList* list) const
{
    RCompile::FreeArgumentList(list);
    delete list;
}

void RCompile::LoadVariableChildren(RVariable* variable, int checkSize)
{
    FreeChildren(variable);
    RTypedef* type = GetTypedef(variable->typeId);
    if (!type || type->baseType != kStructBaseType)
        return;
    _node* definition = type->body;
    if (!definition || !definition->left)
        RuntimeError(variable->declaration, "Forward structure or union was never defined.");
    const bool onDemand = (variable->flags & FLAG_SIZE_FUNC) != 0;
    variable->flags |= FLAG_LOADED | FLAG_STRUCT | (type->flags & (FLAG_UNION | FLAG_NOT_OPTIMIZED | FLAG_OPTIMIZED));
    // The list stays with the compile: a structure can be filled again.
    RList* args = SavedArguments(variable);

    const int savedMode = scriptMode;
    const Rint64 savedPosition = position;
    const RTextColor savedColor = color;
    RVariable* savedStruct = currentStruct;
    const int savedUnion = inUnion;
    const int savedSimple = simpleStruct;
    RUserFunction* savedFunction = runningFunction;
    const int savedBigEndian = bigEndian;
    auto restore = [&] {
        scriptMode = savedMode;
        position = savedPosition;
        color = savedColor;
        currentStruct = savedStruct;
        inUnion = savedUnion;
        simpleStruct = savedSimple;
        runningFunction = savedFunction;
        bigEndian = savedBigEndian;
    };
    scriptMode = 0;
    position = variable->start;
    color = variable->color;
    currentStruct = variable;
    bigEndian = (variable->flags & FLAG_BIG_ENDIAN) != 0;
    inUnion = (variable->flags & FLAG_UNION) != 0;
    simpleStruct = 1;
    firstMember = 1;
    runningFunction = nullptr;
    try {
        RunBody(this, variable->declaration, definition, variable, args);
        const bool isUnion = (variable->flags & FLAG_UNION) != 0;
        if (isUnion || (onDemand && !checkSize)) {
            if (variable->size < 0)
                RuntimeError(variable->declaration,
                             "Invalid structure. Ending position was in front of starting position.");
        } else {
            variable->size = position - variable->start;
            if (variable->size < 0) {
                variable->size = 0;
                RuntimeError(variable->declaration,
                             "Invalid structure. Ending position was in front of starting position.");
            }
        }
        if (checkSize && variable->count >= 0 && !onDemand) {
            const Rint64 element = variable->size;
            if (!simpleStruct && !(variable->flags & FLAG_OPTIMIZED))
                ShowOptimizeWarning(variable->declaration);
            const Rint64 end = GetEndOfFile();
            if (element > 0 && variable->start + variable->count * element > end) {
                const Rint64 fit = end > variable->start ? (end - variable->start) / element : 0;
                variable->count = fit;
                variable->size = fit * element;
                RuntimeError(variable->declaration, "Template passed end of file.");
            }
            variable->size = variable->count * element;
        }
        BuildDisjointRanges(variable);
        // After a run the document already shows the run's colours; members made now join them.
        if (colourNewRanges && templateDocument && variable->children && variable->children->GetCount() > 0) {
            if (RRangeList* ranges = templateDocument->GetTemplateRanges(1)) {
                ColourMembers(this, variable, ranges, 0);
                rangesAdded = 1;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void RCompile::ApplyStructFunctions(_node* node, RVariable* variable)
{
    if (variable->flags & FLAG_FGCOLOR_FUNC) {
        variable->flags &= ~FLAG_FGCOLOR_FUNC;
        const RColor result = RColor(ExecuteSizeFunction(node, variable->color.fore, variable, kFunctionFgColor));
        variable->color.fore = result;
        if (result != gColorNone)
            ApplyColorToChildren(variable, result, 0);
    }
    if (variable->flags & FLAG_BGCOLOR_FUNC) {
        variable->flags &= ~FLAG_BGCOLOR_FUNC;
        const RColor result = RColor(ExecuteSizeFunction(node, variable->color.back, variable, kFunctionBgColor));
        variable->color.back = result;
        if (result != gColorNone)
            ApplyColorToChildren(variable, result, 1);
    }
    if (variable->flags & FLAG_HIDDEN_FUNC) {
        variable->flags &= ~FLAG_HIDDEN_FUNC;
        if (ExecuteSizeFunction(node, variable->Attributes().hiddenFunction, variable, kFunctionHidden) != 0) {
            variable->flags = (variable->flags | FLAG_HIDDEN) & ~FLAG_SHOWN;
            if (variable->duplicate == -1) {
                if (RVariable* collapsible = FindCollapsibleParent(variable))
                    collapsible->flags |= FLAG_HIDDEN;
            }
        } else {
            variable->flags = (variable->flags | FLAG_SHOWN) & ~FLAG_HIDDEN;
        }
    }
}

void RCompile::ApplyColorToChildren(RVariable* variable, RColor colour, int background)
{
    if (!variable->children)
        return;
    for (int i = 0; i < variable->children->GetCount(); i++) {
        auto* child = static_cast<RVariable*>(variable->children->Get(i));
        RColor& slot = background ? child->color.back : child->color.fore;
        if (slot == gColorNone)
            slot = colour;
        ApplyColorToChildren(child, colour, background);
    }
}

void RCompile::BuildDisjointRanges(RVariable* variable)
{
    if (variable->IsTemporary() || !variable->children)
        return;
    const Rint64 end = variable->start + variable->size;
    for (int i = 0; i < variable->children->GetCount(); i++) {
        auto* member = static_cast<RVariable*>(variable->children->Get(i));
        if (member->IsLocal() || member->size <= 0)
            continue;
        if (member->start < variable->start || member->start + member->size > end) {
            if (!disjointRanges)
                disjointRanges = std::make_unique<RRangeList>(2);
            disjointRanges->AddRange(member->start, member->size, member->color, -1, nullptr, member);
        }
    }
}

RVariable* RCompile::FindCollapsibleParent(const RVariable* variable) const
{
    RQuickList* list = variable->parent ? variable->parent->children : variables.get();
    if (!list)
        return nullptr;
    RVariable* candidate = static_cast<RVariable*>(list->Find(variable->name.c_str()));
    if (!candidate || !(candidate->flags & FLAG_COLLAPSIBLE) || !candidate->children)
        return nullptr;
    return candidate->children->Find(const_cast<RVariable*>(variable)) >= 0 ? candidate : nullptr;
}

void RCompile::BuildRangeListSub(RQuickList* list, RRangeList* ranges, Rint64 offset)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        auto* variable = static_cast<RVariable*>(list->Get(i));
        const bool structure = (variable->flags & FLAG_STRUCT) != 0;
        // A structure colours its members only, unless its size came from a size function.
        if (structure && (!(variable->flags & FLAG_SIZE_FUNC) || variable->size <= 0)) {
            ColourMembers(this, variable, ranges, offset);
            continue;
        }
        if (variable->size > 0 && (variable->color.fore != gColorNone || variable->color.back != gColorNone)) {
            RTextColor color = variable->color;
            // Dark themes dim a plain background by the run's scale; a style's background is the theme's own.
            if (color.back >= 0 && colorScale != 1.0f && R_IsDarkTheme())
                color.back = R_ScaleColor(color.back, colorScale);
            ranges->ChangeBytes(variable->start + offset, variable->size, color);
        }
        if (structure)
            ColourMembers(this, variable, ranges, offset);
        else if (variable->children && !variable->IsReference())
            BuildRangeListSub(variable->children, ranges, offset);
    }
}
