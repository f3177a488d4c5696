#include "TestFiles.h"
#include "VariantTestValues.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vt;

namespace {

RVariant Int64Array()
{
    RVariant v;
    v.InitArray(106, 3);
    const Rint64 items[] = {1, -2, 0x0102030405060708};
    std::memcpy(v.data.p, items, sizeof items);
    return v;
}

RVariant EmptyArray()
{
    RVariant v;
    v.InitArray(104, 0);
    return v;
}

RVariant OpcodeArray()
{
    RVariant v;
    v.InitArray(117, 2, 1);
    return v;
}

struct RoundTrip
{
    const char* name;
    RVariant value;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

const RoundTrip kRoundTrips[] = {
    {"Int", Int(4, -5)},          {"Double", Dbl(1.25)},        {"Half", Half(0.5)},
    {"Opcode", Int(17, 0x90)},    {"String", Str("abc", 6)},    {"WideString", WStr("w\u00E9")},
    {"Int64Array", Int64Array()}, {"EmptyArray", EmptyArray()}, {"OpcodeArray", OpcodeArray()},
};

QByteArray Written(const RVariant& value)
{
    MemStream out;
    EXPECT_EQ(value.Write(out.f()), 0);
    return out.Bytes();
}

class LangValueStream : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(LangValueStream, RoundTrips)
{
    const RVariant& value = GetParam().value;
    const QByteArray bytes = Written(value);
    EXPECT_EQ(bytes.size(), 8 + (value.IsArray() ? value.SizeOf() : 8));

    MemStream in(bytes);
    RVariant back = Str("previous");
    ASSERT_EQ(back.Read(in.f()), 0);
    EXPECT_EQ(back.type, value.type);
    EXPECT_EQ(back.length, value.length);
    EXPECT_EQ(Written(back), bytes);
}

// Every cut of a valid stream fails and leaves the value as it was.
TEST_P(LangValueStream, TruncatedStreamFails)
{
    const QByteArray bytes = Written(GetParam().value);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        MemStream in(bytes.left(cut));
        RVariant back = Str("keep");
        EXPECT_EQ(back.Read(in.f()), -1);
        EXPECT_EQ(Storage(back), std::string("keep\0", 5));
    }
}

INSTANTIATE_TEST_SUITE_P(, LangValueStream, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

QByteArray Header(int type, int length)
{
    QByteArray bytes(8, 0);
    qToLittleEndian<qint32>(type, bytes.data());
    qToLittleEndian<qint32>(length, bytes.data() + 4);
    return bytes;
}

TEST(LangValueStreamForm, ScalarLayout)
{
    const QByteArray bytes = Written(Int(kTypeSignedShort, -2));
    EXPECT_EQ(bytes, Header(2, 0) + QByteArray("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(Written(Str("ab")), Header(100, 3) + QByteArray("ab\0", 3));
}

struct HostileCase
{
    const char* name;
    QByteArray bytes;
};

TEST(LangValueStreamForm, HostileHeadersFail)
{
    const HostileCase cases[] = {
        {"CountBeyondStream", Header(104, 0x7FFFFFFF) + QByteArray(64, 'x')},
        {"CountBeyondStorageLimit", Header(109, 0x7FFFFFFF) + QByteArray(64, 'x')},
        {"NegativeCount", Header(100, -1) + QByteArray(8, 'x')},
        {"Reference", Header(256, 0) + QByteArray(8, 'x')},
        {"UnknownCode", Header(50, 0) + QByteArray(8, 'x')},
        {"DateArray", Header(110, 1) + QByteArray(8, 'x')},
        {"ScalarWithCount", Header(4, 3) + QByteArray(8, 'x')},
        {"NegativeCode", Header(-1, 0) + QByteArray(8, 'x')},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemStream in(c.bytes);
        RVariant value = Int(4, 77);
        EXPECT_EQ(value.Read(in.f()), -1);
        EXPECT_EQ(value.type, 4);
        EXPECT_EQ(value.data.i, 77);
    }
}

// A pipe cannot be measured in advance: the reader must still stop at its end.
TEST(LangValueStreamForm, CountBeyondAPipeFails)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const QByteArray bytes = Header(100, 1 << 30) + QByteArray(1000, 'y');
    ASSERT_EQ(write(fds[1], bytes.constData(), bytes.size()), bytes.size());
    close(fds[1]);
    FILE* f = fdopen(fds[0], "rb");
    ASSERT_NE(f, nullptr);
    RVariant value;
    EXPECT_EQ(value.Read(f), -1);
    EXPECT_EQ(value.length, 0);
    fclose(f);
}

TEST(LangValueStreamForm, ReferenceIsNotWritten)
{
    int target = 0;
    const RVariant reference(RVariant::kReference, &target, 0);
    MemStream out;
    EXPECT_EQ(reference.Write(out.f()), -1);
    EXPECT_TRUE(out.Bytes().isEmpty());
}

} // namespace
