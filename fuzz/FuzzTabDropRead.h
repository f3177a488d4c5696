#pragma once

#include <cstddef>
#include <cstdint>

// The input is the data a tab drop carries onto a tab group. Aborts with a description when the record reader
// breaks its contract:
//   - it reports a count other than the number of names it gives, or names with a refusal;
//   - the names it gives, written back as records, read back as other names;
//   - read twice, the same bytes give another outcome.
// Returns 0, as libFuzzer expects.
int FuzzTabDropRead(const uint8_t* data, size_t size);
