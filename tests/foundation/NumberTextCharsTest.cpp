#include "RCharCodec.h"
#include "RUtilCharBuffer.h"

#include <QByteArray>
#include <QTextCodec>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const char* data, int length)
{
    return Bytes(reinterpret_cast<const unsigned char*>(data), reinterpret_cast<const unsigned char*>(data) + length);
}

// A set served by a toolkit codec, picked by byte order for UTF-16.
class QtCodec : public RCharCodec
{
public:
    QtCodec(int id, const char* littleEndian, const char* bigEndian, int unitSize)
        : fID(id), fLittle(QTextCodec::codecForName(littleEndian)), fBig(QTextCodec::codecForName(bigEndian)),
          fUnitSize(unitSize)
    {
    }
    int GetID() const override { return fID; }
    int GetUnitSize() const override { return fUnitSize; }
    QString ToUnicode(const char* data, int length, int bigEndian) const override
    {
        return length < 1 ? QString() : Codec(bigEndian)->toUnicode(data, length);
    }
    QByteArray FromUnicode(QStringView text, int bigEndian, int invalidToNull) const override
    {
        QTextCodec::ConverterState state(invalidToNull ? QTextCodec::IgnoreHeader | QTextCodec::ConvertInvalidToNull
                                                       : QTextCodec::IgnoreHeader);
        return Codec(bigEndian)->fromUnicode(text.data(), int(text.size()), &state);
    }

private:
    QTextCodec* Codec(int bigEndian) const { return bigEndian ? fBig : fLittle; }
    int fID;
    QTextCodec* fLittle;
    QTextCodec* fBig;
    int fUnitSize;
};

// Code page 037 by table: byte n is code point kEbcdic037[n].
const char16_t kEbcdic037[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x009C, 0x0009, 0x0086, 0x007F, 0x0097, 0x008D, 0x008E, 0x000B, 0x000C, 0x000D,
    0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x009D, 0x0085, 0x0008, 0x0087, 0x0018, 0x0019, 0x0092, 0x008F,
    0x001C, 0x001D, 0x001E, 0x001F, 0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x000A, 0x0017, 0x001B, 0x0088, 0x0089,
    0x008A, 0x008B, 0x008C, 0x0005, 0x0006, 0x0007, 0x0090, 0x0091, 0x0016, 0x0093, 0x0094, 0x0095, 0x0096, 0x0004,
    0x0098, 0x0099, 0x009A, 0x009B, 0x0014, 0x0015, 0x009E, 0x001A, 0x0020, 0x00A0, 0x00E2, 0x00E4, 0x00E0, 0x00E1,
    0x00E3, 0x00E5, 0x00E7, 0x00F1, 0x00A2, 0x002E, 0x003C, 0x0028, 0x002B, 0x007C, 0x0026, 0x00E9, 0x00EA, 0x00EB,
    0x00E8, 0x00ED, 0x00EE, 0x00EF, 0x00EC, 0x00DF, 0x0021, 0x0024, 0x002A, 0x0029, 0x003B, 0x00AC, 0x002D, 0x002F,
    0x00C2, 0x00C4, 0x00C0, 0x00C1, 0x00C3, 0x00C5, 0x00C7, 0x00D1, 0x00A6, 0x002C, 0x0025, 0x005F, 0x003E, 0x003F,
    0x00F8, 0x00C9, 0x00CA, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x0060, 0x003A, 0x0023, 0x0040, 0x0027,
    0x003D, 0x0022, 0x00D8, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x00AB, 0x00BB,
    0x00F0, 0x00FD, 0x00FE, 0x00B1, 0x00B0, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072,
    0x00AA, 0x00BA, 0x00E6, 0x00B8, 0x00C6, 0x00A4, 0x00B5, 0x007E, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x00A1, 0x00BF, 0x00D0, 0x00DD, 0x00DE, 0x00AE, 0x005E, 0x00A3, 0x00A5, 0x00B7, 0x00A9, 0x00A7,
    0x00B6, 0x00BC, 0x00BD, 0x00BE, 0x005B, 0x005D, 0x00AF, 0x00A8, 0x00B4, 0x00D7, 0x007B, 0x0041, 0x0042, 0x0043,
    0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x00AD, 0x00F4, 0x00F6, 0x00F2, 0x00F3, 0x00F5, 0x007D, 0x004A,
    0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x00B9, 0x00FB, 0x00FC, 0x00F9, 0x00FA, 0x00FF,
    0x005C, 0x00F7, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x00B2, 0x00D4, 0x00D6, 0x00D2,
    0x00D3, 0x00D5, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x00B3, 0x00DB,
    0x00DC, 0x00D9, 0x00DA, 0x009F,

};

