#include "RSettingsStream.h"
#include "RStringList.h"
#include "TestFiles.h"

#include <QStringList>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Turns an overloaded function into something a template can take.
#define LIFT(fn) [](auto&&... a) { return fn(std::forward<decltype(a)>(a)...); }

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QString NonBmp()
{
    return QString::fromUcs4(U"a\U0001F600b");
}

QStringList ToQStringList(const RStringList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out << *list.Get(i);
    return out;
}

struct WriteCase
{
    const char* name;
    std::function<int(FILE*)> write;
    QByteArray expected;
};

TEST(SettingsStreamFormat, WritersProduceExactLittleEndianBytes)
{
    const QRect corners(QPoint(10, 20), QPoint(109, 69));
    const WriteCase cases[] = {
        {"int -2", [](FILE* f) { return R_WriteInt(-2, f); }, Hex("feffffff")},
        {"uint", [](FILE* f) { return R_WriteInt(0x89abcdefu, f); }, Hex("efcdab89")},
        {"int64", [](FILE* f) { return R_WriteInt64(0x0102030405060708, f); }, Hex("0807060504030201")},
        {"int64 -1", [](FILE* f) { return R_WriteInt64(-1, f); }, Hex("ffffffffffffffff")},
        {"uint64", [](FILE* f) { return R_WriteUInt64(0xf0e0d0c0b0a09080ull, f); }, Hex("8090a0b0c0d0e0f0")},
        {"offset", [](FILE* f) { return R_WriteOffset(0x1122334455, f); }, Hex("5544332211000000")},
        {"float", [](FILE* f) { return R_WriteFloat(1.0f, f); }, Hex("0000803f")},
        {"double", [](FILE* f) { return R_WriteDouble(-2.0, f); }, Hex("00000000000000c0")},
        {"short", [](FILE* f) { return R_WriteShort(0x1234, f); }, Hex("3412")},
        {"byte", [](FILE* f) { return R_WriteByte(0xab, f); }, Hex("ab")},
        {"colour", [](FILE* f) { return R_WriteColor(RColor(0xfd010203), f); }, Hex("030201fd")},
        {"string AB", [](FILE* f) { return R_WriteString(QStringLiteral("AB"), f); }, Hex("0200000041004200")},
        {"empty string", [](FILE* f) { return R_WriteString(QString(), f); }, Hex("00000000")},
        {"non-BMP string", [](FILE* f) { return R_WriteString(NonBmp(), f); }, Hex("04000000 61003dd800de6200")},
        {"string list",
         [](FILE* f) {
             return R_WriteStringList({QStringLiteral("A"), QString()}, f);
         },
         Hex("02000000 01000000 4100 00000000")},
        {"bytes", [](FILE* f) { return R_WriteBytes("\x01\x00\xff", 3, f); }, Hex("03000000 0100ff")},
        {"no bytes", [](FILE* f) { return R_WriteBytes(nullptr, 0, f); }, Hex("00000000")},
        {"tag", [](FILE* f) { return R_WriteTag("%CFG", 17013, f); }, QByteArray("%CFG") + Hex("75420000")},
        {"rect", [&](FILE* f) { return R_WriteRect(corners, f); }, Hex("0a000000 14000000 64000000 32000000")},
        {"null date", [](FILE* f) { return R_WriteDate(QDateTime(), f); }, Hex("0000000000000000")},
        {"date", [](FILE* f) { return R_WriteDate(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), f); },
         Hex("e803000000000000")},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemStream m;
        EXPECT_EQ(c.write(m.f()), 1);
        EXPECT_EQ(m.Bytes().toHex(), c.expected.toHex());
    }
}

TEST(SettingsStreamFormat, ListWritesCountThenStrings)
{
    RStringList list;
    list.Add(QStringLiteral("x"));
    list.Add(QString());
    MemStream m;
    EXPECT_EQ(R_WriteList(list, m.f()), 1);
    EXPECT_EQ(m.Bytes().toHex(), Hex("02000000 01000000 7800 00000000").toHex());
}

struct RoundTripCase
{
    const char* name;
    qsizetype size; // bytes on disk
    std::function<int(FILE*)> write;
    std::function<testing::AssertionResult(FILE*)> readBack;
};

