#pragma once

#include "RQuickList.h"

#include <array>
#include <cstddef>

// The member list of a structure variable. A run that declares millions of records makes one of these per record;
// they come from the compile's pool like the variables that own them, and so do the member pointers of a structure
// of a few members, which the list keeps inside itself. An array of their own would cost an allocation per record,
// from a heap whose free blocks lie wherever the last run's records left them: a cache miss each, once a run's
// records outgrow the caches.
//
// Every member is added under its own name, so a list of a few members is its own name index.
class RMemberList final : public RQuickList
{
public:
    static constexpr int InlineMembers = 8;

    RMemberList();
    ~RMemberList() override;
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;

    bool HoldsMembersInline() const { return List == Slots.data(); }

private:
    void** NewArray(int& NewCapacity) override;
    void DeleteArray(void** Array) noexcept override;

    std::array<void*, InlineMembers> Slots;
};