class Ebcdic037Codec : public RCharCodec
{
public:
    int GetID() const override { return kCharSetEBCDIC; }
    int GetUnitSize() const override { return 1; }
    QString ToUnicode(const char* data, int length, int) const override
    {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(kEbcdic037[static_cast<unsigned char>(data[i])]);
        return text;
    }
    QByteArray FromUnicode(QStringView text, int, int invalidToNull) const override
    {
        QByteArray bytes;
        for (QChar c : text) {
            char byte = invalidToNull ? '\0' : '\x6F'; // '?' in this code page
            for (int n = 0; n < 256; ++n) {
                if (kEbcdic037[n] == c.unicode())
                    byte = char(n);
            }
            bytes += byte;
        }
        return bytes;
    }
};

class FakeCharSets
{
public:
    FakeCharSets()
        : fAnsi(std::make_unique<QtCodec>(1, "Windows-1252", "Windows-1252", 1)),
          fAscii(std::make_unique<QtCodec>(0, "Windows-1252", "Windows-1252", 1)),
          fUtf16(std::make_unique<QtCodec>(kCharSetUTF16, "UTF-16LE", "UTF-16BE", 2)),
          fEbcdic(std::make_unique<Ebcdic037Codec>())
    {
    }
    RCharCodec* Find(int id) const
    {
        switch (id) {
        case 0:
            return fAscii.get();
        case 3:
            return fEbcdic.get();
        case 4:
            return fUtf16.get();
        default:
            // Unknown ids fall back to ANSI, as the character-set list does.
            return fAnsi.get();
        }
    }

private:
    std::unique_ptr<RCharCodec> fAnsi;
    std::unique_ptr<RCharCodec> fAscii;
    std::unique_ptr<RCharCodec> fUtf16;
    std::unique_ptr<RCharCodec> fEbcdic;
};

const FakeCharSets* gFakeSets = nullptr;

RCharCodec* LocateFake(int id)
{
    return gFakeSets->Find(id);
}

class NumberTextChars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gFakeSets = &fSets;
        R_SetCharCodecLocator(LocateFake);
    }
    void TearDown() override
    {
        R_SetCharCodecLocator(nullptr);
        gFakeSets = nullptr;
    }

    // The C-string results as owned bytes.
    static Bytes Encoded(const QString& text, int charSet, int bigEndian, int invalidToNull)
    {
        int length = -1;
        std::unique_ptr<char[]> bytes(R_QStringToCString(text, charSet, bigEndian, &length, invalidToNull));
        EXPECT_EQ(bytes[length], '\0');
        return ToBytes(bytes.get(), length);
    }

private:
    FakeCharSets fSets;
};

