#include "RCompile.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

bool IsStructNode(const _node* node)
{
    return node->kind == NODE_STRUCT || node->kind == NODE_UNION;
}

bool IsStringType(const RTypedef* type, Ruint64 flags)
{
    return type->arrayLength == 0 || (flags & FLAG_OPEN_STRING);
}

Rint64 ValueByteSize(const RVariant& value)
{
    if (value.IsArray()) {
        const int code = value.type - RVariant::kArray;
        return Rint64(value.length) * (code >= 0 && code < kTypeCount ? gTypeSizes[code] : 1);
    }
    return value.type >= 0 && value.type < kTypeCount ? gTypeSizes[value.type] : -1;
}

} // namespace

int RCompile::TypeIdOf(const _node* type, const char* name)
{
    const unsigned int slot = type->programSlot;
    // Nodes of other compiles may bring slots past this compile's own, as in the look-up cache.
    if (slot == 0 || slot > std::max(programSlots, 1u << 20))
        return FindType(name, 1);
    if (slot > typeAnswers.size())
        typeAnswers.resize(std::max<size_t>(slot, programSlots));
    RTypeAnswer& answer = typeAnswers[slot - 1];
    // Only the name and the own types decide: built-in names are fixed, and a type found in an ancestor is copied
    // into the own list.
    if (answer.id >= 0 && answer.typeCount == types.size() && answer.generation == typesGeneration &&
        answer.name == name)
        return answer.id;
    const int id = FindType(name, 1);
    if (id >= 0) {
        answer.name = name;
        answer.typeCount = types.size();
        answer.generation = typesGeneration;
        answer.id = id;
    }
    return id;
}

RTypedef* RCompile::DoType(_node* type, int* typeId, int* valueType, Ruint64* flags, RExtraVarData* extra,
                           int parseTime)
{
    auto fail = [&](const char* message) -> RTypedef* {
        if (parseTime) {
            ParseError(type, "%s", message);
            return nullptr;
        }
        RuntimeError(type, "%s", message);
    };
    if (!R_IsRealNode(type) || !R_NodeName(type))
        return fail("The given type does not exist.");
    const bool structNode = IsStructNode(type);
    const int id = TypeIdOf(type, R_NodeName(type));
    RTypedef* record = id >= 0 ? GetTypedef(id) : nullptr;
    if (structNode) {
        if (!record || record->baseType != kStructBaseType)
            return fail("The structure or union does not exist.");
        Ruint64 own = record->flags;
        if (type->kind == NODE_UNION)
            own |= FLAG_UNION;
        DoTypeSpecifierList(static_cast<const _node*>(type->aux1), &own);
        if (((record->flags & FLAG_UNION) != 0) != (type->kind == NODE_UNION))
            return fail("Mixing struct and union types.");
        *flags = own;
        *valueType = kStructBaseType;
    } else {
        if (!record)
            return fail("The given type does not exist.");
        Ruint64 own = *flags;
        if (type->kind == NODE_TYPE || type->kind == NODE_ENUM)
            DoTypeSpecifierList(type->right, &own);
        int base = 0;
        FindTypedef(id, own, &base, &own);
        if (base < 0)
            return fail("Invalid type.");
        *flags = own;
        *valueType = base;
    }
    *typeId = id;
    if (extra)
        *extra = R_ExtraOfType(record);
    return record;
}

