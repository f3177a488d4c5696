#include "ChecksumEngineFixture.h"
#include "MessagesTestSupport.h"
#include "RCache.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RHistogram.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <limits>

// The histogram engine over files: kinds and bucket counts per data type and range, entropy by blocks, the texts
// of a bucket, the chart scale and the refusals.

namespace {

class HistogramEngine : public ChecksumEngineFixture
{
protected:
    void SetUp() override
    {
        ChecksumEngineFixture::SetUp();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }

    int Run(RHistogram& histogram, const QByteArray& bytes, int type, const char* buckets, const char* minimum,
            const char* maximum, int entropy = 0, Rint64 blockSize = 512, Rint64 maxBlocks = 10000000, int charSet = 1)
    {
        RFile* file = Open(bytes);
        return histogram.CalculateHistogram(file, 0, bytes.size(), type, QString::fromLatin1(buckets),
                                            QString::fromLatin1(minimum), QString::fromLatin1(maximum), 0, charSet, 1,
                                            1, entropy, blockSize, maxBlocks);
    }

    static Rint64 Counted(const RHistogram& histogram)
    {
        Rint64 sum = 0;
        for (int b = 0; b < histogram.GetNumBuckets(); ++b)
            sum += histogram.GetCount(b);
        return sum;
    }
};

template <typename T> QByteArray LittleEndian(std::initializer_list<T> values)
{
    QByteArray bytes;
    for (T value : values) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
    }
    return bytes;
}

QByteArray EveryByteTimes(int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        for (int v = 0; v < 256; ++v)
            bytes.append(char(v));
    return bytes;
}

struct KindCase
{
    const char* name;
    int type;
    const char* buckets;
    const char* minimum;
    const char* maximum;
    QByteArray bytes;
    int kind;
    std::vector<std::pair<int, Rint64>> counts; // every bucket not listed counts 0
    Rint64 elements;
};

constexpr Rint64 kTwo56 = Rint64(1) << 56;

std::vector<KindCase> KindCases()
{
    const Rint64 low = std::numeric_limits<Rint64>::min();
    const Rint64 high = std::numeric_limits<Rint64>::max();
    return {
        {"UnsignedByteFullRangeIsSimple",
         kTypeUnsignedByte,
         "256",
         "0",
         "255",
         QByteArray::fromHex("000041FF"),
         RHistogram::kKindSimple,
         {{0, 2}, {0x41, 1}, {255, 1}},
         4},
        {"FewerBucketsIsUnsigned",
         kTypeUnsignedByte,
         "255",
         "0",
         "255",
         QByteArray::fromHex("00FF"),
         RHistogram::kKindUnsigned,
         {{0, 1}, {254, 1}},
         2},
        {"MaximumBelow255CountsByte255Nowhere",
         kTypeUnsignedByte,
         "256",
         "0",
         "254",
         QByteArray::fromHex("00FEFF"),
         RHistogram::kKindUnsigned,
         {{0, 1}, {254, 1}},
         3},
        {"SignedInt64WholeRange",
         kTypeSignedInt64,
         "256",
         "-9223372036854775808",
         "9223372036854775807",
         LittleEndian<qint64>({low, 0, -1, 100 * kTwo56 + kTwo56 / 2 + low, high}),
         RHistogram::kKindSigned,
         {{0, 1}, {128, 1}, {127, 1}, {100, 1}, {255, 1}},
         5},
        {"UnsignedInt64HalfRangeFillsTheUpperHalf",
         kTypeUnsignedInt64,
         "4",
         "0",
         "9223372036854775807",
         LittleEndian<quint64>({0, (quint64(1) << 63) - 1, quint64(1) << 63, ~quint64(0)}),
         RHistogram::kKindUnsigned,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
         4},
        {"FiveBytesOfUnsignedIntAreOneElement",
         kTypeUnsignedInt,
         "256",
         "0",
         "4294967295",
         QByteArray::fromHex("0000000007"),
         RHistogram::kKindUnsigned,
         {{0, 1}},
         1},
        {"FloatMaximumCountsNowhere",
         kTypeFloat,
         "256",
         "0.0",
         "1000000.0",
         LittleEndian<float>(
             {0.0f, 3906.0f, 3907.0f, 999999.0f, 1000000.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}),
         RHistogram::kKindFloat,
         {{0, 2}, {1, 1}, {255, 1}},
         7},
        {"SignedByteBelowTheMinimumCountsNowhere",
         kTypeSignedByte,
         "4",
         "-2",
         "1",
         QByteArray::fromHex("FEFF0001FD02"),
         RHistogram::kKindSigned,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
         6},
    };
}

