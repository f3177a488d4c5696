#pragma once

#include <cstddef>
#include <cstdint>

// The input is a settings file offered to Options > Import, checked by the configuration's import check. Aborts
// with a description when the check breaks its contract:
//   - a refusal gives no reason, or one that is not a sentence;
//   - a file it accepts is still accepted when cut short at some byte (a copy that stopped, a tag alone);
//   - a file the configuration's reader accepts and writes back is refused.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzSettingsImport(const uint8_t* data, size_t size);
