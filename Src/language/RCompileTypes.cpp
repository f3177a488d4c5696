#include "RCompile.h"
#include "RNode.h"

#include <cstring>

namespace {

// Only the first matching prefix is skipped, and only with exactly one space after it.
const char* SkipTypePrefix(const char* name)
{
    // Asked for every declaration: most names start with none of the prefixes' letters.
    if (name[0] != 's' && name[0] != 'u' && name[0] != 'e')
        return name;
    for (const char* prefix : {"struct ", "union ", "enum "}) {
        const size_t length = std::strlen(prefix);
        if (std::strncmp(name, prefix, length) == 0)
            return name + length;
    }
    return name;
}

// Another compile's list is only read: its index is that compile's to keep.
int FindAncestorType(const RCompile* compile, const char* name)
{
    for (int i = 0; i < compile->GetNumTypes(); i++) {
        if (compile->types[size_t(i)]->name == name)
            return i;
    }
    return -1;
}

const _node* SpecifierChain(const _node* type)
{
    if (type->kind == NODE_STRUCT || type->kind == NODE_UNION)
        return static_cast<const _node*>(type->aux1);
    return type->right;
}

} // namespace

RTypedef* RCompile::GetTypedef(int id) const
{
    if (id >= 0 && id < kBaseTypeCount)
        return &gBaseTypedefs[id];
    return GetType(id - kOwnTypeBase);
}

RTypedef* RCompile::GetType(int index) const
{
    if (index < 0 || index >= GetNumTypes())
        return nullptr;
    return types[size_t(index)].get();
}

int RCompile::FindOwnType(const char* name) const
{
    if (ownTypesIndexed > types.size()) { // the list was cleared or cut
        ownTypeIndex.clear();
        ownTypesIndexed = 0;
    }
    for (; ownTypesIndexed < types.size(); ownTypesIndexed++)
        ownTypeIndex.try_emplace(types[ownTypesIndexed]->name, int(ownTypesIndexed));
    const auto found = ownTypeIndex.find(std::string_view(name));
    return found == ownTypeIndex.end() ? -1 : found->second;
}

const char* RCompile::GetTypeName(int index) const
{
    const RTypedef* type = GetType(index);
    return type ? type->name.c_str() : nullptr;
}

int RCompile::FindBaseType(const char* name)
{
    if (!name)
        return -1;
    // Asked for every member of every structure declared: a hash instead of a walk over the 69 names.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> names;
        for (int i = 0; i < kBaseTypeCount; i++)
            names.try_emplace(gBaseTypedefs[i].name, i);
        return names;
    }();
    const auto found = index.find(std::string_view(name));
    return found == index.end() ? -1 : found->second;
}

int RCompile::FindType(const char* name, int includeBuiltIn)
{
    if (!name)
        return -1;
    const char* bare = SkipTypePrefix(name);
    const int own = FindOwnType(bare);
    if (own >= 0)
        return kOwnTypeBase + own;
    if (includeBuiltIn) {
        const int builtIn = FindBaseType(bare);
        if (builtIn >= 0)
            return builtIn;
    }
    // Walk the ancestors without touching them: only this compile receives the copy.
    for (const RCompile* ancestor = parent; ancestor && ancestor != this; ancestor = ancestor->parent) {
        const int index = FindAncestorType(ancestor, bare);
        if (index >= 0)
            return CopyType(ancestor, index);
    }
    return -1;
}

RTypedef* RCompile::FindTypedef(int id, Ruint64 flags, int* baseType, Ruint64* flagsOut) const
{
    RTypedef* type = GetTypedef(id);
    if (!type)
        return nullptr;
    const Ruint64 merged = flags | type->flags;
    int base = type->baseType;
    // -1 when the code has no such form; the declaration reports it.
    if (merged & FLAG_UNSIGNED)
        base = RVariant::TypeToUnsigned(base);
    if (merged & FLAG_SIGNED)
        base = RVariant::TypeToSigned(base);
    if (baseType)
        *baseType = base;
    if (flagsOut)
        *flagsOut = merged;
    return type;
}

int RCompile::FindTypedefFromBaseType(int code)
{
    if (code >= RVariant::kArray && code <= RVariant::kOpcodeArray)
        code -= RVariant::kArray;
    // The result structures share base type 200 but callers always want a scalar type.
    if (code == kStructBaseType)
        return -1;
    for (int i = 0; i < kBaseTypeCount; i++) {
        if (gBaseTypedefs[i].baseType == code)
            return i;
    }
    return -1;
}

bool RCompile::IsWideCharacterVariable(int id) const
{
    const RTypedef* type = GetTypedef(id);
    return type && (type->flags & FLAG_WIDE);
}

bool RCompile::IsWideStringVariable(int id) const
{
    return IsWideCharacterVariable(id);
}

bool RCompile::IsInternalType(const RTypedef* type)
{
    return type && type->name.starts_with("__internal");
}

bool RCompile::IsInternalType(int index) const
{
    return IsInternalType(GetType(index));
}

QString RCompile::FunctionTypeToString(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("read");
    case 1:
        return QStringLiteral("write");
    case 2:
        return QStringLiteral("name");
    case 3:
        return QStringLiteral("comment");
    default:
        return QString();
    }
}

int RCompile::AddTypedef(const _node* node, std::unique_ptr<RTypedef> type)
{
    if (GetNumTypes() >= kMaxOwnTypes) {
        ParseError(node, "Too many types defined.");
        return -1;
    }
    types.push_back(std::move(type));
    return kOwnTypeBase + GetNumTypes() - 1;
}

