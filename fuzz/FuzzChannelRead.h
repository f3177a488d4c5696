#pragma once

#include <cstddef>
#include <cstdint>

// The input is what one connection of the single-instance channel delivers. The first byte chooses how the rest is
// cut into pieces (as a socket may deliver it); the pieces go through the channel's message reader. Aborts with a
// description when the reader breaks its contract:
//   - it completes without the length and that many bytes, or with a kept text other than those bytes;
//   - it refuses anything but a negative length, or changes its mind once complete or refused;
//   - it takes bytes beyond the message, or holds more than arrived;
//   - cut differently, the same bytes give another outcome.
// Returns 0, as libFuzzer expects.
int FuzzChannelRead(const uint8_t* data, size_t size);
