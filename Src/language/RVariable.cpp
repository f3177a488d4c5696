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
    if (attributes && attributes->values == values)
        return;
    // Held by this variable alone: no copy can see the change.
    if (attributes && attributes->references.load(std::memory_order_acquire) == 1) {
        attributes->values = values;
        return;
    }
    if (SharedAttributes* shared = LastAttributesSlot(values); shared && shared->values == values) {
        shared->references.fetch_add(1, std::memory_order_relaxed);
        DropAttributes();
        attributes = shared;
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
    KeepLastAttributes(made);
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
    const int left = attributes->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        FreeAttributes(attributes);
    else if (left == 1)
        ForgetLastAttributes(attributes);
    attributes = nullptr;
}

void RVariable::FreeAttributes(SharedAttributes* record) noexcept
{
    delete record;
    RRunMemory::Release(Rint64(sizeof(SharedAttributes)));
}

// The records this thread made last, each with a reference of its own: the members of an array of structures take
// the same values from their declarations each time, and share a few records instead of one each. Held here, a
// record is never changed in place; once no variable holds it, it goes, so that a run gets back all it was charged.
thread_local RVariable::SharedAttributes* RVariable::sLastAttributes[1 << kLastAttributesBits] = {};
// Lets the records go when the thread ends; the slots stay readable (and null) after that.
thread_local RVariable::LastAttributesRelease RVariable::sLastAttributesRelease;

RVariable::LastAttributesRelease::~LastAttributesRelease()
{
    for (SharedAttributes* record : sLastAttributes)
        ForgetLastAttributes(record);
}

RVariable::SharedAttributes*& RVariable::LastAttributesSlot(const RVariableAttributes& values) noexcept
{
    const Ruint64 key = Ruint64(unsigned(values.commentRef)) * 31 + unsigned(values.nameRef) * 17 +
                        unsigned(values.disasmMode) * 13 + values.readFunction * 7 + values.writeFunction * 5 +
                        values.sizeFunction * 3 + values.hiddenFunction;
    return sLastAttributes[(key * UINT64_C(0x9E3779B97F4A7C15)) >> (64 - kLastAttributesBits)];
}

void RVariable::KeepLastAttributes(SharedAttributes* record) noexcept
{
    (void)&sLastAttributesRelease; // constructed on its first use in the thread, so that it runs at the end
    record->references.fetch_add(1, std::memory_order_relaxed);
    ForgetLastAttributes(LastAttributesSlot(record->values));
    LastAttributesSlot(record->values) = record;
}

void RVariable::ForgetLastAttributes(SharedAttributes* record) noexcept
{
    if (!record)
        return;
    SharedAttributes*& slot = LastAttributesSlot(record->values);
    if (slot != record)
        return;
    slot = nullptr;
    if (record->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FreeAttributes(record);
}
