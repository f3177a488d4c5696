#include "RCompile.h"
#include "RExtraVarData.h"
#include "RFunctionList.h"
#include "RNodeBuilders.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <QByteArray>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

REnumValueEvaluator sEnumValueEvaluator = &R_DefaultEnumValue;

// Generated names of anonymous types count up for the whole process, so no two compiles that share types (a child
// copying its parent's) can ever meet two different types of one generated name.
std::atomic<int> sAnonymousStructCount{0};
std::atomic<int> sAnonymousEnumCount{0};

bool IsAnonymous(const char* name)
{
    return !name || !name[0];
}

int OwnTypeId(const RCompile* compile, const char* name)
{
    for (int i = 0; i < compile->GetNumTypes(); ++i) {
        if (compile->types[size_t(i)]->name == name)
            return kOwnTypeBase + i;
    }
    return -1;
}

bool IsStructNode(const _node* type)
{
    return type->kind == NODE_STRUCT || type->kind == NODE_UNION;
}

bool IsUnionType(const RTypedef* type)
{
    return (type->flags & FLAG_UNION) != 0;
}

// A type node resolved at parse time to its record, value type, flags and attribute values.
struct ResolvedType
{
    RTypedef* record = nullptr;
    int baseType = 0;
    Ruint64 flags = 0;
    RExtraVarData extra;
};

bool ResolveType(RCompile* compile, _node* type, ResolvedType* out)
{
    const bool structNode = IsStructNode(type);
    const int id = compile->FindType(R_NodeName(type), 1);
    RTypedef* record = id >= 0 ? compile->GetTypedef(id) : nullptr;
    if (!record || (structNode && record->baseType != kStructBaseType)) {
        compile->ParseError(type,
                            structNode ? "The structure or union does not exist." : "The given type does not exist.");
        return false;
    }
    Ruint64 flags = 0;
    RCompile::DoTypeSpecifierList(structNode ? static_cast<const _node*>(type->aux1) : type->right, &flags);
    if (structNode) {
        if (IsUnionType(record) != (type->kind == NODE_UNION)) {
            compile->ParseError(type, "Mixing struct and union types.");
            return false;
        }
        out->baseType = kStructBaseType;
        out->flags = flags | record->flags;
    } else {
        compile->FindTypedef(id, flags, &out->baseType, &out->flags);
        if (out->baseType < 0) {
            compile->ParseError(type, "Invalid type.");
            return false;
        }
    }
    out->record = record;
    out->extra = R_ExtraOfType(record);
    return true;
}

// The length of "[n]" in a typedef: a numeric constant from 1 to INT_MAX, else -1.
int TypedefArrayLength(const _node* size)
{
    if (size->kind != NODE_CONSTANT)
        return -1;
    const auto* constant = static_cast<const RVariant*>(size->value);
    if (constant->type < 0 || constant->type > kTypeDouble)
        return -1;
    RVariant length(kTypeSignedInt64);
    if (length.Cast(constant, kTypeSignedInt64) != 0 || length.data.q < 1 || length.data.q > INT_MAX)
        return -1;
    return int(length.data.q);
}

// Gives the record's declaration the default values that only the other declaration carries.
void MergeDefaults(_node* target, const _node* source)
{
    for (_node* item = target; item && source; item = item->right, source = source->right) {
        if (item->left && source->left && !item->left->aux2)
            item->left->aux2 = source->left->aux2;
    }
}

} // namespace

void R_SetEnumValueEvaluator(REnumValueEvaluator evaluator)
{
    sEnumValueEvaluator = evaluator ? evaluator : &R_DefaultEnumValue;
}

