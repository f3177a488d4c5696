// The disassembler wrapper: mode words to the library's architecture and mode, handle reuse, decoding.

#include "RDisasm.h"

#include <cstdarg>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

struct ConvertCase
{
    int mode;
    int endian;
    int valid;
    int arch;
    unsigned libraryMode;
};

void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << "mode 0x" << std::hex << c.mode << " endian " << c.endian;
}

class DisasmWrapperConvert : public ::testing::TestWithParam<ConvertCase>
{
};

TEST_P(DisasmWrapperConvert, ModeWordToLibrary)
{
    const ConvertCase& c = GetParam();
    int arch = -1, libraryMode = -1;
    EXPECT_EQ(RDisasm::ConvertModeToLibraryMode(c.mode, c.endian, arch, libraryMode), c.valid);
    EXPECT_EQ(arch, c.arch);
    EXPECT_EQ(unsigned(libraryMode), c.libraryMode);
}

constexpr unsigned kBig = 0x80000000u;

INSTANTIATE_TEST_SUITE_P(
    DisasmWrapper, DisasmWrapperConvert,
    ::testing::Values(
        // Every architecture id with its base mode; x86 ignores the byte order.
        ConvertCase{1, 1, 1, CS_ARCH_X86, CS_MODE_16}, ConvertCase{2, 0, 1, CS_ARCH_X86, CS_MODE_32},
        ConvertCase{3, 1, 1, CS_ARCH_X86, CS_MODE_64}, ConvertCase{4, 0, 1, CS_ARCH_ARM, CS_MODE_ARM},
        ConvertCase{5, 0, 1, CS_ARCH_ARM64, 0}, ConvertCase{6, 0, 1, CS_ARCH_MIPS, CS_MODE_MIPS32},
        ConvertCase{7, 0, 1, CS_ARCH_MIPS, CS_MODE_MIPS64}, ConvertCase{8, 0, 1, CS_ARCH_PPC, CS_MODE_32},
        ConvertCase{9, 0, 1, CS_ARCH_PPC, CS_MODE_64},
        // Fixed big-endian architectures get the bit whatever the byte order says.
        ConvertCase{10, 0, 1, CS_ARCH_SPARC, kBig}, ConvertCase{11, 0, 1, CS_ARCH_SYSZ, kBig},
        ConvertCase{12, 0, 1, CS_ARCH_XCORE, kBig}, ConvertCase{13, 0, 1, CS_ARCH_M68K, kBig},
        // Selectable byte order.
        ConvertCase{4, 1, 1, CS_ARCH_ARM, kBig}, ConvertCase{9, 1, 1, CS_ARCH_PPC, CS_MODE_64 | kBig},
        // Options: only those of the architecture count.
        ConvertCase{7 | 0x400, 0, 1, CS_ARCH_MIPS, CS_MODE_MIPS64},
        ConvertCase{6 | 0x400, 0, 1, CS_ARCH_MIPS, CS_MODE_MIPS32 | CS_MODE_MIPS32R6},
        ConvertCase{4 | 0x40 | 0x80 | 0x100, 0, 1, CS_ARCH_ARM, CS_MODE_V8 | CS_MODE_MCLASS | CS_MODE_THUMB},
        ConvertCase{13 | 0x8000, 0, 1, CS_ARCH_M68K, 0x04 | kBig},
        ConvertCase{10 | 0x4000, 0, 1, CS_ARCH_SPARC, CS_MODE_V9 | kBig},
        ConvertCase{8 | 0x2000, 1, 1, CS_ARCH_PPC, CS_MODE_32 | CS_MODE_QPX | kBig},
        ConvertCase{2 | 0x4000 | 0x40, 0, 1, CS_ARCH_X86, CS_MODE_32},
        ConvertCase{11 | 0x2000, 0, 1, CS_ARCH_SYSZ, kBig},
        // Invalid ids leave both outputs 0.
        ConvertCase{0, 0, 0, 0, 0}, ConvertCase{14, 1, 0, 0, 0}, ConvertCase{15 | 0x40, 0, 0, 0, 0}));

