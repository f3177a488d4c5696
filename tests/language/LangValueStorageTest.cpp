#include "VariantTestValues.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

using namespace vt;

namespace {

TEST(LangValueStorage, ConstructorsAndDefaults)
{
    const RVariant zero;
    EXPECT_EQ(zero.type, 0);
    EXPECT_EQ(zero.length, 0);
    EXPECT_EQ(zero.data.uq, 0u);
    const RVariant typed(kTypeDouble);
    EXPECT_EQ(typed.data.uq, 0u);
    const RVariant quad(kTypeUnsignedInt64, -1);
    EXPECT_EQ(quad.data.uq, ~Ruint64(0));
    char text[] = "borrowed";
    const RVariant borrowed(RVariant::kString, text, 99);
    EXPECT_EQ(borrowed.length, 0);
    EXPECT_EQ(borrowed.data.p, text);
    EXPECT_EQ(borrowed.SizeOf(), 0);
}

TEST(LangValueStorage, InitArrayCreatesOnlySupportedCodes)
{
    for (int code = 100; code <= 118; ++code) {
        SCOPED_TRACE(code);
        const bool supported = code <= 109 || code == 115;
        RVariant value = Int(4, 1);
        EXPECT_EQ(value.InitArray(code, 3), supported ? 0 : -1);
        if (!supported) {
            EXPECT_EQ(value.type, 4);
            continue;
        }
        EXPECT_EQ(value.length, 3);
        EXPECT_EQ(value.SizeOf(), 3 * gTypeSizes[code - 100]);
        for (Rint64 i = 0; i < value.SizeOf(); ++i)
            EXPECT_EQ(static_cast<unsigned char*>(value.data.p)[i], 0);
    }
    RVariant opcodes;
    EXPECT_EQ(opcodes.InitArray(117, 2, 1), 0);
    EXPECT_EQ(opcodes.SizeOf(), 8);
    RVariant none = Str("abc");
    EXPECT_EQ(none.InitArray(104, 0), 0);
    EXPECT_EQ(none.type, 104);
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(none.data.p, nullptr);
    // Beyond the address range the allocation fails as allocations do.
    RVariant huge;
    EXPECT_THROW(huge.InitArray(106, 268435456), std::bad_alloc);
    EXPECT_EQ(huge.length, 0);
}

TEST(LangValueStorage, SizeOfByKind)
{
    EXPECT_EQ(Int(0, 0).SizeOf(), 1);
    EXPECT_EQ(Int(12, 0).SizeOf(), 8);
    EXPECT_EQ(Int(17, 0).SizeOf(), 4);
    EXPECT_EQ(Int(18, 0).SizeOf(), -1);
    EXPECT_EQ(Int(RVariant::kReference, 0).SizeOf(), -1);
    EXPECT_EQ(WStr("abc").SizeOf(), 8);
}

TEST(LangValueStorage, CopiesAreDeep)
{
    const RVariant original = Str("abc", 5);
    RVariant copy(original);
    static_cast<char*>(copy.data.p)[0] = 'X';
    EXPECT_EQ(Storage(original), std::string("abc\0\0", 5));
    EXPECT_EQ(copy.length, 5);

    RVariant assigned = Int(4, 1);
    assigned = original;
    EXPECT_NE(assigned.data.p, original.data.p);
    EXPECT_EQ(Storage(assigned), Storage(original));

    RVariant& self = assigned;
    assigned = self;
    EXPECT_EQ(Storage(assigned), std::string("abc\0\0", 5));
    assigned.Copy(&assigned);
    EXPECT_EQ(assigned.length, 5);

    // A scalar copy over an array frees the array and leaves no length.
    assigned.Copy(Dbl(1.0));
    EXPECT_EQ(assigned.type, kTypeDouble);
    EXPECT_EQ(assigned.length, 0);
    EXPECT_EQ(assigned.data.d, 1.0);

    // A borrowed pointer stays borrowed: the copy never frees it (ASan would report the stack address).
    char text[] = "xy";
    const RVariant borrowed(RVariant::kString, text, 0);
    RVariant other(borrowed);
    EXPECT_EQ(other.data.p, text);
    EXPECT_EQ(other.length, 0);
}

TEST(LangValueStorage, MovesTakeTheStorage)
{
    RVariant source = Str("move", 5);
    const void* storage = source.data.p;
    RVariant target(std::move(source));
    EXPECT_EQ(target.data.p, storage);
    EXPECT_EQ(source.length, 0);
    RVariant other = Str("old");
    other = std::move(target);
    EXPECT_EQ(other.data.p, storage);
    EXPECT_EQ(Storage(other), std::string("move\0", 5));
}

TEST(LangValueStorage, FreeAndClear)
{
    RVariant value = Str("abc");
    EXPECT_EQ(value.FreeArray(), 0);
    EXPECT_EQ(value.length, 0);
    EXPECT_EQ(value.data.p, nullptr);
    EXPECT_EQ(value.type, RVariant::kString);
    RVariant number = Int(4, 5);
    EXPECT_EQ(number.FreeArray(), -1);
    EXPECT_EQ(number.data.i, 5);
    number.Clear();
    EXPECT_EQ(number.type, 4);
    EXPECT_EQ(number.data.uq, 0u);
    RVariant wide = WStr("abc");
    wide.Clear();
    EXPECT_EQ(wide.type, RVariant::kWString);
    EXPECT_EQ(wide.length, 0);
    EXPECT_EQ(wide.data.p, nullptr);
}

TEST(LangValueBytes, ScalarsFromAndToBytes)
{
    const unsigned char raw[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    RVariant value(kTypeUnsignedShort, 0x1111111111111111);
    ASSERT_EQ(value.ReadFromBytes(raw, 1), 0);
    EXPECT_EQ(value.data.uq, 0x1111111111111234u);
    ASSERT_EQ(value.ReadFromBytes(raw, 0), 0);
    EXPECT_EQ(value.data.us, 0x3412);
    unsigned char out[8] = {};
    ASSERT_EQ(value.WriteToBytes(out, 1), 0);
    EXPECT_EQ(out[0], 0x34);
    EXPECT_EQ(out[1], 0x12);
    RVariant opcode(kTypeOpcode);
    EXPECT_EQ(opcode.ReadFromBytes(raw, 0), -1);

    RVariant quad(kTypeSignedInt64, 0);
    ASSERT_EQ(quad.ReadFromByteArray(raw, 3, 1), 0);
    EXPECT_EQ(quad.data.uq, 0x123456u);
    ASSERT_EQ(quad.ReadFromByteArray(raw, 20, 0), 0);
    EXPECT_EQ(quad.data.uq, 0xF0DEBC9A78563412u);
    RVariant text = Str("a");
    EXPECT_EQ(text.ReadFromByteArray(raw, 8, 0), -1);
    EXPECT_EQ(Storage(text), std::string("a\0", 2));

    RVariant swapped(kTypeUnsignedInt, 0x11223344);
    ASSERT_EQ(swapped.Swap(), 0);
    EXPECT_EQ(swapped.data.ui, 0x44332211u);
    EXPECT_EQ(text.Swap(), -1);
}

TEST(LangValueBytes, ArraysToBytesSwapEachElement)
{
    RVariant array;
    array.InitArray(103, 2);
    const unsigned short units[] = {0x0102, 0x0304};
    std::memcpy(array.data.p, units, sizeof units);
    unsigned char out[4] = {};
    ASSERT_EQ(array.WriteToBytes(out, 1), 0);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    ASSERT_EQ(array.WriteToBytes(out, 0), 0);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{2, 1, 4, 3}));
}