int RCompile::DoDeclaration(_node* node, int forInit)
{
    const Rint64 entryPosition = position;
    _node* typeNode = node->left;
    int typeId = 0;
    int valueType = 0;
    Ruint64 typeFlags = 0;
    RExtraVarData typeExtra;
    RTypedef* type = DoType(typeNode, &typeId, &valueType, &typeFlags, &typeExtra, 0);
    const bool localStruct = currentStruct && currentStruct->IsLocal();
    const bool resultStruct = valueType == kStructBaseType && typeId < kOwnTypeBase;
    // Read, name and comment functions of variables declare as a script does: their variables are locals.
    const bool scriptDeclarations = scriptMode != 0;
    _node* declarators = R_IsRealNode(node->right) ? node->right : nullptr;

    if (valueType == kStructBaseType) {
        if (!declarators) {
            if (std::strncmp(type->name.c_str(), "__internal", 10) == 0)
                RuntimeError(node, "Untagged structure declared no symbols.");
            if (!IsStructNode(typeNode))
                RuntimeError(node, "Syntax error in declaration.");
            return 0;
        }
        if (!resultStruct && scriptDeclarations && !(typeFlags & FLAG_LOCAL) && !localStruct)
            RuntimeError(node, "Structs must be declared with 'local' keyword in a script or see 'RunTemplate' "
                               "function to execute a template from a script.");
    } else if (!declarators) {
        if (typeFlags & FLAG_ENUM)
            return 0;
        RuntimeError(node, "Syntax error in declaration.");
    }
    if (breakCode)
        return 0;

    int result = 0;
    for (_node* item = declarators; R_IsRealNode(item) && !breakCode; item = item->right) {
        _node* declarator = item->left;
        if (!R_IsRealNode(declarator))
            continue;
        const char* name = R_NodeName(declarator) ? R_NodeName(declarator) : "";
        Ruint64 flags = typeFlags;
        RExtraVarData extra = typeExtra;
        const bool isStringType = IsStringType(type, flags);
        const bool isArrayType = type->arrayLength > 0;

        if (R_IsRealNode(declarator->aux3) && valueType != kStructBaseType)
            RuntimeError(declarator, "Invalid arguments. Arguments are only allowed on structs and unions.");

        int bitWidth = -1;
        if (R_IsRealNode(declarator->aux1)) {
            if (declarator->left || isArrayType || isStringType)
                RuntimeError(declarator, "Arrays not allowed with bitfields.");
            if (valueType == kStructBaseType)
                RuntimeError(declarator, "Bitfield not allowed on structure.");
            if (scriptDeclarations)
                RuntimeError(declarator, "Bitfield not allowed in script.");
            if (flags & (FLAG_CONST | FLAG_LOCAL))
                RuntimeError(declarator, "Bitfield not allowed on local or const variable.");
            const RVariant width = DoExpression(static_cast<_node*>(declarator->aux1), 0);
            RVariant converted(kTypeSignedInt);
            if (converted.Cast(&width, kTypeSignedInt) != 0 || converted.data.i < 0)
                RuntimeError(declarator, "Invalid bitfield size in declaration.");
            if (converted.data.i == 0)
                continue;
            bitWidth = converted.data.i;
        }

        DoCustomSpecifierList(static_cast<const _node*>(declarator->aux2), &flags, &extra);
        if (forInit || localStruct)
            flags |= FLAG_LOCAL;

        Rint64 count = -1;
        if (!declarator->left) {
            count = type->arrayLength > 0 ? type->arrayLength : -1;
        } else if (declarator->left == R_EmptyBracketsNode()) {
            if (isArrayType || isStringType)
                RuntimeError(declarator,
                             "Multi-dimensional arrays not supported. Usually structures can be used instead.");
            const int unit = valueType >= 0 && valueType < kTypeCount ? gTypeSizes[valueType] : 0;
            if (unit != 1 && !(flags & FLAG_WIDE))
                RuntimeError(declarator, "Invalid array size in declaration.");
            flags |= FLAG_OPEN_STRING;
        } else {
            if (resultStruct)
                RuntimeError(declarator, "Array not allowed on this structure.");
            if (declarator->left->kind == NODE_LIST || isArrayType || isStringType)
                RuntimeError(declarator,
                             "Multi-dimensional arrays not supported. Usually structures can be used instead.");
            const RVariant size = DoExpression(declarator->left, 0);
            RVariant converted(kTypeSignedInt64);
            if (converted.Cast(&size, kTypeSignedInt64) != 0 || converted.data.q < 0 || converted.data.q > INT_MAX)
                RuntimeError(declarator, "Invalid array size in declaration.");
            count = converted.data.q;
            if (count == 0) {
                if (!inspectorRun && !(flags & FLAG_NO_WARN))
                    Warn(declarator, kWarnZeroArray, "Variable '%s' not generated since array size is zero.", name);
                continue;
            }
        }
        if ((flags & FLAG_SIZE_FUNC) && valueType != kStructBaseType)
            RuntimeError(declarator, "Custom size only allowed on structs and unions.");

        const bool makeLocal = scriptDeclarations || (flags & (FLAG_CONST | FLAG_LOCAL)) || localStruct;
        if (makeLocal && (valueType == kTypeOpcode || valueType == kTypeOpcode + RVariant::kArray))
            RuntimeError(declarator, "Local opcodes not currently supported.");

        RVariable* variable = nullptr;
        if (valueType == kStructBaseType && !resultStruct) {
            variable = NewStruct(declarator, name, typeId, StructBody(type), count, flags, &extra, &type->cachedSize);
        } else if (resultStruct) {
            variable = NewVariable(declarator, name, typeId, kStructBaseType, flags | FLAG_LOCAL | FLAG_STRUCT, -1, 0,
                                   &extra, forInit);
        } else if (makeLocal) {
            variable = NewVariable(declarator, name, typeId, valueType, flags | FLAG_LOCAL, count, 1, &extra, forInit);
        } else {
            int positioned = 0;
            variable =
                NewStructVariable(declarator, name, typeId, valueType, flags, count, bitWidth, &extra, &positioned);
            if (positioned)
                position = entryPosition;
        }

        if (declarator->op != '=' || !R_IsRealNode(declarator->right) || !variable)
            continue;
        if (!scriptDeclarations && !(variable->flags & (FLAG_LOCAL | FLAG_CONST)) && !localStruct) {
            if (valueType == kStructBaseType)
                RuntimeError(declarator, "Assignment to structure not allowed .");
            RuntimeError(declarator, "Assignment to template variable not allowed. Declare variable with 'local' "
                                     "keyword, or use a script instead.");
        }
        result = DoDeclarationAssignment(declarator, variable, declarator->right, valueType);
    }
    return result;
}