int R_DefaultEnumValue(RCompile* compile, _node* expression, RVariant* value)
{
    if (!R_IsRealNode(expression))
        return -2;
    switch (expression->kind) {
    case NODE_CONSTANT:
        value->Copy(static_cast<const RVariant*>(expression->value));
        return 0;
    case NODE_VARIABLE: {
        if (expression->left || expression->right)
            return -2;
        const char* name = R_NodeName(expression);
        // Enum constants come before the built-in ones, as in any other expression.
        std::unique_ptr<RVariable> constant = compile->FindEnumConstant(name);
        if (!constant)
            constant = compile->FindConstant(name);
        if (!constant || !constant->value) {
            compile->ParseError(expression, "Variable '%s' is undefined.", name);
            return -1;
        }
        value->Copy(constant->value);
        return 0;
    }
    case NODE_SUB: {
        if (expression->right)
            return -2;
        const int result = R_DefaultEnumValue(compile, expression->left, value);
        if (result != 0)
            return result;
        return value->Negate() == 0 ? 0 : -2;
    }
    default:
        return -2;
    }
}

_node* AddDeclaration(_node* type, _node* declarators)
{
    RCompile* compile = gCompile;
    _node* node = NewNode(NODE_DECLARATION);
    node->left = type;
    node->right = declarators;
    if (R_IsRealNode(declarators))
        R_SetNodeLine(node, R_NodeLine(R_IsRealNode(declarators->left) ? declarators->left : declarators));

    // "struct X;" declares X ahead of its body.
    if (!declarators && R_IsRealNode(type) && IsStructNode(type) && !type->left) {
        const char* name = R_NodeName(type);
        if (IsAnonymous(name) || std::strncmp(name, "__internal", 10) == 0)
            return node;
        const bool isUnion = type->kind == NODE_UNION;
        const int id = compile->FindType(name, 1);
        if (id < 0) {
            RTypedef* record = compile->NewTypedef(type, name);
            if (!record)
                return nullptr;
            record->baseType = kStructBaseType;
            if (isUnion)
                record->flags |= FLAG_UNION;
        } else if (id < kOwnTypeBase) {
            return compile->ParseError(node, "Invalid struct or union definition.");
        } else if (IsUnionType(compile->GetTypedef(id)) != isUnion) {
            return compile->ParseError(node, "Mixing struct and union types.");
        }
    }
    return node;
}

_node* AddStruct(const char* name, _node* body, int isUnion, _node* parameters, _node* specifiers)
{
    RCompile* compile = gCompile;
    _node* node = NewNode(isUnion ? NODE_UNION : NODE_STRUCT);
    if (IsAnonymous(name))
        node->value = R_CopyNodeName(("__internal" + QByteArray::number(++sAnonymousStructCount) + "__").constData());
    else
        node->value = R_CopyNodeName(name);
    node->left = body;
    node->right = parameters;
    node->aux1 = specifiers;
    if (!body)
        return node;

    const char* typeName = R_NodeName(node);
    const int id = compile->FindType(typeName, 1);
    if (id >= 0 && id < kOwnTypeBase)
        return compile->ParseError(node, "Syntax error in struct or union definition.");
    if (id >= kOwnTypeBase) {
        RTypedef* declared = compile->GetTypedef(id);
        if (declared->baseType == kStructBaseType && !declared->body) {
            if (IsUnionType(declared) != bool(isUnion))
                return compile->ParseError(node, "Mixing struct and union types.");
            declared->body = node;
            return node;
        }
    }
    RTypedef* record = compile->NewTypedef(node, typeName);
    if (!record)
        return nullptr;
    record->baseType = kStructBaseType;
    record->body = node;
    if (isUnion)
        record->flags |= FLAG_UNION;
    return node;
}