TEST_F(NumberTextChars, MapSingleCharacters)
{
    EXPECT_EQ(R_MapCharacterToUnicode(1, 0x41), u'A');
    EXPECT_EQ(R_MapCharacterToUnicode(1, 0x80), u'\u20AC');
    EXPECT_EQ(R_MapCharacterToUnicode(3, 0xC1), u'A');
    EXPECT_EQ(R_MapCharacterToUnicode(3, 0x41), u'\u00A0'); // low bytes of EBCDIC go through the set too
    EXPECT_EQ(R_MapCharacterToUnicode(4, 0x80), 0);         // one byte is no UTF-16 unit

    EXPECT_EQ(R_MapCharacterFromUnicode(1, u'A'), 0x41);
    EXPECT_EQ(R_MapCharacterFromUnicode(1, u'\u20AC'), 0x80);
    EXPECT_EQ(R_MapCharacterFromUnicode(3, u'A'), 0xC1);
    EXPECT_EQ(R_MapCharacterFromUnicode(3, u'\u4E00'), 0x6F);

    EXPECT_EQ(R_AsciiToEbcdic('A'), 0xC1);
    EXPECT_EQ(R_AsciiToEbcdic('0'), 0xF0);
    EXPECT_EQ(R_EbcdicToAscii(0xC1), 'A');
    EXPECT_EQ(R_EbcdicToAscii(0x40), ' ');
}

TEST_F(NumberTextChars, EbcdicRoundTripsEveryByte)
{
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    unsigned char ebcdic[256];
    R_ConvertASCIIToEBCDIC(all, ebcdic, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(R_EbcdicToAscii(ebcdic[i]), i);
    const unsigned char hello[] = "Hello";
    unsigned char out[5];
    R_ConvertASCIIToEBCDIC(hello, out, 5);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0xC8, 0x85, 0x93, 0x93, 0x96}));
}

TEST_F(NumberTextChars, AsciiToUnicodeInPlace)
{
    for (int bigEndian = 0; bigEndian <= 1; ++bigEndian) {
        unsigned char buffer[6] = {'A', 0x80, 0xE9};
        R_ConvertASCIIToUNICODE(buffer, buffer, 3, bigEndian, 1);
        const Bytes expected =
            bigEndian ? Bytes{0x00, 0x41, 0x20, 0xAC, 0x00, 0xE9} : Bytes{0x41, 0x00, 0xAC, 0x20, 0xE9, 0x00};
        EXPECT_EQ(Bytes(buffer, buffer + 6), expected);
        R_ConvertUNICODEToASCII(buffer, buffer, 3, bigEndian, 1);
        EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{'A', 0x80, 0xE9}));
    }
    // A unit the set lacks is stored as the set's replacement.
    const unsigned char han[2] = {0x00, 0x4E};
    unsigned char out[1];
    R_ConvertUNICODEToASCII(han, out, 1, 0, 1);
    EXPECT_EQ(out[0], '?');
}

TEST_F(NumberTextChars, QStringAndUnitBuffers)
{
    unsigned char bytes[8];
    std::memset(bytes, 0xEE, sizeof bytes);
    R_ConvertQStringToUNICODE(QStringLiteral("AB"), bytes, 8, 1);
    EXPECT_EQ(Bytes(bytes, bytes + 8), (Bytes{0, 'A', 0, 'B', 0, 0, 0, 0}));
    EXPECT_EQ(R_ConvertUNICODEToQString(bytes, 4, 1), QStringLiteral("AB"));
    EXPECT_EQ(R_ConvertUNICODEToQString(bytes, 5, 1), QString());
    EXPECT_EQ(R_BytesToQChar(bytes, 1), QChar(u'A'));
    EXPECT_EQ(R_BytesToQChar(bytes, 0), QChar(0x4100));

    char16_t units[2];
    R_BytesToWString(bytes, units, 2, 1);
    EXPECT_EQ(units[1], u'B');
    unsigned char little[4];
    R_WStringToBytes(units, little, 2, 0);
    EXPECT_EQ(Bytes(little, little + 4), (Bytes{'A', 0, 'B', 0}));

    char16_t wide[8];
    R_ConvertLocalToWString("caf\xC3\xA9", wide, -1);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
    R_ConvertLocalToWString("abc", wide, 2);
    EXPECT_EQ(std::u16string(wide), u"ab");
    R_ConvertLocalToWString("abc", wide, 7);
    EXPECT_EQ(std::u16string(wide), u"abc");
}

