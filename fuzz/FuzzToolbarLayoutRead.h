#pragma once

#include <cstddef>
#include <cstdint>

// The input is one stored toolbar layout, read as a current file and as one of version 48. Aborts with a
// description when the reader breaks its contract:
//   - the same bytes read twice give another outcome or other entries;
//   - a layout it accepts, written back and read again, comes back different.
// Returns 0, as libFuzzer expects.
int FuzzToolbarLayoutRead(const uint8_t* data, size_t size);
