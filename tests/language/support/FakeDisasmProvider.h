#pragma once

// A disassembler for tests, installed as the process-wide factory for the object's life. Architecture 1 decodes
// fixed 3-byte instructions; architecture 2 reads each instruction's length from its first byte (0, or a length
// longer than the bytes handed over, does not decode); architecture 3 trusts the first byte even past the bytes
// handed over. Every other mode decodes nothing. The text of an instruction is "op<length> @<hex address>".

#include "RDisasmProvider.h"

#include <vector>

struct FakeDisasmCall
{
    int size;
    int mode;
    int bigEndian;
};

class FakeDisasmProvider : public RDisasmProvider
{
public:
    int InstructionLength(const unsigned char* data, int size, int mode, int bigEndian) override;
    QString InstructionText(const unsigned char* data, int size, Ruint64 address, int mode, int bigEndian) override;

    static std::vector<FakeDisasmCall> calls; // every call since the last ScopedFakeDisasm began
};

class ScopedFakeDisasm
{
public:
    ScopedFakeDisasm();
    ~ScopedFakeDisasm();
    ScopedFakeDisasm(const ScopedFakeDisasm&) = delete;
    ScopedFakeDisasm& operator=(const ScopedFakeDisasm&) = delete;

private:
    RDisasmProviderFactory saved;
};

// No disassembler at all for the object's life.
class ScopedNoDisasm
{
public:
    ScopedNoDisasm();
    ~ScopedNoDisasm();
    ScopedNoDisasm(const ScopedNoDisasm&) = delete;
    ScopedNoDisasm& operator=(const ScopedNoDisasm&) = delete;

private:
    RDisasmProviderFactory saved;
};
