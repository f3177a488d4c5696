#pragma once

#include <cstddef>
#include <cstdint>

// The input's first byte picks an import format (its value modulo 8); the rest is the text imported into a new
// file object. Aborts with a description when the importer breaks its contract:
//   - it answers anything but 0, a line remark, -2 or -9;
//   - a -2 leaves bytes in the target, or a success leaves it empty;
//   - the target holds more bytes than the highest address a record of the text could name.
// Returns 0, as libFuzzer expects.
int FuzzImportRead(const uint8_t* data, size_t size);
