#include "RCompile.h"
#include "RNode.h"

#include <cstdint>

RUserFunction* RCompile::FindUserFunction(const char* name) const
{
    if (!name)
        return nullptr;
    return static_cast<RUserFunction*>(userFunctions.Find(name));
}

int RCompile::FindUserFunctionIndex(const char* name) const
{
    RUserFunction* function = FindUserFunction(name);
    return function ? userFunctions.Find(static_cast<void*>(function)) : -1;
}

RUserFunction* RCompile::AddUserFunction(const char* name, _node* declaration, _node* expression)
{
    auto record = std::make_unique<RUserFunction>();
    record->name = QByteArray(name ? name : "");
    record->declaration = declaration;
    record->expression = expression;
    RUserFunction* function = record.get();
    userFunctionRecords.push_back(std::move(record));
    // The key lives in the record, which outlives its table entry.
    userFunctions.Add(function->name.constData(), function, true);
    return function;
}

void RCompile::FreeUserFunctions()
{
    userFunctions.Clear();
    userFunctionRecords.clear();
}

int RCompile::CountListSize(const _node* parameters, int* required)
{
    int count = 0;
    int withoutDefault = 0;
    for (const _node* item = parameters; item; item = item->right) {
        ++count;
        const _node* argument = item->left;
        if (!argument || !argument->aux2)
            ++withoutDefault;
    }
    if (required)
        *required = withoutDefault;
    return count;
}

int RCompile::CompareArguments(const _node* a, const _node* b, int* position, int* duplicateDefault)
{
    int differing = 0;
    int duplicate = 0;
    int index = 1;
    for (; a && b; a = a->right, b = b->right, ++index) {
        const _node* argumentA = a->left;
        const _node* argumentB = b->left;
        if (!argumentA || !argumentB) {
            if (argumentA != argumentB && !differing)
                differing = index;
            continue;
        }
        const bool same = R_ArgumentByReference(argumentA) == R_ArgumentByReference(argumentB) &&
                          R_ArgumentIsArray(argumentA) == R_ArgumentIsArray(argumentB) &&
                          CompareTypes(argumentA->left, argumentB->left);
        if (!same && !differing)
            differing = index;
        if (argumentA->aux2 && argumentB->aux2 && !duplicate)
            duplicate = index;
    }
    if (position)
        *position = differing;
    if (duplicateDefault)
        *duplicateDefault = duplicate;
    return !differing && !a && !b;
}

int RCompile::CheckInvalidDefaultArguments(const _node* parameters, int* position)
{
    bool defaultSeen = false;
    int index = 1;
    for (const _node* item = parameters; item; item = item->right, ++index) {
        const bool hasDefault = item->left && item->left->aux2;
        if (hasDefault) {
            defaultSeen = true;
        } else if (defaultSeen) {
            if (position)
                *position = index;
            return 1;
        }
    }
    if (position)
        *position = 0;
    return 0;
}
