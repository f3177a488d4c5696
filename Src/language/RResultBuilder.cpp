#include "RResultBuilder.h"

#include "RBuiltinText.h"
#include "RCompile.h"

#include <algorithm>

RResultBuilder::RResultBuilder(RCompile* compile, const char* typeName, const char* rootName) : fCompile(compile)
{
    fRoot = std::make_unique<RVariable>();
    fRoot->name = rootName;
    fRoot->typeId = TypeId(typeName);
    fRoot->flags = FLAG_LOCAL | FLAG_STRUCT | FLAG_TEMPORARY;
    fRoot->children = new RMemberList();
}

RVariable* RResultBuilder::AddStruct(RVariable* parent, const char* name, const char* typeName, int duplicate)
{
    auto* member = Add(parent, name, typeName, nullptr, -1, FLAG_STRUCT);
    member->children = new RMemberList();
    member->duplicate = duplicate;
    return member;
}

void RResultBuilder::AddInt(RVariable* parent, const char* name, int value)
{
    Add(parent, name, "int", new RVariant(rbuiltin::kInt, value), -1, 0);
}

void RResultBuilder::AddString(RVariable* parent, const char* name, const QString& text)
{
    auto* value = new RVariant(rbuiltin::MakeString(text.toUtf8()));
    Add(parent, name, "char", value, value->length, 0);
}

unsigned short RResultBuilder::TypeId(const char* name) const
{
    return static_cast<unsigned short>(std::max(fCompile->FindType(name, 1), 0));
}

RVariable* RResultBuilder::Add(RVariable* parent, const char* name, const char* typeName, RVariant* value, int count,
                               Ruint64 flags)
{
    auto* member = new RVariable();
    member->name = name;
    member->typeId = TypeId(typeName);
    member->flags = FLAG_LOCAL | flags;
    member->count = count;
    member->value = value;
    member->parent = parent;
    parent->children->Add(member->name.c_str(), member, false);
    return member;
}