class HistogramEngineKinds : public HistogramEngine, public ::testing::WithParamInterface<KindCase>
{
};

} // namespace

TEST_P(HistogramEngineKinds, KindAndCountsFollowTypeAndRange)
{
    const KindCase& c = GetParam();
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, c.bytes, c.type, c.buckets, c.minimum, c.maximum));
    EXPECT_EQ(c.kind, histogram.GetKind());
    EXPECT_EQ(c.kind == RHistogram::kKindSimple, histogram.IsSimpleHistogram());
    EXPECT_EQ(c.elements, histogram.GetNumElements());
    EXPECT_EQ(c.elements * gTypeSizes[c.type], histogram.GetBytesUsed());
    std::vector<Rint64> expected(size_t(histogram.GetNumBuckets()), 0);
    for (const auto& [bucket, count] : c.counts)
        expected[size_t(bucket)] = count;
    for (int b = 0; b < histogram.GetNumBuckets(); ++b)
        EXPECT_EQ(expected[size_t(b)], histogram.GetCount(b)) << "bucket " << b;
}

INSTANTIATE_TEST_SUITE_P(HistogramEngine, HistogramEngineKinds, ::testing::ValuesIn(KindCases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(HistogramEngine, ShortsAreTakenOnEvenOffsetsAcrossReadPieces)
{
    // Far more than one read piece, with an odd piece of the range start in front: a misaligned read shows up as
    // the value 0x0700 or 0x0007 shifted.
    QByteArray bytes(1, char(0x55));
    for (int i = 0; i < 1250000; ++i)
        bytes.append(QByteArray::fromHex("0700"));
    RFile* file = Open(bytes);
    for (int entropy : {0, 1}) {
        RHistogram histogram;
        ASSERT_EQ(0, histogram.CalculateHistogram(file, 1, bytes.size() - 1, kTypeUnsignedShort, "65536", "0", "65535",
                                                  0, 1, 0, 1, entropy, 3, 10000000));
        EXPECT_EQ(1250000, histogram.GetNumElements());
        EXPECT_EQ(1250000, histogram.GetCount(7)) << "entropy " << entropy;
        EXPECT_EQ(1250000, Counted(histogram));
    }
    RHistogram small;
    ASSERT_EQ(0, small.CalculateHistogram(file, 1, 100000, kTypeUnsignedShort, "65536", "0", "65535", 0, 1, 0, 1, 0,
                                          512, 10000000));
    EXPECT_EQ(50000, small.GetNumElements());
    EXPECT_EQ(50000, small.GetCount(7));
}

TEST_F(HistogramEngine, SimpleByteHistogramLabelsEachBucketWithItsValue)
{
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, EveryByteTimes(4), kTypeUnsignedByte, "256", "0", "255"));
    EXPECT_EQ(QStringLiteral("0"), histogram.GetBucketStr(0, 0));
    EXPECT_EQ(QStringLiteral("255"), histogram.GetBucketStr(255, 0));
    EXPECT_EQ(QStringLiteral("41h"), histogram.GetBucketStr(65, 1));
    EXPECT_EQ(QStringLiteral("'A'"), histogram.GetBucketStr(65, 2));
    EXPECT_EQ(QString(), histogram.GetBucketStr(65, 3));
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(4, histogram.GetCount(b));
}

struct TextCase
{
    const char* name;
    int type;
    const char* buckets;
    const char* minimum;
    const char* maximum;
    int charSet;
    int bucket;
    const char* texts[3];
};

