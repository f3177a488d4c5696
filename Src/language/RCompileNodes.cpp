#include "RCompile.h"
#include "RIntegerProgram.h"
#include "RNode.h"

namespace {

// The kinds whose `value` is a name text the node owns.
bool HoldsName(int kind)
{
    switch (kind) {
    case NODE_CALL:
    case NODE_VARIABLE:
    case NODE_TYPE:
    case NODE_TYPEDEF_DECLARATOR:
    case NODE_DECLARATOR:
    case NODE_ENUM:
    case NODE_ENUMERATOR:
    case NODE_FUNCTION:
    case NODE_LINKED_FUNCTION:
    case NODE_ARGUMENT:
    case NODE_FUNCTION_EXISTS:
    case NODE_STRUCT:
    case NODE_UNION:
        return true;
    default:
        return false;
    }
}

} // namespace

_node* RCompile::NewNode()
{
    auto* node = new _node{};
    node->programSlot = ++programSlots;
    if (lastNode)
        lastNode->next = node;
    else
        firstNode = node;
    lastNode = node;
    return node;
}

void RCompile::FreeNode(_node* node)
{
    if (!node)
        return;
    if (node->kind == NODE_CONSTANT)
        delete static_cast<RVariant*>(node->value);
    else if (HoldsName(node->kind))
        delete[] static_cast<char*>(node->value);
    delete node;
}

void RCompile::FreeNodes()
{
    _node* node = firstNode;
    firstNode = nullptr;
    lastNode = nullptr;
    lookupCache.clear();
    elementCache.clear();
    lookupSlots = 0;
    integerPrograms.clear();
    typeAnswers.clear();
    programSlots = 0;
    while (node) {
        _node* following = node->next;
        FreeNode(node);
        node = following;
    }
}

int RCompile::AddComment(const char* text)
{
    if (!comments)
        comments = std::make_unique<RCommentPool>();
    return comments->Add(text);
}

int RCompile::FindComment(const char* text) const
{
    return comments ? comments->Find(text) : -1;
}

const char* RCompile::GetComment(int number) const
{
    // Watch expressions are parsed in a compile of their own but show the attributes of the program they watch.
    const RCompile* owner = this;
    for (int hops = 0; owner->HasWatches() && owner->parent && owner->parent != this && hops < 64; ++hops)
        owner = owner->parent;
    return owner->comments ? owner->comments->Get(number) : nullptr;
}

RTypedef* RCompile::NewTypedef(_node* node, const char* name)
{
    if (!name)
        name = "";
    bool taken = false;
    for (const std::unique_ptr<RTypedef>& type : types) {
        if (type->name == name) {
            taken = true;
            break;
        }
    }
    if (taken)
        ParseError(node, "Type name '%s' already exists.", name);
    else if (name[0] == 'T' && FindBaseType(name) >= 0)
        ParseError(node, "Cannot override built-in structure '%s'.", name);

    auto type = std::make_unique<RTypedef>();
    type->name = name;
    type->definition = node;
    type->arrayLength = -1;
    type->fgColor = kColorUnset;
    type->bgColor = kColorUnset;
    type->commentRef = -1;
    type->nameRef = -1;
    RTypedef* record = type.get();
    if (AddTypedef(node, std::move(type)) < 0)
        return nullptr;
    return record;
}
