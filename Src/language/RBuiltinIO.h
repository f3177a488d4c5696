#pragma once

// Helpers that the reading and writing built-ins share.

#include "RList.h"
#include "RVariant.h"

namespace rbuiltinio {

inline RVariant* Argument(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// Bytes of a value of a typed reader's or writer's code: 0 char to 9 double, and 15 half float.
inline int TypeSize(int code)
{
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
    return code == 15 ? 2 : sizes[code];
}

} // namespace rbuiltinio