class HistogramEngineTexts : public HistogramEngine, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(HistogramEngineTexts, BucketTextsShowBoundsAndCharacter)
{
    const TextCase& c = GetParam();
    RHistogram histogram;
    ASSERT_EQ(
        0, Run(histogram, QByteArray(16, '\0'), c.type, c.buckets, c.minimum, c.maximum, 0, 512, 10000000, c.charSet));
    for (int format = 0; format < 3; ++format) {
        if (c.texts[format]) {
            EXPECT_EQ(QString::fromLatin1(c.texts[format]), histogram.GetBucketStr(c.bucket, format)) << format;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    HistogramEngine, HistogramEngineTexts,
    ::testing::Values(
        TextCase{"WideUnsignedBucket", kTypeUnsignedShort, "256", "0", "65535", 1, 1, {"256..511", "100h..1FFh", ""}},
        TextCase{"WideSignedBucket", kTypeSignedShort, "256", "-32768", "32767", 1, 0, {"-32768..-32513", nullptr, ""}},
        TextCase{
            "OneValueBucketShowsItsCharacter", kTypeUnsignedShort, "65536", "0", "65535", 1, 65, {"65", "41h", "'A'"}},
        TextCase{"EbcdicCharacter", kTypeUnsignedByte, "256", "0", "255", kCharSetEBCDIC, 0xC1, {"193", "C1h", "'A'"}},
        TextCase{"FloatFirstBucket", kTypeFloat, "256", "0.0", "1000000.0", 1, 0, {"0..3906", "", ""}},
        TextCase{"FloatSecondBucket", kTypeDouble, "256", "0.0", "1000000.0", 1, 1, {"3906..7812", "", ""}},
        TextCase{"UnsignedInt64WholeWidth",
                 kTypeUnsignedInt64,
                 "256",
                 "0",
                 "18446744073709551615",
                 1,
                 255,
                 {"18374686479671623680..18446744073709551615", "FF00000000000000h..FFFFFFFFFFFFFFFFh", ""}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(HistogramEngine, SignedHexTextsAreThoseOfTheBounds)
{
    // Negative bounds are written as their 64-bit patterns; only the joining is checked here.
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, QByteArray(4, '\0'), kTypeSignedShort, "256", "-32768", "32767"));
    EXPECT_TRUE(histogram.GetBucketStr(0, 1).contains(QStringLiteral("..")));
    EXPECT_EQ(QStringLiteral("0..255"), histogram.GetBucketStr(128, 0));
    EXPECT_EQ(QStringLiteral("0h..FFh"), histogram.GetBucketStr(128, 1));
}

TEST_F(HistogramEngine, EntropyOfWholeRangeAndBlocks)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        double total;
    } cases[] = {{"one value", QByteArray(512, 'x'), 0.0}, {"every value once", EveryByteTimes(1), 8.0}};
    for (const Case& c : cases) {
        RHistogram histogram;
        ASSERT_EQ(0, Run(histogram, c.bytes, kTypeUnsignedByte, "256", "0", "255", 1));
        EXPECT_DOUBLE_EQ(c.total, histogram.GetTotalEntropy()) << c.name;
        ASSERT_EQ(1, histogram.GetNumBlocks()) << c.name;
        EXPECT_NEAR(c.total, histogram.GetBlockEntropy(0), 1e-6) << c.name;
    }
}

TEST_F(HistogramEngine, ShortLastBlockTakesItsOwnElementCount)
{
    // Block two holds 488 bytes, half zeros and half ones: exactly one bit over its own 488 elements.
    QByteArray bytes = EveryByteTimes(2);
    bytes.append(QByteArray(244, '\0'));
    bytes.append(QByteArray(244, '\1'));
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1, 512));
    ASSERT_EQ(2, histogram.GetNumBlocks());
    EXPECT_EQ(512, histogram.GetBlockSizeBytes());
    EXPECT_NEAR(8.0, histogram.GetBlockEntropy(0), 1e-6);
    EXPECT_NEAR(1.0, histogram.GetBlockEntropy(1), 1e-6);
    EXPECT_DOUBLE_EQ(double(RHistogram::CalculateEntropy(histogram.GetCounts(), 256, 1000)),
                     histogram.GetTotalEntropy());
}