_node* AddEnum(const char* name, _node* baseType, _node* enumerators, int definition, _node* specifiers)
{
    RCompile* compile = gCompile;
    _node* node = NewNode(NODE_ENUM);
    if (IsAnonymous(name))
        node->value = R_CopyNodeName(("__internal" + QByteArray::number(++sAnonymousEnumCount) + "e").constData());
    else
        node->value = R_CopyNodeName(name);
    node->left = enumerators;
    node->right = specifiers;
    if (!definition)
        return node;

    int base = kTypeSignedInt;
    if (R_IsRealNode(baseType)) {
        ResolvedType resolved;
        if (!ResolveType(compile, baseType, &resolved))
            return nullptr;
        // An array type has an integer element code but no single integer value.
        if (resolved.baseType < 0 || resolved.baseType >= kIntegerTypeCount || resolved.record->arrayLength >= 0 ||
            (resolved.flags & FLAG_OPEN_STRING))
            return compile->ParseError(baseType, "Illegal type for enum.");
        base = resolved.baseType;
    }

    RTypedef* record = compile->NewTypedef(node, R_NodeName(node));
    if (!record)
        return nullptr;
    const int typeId = kOwnTypeBase + compile->GetNumTypes() - 1;
    record->baseType = base;
    record->flags |= FLAG_ENUM;

    RVariant running(base, 0);
    const RVariant one(kTypeSignedInt, 1);
    REnumConstant* previous = nullptr;
    for (_node* enumerator = enumerators; R_IsRealNode(enumerator); enumerator = enumerator->right) {
        const char* constantName = R_NodeName(enumerator);
        if (enumerator->left) {
            RVariant given;
            const int evaluated = sEnumValueEvaluator(compile, enumerator->left, &given);
            if (evaluated == -1)
                return nullptr;
            if (evaluated != 0 || running.Cast(&given, base) != 0)
                return compile->ParseError(enumerator, "Incompatible type for constant '%s' in enum.", constantName);
        }
        REnumConstant* constant = compile->NewEnumConstant(enumerator, constantName, &running, base, typeId);
        if (!constant)
            return compile->ParseError(enumerator, "Constant '%s' already exists.", constantName);
        if (previous)
            previous->next = constant;
        else
            record->enumConstants = constant;
        previous = constant;
        running.Add(&one);
    }
    return node;
}

_node* AddTypedef(_node* type, _node* declarators)
{
    RCompile* compile = gCompile;
    _node* node = NewNode(NODE_TYPEDEF);
    node->left = type;
    node->right = declarators;
    if (!R_IsRealNode(type))
        return compile->ParseError(node, "Syntax error in typedef.");
    ResolvedType resolved;
    if (!ResolveType(compile, type, &resolved))
        return nullptr;
    const bool isStruct = resolved.baseType == kStructBaseType;
    if (!declarators) {
        if (!isStruct)
            return compile->ParseError(node, "Syntax error in typedef.");
        return node;
    }

    for (_node* item = declarators; item; item = item->right) {
        _node* declarator = item->left;
        if (!R_IsRealNode(declarator))
            continue;
        const char* name = R_NodeName(declarator);
        _node* size = declarator->left;
        const int existingId = OwnTypeId(compile, name);
        RTypedef* existing = existingId >= 0 ? compile->GetTypedef(existingId) : nullptr;

        // "struct X; typedef struct { ... } X;" gives the declared X its body.
        if (isStruct && existing && existing->baseType == kStructBaseType && !existing->body &&
            existing != resolved.record) {
            if (size)
                return compile->ParseError(declarator, "Syntax error in typedef array.");
            if (IsUnionType(existing) != IsUnionType(resolved.record))
                return compile->ParseError(declarator, "Mixing struct and union types.");
            Ruint64 flags = existing->flags;
            RExtraVarData extra = R_ExtraOfType(existing);
            compile->DoCustomSpecifierList(static_cast<const _node*>(declarator->aux1), &flags, &extra);
            existing->flags = flags;
            R_SetTypeExtra(existing, extra);
            existing->body = resolved.record->body;
            existing->definition = declarator;
            continue;
        }

        RTypedef candidate;
        candidate.name = name;
        candidate.baseType = resolved.baseType;
        candidate.flags = resolved.flags;
        candidate.arrayLength = resolved.record->arrayLength;
        candidate.body = resolved.record->body;
        candidate.enumConstants = resolved.record->enumConstants;
        candidate.cachedSize = -1;
        RExtraVarData extra = resolved.extra;
        compile->DoCustomSpecifierList(static_cast<const _node*>(declarator->aux1), &candidate.flags, &extra);
        R_SetTypeExtra(&candidate, extra);
        if (size) {
            if (candidate.arrayLength >= 0 || (candidate.flags & FLAG_OPEN_STRING))
                return compile->ParseError(
                    declarator, "Multi-dimensional arrays not supported. Usually structures can be used instead.");
            if (size == R_EmptyBracketsNode()) {
                if (candidate.baseType != kTypeSignedByte && candidate.baseType != kTypeUnsignedByte)
                    return compile->ParseError(declarator, "Invalid array size in typedef.");
                candidate.flags |= FLAG_OPEN_STRING;
            } else {
                const int length = TypedefArrayLength(size);
                if (length < 1)
                    return compile->ParseError(declarator, "Invalid array size in typedef.");
                candidate.arrayLength = length;
            }
        }

        if (existing) {
            if (RCompile::CompareTypedefs(existing, &candidate))
                continue;
            if (existing->body && candidate.body)
                return compile->ParseError(declarator, "Struct or union is already defined.");
            return compile->ParseError(declarator, "Redefinition of typedef did not match earlier typedef.");
        }

        RTypedef* record = compile->NewTypedef(declarator, name);
        if (!record)
            return nullptr;
        candidate.definition = declarator;
        *record = std::move(candidate);
    }
    return node;
}

