#pragma once

#include <cstddef>
#include <cstdint>

// The input is a main template and one include file, split at the first kSplitByte (no such byte: no include
// text). Both are written as files, the template is compiled as kind 0 for a document of kRunBufferSize bytes (the
// input's first bytes, zero-padded) and its text again as a watch expression. A template that compiled then runs on
// that document until it ends or has used about kRunStepBudget evaluations.
// Aborts with a description when the compiler breaks its contract:
//   - Compile returns something other than 0, -1 or -2, or a watch compile fails as a whole;
//   - a failed compile printed no "*ERROR" line naming a "Line <n>";
//   - a watch that did not parse has no "(error)" value;
//   - Compile or Start leaves the compile running.
// A crash or sanitizer report during the run is a finding too. Needs a QCoreApplication; main thread. Returns 0, as
// libFuzzer expects.
constexpr uint8_t kSplitByte = 0x1E;
constexpr int kRunBufferSize = 256;
constexpr long long kRunStepBudget = 100000;
int FuzzTemplateCompile(const uint8_t* data, size_t size);