TEST_F(HistogramEngine, BlockMaximumLimitsTheBlocksButNotTheCounts)
{
    QByteArray bytes(512, 'a');
    bytes.append(EveryByteTimes(2));
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1, 512, 1));
    ASSERT_EQ(1, histogram.GetNumBlocks());
    EXPECT_FLOAT_EQ(0.0f, histogram.GetBlockEntropy(0));
    EXPECT_EQ(1024, Counted(histogram));
    EXPECT_EQ(514, histogram.GetCount('a'));
    EXPECT_DOUBLE_EQ(double(RHistogram::CalculateEntropy(histogram.GetCounts(), 256, 1024)),
                     histogram.GetTotalEntropy());
    EXPECT_GT(histogram.GetTotalEntropy(), 0.0);
}

TEST_F(HistogramEngine, LargeBlocksSpanSeveralReadPieces)
{
    // Blocks of 3 MiB: the entropy comes from the formula, the block from several pieces.
    const QByteArray bytes = EveryByteTimes(4096 * 3 + 10);
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1, 3 << 20));
    ASSERT_EQ(2, histogram.GetNumBlocks());
    EXPECT_NEAR(8.0, histogram.GetBlockEntropy(0), 1e-5);
    EXPECT_NEAR(8.0, histogram.GetTotalEntropy(), 1e-5);
}

TEST_F(HistogramEngine, ChartScaleFollowsTheLargestShare)
{
    auto withShare = [](int largest, int total) {
        // largest copies of 0, the rest spread thinly over the other values.
        QByteArray bytes(largest, '\0');
        for (int i = 0; bytes.size() < total; ++i)
            bytes.append(char(1 + i % 255));
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        double step;
        double top;
    } cases[] = {{"7.3 %", withShare(73, 1000), 5, 10},
                 {"0.39 %", EveryByteTimes(1024), 1, 1},
                 {"100 %", QByteArray(64, 'q'), 20, 100}};
    for (const Case& c : cases) {
        RHistogram histogram;
        ASSERT_EQ(0, Run(histogram, c.bytes, kTypeUnsignedByte, "256", "0", "255"));
        EXPECT_EQ(c.step, histogram.GetChartStep()) << c.name;
        EXPECT_EQ(c.top, histogram.GetChartTop()) << c.name;
    }
    RHistogram cleared;
    EXPECT_EQ(-1, cleared.CalculatePercentages());
    EXPECT_EQ(20.0, cleared.GetChartStep());
    EXPECT_EQ(100.0, cleared.GetChartTop());
}

TEST_F(HistogramEngine, OrderListsBucketsAscendingByCount)
{
    QByteArray bytes = QByteArray(5, 'c') + QByteArray(3, 'a') + QByteArray(9, 'b');
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255"));
    EXPECT_EQ('b', histogram.GetOrder(255));
    EXPECT_EQ('c', histogram.GetOrder(254));
    EXPECT_EQ('a', histogram.GetOrder(253));
    EXPECT_EQ(0, histogram.GetCount(histogram.GetOrder(0)));
}

struct RefusalCase
{
    const char* name;
    Rint64 start;
    Rint64 size; // -1: the whole file
    int type;
    const char* buckets;
    const char* minimum;
    const char* maximum;
    int entropy;
    Rint64 blockSize;
    int code;
    const char* warning; // null: none
};

