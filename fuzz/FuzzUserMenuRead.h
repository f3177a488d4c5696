#pragma once

#include <cstddef>
#include <cstdint>

// The input is one user-menu record as the configuration file stores it, read from a scratch file. Aborts with a
// description when the reader breaks its contract:
//   - an accepted record holds more entries than its bytes could (each entry takes at least 8 bytes) or entry
//     lists nested deeper than the reader's bound;
//   - an accepted record, written and read again, is refused or reads as another tree;
//   - a record cut short of its end is accepted.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzUserMenuRead(const uint8_t* data, size_t size);
