#pragma once

#include <cstddef>
#include <cstdint>

// The input is a bookmark file, read through the configuration's reader (records, then every set's block) from a
// scratch folder with messages suppressed. Aborts with a description when the reader breaks its contract:
//   - a refused file changes the list it was read into;
//   - an accepted file holds more sets than its bytes could (each record takes at least 12 bytes);
//   - an accepted file, written and read again, is refused or loses a set.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzBookmarkRead(const uint8_t* data, size_t size);