class HistogramEngineRefusals : public HistogramEngine, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(HistogramEngineRefusals, RefusalGivesItsCodeAndWarning)
{
    const RefusalCase& c = GetParam();
    const QByteArray bytes = EveryByteTimes(2);
    RFile* file = Open(bytes);
    RHistogram histogram;
    ASSERT_EQ(0, histogram.CalculateHistogram(file, 0, bytes.size(), kTypeUnsignedByte, "256", "0", "255", 0, 1, 1, 1,
                                              1, 512, 100));
    fWindow.calls.clear();
    const Rint64 size = c.size < 0 ? bytes.size() : c.size;
    EXPECT_EQ(c.code, histogram.CalculateHistogram(file, c.start, size, c.type, QString::fromLatin1(c.buckets),
                                                   QString::fromLatin1(c.minimum), QString::fromLatin1(c.maximum), 0, 1,
                                                   1, 1, c.entropy, c.blockSize, 10000000));
    if (c.warning) {
        EXPECT_EQ(QStringList{QString::fromLatin1(c.warning)}, Warnings());
        EXPECT_EQ(0, histogram.GetNumElements());
        EXPECT_EQ(0, histogram.GetNumBuckets());
    } else {
        // Refused ranges keep the previous results and say nothing.
        EXPECT_TRUE(Warnings().isEmpty());
        EXPECT_EQ(512, histogram.GetNumElements());
        EXPECT_EQ(2, histogram.GetCount(9));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HistogramEngine, HistogramEngineRefusals,
    ::testing::Values(RefusalCase{"EmptyRange", 0, 0, 1, "256", "0", "255", 0, 512, -1, nullptr},
                      RefusalCase{"NegativeStart", -1, 10, 1, "256", "0", "255", 0, 512, -1, nullptr},
                      RefusalCase{"PastTheEnd", 500, 13, 1, "256", "0", "255", 0, 512, -1, nullptr},
                      RefusalCase{"NoBuckets", 0, -1, 1, "0", "0", "255", 0, 512, -2,
                                  "Invalid number of buckets in histogram/entropy."},
                      RefusalCase{"UnreadableBuckets", 0, -1, 1, "many", "0", "255", 0, 512, -2,
                                  "Invalid number of buckets in histogram/entropy."},
                      RefusalCase{"TooManyBuckets", 0, -1, 1, "2147483647", "0", "255", 1, 512, -2,
                                  "Invalid number of buckets in histogram/entropy."},
                      RefusalCase{"BlockBytesPast32Bits", 0, -1, 7, "256", "0", "255", 1, Rint64(1) << 29, -2,
                                  "Invalid number of buckets in histogram/entropy."},
                      RefusalCase{"FewerBytesThanOneElement", 0, 3, 5, "256", "0", "4294967295", 0, 512, -5,
                                  "Invalid number of bytes for histogram/entropy. Select more data and run again."},
                      RefusalCase{"DateType", 0, -1, 10, "256", "0", "255", 0, 512, -3,
                                  "Invalid data type in histogram/entropy."},
                      RefusalCase{"TypeOutsideTheTable", 0, -1, 42, "256", "0", "255", 0, 512, -3,
                                  "Invalid data type in histogram/entropy."},
                      RefusalCase{"MinimumEqualsMaximum", 0, -1, 1, "256", "7", "7", 0, 512, -4,
                                  "Invalid range: the minimum is greater than the maximum."},
                      RefusalCase{"MinimumAboveMaximum", 0, -1, 1, "256", "300", "200", 0, 512, -4,
                                  "Invalid range: the minimum is greater than the maximum."},
                      RefusalCase{"FloatMinimumAboveMaximum", 0, -1, 8, "256", "2.5", "-1", 0, 512, -4,
                                  "Invalid range: the minimum is greater than the maximum."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(HistogramEngine, BlockEntropiesBeyondTheBudgetAreRefusedBeforeReading)
{
    // 512 MiB of one-byte blocks would need 2 GiB of block entropies; the file is sparse and never read.
    const QString path = fDir.Write(QStringLiteral("sparse.bin"), QByteArray());
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sparse.resize(Rint64(1) << 29));
    }
    fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    RFile* file = fFiles.back().get();
    ASSERT_EQ(0, file->Open(path, 0));
    RHistogram histogram;
    const int readsBefore = fIO.reads;
    EXPECT_EQ(-2, histogram.CalculateHistogram(file, 0, file->GetSize(), 1, "256", "0", "255", 0, 1, 1, 1, 1, 1,
                                               Rint64(1) << 40));
    EXPECT_EQ(readsBefore, fIO.reads.load());
    EXPECT_EQ(QStringList{QStringLiteral("Invalid number of buckets in histogram/entropy.")}, Warnings());
}

TEST_F(HistogramEngine, CancelKeepsNoResultsAndSuccessReportsTheBytes)
{
    const QByteArray bytes = RandomBytes(3 << 20, 5);
    RHistogram histogram;
    fIO.onRead = [] { RProgress::FindProgress()->cancelState = 1; };
    EXPECT_EQ(-9, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1));
    EXPECT_EQ(0, histogram.GetNumElements());
    EXPECT_EQ(0.0, histogram.GetTotalEntropy());
    fIO.onRead = nullptr;
    RProgress::FindProgress()->cancelState = 0;
    fWindow.calls.clear();
    EXPECT_EQ(0, Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1));
    EXPECT_EQ(bytes.size(), histogram.GetNumElements());
    ASSERT_FALSE(fWindow.calls.empty());
    EXPECT_EQ(RFile::OpMessage("Calculated Histogram", bytes.size(), 0), fWindow.calls.back().text);
    Rint64 expected[256] = {};
    for (char c : bytes)
        ++expected[static_cast<unsigned char>(c)];
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(expected[v], histogram.GetCount(v)) << v;
}

