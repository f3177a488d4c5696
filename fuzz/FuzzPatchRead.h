#pragma once

#include <cstddef>
#include <cstdint>

// The input's first two bytes give the length of an old file (its bytes counting up from 0); the rest is a binary
// diff applied to it. Aborts with a description when the patch reader breaks its contract:
//   - it answers anything but 0 or -1;
//   - it answers 0 for a patch that a plain reading of the format refuses, or -1 for one it accepts;
//   - its output is not the bytes the plain reading builds.
// Returns 0, as libFuzzer expects.
int FuzzPatchRead(const uint8_t* data, size_t size);
