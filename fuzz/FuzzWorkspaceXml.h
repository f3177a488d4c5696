#pragma once

#include <cstddef>
#include <cstdint>

// The input is a workspace file. It is read tag by tag with the XML reader and then as a workspace; aborts with a
// description when a contract breaks:
//   - a reader call returns something other than 0 or -1, or the calls do not end by the input's length;
//   - a tag name comes back longer than the reader keeps;
//   - the workspace reader returns something other than 0, 203 or -1;
//   - a workspace that was read, written again and read back differs in its files' names, stacks and groups or in
//     the selected entry.
// A crash, a leak or a sanitizer report is a finding too. Returns 0, as libFuzzer expects.
int FuzzWorkspaceXml(const uint8_t* data, size_t size);