TEST(LangValueBytes, ItemsOfArrays)
{
    RVariant array;
    array.InitArray(104, 3);
    const RVariant item = Int(4, -9);
    ASSERT_EQ(item.SetItem(&array, 2), 0);
    RVariant read(kTypeSignedInt);
    ASSERT_EQ(read.GetItem(&array, 2), 0);
    EXPECT_EQ(read.data.i, -9);
    ASSERT_EQ(read.GetItem(&array, 0), 0);
    EXPECT_EQ(read.data.i, 0);
    RVariant wrong(kTypeUnsignedInt);
    EXPECT_EQ(wrong.GetItem(&array, 0), -1);
    RVariant dates;
    EXPECT_EQ(dates.InitArray(110, 1), -1);
    EXPECT_EQ(item.SetItem(&read, 0), -1);
}

struct DllCase
{
    const char* name;
    RVariant value;
    Ruint64 word;
    int size;
};

TEST(LangValueBytes, LibraryArguments)
{
    const DllCase cases[] = {
        {"SignedByte", Int(0, -1), 0xFFFFFFFFu, 4},  {"UnsignedByte", Int(1, 0xFF), 0xFFu, 4},
        {"SignedShort", Int(2, -2), 0xFFFFFFFEu, 4}, {"UnsignedShort", Int(3, 0xFFFF), 0xFFFFu, 4},
        {"SignedInt", Int(4, -3), 0xFFFFFFFDu, 4},   {"UnsignedInt", Int(5, 0xFFFFFFFF), 0xFFFFFFFFu, 4},
        {"FloatBits", Flt(1.0f), 0x3F800000u, 4},    {"Int64", Int(6, -4), Ruint64(-4), 8},
        {"UInt64", Int(7, -1), ~Ruint64(0), 8},      {"Double", Dbl(1.0), DblBits(1.0), 8},
        {"DosDateRefused", Int(10, 1), 0, 0},        {"HalfRefused", Half(1.0), 0, 0},
    };
    for (const DllCase& c : cases) {
        SCOPED_TRACE(c.name);
        RVariant value(c.value);
        int size = -1;
        EXPECT_EQ(value.ConvertToDllArgument(0, &size), c.word);
        EXPECT_EQ(size, c.size);
    }
    // Pointers are whole 64-bit words.
    RVariant text = Str("ptr");
    int size = 0;
    EXPECT_EQ(text.ConvertToDllArgument(0, &size), reinterpret_cast<std::uintptr_t>(text.data.p));
    EXPECT_EQ(size, 8);
    RVariant number = Int(4, 1);
    EXPECT_EQ(number.ConvertToDllArgument(1, &size), reinterpret_cast<std::uintptr_t>(&number.data));
    EXPECT_EQ(size, 8);
}

} // namespace
