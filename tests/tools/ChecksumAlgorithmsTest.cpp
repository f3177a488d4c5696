#include "ChecksumTestSupport.h"
#include "RChecksum64.h"
#include "RHashCpu.h"
#include "RSettings.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <random>

namespace {

struct VectorCase
{
    int id;
    const char* input;
    const char* expected;
};

void PrintTo(const VectorCase& c, std::ostream* os)
{
    *os << c.id << " \"" << c.input << "\"";
}

// The published values: RFC 1319, 1320 and 1321, the RIPEMD-160 paper, FIPS 180, Tiger's authors, and the CRC
// catalogue's check values for "123456789".
const VectorCase kVectors[] = {
    {7, "", "0000"},
    {7, "abc", "9738"},
    {7, "123456789", "BB3D"},
    {8, "", "FFFF"},
    {8, "abc", "514A"},
    {8, "123456789", "29B1"},
    {9, "", "00000000"},
    {9, "abc", "352441C2"},
    {9, "123456789", "CBF43926"},
    {10, "", "00000001"},
    {10, "abc", "024D0127"},
    {10, "123456789", "091E01DE"},
    {11, "", "8350E5A3E24C153DF2275C9F80692773"},
    {11, "a", "32EC01EC4A6DAC72C0AB96FB34C0B5D1"},
    {11, "abc", "DA853B0D3F88D99B30283A69E6DED6BB"},
    {11, "message digest", "AB4F496BFB2A530B219FF33031FE06B0"},
    {12, "", "31D6CFE0D16AE931B73C59D7E0C089C0"},
    {12, "abc", "A448017AAF21D8525FC10AE87AA6729D"},
    {12, "message digest", "D9130A8164549FE818874806E1C7014B"},
    {13, "", "D41D8CD98F00B204E9800998ECF8427E"},
    {13, "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {14, "", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
    {14, "a", "0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"},
    {14, "abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    {14, "message digest", "5D0689EF49D2FAE572B881B123A85FFA21595F36"},
    {15, "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
    {15, "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {16, "", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {16, "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {19, "", "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B"},
    {19, "abc", "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7"},
    {17, "",
     "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A"
     "5"
     "38327AF927DA3E"},
    {17, "abc",
     "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2"
     "A"
     "9AC94FA54CA49F"},
    {18, "", "3293AC630C13F0245F92BBB1766E16167A4E58492DDE73F3"},
    {18, "abc", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
    {18, "Tiger", "DD00230799F5009FEC6DEBC838BB6A27DF2B9D6F110C7937"},
};

class ChecksumAlgorithmsVectors : public ::testing::TestWithParam<VectorCase>
{
};

TEST_P(ChecksumAlgorithmsVectors, MatchPublishedValue)
{
    const VectorCase& c = GetParam();
    EXPECT_EQ(QByteArray(c.expected), Digest(c.id, QByteArray(c.input)));
}

INSTANTIATE_TEST_SUITE_P(Published, ChecksumAlgorithmsVectors, ::testing::ValuesIn(kVectors));

// Lengths around the padding edges: 55 and 56 mod 64 (one pad byte, then a whole extra block), and 111 and 112
// mod 128 for the 128-byte blocks.
// Every way of computing the SHA family: with all the processor extensions present (SHA, BMI2, AVX-512), without
// AVX-512, and portable.
class ChecksumAlgorithmsPadding : public ::testing::TestWithParam<std::tuple<int, int>>
{
protected:
    void SetUp() override { R_SetHashCpuLimit(std::get<1>(GetParam())); }
    void TearDown() override { R_SetHashCpuLimit(kHashCpuAll); }
};

TEST_P(ChecksumAlgorithmsPadding, EqualsReferenceHash)
{
    const int length = std::get<0>(GetParam());
    QByteArray data(length, Qt::Uninitialized);
    std::mt19937 random{unsigned(length)};
    for (char& c : data)
        c = char(random());
    const struct
    {
        int id;
        QCryptographicHash::Algorithm reference;
    } kinds[] = {{12, QCryptographicHash::Md4},    {13, QCryptographicHash::Md5},    {15, QCryptographicHash::Sha1},
                 {16, QCryptographicHash::Sha256}, {19, QCryptographicHash::Sha384}, {17, QCryptographicHash::Sha512}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(QCryptographicHash::hash(data, kind.reference).toHex().toUpper(), Digest(kind.id, data))
            << "algorithm " << kind.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ChecksumAlgorithmsPadding,
                         ::testing::Combine(::testing::Values(0, 1, 55, 56, 63, 64, 111, 112, 119, 120, 127, 128, 183,
                                                              184, 239, 240, 1000, 5000),
                                            ::testing::Values(kHashCpuAll, kHashCpuNoAvx512, kHashCpuPortable)));

TEST(ChecksumAlgorithmsPadBlock, OneByteOrAWholeExtraBlock)
{
    unsigned char buffer[256];
    std::memset(buffer, 0xEE, sizeof(buffer));
    ASSERT_EQ(64u, R_PadBlock(64, buffer, 55, 55, 0, 0x80, 8));
    EXPECT_EQ(0x80, buffer[55]);
    EXPECT_EQ(0xB8, buffer[56]); // 440 bits, little-endian
    EXPECT_EQ(0x01, buffer[57]);
    EXPECT_EQ(0, buffer[58]);

    std::memset(buffer, 0xEE, sizeof(buffer));
    ASSERT_EQ(128u, R_PadBlock(64, buffer, 56, 56, 1, 0x01, 8));
    EXPECT_EQ(0x01, buffer[56]);
    for (int i = 57; i < 126; ++i)
        ASSERT_EQ(0, buffer[i]) << i;
    EXPECT_EQ((56 * 8) >> 8, buffer[126]); // big-endian
    EXPECT_EQ((56 * 8) & 0xFF, buffer[127]);

    std::memset(buffer, 0xEE, sizeof(buffer));
    ASSERT_EQ(128u, R_PadBlock(128, buffer, 111, 111, 1, 0x80, 16));
    EXPECT_EQ(0x80, buffer[111]);
    ASSERT_EQ(256u, R_PadBlock(128, buffer, 112, 112, 1, 0x80, 16));
}

// Whole pieces in any split give the digest of the whole for the stream algorithms.
TEST(ChecksumAlgorithmsStream, PiecesEqualWhole)
{
    QByteArray data(10000, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char& c : data)
        c = char(random());
    for (int id = 7; id <= 11; ++id) {
        RCRC16 crc16;
        RCRC16CCITT ccitt;
        RCRC32 crc32;
        RAdler32 adler;
        RMD2 md2;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        for (int at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 997 + 1) {
            const quint32 n = quint32(std::min<qsizetype>(step, data.size() - at));
            crc16.ProcessBlock(bytes + at, n);
            ccitt.ProcessBlock(bytes + at, n);
            crc32.ProcessBlock(bytes + at, n);
            adler.ProcessBlock(bytes + at, n);
            md2.ProcessBlock(bytes + at, n);
        }
        char text[kDigestTextSize] = {};
        switch (id) {
        case kAlgorithmCRC16:
            crc16.GetDigest(text);
            break;
        case kAlgorithmCRC16CCITT:
            ccitt.GetDigest(text);
            break;
        case kAlgorithmCRC32:
            crc32.GetDigest(text);
            break;
        case kAlgorithmAdler32:
            adler.GetDigest(text);
            break;
        default: {
            unsigned char pad[16];
            const quint32 n = RMD2::PadBlock(pad, quint32(data.size() % 16)) - quint32(data.size() % 16);
            md2.ProcessBlock(pad + data.size() % 16, n);
            md2.FinalUpdate();
            md2.GetDigest(text);
            break;
        }
        }
        EXPECT_EQ(Digest(id, data), QByteArray(text)) << "algorithm " << id;
    }
}

TEST(ChecksumAlgorithmsCRC, CustomParametersKeepTheFinalXor)
{
    // CRC-32 with initial value 0: the register starts at 0 and the result is still XORed with 0xFFFFFFFF.
    RCRC32 zero(0, 0xEDB88320u);
    char text[kDigestTextSize] = {};
    zero.GetDigest(text);
    EXPECT_STREQ("FFFFFFFF", text);
    // CRC-16/CCITT from 0 is XMODEM; CRC-16 with initial value 0xFFFF is MODBUS.
    EXPECT_EQ(QByteArray("31C3"), StreamDigest(RCRC16CCITT(0, 0x1021), QByteArray("123456789")));
    EXPECT_EQ(QByteArray("4B37"), StreamDigest(RCRC16(0xFFFF, 0xA001), QByteArray("123456789")));
}

struct SumCase
{
    const char* name;
    QByteArray data;
    int index;
    int precision;
    const char* hex;
    const char* decimal;
};

void PrintTo(const SumCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kEight = QByteArray::fromHex("1122334455667788");
const QByteArray kThree = QByteArray::fromHex("0102FF");

const SumCase kSums[] = {
    {"Int64LE", kEight, 5, 0, "88776655 44332211", "9833440827789222417"},
    {"Int64LEPrecision1", kEight, 5, 1, "44332211", "1144201745"},
    {"Int64LEPrecision2", kEight, 5, 2, "2211", "8721"},
    {"Int64LEPrecision3", kEight, 5, 3, "11", "17"},
    {"Int64BE", kEight, 6, 0, "11223344 55667788", "1234605616436508552"},
    {"Bytes", kEight, 0, 0, "00000000 00000264", "612"},
    {"ShortLEOddTail", kThree, 1, 0, "00000000 00000300", "768"},   // 0x0201 + 0x00FF
    {"ShortBEOddTail", kThree, 2, 0, "00000000 00010002", "65538"}, // 0x0102 + 0xFF00
    {"IntLE", kEight, 3, 0, "00000000 CCAA8866", "3433728102"},
    {"IntBE", kEight, 4, 0, "00000000 6688AACC", "1720232652"},
    {"NoData", QByteArray(), 5, 0, "00000000 00000000", "0"},
    {"NoDataPrecision3", QByteArray(), 0, 3, "00", "0"},
};

class ChecksumAlgorithmsSums : public ::testing::TestWithParam<SumCase>
{
};

TEST_P(ChecksumAlgorithmsSums, TextAtPrecision)
{
    const SumCase& c = GetParam();
    std::vector<unsigned char> buffer(RChecksum64::kBufferSize, 0xAB);
    std::memcpy(buffer.data(), c.data.constData(), size_t(c.data.size()));
    RChecksum64 sums;
    sums.ProcessBlock(buffer.data(), quint32(c.data.size()), 0x7F);
    char hex[kDigestTextSize] = {};
    char decimal[kDigestTextSize] = {};
    sums.GetDigest(hex, decimal, c.index, c.precision);
    EXPECT_STREQ(c.hex, hex);
    EXPECT_STREQ(c.decimal, decimal);
}

INSTANTIATE_TEST_SUITE_P(Table, ChecksumAlgorithmsSums, ::testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChecksumAlgorithmsSumsMask, OnlySelectedAccumulatorsAndWrapAt64Bits)
{
    std::vector<unsigned char> buffer(RChecksum64::kBufferSize, 0xFF);
    RChecksum64 sums;
    sums.ProcessBlock(buffer.data(), RChecksum64::kBufferSize, 0x20 | 0x100);
    EXPECT_EQ(0u, sums.GetSum(0));
    // 2048 words of all ones wrap to -2048.
    EXPECT_EQ(quint64(0) - 2048, sums.GetSum(5));
    char hex[kDigestTextSize] = "unchanged";
    char decimal[kDigestTextSize] = "unchanged";
    sums.GetDigest(hex, decimal, 5, 4);
    EXPECT_STREQ("unchanged", hex);
}

class ChecksumAlgorithmsLowerCase : public ::testing::Test
{
protected:
    void SetUp() override { gSettings->lowercaseHex = 1; }
    void TearDown() override { gSettings->lowercaseHex = fSaved; }

    int fSaved = gSettings->lowercaseHex;
};

TEST_F(ChecksumAlgorithmsLowerCase, EveryTextIsLowerCase)
{
    for (int id = 7; id < 20; ++id) {
        const QByteArray text = Digest(id, QByteArray("abc"));
        EXPECT_EQ(text.toLower(), text) << id;
        EXPECT_EQ(Digest(id, "abc").toUpper(), text.toUpper());
    }
    std::vector<unsigned char> buffer(RChecksum64::kBufferSize);
    std::memcpy(buffer.data(), kEight.constData(), 8);
    RChecksum64 sums;
    sums.ProcessBlock(buffer.data(), 8, 0x7F);
    char hex[kDigestTextSize] = {};
    char decimal[kDigestTextSize] = {};
    sums.GetDigest(hex, decimal, 6, 0);
    EXPECT_STREQ("11223344 55667788", hex);
    sums.GetDigest(hex, decimal, 5, 0);
    EXPECT_STREQ("88776655 44332211", hex);
    sums.GetDigest(hex, decimal, 4, 0);
    EXPECT_STREQ("00000000 6688aacc", hex);
}

} // namespace
