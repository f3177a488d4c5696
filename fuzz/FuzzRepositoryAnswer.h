#pragma once

#include <cstddef>
#include <cstdint>

// The input is a server's answer to an update request. It is handed to the update reader over a working database
// of one record, and then a whole answer with one newer record follows; aborts with a description when a
// contract breaks:
//   - a refused answer changed the database;
//   - an accepted "<update>" answer is not appended to the database byte for byte;
//   - the whole answer that follows is refused, or its record is not the newest one read afterwards (an answer
//     that was let in hides later updates).
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzRepositoryAnswer(const uint8_t* data, size_t size);
