#pragma once

#include <cstddef>
#include <cstdint>

// The input is a recovery file, replayed on a fresh 4 KiB document. Aborts with a description when the reader
// breaks its contract:
//   - the replay returns something other than a record count, -101 or -90;
//   - the document grows past what the input's records could describe (a fill insert is bounded, data inserts
//     by the input's own length).
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzRecoveryRead(const uint8_t* data, size_t size);
