#pragma once

#include "RQuickList.h"

#include <cstddef>

// The member list of a structure variable. A run that declares millions of records makes one of these per record;
// they come from the compile's pool like the variables that own them.
class RMemberList final : public RQuickList
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size) noexcept;
};
