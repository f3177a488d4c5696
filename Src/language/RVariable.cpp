#include "RVariable.h"

#include "RQuickList.h"
#include "RRunMemory.h"
#include "RVariablePool.h"

#include <new>

static_assert(alignof(RVariable) <= alignof(void*), "pool blocks are aligned for pointers only");

RVariable::~RVariable()
{
    // A remembered look-up names the structure it started from by address, which a new structure may take.
    if (flags & FLAG_STRUCT)
        RQuickList::NoteAllNamesChanged();
    if (IsReference())
        return;
    if (children) {
        for (int i = 0; i < children->GetCount(); i++)
            delete static_cast<RVariable*>(children->Get(i));
        delete children;
    }
    delete value;
}

void* RVariable::operator new(size_t size)
{
    RRunMemory::Charge(Rint64(size));
    try {
        return RVariablePool::Allocate(RVariablePool::kVariables, size);
    } catch (...) {
        RRunMemory::Release(Rint64(size));
        throw;
    }
}

void RVariable::operator delete(void* pointer, size_t size) noexcept
{
    RRunMemory::Release(Rint64(size));
    RVariablePool::Free(pointer);
}
