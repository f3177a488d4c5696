#pragma once

#include <cstdint>

// One entry of a converter record: three bytes and two 16-bit values, kept, copied and written unchanged.
struct RConverterRecord
{
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;

    bool operator==(const RConverterRecord&) const = default;
};
