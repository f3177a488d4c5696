#include "RDisasm.h"

#include <cstring>

namespace {

struct ArchEntry
{
    cs_arch arch;
    int baseMode;
    int options; // option bits of the mode word this architecture takes
    int endian;  // 0 always little, 1 selectable, 2 always big
};

// Indexed by architecture id - 1.
constexpr ArchEntry kArchs[] = {
    {CS_ARCH_X86, CS_MODE_16, 0, 0},
    {CS_ARCH_X86, CS_MODE_32, 0, 0},
    {CS_ARCH_X86, CS_MODE_64, 0, 0},
    {CS_ARCH_ARM, CS_MODE_ARM, 0x1C0, 1},
    {CS_ARCH_ARM64, 0, 0, 1},
    {CS_ARCH_MIPS, CS_MODE_MIPS32, 0x1E00, 1},
    {CS_ARCH_MIPS, CS_MODE_MIPS64, 0x1A00, 1},
    {CS_ARCH_PPC, CS_MODE_32, 0x2000, 1},
    {CS_ARCH_PPC, CS_MODE_64, 0x2000, 1},
    {CS_ARCH_SPARC, 0, 0x4000, 2},
    {CS_ARCH_SYSZ, 0, 0, 2},
    {CS_ARCH_XCORE, 0, 0, 2},
    {CS_ARCH_M68K, 0, 0xF8000, 2},
};
constexpr int kArchCount = int(sizeof kArchs / sizeof kArchs[0]);

// Option bit of the mode word → bit added to the library mode.
struct OptionEntry
{
    int option;
    int library;
};

constexpr OptionEntry kOptions[] = {
    {0x40, CS_MODE_V8},          {0x80, CS_MODE_MCLASS},      {0x100, CS_MODE_THUMB},      {0x200, CS_MODE_MICRO},
    {0x400, CS_MODE_MIPS32R6},   {0x800, CS_MODE_MIPS2},      {0x1000, CS_MODE_MIPS3},     {0x2000, CS_MODE_QPX},
    {0x4000, CS_MODE_V9},        {0x8000, CS_MODE_M68K_010},  {0x10000, CS_MODE_M68K_020}, {0x20000, CS_MODE_M68K_030},
    {0x40000, CS_MODE_M68K_040}, {0x80000, CS_MODE_M68K_060},
};

constexpr int kAttSyntax = 0x20;

const ArchEntry* FindArch(int id)
{
    return id >= 1 && id <= kArchCount ? &kArchs[id - 1] : nullptr;
}

std::unique_ptr<RDisasmProvider> MakeDisasm()
{
    return std::make_unique<RDisasm>(0);
}

} // namespace

RDisasm::RDisasm(int mode, int) : fMode(mode)
{
    CreateDisasm();
}

RDisasm::~RDisasm()
{
    DestroyDisasm();
}

int RDisasm::ConvertModeToLibraryMode(int mode, int endian, int& arch, int& libraryMode)
{
    arch = 0;
    libraryMode = 0;
    const ArchEntry* entry = FindArch(mode & 0xF);
    if (!entry)
        return 0;
    arch = int(entry->arch);
    libraryMode = entry->baseMode;
    for (const OptionEntry& option : kOptions)
        if ((entry->options & option.option) && (mode & option.option))
            libraryMode |= option.library;
    if (entry->endian == 2 || (entry->endian == 1 && endian == 1))
        libraryMode = int(unsigned(libraryMode) | unsigned(CS_MODE_BIG_ENDIAN));
    return 1;
}

int RDisasm::IsEndianUsedInMode(int mode)
{
    return GetArchUsesEndian(mode & 0xF);
}

int RDisasm::GetAvailableOptionsForArch(int arch)
{
    const ArchEntry* entry = FindArch(arch);
    return entry ? entry->options : 0;
}

int RDisasm::GetArchUsesEndian(int arch)
{
    const ArchEntry* entry = FindArch(arch);
    return entry && entry->endian == 1 ? 1 : 0;
}

int RDisasm::GetArchDefaultEndian(int arch)
{
    const ArchEntry* entry = FindArch(arch);
    return entry && entry->endian == 2 ? 1 : 0;
}

void RDisasm::CreateDisasm()
{
    int arch = 0, libraryMode = 0;
    if (!ConvertModeToLibraryMode(fMode, fEndian, arch, libraryMode)) {
        fOpenStatus = 1;
        fInstruction = nullptr;
        return;
    }
    fOpenStatus = int(cs_open(cs_arch(arch), cs_mode(libraryMode), &fHandle));
    ++fOpenCount;
    if (fOpenStatus == 0 && (fMode & kAttSyntax))
        cs_option(fHandle, CS_OPT_SYNTAX, CS_OPT_SYNTAX_ATT);
    fInstruction = fOpenStatus == 0 ? cs_malloc(fHandle) : nullptr;
    if (fOpenStatus == 0 && !fInstruction) {
        cs_close(&fHandle);
        fOpenStatus = int(CS_ERR_MEM);
    }
}

void RDisasm::DestroyDisasm()
{
    if (fInstruction) {
        cs_free(fInstruction, 1);
        fInstruction = nullptr;
    }
    if (fOpenStatus == 0)
        cs_close(&fHandle);
}

void RDisasm::ChangeMode(int mode, int endian)
{
    if (mode != fMode || (endian != fEndian && IsEndianUsedInMode(mode))) {
        DestroyDisasm();
        fMode = mode;
        fEndian = endian;
        CreateDisasm();
    } else {
        fEndian = endian;
    }
}

QString RDisasm::DisasmGetInstruction(const unsigned char* data, int size, Rint64 address)
{
    if (fOpenStatus != 0 || !data || size <= 0)
        return QString();
    const uint8_t* code = data;
    size_t left = size_t(size);
    uint64_t at = uint64_t(address);
    if (!cs_disasm_iter(fHandle, &code, &left, &at, fInstruction))
        return QString();
    // One conversion of the joined text: views ask for a row's text on every paint.
    char text[sizeof fInstruction->mnemonic + 1 + sizeof fInstruction->op_str];
    const size_t mnemonic = strnlen(fInstruction->mnemonic, sizeof fInstruction->mnemonic);
    const size_t operands = strnlen(fInstruction->op_str, sizeof fInstruction->op_str);
    std::memcpy(text, fInstruction->mnemonic, mnemonic);
    text[mnemonic] = ' ';
    std::memcpy(text + mnemonic + 1, fInstruction->op_str, operands);
    return QString::fromUtf8(text, qsizetype(mnemonic + 1 + operands));
}

unsigned int RDisasm::DisasmGetInstructionLength(const unsigned char* data, int size)
{
    if (fOpenStatus != 0 || !data || size <= 0)
        return 0;
    const uint8_t* code = data;
    size_t left = size_t(size);
    uint64_t at = 0;
    if (!cs_disasm_iter(fHandle, &code, &left, &at, fInstruction))
        return 0;
    return unsigned(at);
}

int RDisasm::InstructionLength(const unsigned char* data, int size, int mode, int bigEndian)
{
    ChangeMode(mode, bigEndian);
    return int(DisasmGetInstructionLength(data, size));
}

QString RDisasm::InstructionText(const unsigned char* data, int size, Ruint64 address, int mode, int bigEndian)
{
    ChangeMode(mode, bigEndian);
    return DisasmGetInstruction(data, size, Rint64(address));
}

void R_InstallDisasmEngine()
{
    R_SetDisasmProviderFactory(&MakeDisasm);
}