TEST(DisasmWrapper, ArchitectureQueries)
{
    const int options[16] = {0, 0, 0, 0, 0x1C0, 0, 0x1E00, 0x1A00, 0x2000, 0x2000, 0x4000, 0, 0, 0xF8000, 0, 0};
    for (int id = 0; id < 16; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(RDisasm::GetAvailableOptionsForArch(id), options[id]);
        EXPECT_EQ(RDisasm::GetArchUsesEndian(id), id >= 4 && id <= 9 ? 1 : 0);
        EXPECT_EQ(RDisasm::GetArchDefaultEndian(id), id >= 10 && id <= 13 ? 1 : 0);
        EXPECT_EQ(RDisasm::IsEndianUsedInMode(id | 0x40), id >= 4 && id <= 9 ? 1 : 0);
    }
}

const unsigned char kMovEaxEbx[] = {0x89, 0xD8};
const unsigned char kRet[] = {0xC3};
const unsigned char kCallRet[] = {0xE8, 0x00, 0x00, 0x00, 0x00, 0xC3};

TEST(DisasmWrapper, ChangeModeReopensOnlyWhenTheModeChanges)
{
    RDisasm disasm(2);
    ASSERT_TRUE(disasm.IsUsable());
    EXPECT_EQ(disasm.GetOpenCount(), 1);
    disasm.ChangeMode(2, 1); // x86 has one byte order: kept, only stored
    EXPECT_EQ(disasm.GetOpenCount(), 1);
    EXPECT_EQ(disasm.GetEndian(), 1);
    disasm.ChangeMode(2, 1);
    EXPECT_EQ(disasm.GetOpenCount(), 1);

    const unsigned char armLittle[] = {0x00, 0x10, 0xA0, 0xE1};
    const unsigned char armBig[] = {0xE1, 0xA0, 0x10, 0x00};
    disasm.ChangeMode(4, 0);
    EXPECT_EQ(disasm.GetOpenCount(), 2);
    EXPECT_EQ(disasm.DisasmGetInstruction(armLittle, 4, 0), "mov r1, r0");
    disasm.ChangeMode(4, 1);
    EXPECT_EQ(disasm.GetOpenCount(), 3);
    EXPECT_EQ(disasm.DisasmGetInstruction(armBig, 4, 0), "mov r1, r0");
    // AT&T with an ARM id still leaves a usable handle.
    disasm.ChangeMode(4 | 0x20, 0);
    EXPECT_TRUE(disasm.IsUsable());
    EXPECT_EQ(disasm.DisasmGetInstruction(armLittle, 4, 0), "mov r1, r0");
}

TEST(DisasmWrapper, DecodesTextAndLengths)
{
    RDisasm disasm(2);
    EXPECT_EQ(disasm.DisasmGetInstruction(kMovEaxEbx, 2, 0), "mov eax, ebx");
    EXPECT_EQ(disasm.DisasmGetInstruction(kRet, 1, 0), "ret ") << "the blank stays without operands";
    disasm.ChangeMode(2 | 0x20, 0);
    EXPECT_EQ(disasm.DisasmGetInstruction(kMovEaxEbx, 2, 0), "movl %ebx, %eax");

    disasm.ChangeMode(3, 0);
    EXPECT_EQ(disasm.DisasmGetInstructionLength(kCallRet, 6), 5u);
    EXPECT_EQ(disasm.DisasmGetInstructionLength(kCallRet, 4), 0u) << "fewer bytes than the instruction needs";
    EXPECT_EQ(disasm.DisasmGetInstruction(kCallRet, 6, 0x1000), "call 0x1005") << "relative to the address given";
    EXPECT_EQ(disasm.DisasmGetInstructionLength(kCallRet + 5, 1), 1u);
    EXPECT_EQ(disasm.DisasmGetInstruction(kCallRet, 0, 0), "");
}

TEST(DisasmWrapper, InvalidModeIsUnusableUntilAValidOne)
{
    for (int mode : {0, 14, 15}) {
        SCOPED_TRACE(mode);
        RDisasm disasm(mode);
        EXPECT_FALSE(disasm.IsUsable());
        EXPECT_TRUE(disasm.DisasmGetInstruction(kRet, 1, 0).isNull());
        EXPECT_EQ(disasm.DisasmGetInstructionLength(kRet, 1), 0u);
        EXPECT_EQ(disasm.GetOpenCount(), 0);
        disasm.ChangeMode(3, 0);
        EXPECT_TRUE(disasm.IsUsable());
        EXPECT_EQ(disasm.DisasmGetInstruction(kRet, 1, 0), "ret ");
        disasm.ChangeMode(mode, 0); // and back: closed again, nothing leaked (ASan)
        EXPECT_FALSE(disasm.IsUsable());
    }
}