template <typename T, typename W, typename R>
RoundTripCase Case(const char* name, qsizetype size, T value, W write, R read, int readResult = 1)
{
    return {name, size, [=](FILE* f) { return write(value, f); },
            [=](FILE* f) -> testing::AssertionResult {
                T got{};
                const int r = read(&got, f);
                if (r != readResult)
                    return testing::AssertionFailure() << "reader returned " << r;
                if (!(got == value))
                    return testing::AssertionFailure() << "value differs";
                return testing::AssertionSuccess();
            }};
}

std::vector<RoundTripCase> RoundTripCases()
{
    const QDateTime someDate(QDate(2023, 4, 5), QTime(6, 7, 8, 9));
    const QList<QString> strings{QStringLiteral("one"), QString(), NonBmp()};
    const QByteArray block = Hex("00ff7f8001");
    return {
        Case("int", 4, INT_MIN, LIFT(R_WriteInt), LIFT(R_ReadInt)),
        Case("negative int", 4, -123456789, LIFT(R_WriteInt), LIFT(R_ReadInt)),
        Case("unsigned int", 4, 0xfffffffeu, LIFT(R_WriteInt), LIFT(R_ReadInt)),
        Case("int64", 8, Rint64(INT64_MIN + 1), LIFT(R_WriteInt64), LIFT(R_ReadInt64)),
        Case("negative int64", 8, Rint64(-5), LIFT(R_WriteInt64), LIFT(R_ReadInt64)),
        Case("uint64", 8, Ruint64(0xfedcba9876543210ull), LIFT(R_WriteUInt64), LIFT(R_ReadUInt64)),
        Case("offset", 8, Rint64(-0x123456789a), LIFT(R_WriteOffset), LIFT(R_ReadOffset)),
        Case("float", 4, -1.5e-7f, LIFT(R_WriteFloat), LIFT(R_ReadFloat)),
        Case("double", 8, -2.5e-300, LIFT(R_WriteDouble), LIFT(R_ReadDouble)),
        Case("double max", 8, 1.7976931348623157e308, LIFT(R_WriteDouble), LIFT(R_ReadDouble)),
        Case("short", 2, (unsigned short)0xfffe, LIFT(R_WriteShort), LIFT(R_ReadShort)),
        Case("byte", 1, (unsigned char)0x80, LIFT(R_WriteByte), LIFT(R_ReadByte)),
        Case("palette colour", 4, RColor(-2), LIFT(R_WriteColor), LIFT(R_ReadColor)),
        Case("style colour", 4, RColor(0xfd000102), LIFT(R_WriteColor), LIFT(R_ReadColor)),
        Case("empty string", 4, QString(), LIFT(R_WriteString), LIFT(R_ReadString)),
        Case("string", 4 + 2 * 7, QStringLiteral("Ünïcödé"), LIFT(R_WriteString), LIFT(R_ReadString)),
        Case("non-BMP string", 4 + 2 * 4, NonBmp(), LIFT(R_WriteString), LIFT(R_ReadString)),
        Case("long string", 4 + 2 * 5000, QString(5000, QChar(0x4e2d)), LIFT(R_WriteString), LIFT(R_ReadString)),
        Case("string list", 4 + 10 + 4 + 12, strings, LIFT(R_WriteStringList), LIFT(R_ReadStringList)),
        Case("empty string list", 4, QList<QString>(), LIFT(R_WriteStringList), LIFT(R_ReadStringList)),
        Case("rect", 16, QRect(-5, 7, 30, 40), LIFT(R_WriteRect), LIFT(R_ReadRect), 0),
        Case("date", 8, someDate, LIFT(R_WriteDate), LIFT(R_ReadDate), 0),
        {"list", 4 + 4 + 4 + 8,
         [](FILE* f) {
             RStringList list;
             list.Add(QString());
             list.Add(NonBmp());
             return R_WriteList(list, f);
         },
         [](FILE* f) -> testing::AssertionResult {
             RStringList list;
             list.Add(QStringLiteral("stale"));
             const int r = R_ReadList(&list, f);
             const QStringList got = ToQStringList(list);
             if (r == 1 && got == QStringList{QString(), NonBmp()})
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << r << " " << got.join('|').toStdString();
         }},
        {"bytes", 4 + block.size(), [=](FILE* f) { return R_WriteBytes(block.constData(), int(block.size()), f); },
         [=](FILE* f) -> testing::AssertionResult {
             unsigned char* data = nullptr;
             int length = -1;
             const int r = R_ReadBytes(&data, &length, f);
             const QByteArray got(reinterpret_cast<const char*>(data), data ? length : 0);
             delete[] data;
             if (r == 1 && length == block.size() && got == block)
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << r << " " << length;
         }},
        {"tag", 4 + 4, [](FILE* f) { return R_WriteTag("%THM", -7, f); },
         [](FILE* f) -> testing::AssertionResult {
             int version = 0;
             if (R_ReadTag("%THM", f, &version) && version == -7)
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << version;
         }},
        {"long tag", 10 + 4, [](FILE* f) { return R_WriteTag("0123456789", 1, f); },
         [](FILE* f) -> testing::AssertionResult {
             if (R_ReadTag("0123456789", f))
                 return testing::AssertionSuccess();
             return testing::AssertionFailure();
         }},
    };
}