TEST_F(NumberTextChars, CStringsThroughTheSet)
{
    EXPECT_EQ(R_CStringToQString("caf\xE9\x80", 1), QStringLiteral("caf\u00E9\u20AC"));
    EXPECT_EQ(R_CStringToQString("\xC1\xC2\xC3", 3), QStringLiteral("ABC"));
    EXPECT_EQ(R_CStringToQString("A\0B\0", 4, 4, 0), QStringLiteral("AB"));
    EXPECT_EQ(R_CStringToQString("\0A\0B", 4, 4, 1), QStringLiteral("AB"));
    EXPECT_EQ(R_CStringToQString("ABC", 1, 2), QStringLiteral("AB"));
    EXPECT_TRUE(R_CStringToQString(nullptr, 1).isNull());
    const QString empty = R_CStringToQString("", 1);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());

    EXPECT_EQ(Encoded(QStringLiteral("A\u20AC"), 1, 0, 0), (Bytes{'A', 0x80}));
    EXPECT_EQ(Encoded(QStringLiteral("A\u4E00"), 1, 0, 0), (Bytes{'A', '?'}));
    EXPECT_EQ(Encoded(QStringLiteral("A\u4E00"), 1, 0, 1), (Bytes{'A', 0}));
    EXPECT_EQ(Encoded(QStringLiteral("AB"), 4, 1, 0), (Bytes{0, 'A', 0, 'B'}));
    // A byte-order mark is neither added nor dropped.
    EXPECT_EQ(Encoded(QStringLiteral("\uFEFFA"), 4, 0, 0), (Bytes{0xFF, 0xFE, 'A', 0}));
    EXPECT_EQ(Encoded(QString(), 1, 0, 0), Bytes{});
}

TEST_F(NumberTextChars, AsciiCharacterAsStored)
{
    unsigned char out[2] = {};
    int length = 0;
    R_ASCIICharToBytes('A', out, &length, 4, 1);
    EXPECT_EQ(Bytes(out, out + length), (Bytes{0, 'A'}));
    R_ASCIICharToBytes('A', out, &length, 4, 0);
    EXPECT_EQ(Bytes(out, out + length), (Bytes{'A', 0}));
    R_ASCIICharToBytes('A', out, &length, 1, 1);
    EXPECT_EQ(Bytes(out, out + length), (Bytes{'A'}));
}