TEST(DisasmWrapper, ProviderFollowsTheModeOfEachCall)
{
    R_InstallDisasmEngine();
    std::unique_ptr<RDisasmProvider> provider = R_GetDisasmProviderFactory()();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->InstructionLength(kCallRet, 6, 3, 0), 5);
    EXPECT_EQ(provider->InstructionText(kMovEaxEbx, 2, 0, 2, 0), "mov eax, ebx");
    EXPECT_EQ(provider->InstructionText(kMovEaxEbx, 2, 0, 2 | 0x20, 0), "movl %ebx, %eax");
    EXPECT_EQ(provider->InstructionLength(kRet, 1, 0, 0), 0) << "mode 0 names no architecture";
    R_SetDisasmProviderFactory(nullptr);
}

// Random bytes in every family and option (both byte orders across the options): decoding may fail, never crash
// or report more bytes than it was given.
TEST(DisasmWrapper, RandomBytesDecodeInEveryFamily)
{
    std::mt19937 random(7);
    std::vector<unsigned char> bytes(1 << 20);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    for (int id = 1; id <= 13; ++id) {
        std::vector<int> modes{id, id | 0x20};
        for (int bit = 0x40; bit <= 0x80000; bit <<= 1)
            if (RDisasm::GetAvailableOptionsForArch(id) & bit)
                modes.push_back(id | bit);
        for (const int mode : modes) {
            SCOPED_TRACE(mode);
            RDisasm disasm(0);
            disasm.ChangeMode(mode, RDisasm::GetArchUsesEndian(id) ? mode & 1 : 0);
            ASSERT_TRUE(disasm.IsUsable());
            size_t pos = 0;
            int decoded = 0;
            while (pos < bytes.size()) {
                const int size = int(std::min<size_t>(RDisasmProvider::kMaxInstructionBytes, bytes.size() - pos));
                const unsigned length = disasm.DisasmGetInstructionLength(bytes.data() + pos, size);
                ASSERT_LE(int(length), size);
                decoded += length > 0;
                pos += length > 0 ? length : 1;
            }
            EXPECT_GT(decoded, 0);
        }
    }
}

// Counts the library's allocations through its memory hooks.
int gLibraryAllocations = 0;

void* CountingMalloc(size_t size)
{
    ++gLibraryAllocations;
    return std::malloc(size);
}

void* CountingCalloc(size_t count, size_t size)
{
    ++gLibraryAllocations;
    return std::calloc(count, size);
}

void* CountingRealloc(void* p, size_t size)
{
    ++gLibraryAllocations;
    return std::realloc(p, size);
}

void InstallMemory(cs_malloc_t m, cs_calloc_t c, cs_realloc_t r)
{
    cs_opt_mem mem{};
    mem.malloc = m;
    mem.calloc = c;
    mem.realloc = r;
    mem.free = std::free;
    mem.vsnprintf = std::vsnprintf;
    ASSERT_EQ(cs_option(0, CS_OPT_MEM, reinterpret_cast<size_t>(&mem)), CS_ERR_OK);
}

TEST(DisasmWrapper, MeasuringAMillionInstructionsAllocatesNothing)
{
    InstallMemory(CountingMalloc, CountingCalloc, CountingRealloc);
    {
        RDisasm disasm(3);
        ASSERT_TRUE(disasm.IsUsable());
        EXPECT_GT(gLibraryAllocations, 0) << "the hooks are in use";
        disasm.DisasmGetInstructionLength(kCallRet, 6); // the library sets up its tables on the first decode
        const int afterFirst = gLibraryAllocations;
        Rint64 total = 0;
        for (int i = 0; i < 1000000; ++i)
            total += disasm.DisasmGetInstructionLength(kCallRet + (i & 1) * 5, (i & 1) ? 1 : 6);
        EXPECT_EQ(total, 3000000);
        EXPECT_EQ(gLibraryAllocations, afterFirst);
    }
    InstallMemory(std::malloc, std::calloc, std::realloc);
}

} // namespace