TEST(SettingsStreamRoundTrip, EachPairReadsBackWhatItWrote)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        MemStream m;
        ASSERT_EQ(c.write(m.f()), 1);
        EXPECT_EQ(m.Bytes().size(), c.size);
        std::rewind(m.f());
        EXPECT_TRUE(c.readBack(m.f()));
        EXPECT_EQ(std::ftell(m.f()), long(c.size)) << "reader consumed a different count of bytes";
    }
}

// No framing: one stream of every value reads back only when each reader takes exactly its writer's bytes.
TEST(SettingsStreamRoundTrip, ConcatenatedValuesReadBackInOrder)
{
    const auto cases = RoundTripCases();
    MemStream m;
    for (const RoundTripCase& c : cases)
        ASSERT_EQ(c.write(m.f()), 1) << c.name;
    std::rewind(m.f());
    for (const RoundTripCase& c : cases)
        EXPECT_TRUE(c.readBack(m.f())) << c.name;
    EXPECT_EQ(std::fgetc(m.f()), EOF);
}

TEST(SettingsStreamRect, CornersBecomeSizeAndBack)
{
    const QRect rect(QPoint(10, 20), QPoint(109, 69));
    MemStream m;
    R_WriteRect(rect, m.f());
    std::rewind(m.f());
    int v[4] = {};
    for (int& part : v)
        R_ReadInt(&part, m.f());
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v[2], 100);
    EXPECT_EQ(v[3], 50);

    std::rewind(m.f());
    QRect back;
    EXPECT_EQ(R_ReadRect(&back, m.f()), 0);
    EXPECT_EQ(back, rect);
    EXPECT_EQ(back.right(), 109);
    EXPECT_EQ(back.bottom(), 69);
}

TEST(SettingsStreamRect, HostileSizeDoesNotOverflow)
{
    MemStream m(Hex("ffffff7f ffffff7f ffffff7f 00000080"));
    QRect r;
    R_ReadRect(&r, m.f());
    EXPECT_EQ(r.left(), INT_MAX);
}

TEST(SettingsStreamTag, MismatchStillConsumesTagAndVersion)
{
    MemStream m(QByteArray("%THM") + Hex("05000000 63000000"));
    int version = 0;
    EXPECT_FALSE(R_ReadTag("%CFG", m.f(), &version));
    EXPECT_EQ(version, 5);
    EXPECT_EQ(std::ftell(m.f()), 8);
    int next = 0;
    R_ReadInt(&next, m.f());
    EXPECT_EQ(next, 99);
}

TEST(SettingsStreamTag, WithoutVersionPointerStillSkipsVersion)
{
    MemStream m(QByteArray("%CFG") + Hex("75420000 2a000000"));
    EXPECT_TRUE(R_ReadTag("%CFG", m.f()));
    int next = 0;
    R_ReadInt(&next, m.f());
    EXPECT_EQ(next, 42);
}

