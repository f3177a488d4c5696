#pragma once

#include <cstddef>
#include <cstdint>

// The input is a script or template list file. It is read as both kinds; aborts with a description when a
// contract breaks:
//   - a refused file keeps records, or is refused without a message;
//   - an accepted file holds more records, or a table further on, than its bytes can;
//   - an embedded file said to be included cannot be copied out, or copies more bytes than the file has;
//   - a record's target path that the import would write lies outside the one folder allowed.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzListFileRead(const uint8_t* data, size_t size);
