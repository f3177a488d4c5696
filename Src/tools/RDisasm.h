#pragma once

#include "RDisasmProvider.h"

#include <QString>
#include <capstone/capstone.h>

// Machine code to instructions through Capstone, for one disassembly mode word and byte order at a time. The mode
// word carries the architecture id in bits 0-3 (1 to 13), AT&T syntax in 0x20 and the architecture options in bits
// 6-19; the byte order travels beside it (1 big-endian). One library handle and one instruction buffer are kept and
// made again only when the mode really changes, because views ask for a mode before every row.
//
// No lock: every user (a compile, a document's results, the inspector) owns its own.
class RDisasm : public RDisasmProvider
{
public:
    explicit RDisasm(int mode, int endian = 0);
    ~RDisasm() override;
    RDisasm(const RDisasm&) = delete;
    RDisasm& operator=(const RDisasm&) = delete;

    void ChangeMode(int mode, int endian);
    // The first instruction in size bytes at data as "mnemonic operands" (the blank always there), decoded as if it
    // stood at address; empty when not usable or the bytes do not decode.
    QString DisasmGetInstruction(const unsigned char* data, int size, Rint64 address);
    // The length of the first instruction in size bytes at data; 0 when not usable or the bytes do not decode.
    unsigned int DisasmGetInstructionLength(const unsigned char* data, int size);

    // The mode word and byte order in the library's terms; 0 (both outputs 0) for an invalid architecture id.
    static int ConvertModeToLibraryMode(int mode, int endian, int& arch, int& libraryMode);
    static int IsEndianUsedInMode(int mode);
    // Queries on an architecture id (not a mode word).
    static int GetAvailableOptionsForArch(int arch);
    static int GetArchUsesEndian(int arch);
    static int GetArchDefaultEndian(int arch);

    bool IsUsable() const { return fOpenStatus == 0; }
    int GetMode() const { return fMode; }
    int GetEndian() const { return fEndian; }
    // How many times the library handle was opened, for tests of ChangeMode's reuse.
    int GetOpenCount() const { return fOpenCount; }

    // RDisasmProvider
    int InstructionLength(const unsigned char* data, int size, int mode, int bigEndian) override;
    QString InstructionText(const unsigned char* data, int size, Ruint64 address, int mode, int bigEndian) override;

private:
    void CreateDisasm();
    void DestroyDisasm();

    int fMode = 0;
    csh fHandle = 0;
    cs_insn* fInstruction = nullptr; // null while not usable
    int fOpenStatus = 1;             // 0 usable; else cs_open's error, or 1 for an invalid mode word
    int fEndian = 0;
    int fOpenCount = 0;
};

// Makes RDisasm the disassembler of templates and scripts.
void R_InstallDisasmEngine();