TEST(SettingsStreamTag, ShortFileIsNoMatch)
{
    MemStream m(QByteArray("%CF"));
    int version = 17;
    EXPECT_FALSE(R_ReadTag("%CFG", m.f(), &version));
    EXPECT_EQ(version, 17);
}

TEST(SettingsStreamDate, NonPositiveCountsReadAsNullDate)
{
    for (Rint64 stored : {Rint64(0), Rint64(-1), Rint64(INT64_MIN)}) {
        SCOPED_TRACE(stored);
        MemStream m;
        R_WriteInt64(stored, m.f());
        std::rewind(m.f());
        QDateTime date = QDateTime::currentDateTime();
        EXPECT_EQ(R_ReadDate(&date, m.f()), 0);
        EXPECT_TRUE(date.isNull());
    }
}

TEST(SettingsStreamDate, PositiveCountIsLocalTime)
{
    MemStream m(Hex("e803000000000000"));
    QDateTime date;
    R_ReadDate(&date, m.f());
    EXPECT_EQ(date.toMSecsSinceEpoch(), 1000);
    EXPECT_EQ(date.timeSpec(), Qt::LocalTime);
}

TEST(SettingsStreamText, ReadLineDropsAnyLineEnd)
{
    const char* inputs[] = {"abc\r\n", "abc\r", "abc", "abc\n"};
    for (const char* input : inputs) {
        SCOPED_TRACE(QByteArray(input).toHex().toStdString());
        MemStream m{QByteArray(input)};
        char buf[16];
        EXPECT_EQ(R_ReadLine(buf, sizeof buf, m.f()), buf);
        EXPECT_STREQ(buf, "abc");
    }
}

TEST(SettingsStreamText, ReadLineWalksLinesAndEmptiesBufferAtEnd)
{
    MemStream m{QByteArray("one\r\n\r\ntwo\nthree")};
    char buf[16];
    const char* expected[] = {"one", "", "two", "three"};
    for (const char* line : expected) {
        ASSERT_NE(R_ReadLine(buf, sizeof buf, m.f()), nullptr);
        EXPECT_STREQ(buf, line);
    }
    std::strcpy(buf, "junk");
    EXPECT_EQ(R_ReadLine(buf, sizeof buf, m.f()), nullptr);
    EXPECT_STREQ(buf, "");
}

TEST(SettingsStreamText, ReadLineStopsAtBufferSize)
{
    MemStream m{QByteArray("abcdef\n")};
    char buf[4];
    R_ReadLine(buf, sizeof buf, m.f());
    EXPECT_STREQ(buf, "abc");
    R_ReadLine(buf, sizeof buf, m.f());
    EXPECT_STREQ(buf, "def");
}

TEST(SettingsStreamText, NullStringStopsAtZeroEndOrLimit)
{
    MemStream m{QByteArray("abc\0de", 6)};
    EXPECT_EQ(R_ReadNullString(m.f(), 100), QStringLiteral("abc"));
    EXPECT_EQ(R_ReadNullString(m.f(), 100), QStringLiteral("de"));
    EXPECT_EQ(R_ReadNullString(m.f(), 100), QString());

    MemStream limited{QByteArray("abcdef")};
    EXPECT_EQ(R_ReadNullString(limited.f(), 0), QString());
    EXPECT_EQ(R_ReadNullString(limited.f(), -3), QString());
    EXPECT_EQ(R_ReadNullString(limited.f(), 2), QStringLiteral("ab"));
    EXPECT_EQ(R_ReadNullString(limited.f(), 2), QStringLiteral("cd"));
}

TEST(SettingsStreamText, NullWStringReadsLittleEndianUnits)
{
    // 'a', U+1F600 as a surrogate pair, zero unit, then 'c' and half a unit.
    MemStream m(Hex("6100 3dd8 00de 0000 6300 41"));
    EXPECT_EQ(R_ReadNullWString(m.f(), 100), QString::fromUcs4(U"a\U0001F600"));
    EXPECT_EQ(R_ReadNullWString(m.f(), 100), QStringLiteral("c"));

    MemStream limited(Hex("610062006300"));
    EXPECT_EQ(R_ReadNullWString(limited.f(), 0), QString());
    EXPECT_EQ(R_ReadNullWString(limited.f(), 2), QStringLiteral("ab"));
}

} // namespace
