#pragma once

#include <cstddef>
#include <cstdint>

// The input's first byte picks the version (1 + byte % 6); the rest is a saved interpreter state as the bookmark
// file holds it, read through a real file. Aborts with a description when the reader breaks its contract:
//   - Read returns something other than 0 or -1;
//   - a refused stream leaves variables, types or enum constants behind;
//   - an accepted state, written again at its version, cannot be read back or writes different bytes the second
//     time.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzStateRead(const uint8_t* data, size_t size);
