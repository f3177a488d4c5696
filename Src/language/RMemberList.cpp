#include "RMemberList.h"

#include "RRunMemory.h"
#include "RVariable.h"
#include "RVariablePool.h"

void* RMemberList::operator new(size_t size)
{
    RRunMemory::Charge(Rint64(size));
    try {
        return RVariablePool::Allocate(RVariablePool::kMemberLists, size);
    } catch (...) {
        RRunMemory::Release(Rint64(size));
        throw;
    }
}

void RMemberList::operator delete(void* pointer, size_t size) noexcept
{
    RRunMemory::Release(Rint64(size));
    RVariablePool::Free(pointer);
}

namespace {

const char* MemberName(const void* member)
{
    return static_cast<const RVariable*>(member)->name.c_str();
}

} // namespace

RMemberList::RMemberList() : RQuickList(&MemberName) {}

RMemberList::~RMemberList()
{
    FreeArray();
}

void** RMemberList::NewArray(int& NewCapacity)
{
    // The inline slots are free unless they hold the array this one replaces.
    if (NewCapacity <= InlineMembers && !HoldsMembersInline()) {
        NewCapacity = InlineMembers;
        return Slots.data();
    }
    return RQuickList::NewArray(NewCapacity);
}

void RMemberList::DeleteArray(void** Array) noexcept
{
    if (Array != Slots.data())
        RQuickList::DeleteArray(Array);
}
