#include "MessagesTestSupport.h"
#include "RUtilNumber.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string BigNumber(const Bytes& bytes, int base)
{
    std::unique_ptr<char[]> text(R_ConvertHexBytesToNumber(bytes.data(), int(bytes.size()), base));
    return text ? std::string(text.get()) : std::string("(null)");
}

// Digits of the bytes' bit string for bases that are powers of two: groups of bits taken from the end.
std::string PowerOfTwoReference(const Bytes& bytes, int bitsPerDigit)
{
    std::string bits;
    for (unsigned char b : bytes) {
        for (int i = 7; i >= 0; --i)
            bits += char('0' + ((b >> i) & 1));
    }
    while (bits.size() % size_t(bitsPerDigit))
        bits.insert(bits.begin(), '0');
    std::string digits;
    for (size_t i = 0; i < bits.size(); i += size_t(bitsPerDigit)) {
        int v = 0;
        for (int k = 0; k < bitsPerDigit; ++k)
            v = v * 2 + (bits[i + size_t(k)] - '0');
        digits += "0123456789ABCDEF"[v];
    }
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

std::string DecimalReference(const Bytes& bytes)
{
    unsigned __int128 value = 0;
    for (unsigned char b : bytes)
        value = value * 256 + b;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

TEST(NumberTextBytes, BigNumberOfSixteenFFBytes)
{
    const Bytes ones(16, 0xFF);
    EXPECT_EQ(BigNumber(ones, 10), "340282366920938463463374607431768211455");
    EXPECT_EQ(BigNumber(ones, 16), std::string(32, 'F'));
    EXPECT_EQ(BigNumber(ones, 2), std::string(128, '1'));
    EXPECT_EQ(BigNumber(ones, 8), "3" + std::string(42, '7'));
}

TEST(NumberTextBytes, BigNumberMatchesReference)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes(size_t(1 + random() % 40));
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random());
        // Leading zero bytes as well, which must not show as leading zero digits.
        if (round % 3 == 0)
            bytes[0] = 0;
        EXPECT_EQ(BigNumber(bytes, 2), PowerOfTwoReference(bytes, 1));
        EXPECT_EQ(BigNumber(bytes, 8), PowerOfTwoReference(bytes, 3));
        EXPECT_EQ(BigNumber(bytes, 16), PowerOfTwoReference(bytes, 4));
        if (bytes.size() <= 16) {
            EXPECT_EQ(BigNumber(bytes, 10), DecimalReference(bytes));
        }
    }
}

TEST(NumberTextBytes, BigNumberRefusals)
{
    const Bytes zeros(3, 0);
    EXPECT_EQ(BigNumber(zeros, 10), "0");
    EXPECT_EQ(BigNumber(zeros, 3), "(null)");
    EXPECT_EQ(BigNumber(Bytes{1}, 12), "(null)");
    EXPECT_EQ(R_ConvertHexBytesToNumber(zeros.data(), 0, 10), nullptr);
}

TEST(NumberTextBytes, BytesToStrAndRegEx)
{
    const Bytes bytes = {0x00, 0x41, 0xFF};
    EXPECT_EQ(R_ConvertHexBytesToStr(bytes.data(), 3, 1), QStringLiteral("0 65 255"));
    EXPECT_EQ(R_ConvertHexBytesToStr(bytes.data(), 3, 2), QStringLiteral("00 41 FF"));
    EXPECT_EQ(R_ConvertHexBytesToStr(bytes.data(), 3, 3), QStringLiteral("0 101 377"));
    EXPECT_EQ(R_ConvertHexBytesToStr(bytes.data(), 3, 4), QStringLiteral("00000000 01000001 11111111"));
    EXPECT_EQ(R_ConvertHexBytesToStr(bytes.data(), 3, 9), QStringLiteral("  "));
    EXPECT_EQ(R_ConvertHexBytesToRegExStr(bytes.data(), 3), QStringLiteral("\\x00\\x41\\xFF"));
}

TEST(NumberTextBytes, StringToHexBytes)
{
    struct Case
    {
        const char* text;
        int format;
        int count;
        Bytes bytes;
    };
    const Case cases[] = {
        {"41 -1", 2, 2, {0x41, 0xFF}},
        {"41  42", 2, 2, {0x41, 0x42}}, // an empty piece between two spaces holds no byte
        {" 41 42 ", 2, 2, {0x41, 0x42}},
        {"-128 255 0", 1, 3, {0x80, 0xFF, 0x00}},
        {"377,o 0x10 'A'", 1, 3, {0xFF, 0x10, 0x41}},
        {"100", 2, -1, {}},
        {"-129", 1, -1, {}},
        {"41 4G", 2, -1, {}},
        {"", 2, -1, {}},
        {"   ", 2, -1, {}},
    };
    for (const Case& c : cases) {
        unsigned char out[16] = {};
        const int count = R_StringToHexBytes(c.text, c.format, out);
        EXPECT_EQ(count, c.count) << "[" << c.text << "]";
        if (count > 0) {
            EXPECT_EQ(Bytes(out, out + count), c.bytes) << "[" << c.text << "]";
        }
    }
}