int RCompile::DoDeclarationAssignment(_node* node, RVariable* variable, _node* initialiser, int valueType)
{
    auto expanded = [&]() {
        if (!(variable->flags & (FLAG_OPEN_STRING | FLAG_NO_WARN)))
            Warn(node, kWarnStringExpanded, "String was automatically expanded.");
        stringExpanded = 1;
        return 2;
    };
    if (variable->count > 0 && variable->value) {
        const bool isList = initialiser->kind == NODE_LIST;
        const bool byteString = valueType == kTypeSignedByte || valueType == kTypeUnsignedByte;
        if (!isList && (byteString || IsWideStringVariable(variable))) {
            const RVariant text = DoExpression(initialiser, 0);
            const int assigned = variable->value->Assign(&text);
            if (assigned == 2)
                return expanded();
            if (assigned == 0)
                return 0;
        }
        // An expression list a, b, c nests to the left: collect from the last element back.
        std::vector<_node*> elements;
        _node* at = initialiser;
        while (at && at->kind == NODE_LIST) {
            elements.push_back(at->right);
            at = at->left;
        }
        if (at)
            elements.push_back(at);
        const Rint64 n = Rint64(elements.size());
        if (n > variable->count)
            RuntimeError(node, "Too many initializers in array.");
        for (Rint64 i = 0; i < n; i++) {
            const RVariant element = DoExpression(elements[size_t(i)], 0);
            RVariant converted(valueType);
            if (converted.Cast(&element, valueType) != 0 || converted.SetItem(variable->value, int(n - 1 - i)) != 0)
                RuntimeError(node, "Incompatible types in assignment.");
        }
        return 0;
    }

    RVariant value = DoExpression(initialiser, 0);
    if (value.IsReference() && value.data.var && (variable->flags & FLAG_STRUCT)) {
        RVariable* source = value.data.var;
        CopyLocalStruct(node, variable, source);
        if (source->IsTemporary())
            delete source;
        return 0;
    }
    if (!variable->value)
        RuntimeError(node, "Incompatible types in assignment.");
    const int assigned = variable->value->Assign(&value);
    if (assigned == 2)
        return expanded();
    if (assigned != 0)
        RuntimeError(node, "Incompatible types in assignment.");
    return 0;
}

namespace {

// A name without an index at the end of its member path: of same-named variables it means all of them.
bool NamesWholeArray(const _node* node)
{
    if (node->kind != NODE_VARIABLE)
        return false;
    while (R_IsRealNode(node->right))
        node = node->right;
    return !R_IsRealNode(node->left);
}

} // namespace

Rint64 RCompile::DuplicatesSize(const RVariable* variable) const
{
    // Same-named siblings are one array, whose name finds its last element: the array is all of them.
    RQuickList* list = variable->parent ? variable->parent->children : variables.get();
    if (!list)
        return variable->size;
    if (auto* holder = static_cast<RVariable*>(list->Find(variable->name.c_str()));
        holder && (holder->flags & FLAG_COLLAPSIBLE) && holder->children)
        list = holder->children;
    Rint64 total = 0;
    for (int i = 0; i < list->GetCount(); i++) {
        const auto* sibling = static_cast<const RVariable*>(list->Get(i));
        if (sibling->name == variable->name && !(sibling->flags & FLAG_COLLAPSIBLE))
            total += sibling->size;
    }
    return total;
}

