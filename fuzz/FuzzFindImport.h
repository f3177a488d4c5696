#pragma once

#include <cstddef>
#include <cstdint>

// The input is one byte choosing the layout (bit 0 set: Find in Files) followed by a CSV file, read by the result
// panels' importer from a scratch file (messages suppressed). Aborts with a description when the importer breaks
// its contract:
//   - a refused file (-1) leaves records behind;
//   - an accepted file (1) holds more records or hits than it has lines, or a row index that does not match its
//     records and hits.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzFindImport(const uint8_t* data, size_t size);