_node* AddFunctionDeclaration(const char* name, _node* returnType, _node* parameters, _node* body, int arrayReturn,
                              _node* arraySize)
{
    RCompile* compile = gCompile;
    _node* node = NewNode(NODE_FUNCTION);
    node->value = R_CopyNodeName(name);
    node->right = parameters;
    node->aux1 = returnType;
    node->aux2 = parameters;
    node->aux3 = body;
    node->aux4 = arrayReturn ? (arraySize ? arraySize : R_EmptyBracketsNode()) : nullptr;
    // Messages about the declaration point at where it starts, not at the end of its body.
    FixupLineNumbers(node, returnType, parameters);
    const char* functionName = R_NodeName(node);
    const int line = R_NodeLine(node);
    const bool linked = compile->LocateLinkFile(line) != nullptr;
    if (linked)
        node->kind = NODE_LINKED_FUNCTION;

    if (R_FindBaseFunction(functionName)) {
        if (body)
            return compile->ParseError(node, "Built-in function '%s' already exists.", functionName);
        return compile->ParseError(node, "No prototype necessary for built-in function '%s'.", functionName);
    }
    if (linked) {
        if (body)
            return compile->ParseError(node, "Functions inside a #link statement cannot have a body.");
        // The symbol slot (aux3) stays empty: the library is loaded only at the first call the user allowed.
    }

    _node* declaration = node;
    RUserFunction* function = compile->FindUserFunction(functionName);
    if (function && function->declaration) {
        _node* earlier = function->declaration;
        // The entry point of a linked function lives in aux3 too; it is no body.
        const bool earlierHasBody = earlier->kind == NODE_FUNCTION && earlier->aux3;
        if (body && earlierHasBody)
            return compile->ParseError(node, "Function '%s' already has a body.", functionName);
        if (!RCompile::CompareTypes(returnType, static_cast<const _node*>(earlier->aux1)))
            return compile->ParseError(node, "Return types did not match previous declaration of function '%s'.",
                                       functionName);
        if (RCompile::CountListSize(parameters, nullptr) != RCompile::CountListSize(earlier->right, nullptr))
            return compile->ParseError(node, "Number of arguments did not match previous declaration of function '%s'.",
                                       functionName);
        int position = 0;
        int duplicateDefault = 0;
        if (!RCompile::CompareArguments(parameters, earlier->right, &position, &duplicateDefault))
            return compile->ParseError(node, "Argument %d did not match previous declaration of function '%s'.",
                                       position, functionName);
        if (duplicateDefault)
            return compile->ParseError(
                node, "Argument %d already has a default value from a previous declaration of function '%s'.",
                duplicateDefault, functionName);
        // The declaration with the body is the one that runs: its parameter names are the ones the body uses. It
        // takes the defaults that only the other declaration gave.
        if (body) {
            MergeDefaults(parameters, earlier->right);
            function->declaration = node;
        } else {
            MergeDefaults(earlier->right, parameters);
            declaration = earlier;
        }
    } else {
        compile->AddUserFunction(functionName, node, nullptr);
    }

    int missing = 0;
    if (RCompile::CheckInvalidDefaultArguments(declaration->right, &missing))
        return compile->ParseError(node, "Argument %d was missing a default value for function '%s'.", missing,
                                   functionName);
    return node;
}
