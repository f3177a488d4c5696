#include "RRandomSequence.h"

#include <cstring>

RRandomSequence::RRandomSequence()
{
    // initstate_r reads data's fields before it sets them: they must start out zero.
    std::memset(&data, 0, sizeof data);
    initstate_r(1, state, sizeof state, &data);
}

void RRandomSequence::Seed(unsigned seed)
{
    srandom_r(seed, &data);
}

int RRandomSequence::Next()
{
    int32_t value = 0;
    random_r(&data, &value);
    return int(value);
}
