#pragma once

#include <cstddef>
#include <cstdint>

// The input is a repository database. It is read as the working database and the records that survive are
// checked; aborts with a description when a contract breaks:
//   - the kept ids do not rise strictly;
//   - a path made from a record (its cached version, its binary difference, its temporary copy, its installed
//     file) leaves its folder.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzRepositoryRead(const uint8_t* data, size_t size);
