#include "RMemberList.h"

#include "RRunMemory.h"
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
