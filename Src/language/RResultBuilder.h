#pragma once

#include "RMemberList.h"
#include "RTypes.h"
#include "RVariable.h"
#include "RVariant.h"

#include <QString>
#include <memory>

class RCompile;

// A result structure of the language's base typedefs (the results of the find and file-dialog built-ins): a local
// temporary whose members are added in order. Release hands it to the run as a reference.
class RResultBuilder
{
public:
    RResultBuilder(RCompile* compile, const char* typeName, const char* rootName = "___");

    RVariable* Root() const { return fRoot.get(); }

    RVariable* AddStruct(RVariable* parent, const char* name, const char* typeName, int duplicate);
    void AddInt(RVariable* parent, const char* name, int value);
    void AddString(RVariable* parent, const char* name, const QString& text);
    // A member of the type, taking the value (null for a structure) and its element count (-1: not an array).
    RVariable* Add(RVariable* parent, const char* name, const char* typeName, RVariant* value, int count,
                   Ruint64 flags);

    // An array member of count elements of the element code, filled by fill(i).
    template <typename T, typename Fill>
    void AddArray(RVariable* parent, const char* name, const char* typeName, int code, int count, Fill fill)
    {
        auto* value = new RVariant();
        value->InitArray(RVariant::kArray + code, count);
        T* cells = static_cast<T*>(value->data.p);
        for (int i = 0; i < count; ++i)
            cells[i] = T(fill(i));
        Add(parent, name, typeName, value, count, 0);
    }

    RVariant Release() { return RVariant(RVariant::kReference, fRoot.release(), 0); }

private:
    unsigned short TypeId(const char* name) const;

    RCompile* fCompile;
    std::unique_ptr<RVariable> fRoot;
};
