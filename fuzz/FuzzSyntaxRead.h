#pragma once

#include <cstddef>
#include <cstdint>

// The input's first byte chooses the reader:
//   even: a syntax definition record of the configuration file, read as the version the next two bytes pick out of
//         the versions where the layout changed; aborts when the reader reports success after consuming more than
//         the record, or fails without clearing back to the defaults' rebuild flag;
//   odd:  definition-file text, split into buffers at every 0xFF byte, cut into its four sections; aborts when a
//         section's pieces do not add up to its text or lie outside their buffers.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzSyntaxRead(const uint8_t* data, size_t size);