TEST_F(NumberTextChars, WithoutLocatorBytesAreLatin1)
{
    R_SetCharCodecLocator(nullptr);
    EXPECT_EQ(R_CStringToQString("caf\xE9", 1), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(Encoded(QStringLiteral("\u00E9\u4E00"), 1, 0, 0), (Bytes{0xE9, '?'}));
    EXPECT_EQ(R_MapCharacterToUnicode(1, 0x80), 0x80);
    EXPECT_EQ(R_MapCharacterFromUnicode(1, 0x4E00), 256);
    unsigned char out[2] = {};
    int length = 0;
    R_ASCIICharToBytes('A', out, &length, 4, 1);
    EXPECT_EQ(length, 2);
}

TEST_F(NumberTextChars, MakeCStr)
{
    struct Case
    {
        const char* literal;
        Bytes bytes;
    };
    const Case cases[] = {
        {"\"a\\x41b\"", {'a', 'A', 'b'}},
        {"\"\\101\\0\"", {'A', 0}},
        {"\"\\q\"", {}},
        {"\"\\x\"", {0}},
        {"\"\\x414\"", {'A', '4'}},
        {"\"\\X7f\"", {0x7F}},
        {"\"\\477\"", {0x3F}}, // three octal digits, modulo 256
        {"\"\\1234\"", {0x53, '4'}},
        {"\"\\\"\\'\\?\\\\\"", {'"', '\'', '?', '\\'}},
        {"\"\\a\\b\\f\\n\\r\\t\\v\"", {7, 8, 12, 10, 13, 9, 11}},
        {"\"ab\"cd", {'a', 'b'}},
        {"\"open", {'o', 'p', 'e', 'n'}},
        {"\"end\\", {'e', 'n', 'd'}},
        {"", {}},
    };
    for (const Case& c : cases) {
        int length = -1;
        std::unique_ptr<char[]> out(R_MakeCStr(c.literal, &length));
        EXPECT_EQ(ToBytes(out.get(), length), c.bytes) << c.literal;
        EXPECT_EQ(out[length], '\0');
    }
}

TEST_F(NumberTextChars, RegExCharacters)
{
    struct Case
    {
        int hexMode;
        const char16_t* text;
        int position;
        int charSet;
        int bigEndian;
        Bytes bytes;
        int used;
    };
    // clang-format off
    const Case cases[] = {
        {0, u"\\e", 0, 1, 0, {27}, 2},
        {0, u"\\\\", 0, 1, 0, {'\\'}, 2},
        {0, u"\\n", 0, 4, 1, {0, 10}, 2},          // escapes are encoded through the set
        {0, u"\\x41", 0, 4, 1, {0x41}, 4},         // \x gives its byte as it is
        {0, u"\\x4", 0, 1, 0, {'\\'}, 1},          // too short: an ordinary backslash
        {0, u"\\xG1", 0, 1, 0, {'\\'}, 1},
        {0, u"\\q", 0, 1, 0, {'\\'}, 1},
        {0, u"a\\", 1, 1, 0, {'\\'}, 1},           // a lone backslash at the end
        {0, u"\u20AC", 0, 1, 0, {0x80}, 1},
        {0, u"\u4E00", 0, 1, 0, {0}, 1},           // unencodable characters become 0
        {0, u"A", 0, 3, 0, {0xC1}, 1},
        {0, u"\U0001F600", 0, 4, 0, {0x3D, 0xD8, 0x00, 0xDE}, 2},
        {1, u"41 42", 0, 1, 0, {0x41}, 2},
        {1, u"41 42", 2, 1, 0, {}, 1},             // the space between hex pairs is skipped
        {1, u"4", 0, 1, 0, {}, 1},
        {1, u"\\x7F", 0, 1, 0, {0x7F}, 4},
        {1, u"\\n", 0, 1, 0, {10}, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        int length = -1;
        int used = -1;
        std::unique_ptr<char[]> out(
            R_RegExCharToCString(c.hexMode, text, c.position, c.charSet, c.bigEndian, &length, &used, 0));
        EXPECT_EQ(ToBytes(out.get(), length), c.bytes) << text.toStdString() << " at " << c.position;
        EXPECT_EQ(used, c.used) << text.toStdString() << " at " << c.position;
    }
}

TEST_F(NumberTextChars, RepeatedBufferFollowsTheUnit)
{
    int capacity = 0;
    const unsigned char ab[2] = {'A', 'B'};
    unsigned char* buffer = R_MakeRepeatedBuffer(nullptr, ab, 2, 4, capacity);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "ABABABAB");
    EXPECT_GE(capacity, 8);

    // Large enough, but for another unit: the old copies must not come back.
    const unsigned char x[1] = {'X'};
    unsigned char* again = R_MakeRepeatedBuffer(buffer, x, 1, 4, capacity);
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 4), "XXXX");

    // A longer unit within the same byte capacity, then one that needs a new buffer.
    const unsigned char xyz[3] = {'X', 'Y', 'Z'};
    again = R_MakeRepeatedBuffer(again, xyz, 3, 5, capacity);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 15), "XYZXYZXYZXYZXYZ");
    again = R_MakeRepeatedBuffer(again, xyz, 3, 40, capacity);
    EXPECT_GE(capacity, 120);
    std::string expected;
    for (int i = 0; i < 40; ++i)
        expected += "XYZ";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 120), expected);
    delete[] again;
}

} // namespace
