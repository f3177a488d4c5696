#include "RVariable.h"

#include "RQuickList.h"
#include "RRunMemory.h"
#include "RVariablePool.h"

#include <new>

static_assert(alignof(RVariable) <= alignof(void*), "pool blocks are aligned for pointers only");
// A large run holds a million variables: every word here is megabytes of its peak.
static_assert(sizeof(RVariable) <= 96, "RVariable grew");

RVariable::~RVariable()
{
    DropAttributes();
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

void RVariable::SetAttributes(const RVariableAttributes& values)
{
    if (values == kNoAttributes) {
        DropAttributes();
        return;
    }
    // Held by this variable alone: no copy can see the change.
    if (attributes && attributes->references.load(std::memory_order_acquire) == 1) {
        attributes->values = values;
        return;
    }
    RRunMemory::Charge(Rint64(sizeof(SharedAttributes)));
    SharedAttributes* made = nullptr;
    try {
        made = new SharedAttributes;
    } catch (...) {
        RRunMemory::Release(Rint64(sizeof(SharedAttributes)));
        throw;
    }
    made->values = values;
    DropAttributes();
    attributes = made;
}

void RVariable::ShareAttributes(const RVariable& other) noexcept
{
    if (other.attributes == attributes)
        return;
    if (other.attributes)
        other.attributes->references.fetch_add(1, std::memory_order_relaxed);
    DropAttributes();
    attributes = other.attributes;
}

void RVariable::SetDisasmMode(int mode)
{
    RVariableAttributes values = Attributes();
    values.disasmMode = mode;
    SetAttributes(values);
}

void RVariable::DropAttributes() noexcept
{
    if (!attributes)
        return;
    if (attributes->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete attributes;
        RRunMemory::Release(Rint64(sizeof(SharedAttributes)));
    }
    attributes = nullptr;
}