int RCompile::CompareEnums(const REnumConstant* a, const REnumConstant* b)
{
    for (; a && b; a = a->next, b = b->next) {
        if (a->name != b->name || a->value.Compare(&b->value) != 0)
            return 0;
    }
    return a == b;
}

int RCompile::CompareTypedefs(const RTypedef* a, const RTypedef* b)
{
    if (!a || !b)
        return 0;
    return a->flags == b->flags && a->baseType == b->baseType && a->arrayLength == b->arrayLength &&
           a->body == b->body && CompareEnums(a->enumConstants, b->enumConstants);
}

int RCompile::CompareTypeIndexes(int id1, int id2) const
{
    if (id1 == id2)
        return 1;
    return CompareTypedefs(GetTypedef(id1), GetTypedef(id2));
}

int RCompile::CompareTypes(const _node* a, const _node* b)
{
    if (!a || !b)
        return a == b;
    if (a->kind != b->kind)
        return 0;
    const char* nameA = static_cast<const char*>(a->value);
    const char* nameB = static_cast<const char*>(b->value);
    if ((nameA == nullptr) != (nameB == nullptr) || (nameA && std::strcmp(nameA, nameB) != 0))
        return 0;
    const _node* specA = SpecifierChain(a);
    const _node* specB = SpecifierChain(b);
    for (; specA && specB; specA = specA->right, specB = specB->right) {
        if (specA->op != specB->op)
            return 0;
    }
    return specA == specB;
}

int RCompile::CompareTypes(const RCompile* other) const
{
    if (!other || other->GetNumTypes() != GetNumTypes())
        return 0;
    for (int i = 0; i < GetNumTypes(); i++) {
        const RTypedef* a = GetType(i);
        const RTypedef* b = other->GetType(i);
        if (!(IsInternalType(a) && IsInternalType(b)) && a->name != b->name)
            return 0;
        if (((a->flags ^ b->flags) & ~kAttributeFunctionFlags) != 0)
            return 0;
        if (a->baseType != b->baseType || a->arrayLength != b->arrayLength)
            return 0;
        if (!CompareEnums(a->enumConstants, b->enumConstants))
            return 0;
    }
    return 1;
}

void RCompile::CopyTypes(const RCompile* source, int replace)
{
    if (source == this)
        return;
    if (replace) {
        FreeTypes();
        FreeEnumConstants();
    }
    if (!source)
        return;
    for (int i = 0; i < source->GetNumTypes(); i++)
        CopyType(source, i);
}

int RCompile::CopyType(const RCompile* source, int index)
{
    const RTypedef* from = source->GetType(index);
    if (!from || GetNumTypes() >= kMaxOwnTypes)
        return -1;
    auto copy = std::make_unique<RTypedef>();
    copy->name = from->name;
    copy->baseType = from->baseType;
    copy->flags = from->flags;
    copy->arrayLength = from->arrayLength;
    copy->readFunc = from->readFunc;
    copy->writeFunc = from->writeFunc;
    copy->sizeFunc = from->sizeFunc;
    copy->posFunc = from->posFunc;
    copy->hiddenFunc = from->hiddenFunc;
    copy->commentRef = from->commentRef;
    copy->nameRef = from->nameRef;
    copy->cachedSize = from->cachedSize;
    copy->fgColor = from->fgColor;
    copy->bgColor = from->bgColor;
    copy->disasm = from->disasm;
    copy->enumConstants = CopyEnumConstants(from->enumConstants);
    types.push_back(std::move(copy));
    const int id = kOwnTypeBase + GetNumTypes() - 1;
    // A type copied on first use may land at another index than in the source; its constants follow it.
    for (REnumConstant* constant = types.back()->enumConstants; constant; constant = constant->next)
        constant->typeId = id;
    return id;
}

REnumConstant* RCompile::CopyEnumConstants(const REnumConstant* first)
{
    REnumConstant* head = nullptr;
    REnumConstant* tail = nullptr;
    for (const REnumConstant* from = first; from; from = from->next) {
        auto copy = std::make_unique<REnumConstant>();
        copy->name = from->name;
        copy->value = from->value;
        copy->typeId = from->typeId;
        REnumConstant* added = copy.get();
        enumConstants.push_back(std::move(copy));
        if (tail)
            tail->next = added;
        else
            head = added;
        tail = added;
    }
    return head;
}

void RCompile::FreeTypes()
{
    types.clear();
    ownTypeIndex.clear();
    ownTypesIndexed = 0;
    ++typesGeneration;
}

void RCompile::FreeEnumConstants()
{
    enumConstants.clear();
    enumConstantIndex.clear();
    enumConstantsIndexed = 0;
    // The records' chains pointed into the list just freed.
    for (const auto& type : types)
        type->enumConstants = nullptr;
}

int RCompile::ExtractFormatFromFlags(Ruint64 flags)
{
    if (flags & FLAG_DECIMALHEX)
        return 6;
    return int((flags & FLAG_FORMAT_MASK) >> kFlagFormatShift) + 1;
}

void RCompile::EncodeFormatToFlags(int format, Ruint64* flags)
{
    if (format == 6)
        *flags |= FLAG_DECIMALHEX;
    else if (format >= 1 && format <= 4)
        *flags |= Ruint64(format - 1) << kFlagFormatShift;
}

int RCompile::ExtractVarEditorFromFlags(Ruint64 flags)
{
    return int((flags & FLAG_EDITOR_MASK) >> kFlagEditorShift);
}

void RCompile::EncodeVarEditorToFlags(int kind, Ruint64* flags)
{
    // Kept to the 3-bit field so that a stray kind cannot set the position-function bits above it.
    *flags |= (Ruint64(kind) << kFlagEditorShift) & FLAG_EDITOR_MASK;
}