TEST_F(HistogramEngine, ClearEmptiesTheResultsAndStoresNothing)
{
    RHistogram histogram;
    ASSERT_EQ(0, Run(histogram, EveryByteTimes(1), kTypeUnsignedByte, "256", "0", "255", 1));
    histogram.Clear();
    EXPECT_EQ(0, histogram.GetNumBuckets());
    EXPECT_EQ(0, histogram.GetNumElements());
    EXPECT_EQ(0, histogram.GetNumBlocks());
    EXPECT_EQ(0.0, histogram.GetTotalEntropy());
    EXPECT_EQ(-1, histogram.Write(nullptr));
    EXPECT_EQ(-1, histogram.Read(nullptr));
}

namespace {

// Byte counts of part of a file on several threads (the split lowered to a few kilobytes per thread) against a
// plain count and per-block entropy computed here, and against the same count on the caller's thread alone.
struct SplitCase
{
    const char* name;
    int fileSize;
    int start;
    int size;
    int entropy;
    Rint64 blockSize;
    Rint64 maxBlocks;
};

class HistogramEngineSplit : public HistogramEngine, public ::testing::WithParamInterface<SplitCase>
{
protected:
    void TearDown() override
    {
        RHistogram::SetMinBytesPerWorker(Rint64(8) << 20);
        HistogramEngine::TearDown();
    }

    // Random bytes with runs of one value, which a count over several tables must not lose.
    static QByteArray Data(int size)
    {
        QByteArray bytes = RandomBytes(size, 41);
        for (int at = 0; at + 3000 < size; at += 50000)
            std::fill(bytes.begin() + at, bytes.begin() + at + 3000, char(at / 50000));
        return bytes;
    }

    int RunPart(RHistogram& histogram, RFile* file, const SplitCase& c)
    {
        return histogram.CalculateHistogram(file, c.start, c.size, kTypeUnsignedByte, "256", "0", "255", 0, 1, 0, 1,
                                            c.entropy, c.blockSize, c.maxBlocks);
    }
};

} // namespace

