#pragma once

#include "RTypes.h"

#include <QString>
#include <memory>

// Measures machine instructions for the Opcode variables of templates. The disassembly engine lives in a higher
// layer; it installs a factory at start-up and every compile makes its own provider from it, because a disassembler
// keeps per-mode state and compiles run on the interpreter thread and on the main thread at once.
class RDisasmProvider
{
public:
    // A caller never hands more bytes than this for one instruction.
    static constexpr int kMaxInstructionBytes = 24;

    virtual ~RDisasmProvider() = default;

    // Length in bytes of the first instruction in the size bytes at data, decoded in mode (the disassembly mode word:
    // architecture in the low four bits, options above) and byte order (1 big-endian); 0 when the mode is not usable
    // or the bytes do not start a valid instruction.
    virtual int InstructionLength(const unsigned char* data, int size, int mode, int bigEndian) = 0;
    // The instruction in the size bytes at data as text (mnemonic and operands), decoded as if it lay at address;
    // empty when the bytes do not decode.
    virtual QString InstructionText(const unsigned char* data, int size, Ruint64 address, int mode, int bigEndian) = 0;
};

// Makes a new provider; null when none can be made. Installed once at start-up (tests install fakes); null
// uninstalls. Any thread may read it.
using RDisasmProviderFactory = std::unique_ptr<RDisasmProvider> (*)();
void R_SetDisasmProviderFactory(RDisasmProviderFactory factory);
RDisasmProviderFactory R_GetDisasmProviderFactory();
