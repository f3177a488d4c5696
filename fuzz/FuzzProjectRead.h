#pragma once

#include <cstddef>
#include <cstdint>

// The input is a project file. It is read as a project; aborts with a description when a contract breaks:
//   - the reader returns something other than 0, 203 or -1;
//   - a project that was read does not write;
//   - what was written, read and written again differs from the first write (a write after a read is stable).
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzProjectRead(const uint8_t* data, size_t size);