TEST(NumberTextBytes, Guids)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(i * 0x11);
    const QString text = R_GUIDToString(bytes);
    EXPECT_EQ(text, QStringLiteral("{33221100-5544-7766-8899-AABBCCDDEEFF}"));
    unsigned char back[16];
    EXPECT_EQ(R_StringToGUID(text, back), 0);
    EXPECT_EQ(std::memcmp(back, bytes, 16), 0);

    struct Case
    {
        const char* text;
        int result;
        Bytes bytes;
    };
    const Case cases[] = {
        {"{12}", 0, {0, 0, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"{1G}", -1, {}},
        {"", -1, {}},
        {"{ - }", -1, {}},
        {"#1", -1, {}},
        {"aabbccdd", 0, {0xDD, 0xCC, 0xBB, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"00112233445566778899AABBCCDDEEFF-trailing ignored",
         0,
         {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    };
    for (const Case& c : cases) {
        unsigned char out[16];
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(R_StringToGUID(QString::fromLatin1(c.text), out), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(Bytes(out, out + 16), c.bytes) << c.text;
        }
    }
}

TEST(NumberTextBytes, SwapBytesAndShorts)
{
    Bytes data = {1, 2, 3, 4, 5};
    R_SwapBytes(data.data(), 5);
    EXPECT_EQ(data, (Bytes{5, 4, 3, 2, 1}));
    R_SwapShorts(data.data(), 5);
    EXPECT_EQ(data, (Bytes{4, 5, 2, 3, 1}));
    R_SwapShorts(data.data(), 1);
    EXPECT_EQ(data, (Bytes{4, 5, 2, 3, 1}));
}

TEST(NumberTextBytes, QuickSwapIntoTargetOrThreadBuffer)
{
    const unsigned char source[4] = {1, 2, 3, 4};
    unsigned char target[4] = {};
    EXPECT_EQ(R_QuickSwapBytes(source, 4, target), target);
    EXPECT_EQ(Bytes(target, target + 4), (Bytes{4, 3, 2, 1}));

    // A null target writes a buffer of the calling thread: another thread's swap leaves it alone.
    unsigned char* mine = R_QuickSwapBytes(source, 4, nullptr);
    const unsigned char other[2] = {9, 8};
    unsigned char* theirs = nullptr;
    std::thread([&] { theirs = R_QuickSwapBytes(other, 2, nullptr); }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(Bytes(mine, mine + 4), (Bytes{4, 3, 2, 1}));
}

TEST(NumberTextBytes, QuickSwapRefusesLongData)
{
    const bool savedSuppress = gSuppressErrors;
    gSuppressErrors = false;
    BoxCloser closer;
    const unsigned char source[17] = {1};
    unsigned char target[17] = {};
    EXPECT_EQ(R_QuickSwapBytes(source, 17, target), target);
    EXPECT_EQ(Bytes(target, target + 17), Bytes(17, 0));
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Internal Error: Swap"));
    gSuppressErrors = savedSuppress;
}

unsigned FloatBits(float f)
{
    unsigned bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

unsigned long long DoubleBits(double d)
{
    unsigned long long bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

TEST(NumberTextHalf, KnownValues)
{
    struct Case
    {
        double value;
        unsigned short half;
    };
    const Case cases[] = {
        {1.0, 0x3C00},
        {-2.5, 0xC100},
        {0.1, 0x2E66},
        {65504.0, 0x7BFF},
        {65519.0, 0x7BFF},
        {65520.0, 0x7C00},
        {-65520.0, 0xFC00},
        {1e10, 0x7C00},
        {0.0, 0x0000},
        {-0.0, 0x8000},
        {std::ldexp(1.0, -26), 0x0000},
        {-std::ldexp(1.0, -26), 0x8000},
        {std::ldexp(1.0, -25), 0x0001},
        {std::ldexp(1.0, -24), 0x0001},
        {std::ldexp(3.0, -25), 0x0002}, // a tie rounds away from zero
        {std::ldexp(1.0, -14), 0x0400},
        {std::ldexp(1023.5, -24), 0x0400},    // the carry runs from the subnormals into the exponent
        {1.0 + std::ldexp(1.0, -11), 0x3C01}, // half-way between two halves: away from zero
        {std::numeric_limits<double>::infinity(), 0x7C00},
        {-std::numeric_limits<double>::infinity(), 0xFC00},
        {std::numeric_limits<double>::denorm_min(), 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R_Double2HFloat(c.value), c.half) << c.value;
        EXPECT_EQ(R_Float2HFloat(float(c.value)), c.half) << c.value;
    }
}

TEST(NumberTextHalf, EveryNaNGivesOneNaN)
{
    const float floatNaNs[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::signaling_NaN()};
    for (float f : floatNaNs)
        EXPECT_EQ(R_Float2HFloat(f), 0xFE00);
    unsigned long long lowBitNaN = 0x7FF0000000000001ull;
    double d;
    std::memcpy(&d, &lowBitNaN, sizeof d);
    EXPECT_EQ(R_Double2HFloat(d), 0xFE00);
    EXPECT_EQ(R_Double2HFloat(-std::numeric_limits<double>::quiet_NaN()), 0xFE00);

    for (unsigned short half : {0x7C01, 0x7E00, 0xFFFF}) {
        EXPECT_EQ(FloatBits(R_HFloat2Float(half)), 0xFFC00000u);
        EXPECT_EQ(DoubleBits(R_HFloat2Double(half)), 0xFFF8000000000000ull);
    }
}

TEST(NumberTextHalf, HalvesReadBackExactly)
{
    EXPECT_EQ(R_HFloat2Double(0x0001), std::ldexp(1.0, -24));
    EXPECT_EQ(R_HFloat2Float(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(R_HFloat2Double(0x03FF), std::ldexp(1023.0, -24));
    EXPECT_EQ(R_HFloat2Double(0x7C00), std::numeric_limits<double>::infinity());
    EXPECT_EQ(R_HFloat2Float(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(DoubleBits(R_HFloat2Double(0x8000)), 0x8000000000000000ull);
    EXPECT_EQ(R_HFloat2Double(0xC100), -2.5);

    int checked = 0;
    for (unsigned bits = 0; bits <= 0xFFFF; ++bits) {
        const auto half = static_cast<unsigned short>(bits);
        if ((half & 0x7C00) == 0x7C00 && (half & 0x3FF))
            continue;
        ASSERT_EQ(R_Float2HFloat(R_HFloat2Float(half)), half) << std::hex << bits;
        ASSERT_EQ(R_Double2HFloat(R_HFloat2Double(half)), half) << std::hex << bits;
        // Doubles gain only zero bits.
        ASSERT_EQ(DoubleBits(R_HFloat2Double(half)) & 0xFFFFFFFFull, 0u);
        ++checked;
    }
    EXPECT_EQ(checked, 65536 - 2 * 1023);
}

// The nearest half found by search over all of them, ties away from zero, is what the conversion gives.
TEST(NumberTextHalf, RoundsToNearestTiesAway)
{
    std::vector<double> positive;
    for (unsigned h = 0; h <= 0x7BFF; ++h)
        positive.push_back(R_HFloat2Double(static_cast<unsigned short>(h)));
    auto reference = [&](double x) -> unsigned short {
        const unsigned short sign = std::signbit(x) ? 0x8000 : 0;
        const double a = std::fabs(x);
        if (a >= 65520.0)
            return sign | 0x7C00;
        const auto above = std::lower_bound(positive.begin(), positive.end(), a);
        if (above == positive.begin())
            return sign;
        const size_t high = size_t(above - positive.begin());
        if (high == positive.size())
            return sign | 0x7BFF;
        const double up = positive[high] - a;
        const double down = a - positive[high - 1];
        return sign | static_cast<unsigned short>(up <= down ? high : high - 1);
    };
    std::mt19937 random(99);
    for (int round = 0; round < 200000; ++round) {
        // Exponents around the half's whole range, subnormals and overflow included.
        const unsigned exponent = 96 + random() % 50;
        const unsigned bits = (random() & 0x807FFFFFu) | (exponent << 23);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        ASSERT_EQ(R_Float2HFloat(f), reference(f)) << std::hex << bits;
        ASSERT_EQ(R_Double2HFloat(double(f)), reference(f)) << std::hex << bits;
    }
}

TEST(NumberTextHalf, ArrayForms)
{
    const float floats[3] = {1.0f, -2.5f, 65520.0f};
    const double doubles[3] = {1.0, -2.5, 65520.0};
    unsigned short halves[3] = {};
    R_Float2HFloat(halves, floats, 3);
    EXPECT_EQ(halves[1], 0xC100);
    EXPECT_EQ(halves[2], 0x7C00);
    unsigned short fromDoubles[3] = {};
    R_Double2HFloat(fromDoubles, doubles, 3);
    EXPECT_EQ(std::memcmp(halves, fromDoubles, sizeof halves), 0);

    float backFloats[3] = {};
    double backDoubles[3] = {};
    R_HFloat2Float(backFloats, halves, 3);
    R_HFloat2Double(backDoubles, halves, 3);
    EXPECT_EQ(backFloats[1], -2.5f);
    EXPECT_EQ(backDoubles[0], 1.0);

    // Null buffers do nothing.
    R_Float2HFloat(nullptr, floats, 3);
    R_HFloat2Double(backDoubles, nullptr, 3);
    EXPECT_EQ(backDoubles[0], 1.0);
}

} // namespace