RVariant RCompile::DoSizeof(_node* node)
{
    Rint64 size = -1;
    if (R_IsRealNode(node->left)) {
        // A variable's size is known without its bytes: a file array of a few hundred megabytes is not read.
        const int kind = node->left->kind;
        const bool named = kind == NODE_VARIABLE || kind == NODE_PARENTOF || kind == NODE_THIS;
        RVariant value;
        if (named) {
            RVariable* found = DoVariable(node->left, 1, this, 0, nullptr, 0).variable;
            if (!(found->IsLocal() && (found->flags & FLAG_CONST)))
                simpleStruct = 0;
            value = RVariant(RVariant::kReference, found, 0);
        } else {
            value = DoExpression(node->left, 1);
        }
        if (value.IsReference() && value.data.var) {
            RVariable* variable = value.data.var;
            size = variable->IsLocal() && variable->value && !(variable->flags & FLAG_STRUCT)
                       ? ValueByteSize(*variable->value)
                       : variable->size;
            if (!variable->IsLocal() && variable->duplicate >= 0 && NamesWholeArray(node->left))
                size = DuplicatesSize(variable);
            if (variable->IsTemporary())
                delete variable;
            if (size < 0)
                RuntimeError(node, "Could not compute sizeof operation.");
        } else {
            size = ValueByteSize(value);
        }
    } else {
        if (watchRun && parent)
            return parent->DoSizeof(node);
        int typeId = 0;
        int valueType = 0;
        Ruint64 flags = 0;
        RExtraVarData extra;
        RTypedef* type = DoType(node->right, &typeId, &valueType, &flags, &extra, 0);
        if (valueType == kStructBaseType) {
            size = DoSizeofStruct(node, type, typeId, flags, &extra);
            if (size < 0)
                RuntimeError(node, "Cannot compute sizeof this struct or union until it is declared.");
        } else {
            const int unit = valueType >= 0 && valueType < kTypeCount ? gTypeSizes[valueType] : 0;
            size = type->arrayLength > 0 ? Rint64(unit) * type->arrayLength : unit;
        }
    }
    if (size < 0)
        RuntimeError(node, "Could not compute sizeof operation.");
    return RVariant(kTypeSignedInt64, size);
}

Rint64 RCompile::DoSizeofStruct(_node* node, RTypedef* type, int typeId, Ruint64 flags, const RExtraVarData* extra)
{
    if (type->cachedSize != -1)
        return type->cachedSize;
    const Rint64 savedPosition = position;
    const RTextColor savedColor = color;
    const int savedBigEndian = bigEndian;
    const int savedFormat = displayFormat;
    const int savedBitType = bitfieldType;
    const int savedBits = bitfieldBits;
    const int savedUnion = inUnion;
    RVariable* savedStruct = currentStruct;
    _node* savedSizeof = sizeofNode;
    const int savedCount = variableCount;
    position = 0;
    sizeofNode = node;
    inUnion = 0;
    currentStruct = nullptr;
    bitfieldType = -1;
    bitfieldBits = 0;
    // Measured without the size function, the position attributes or the colour and hidden functions; the
    // free-standing flag keeps the throw-away instance out of the disjoint ranges.
    const Ruint64 measureFlags =
        (flags & ~(kAttributeFunctionFlags | FLAG_POS_FUNC | FLAG_LOCALPOS_FUNC)) | FLAG_TEMPORARY;
    RExtraVarData plain = extra ? *extra : RExtraVarData();
    plain.sizeFunc = plain.posFunc = plain.hiddenFunc = 0;
    const int before = GetNumVariables();
    auto restore = [&] {
        // The throw-away instance is the top-level variable added after `before`.
        while (GetNumVariables() > before)
            DeleteVariable(GetNumVariables() - 1);
        position = savedPosition;
        color = savedColor;
        bigEndian = savedBigEndian;
        displayFormat = savedFormat;
        bitfieldType = savedBitType;
        bitfieldBits = savedBits;
        inUnion = savedUnion;
        currentStruct = savedStruct;
        sizeofNode = savedSizeof;
        variableCount = savedCount;
    };
    try {
        NewStruct(node, "__sizeof", typeId, StructBody(type), -1, measureFlags, &plain, &type->cachedSize);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return type->cachedSize;
}

_node* RCompile::StructBody(const RTypedef* type) const
{
    if (type->body || type->baseType != kStructBaseType)
        return type->body;
    // Copied types carry no nodes: a structure known here by name only (a script after RunTemplate) is defined by the
    // interpreter whose results the run uses, which outlives the run.
    for (const RCompile* ancestor = parent; ancestor && ancestor != this; ancestor = ancestor->parent) {
        for (int i = 0; i < ancestor->GetNumTypes(); ++i) {
            const RTypedef* candidate = ancestor->GetType(i);
            if (candidate->name == type->name && candidate->body)
                return ((candidate->flags ^ type->flags) & FLAG_UNION) ? nullptr : candidate->body;
        }
    }
    return nullptr;
}
