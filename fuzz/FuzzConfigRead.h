#pragma once

#include <cstddef>
#include <cstdint>

// The input is a configuration file, read through the configuration's own reader from a scratch configuration
// folder (messages suppressed). Aborts with a description when the reader breaks its contract:
//   - a refused file leaves anything but the built-in lists, or shows no message, or leaves its lock file;
//   - an accepted file holds more records than its bytes could (each record takes a known minimum);
//   - a history list is left with a limit of zero or below, or with more entries than its limit;
//   - an accepted file, written and read again, is refused or writes different bytes the second time.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzConfigRead(const uint8_t* data, size_t size);