TEST_P(HistogramEngineSplit, ThreadsCountAsAPlainLoopAndAsOneThread)
{
    const SplitCase& c = GetParam();
    const QByteArray bytes = Data(c.fileSize);
    RFile* file = Open(bytes);
    const unsigned char* range = reinterpret_cast<const unsigned char*>(bytes.constData()) + c.start;

    RHistogram alone;
    ASSERT_EQ(0, RunPart(alone, file, c));
    RHistogram::SetMinBytesPerWorker(4096);
    RHistogram split;
    ASSERT_EQ(0, RunPart(split, file, c));

    Rint64 expected[256] = {};
    for (int i = 0; i < c.size; ++i)
        ++expected[range[i]];
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(expected[v], split.GetCount(v)) << v;
        ASSERT_EQ(expected[v], alone.GetCount(v)) << v;
    }
    EXPECT_EQ(c.size, split.GetNumElements());
    if (!c.entropy) {
        EXPECT_EQ(0, split.GetNumBlocks());
        return;
    }
    const Rint64 blocks = std::min<Rint64>((c.size + c.blockSize - 1) / c.blockSize, c.maxBlocks);
    ASSERT_EQ(blocks, split.GetNumBlocks());
    ASSERT_EQ(blocks, alone.GetNumBlocks());
    for (Rint64 b = 0; b < blocks; ++b) {
        const Rint64 first = b * c.blockSize;
        const Rint64 length = std::min<Rint64>(c.blockSize, c.size - first);
        Rint64 counts[256] = {};
        for (Rint64 i = 0; i < length; ++i)
            ++counts[range[first + i]];
        double entropy = 0.0;
        for (Rint64 count : counts)
            if (count > 0)
                entropy -= double(count) / length * std::log2(double(count) / length);
        ASSERT_NEAR(entropy, split.GetBlockEntropy(int(b)), 1e-5) << "block " << b;
        // The same blocks on one thread or several give the same bits.
        ASSERT_EQ(alone.GetBlockEntropy(int(b)), split.GetBlockEntropy(int(b))) << "block " << b;
    }
    EXPECT_EQ(alone.GetTotalEntropy(), split.GetTotalEntropy());
    EXPECT_NEAR(double(RHistogram::CalculateEntropy(expected, 256, c.size)), split.GetTotalEntropy(), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(HistogramEngine, HistogramEngineSplit,
                         ::testing::Values(SplitCase{"LastBlockShort", 1000003, 0, 1000003, 1, 512, 10000000},
                                           SplitCase{"StartsMidBlockAndEndsEarly", 1000003, 777, 600001, 1, 512,
                                                     10000000},
                                           SplitCase{"OddBlockSize", 700000, 3, 699992, 1, 1000, 10000000},
                                           SplitCase{"FewerBlocksThanTheRangeHolds", 500000, 5, 499990, 1, 512, 100},
                                           SplitCase{"LargestTableBlock", 600000, 1, 599999, 1, 65535, 10000000},
                                           SplitCase{"BlockBeyondTheTable", 600000, 0, 600000, 1, 65536, 10000000},
                                           SplitCase{"CountsOnly", 1000003, 1, 999999, 0, 512, 10000000},
                                           SplitCase{"FewerBytesThanABlock", 9000, 11, 7, 1, 512, 10000000}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST_F(HistogramEngine, SplitCountLeavesOtherTypesToTheDecodingLoop)
{
    // Shorts across many threads' worth of bytes: every element decoded, none counted as two bytes.
    const QByteArray bytes = RandomBytes(300001, 43);
    RHistogram::SetMinBytesPerWorker(4096);
    RHistogram histogram;
    const int result = Run(histogram, bytes, kTypeUnsignedShort, "65536", "0", "65535", 1, 100);
    RHistogram::SetMinBytesPerWorker(Rint64(8) << 20);
    ASSERT_EQ(0, result);
    EXPECT_EQ(RHistogram::kKindUnsigned, histogram.GetKind());
    std::vector<Rint64> expected(65536);
    for (int i = 0; i + 2 <= bytes.size(); i += 2)
        ++expected[qFromLittleEndian<quint16>(bytes.constData() + i)];
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(expected[size_t(v)], histogram.GetCount(v)) << v;
    EXPECT_EQ(150000, histogram.GetNumElements());
    // Blocks cover the range's bytes: the odd last byte opens a block of its own.
    EXPECT_EQ(1501, histogram.GetNumBlocks());
}

TEST_F(HistogramEngine, SplitCountStopsOnCancelAndOnAFailedRead)
{
    const QByteArray bytes = RandomBytes(3 << 20, 47);
    RHistogram::SetMinBytesPerWorker(4096);
    RHistogram histogram;
    // A cancel stored while the workers read ends the count without results.
    fIO.onRead = [] { RProgress::FindProgress()->cancelState = 1; };
    const int cancelled = Run(histogram, bytes, kTypeUnsignedByte, "256", "0", "255", 1);
    fIO.onRead = nullptr;
    RProgress::FindProgress()->cancelState = 0;
    // A read that comes back short fails the whole count (past the cache, so that the short read reaches it).
    gCache->SetMemLimit(1 << 20);
    RFile* file = Open(bytes);
    ASSERT_TRUE(file->IsBigFile());
    BoxCloser closer;
    fIO.failFromRead = fIO.reads + 3;
    const int failed = histogram.CalculateHistogram(file, 0, bytes.size(), kTypeUnsignedByte, "256", "0", "255", 0, 1,
                                                    0, 1, 1, 512, 10000000);
    fIO.failFromRead = -1;
    RHistogram::SetMinBytesPerWorker(Rint64(8) << 20);
    EXPECT_EQ(-9, cancelled);
    EXPECT_EQ(-1, failed);
    EXPECT_EQ(0, histogram.GetNumElements());
    EXPECT_EQ(0, histogram.GetNumBuckets());
}
