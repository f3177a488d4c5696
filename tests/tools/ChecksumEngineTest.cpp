#include "BuildPaths.h"
#include "ChecksumEngineFixture.h"
#include "ChecksumTestSupport.h"
#include "RChecksumEngine.h"
#include "RRangeList.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

const quint32 kByteSum = RChecksumAlgorithm::Mask(kAlgorithmSumUByte);
const quint32 kMD5 = RChecksumAlgorithm::Mask(kAlgorithmMD5);
const quint32 kAll = RChecksumAlgorithm::AllMask();

// Drops the listed [first, last] ranges (already inside the data) from the bytes.
QByteArray Without(const QByteArray& bytes, const std::vector<std::pair<int, int>>& ranges)
{
    QByteArray kept;
    for (int i = 0; i < bytes.size(); ++i) {
        bool skipped = false;
        for (const auto& range : ranges)
            skipped = skipped || (i >= range.first && i <= range.second);
        if (!skipped)
            kept.append(bytes[i]);
    }
    return kept;
}

struct RangesCase
{
    const char* name;
    int fileSize;
    int areaSize;
    QString ranges;
    int result;
    qint64 processed; // bytes summed, when the pass succeeds
    const char* error;
    const char* warning;
};

void PrintTo(const RangesCase& c, std::ostream* os)
{
    *os << c.name;
}

// A ranges text longer than any fixed working buffer, with its last range at the end of the area.
QString LongRanges()
{
    QString text;
    for (int i = 0; text.size() < 1500; i += 2)
        text += QStringLiteral("%1, ").arg(i);
    return text + QStringLiteral("1990-1999");
}

const RangesCase kRanges[] = {
    {"HexAndDecimal", 2000, 2000, QStringLiteral("53Fh..542h,1024"), 0, 1995, nullptr, nullptr},
    {"OneByte", 2000, 2000, QStringLiteral("100-100"), 0, 1999, nullptr, nullptr},
    {"Overlap", 2000, 2000, QStringLiteral("0-99, 50-149"), 0, 1850, nullptr, nullptr},
    {"Touching", 2000, 2000, QStringLiteral("0x10-0x1F 0x20..0x2F,,"), 0, 1968, nullptr, nullptr},
    {"OnlySeparators", 2000, 2000, QStringLiteral(" , "), 0, 2000, nullptr, nullptr},
    {"Backwards", 2000, 2000, QStringLiteral("20-10"), -2, 0, "Invalid bytes ranges to ignore.", nullptr},
    {"NoEnd", 2000, 2000, QStringLiteral("5-"), -2, 0, "Invalid bytes ranges to ignore.", nullptr},
    {"NotANumber", 2000, 2000, QStringLiteral("abc"), -2, 0, "Invalid bytes ranges to ignore.", nullptr},
    {"BadAfterGood", 2000, 2000, QStringLiteral("1-2 x 7"), -2, 0, "Invalid bytes ranges to ignore.", nullptr},
    {"PartlyOutside", 200, 100, QStringLiteral("90-199"), 0, 90, nullptr,
     "Warning: Ranges to ignore were outside file bounds."},
    {"UpToTheLargestNumber", 200, 100, QStringLiteral("50-7FFFFFFFFFFFFFFFh"), 0, 50, nullptr,
     "Warning: Ranges to ignore were outside file bounds."},
    {"AllIgnored", 200, 100, QStringLiteral("0-199"), -3, 0,
     "No bytes for checkum. Either the file is empty, or all bytes are ignored.", nullptr},
    {"EmptyArea", 200, 0, QString(), -3, 0, "No bytes for checkum. Either the file is empty, or all bytes are ignored.",
     nullptr},
    {"LongText", 2000, 2000, LongRanges(), 0, 2000 - 10 - int(LongRanges().count(',')), nullptr, nullptr},
};

class ChecksumEngineRanges : public ChecksumEngineFixture, public ::testing::WithParamInterface<RangesCase>
{
};

// Every byte is 1, so the byte sum counts the bytes processed.
TEST_P(ChecksumEngineRanges, IgnoredBytesAndMessages)
{
    const RangesCase& c = GetParam();
    RFile* file = Open(QByteArray(c.fileSize, '\x01'));
    RChecksum checksum;
    BoxCloser closer;
    EXPECT_EQ(c.result, checksum.ProcessFile(kByteSum, file, 0, c.areaSize, 0, c.ranges, 0));
    if (c.error) {
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_EQ(QStringLiteral("Error: ") + QString::fromLatin1(c.error), closer.seen[0].text);
    } else {
        EXPECT_TRUE(closer.seen.empty());
    }
    EXPECT_EQ(c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList(), Warnings());
    if (c.result == 0) {
        char expected[32];
        std::snprintf(expected, sizeof(expected), "%lld", static_cast<long long>(c.processed));
        ASSERT_EQ(1, checksum.GetNumResults());
        EXPECT_STREQ(expected, checksum.GetResult(0)->decimal[0].get());
    } else {
        EXPECT_EQ(0, checksum.GetNumResults());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChecksumEngineRanges, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

using ChecksumEngine = ChecksumEngineFixture;

TEST_F(ChecksumEngine, IgnoredRangesLeaveTheRestEndToEnd)
{
    const QByteArray bytes = RandomBytes(40000, 3);
    RFile* file = Open(bytes);
    RChecksum checksum;
    // Ranges on both sides of the first chunk boundary and one reaching the end of the area.
    ASSERT_EQ(0, checksum.ProcessFile(kMD5, file, 100, 39900, 0,
                                      QStringLiteral("150-160 16380-16390, 20000..20000 32768-32768 39000-39999"), 0));
    const QByteArray kept =
        Without(bytes.mid(100), {{50, 60}, {16280, 16290}, {19900, 19900}, {32668, 32668}, {38900, 39899}});
    EXPECT_EQ(QCryptographicHash::hash(kept, QCryptographicHash::Md5).toHex().toUpper(), OnlyHex(checksum));
    ASSERT_NE(nullptr, checksum.GetIgnoredRanges());
    EXPECT_EQ(5, checksum.GetIgnoredRanges()->GetCount());
}

TEST_F(ChecksumEngine, AddressMapReadsAddressesOnlyWithTheFlag)
{
    const QByteArray bytes = RandomBytes(2000, 4);
    RFile* file = Open(bytes);
    ASSERT_EQ(1, file->SetStartingAddress(0x100));
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kMD5, file, 0, 2000, 0, QStringLiteral("110h-11Fh"), 1));
    EXPECT_EQ(QCryptographicHash::hash(Without(bytes, {{0x10, 0x1F}}), QCryptographicHash::Md5).toHex().toUpper(),
              OnlyHex(checksum));
    ASSERT_EQ(0, checksum.ProcessFile(kMD5, file, 0, 2000, 0, QStringLiteral("110h-11Fh"), 0));
    EXPECT_EQ(QCryptographicHash::hash(Without(bytes, {{0x110, 0x11F}}), QCryptographicHash::Md5).toHex().toUpper(),
              OnlyHex(checksum));
}

// One chunk, a chunk and a byte, and longer: every algorithm equals hashing the bytes in one piece.
class ChecksumEngineChunks : public ChecksumEngineFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ChecksumEngineChunks, EqualHashingInOnePiece)
{
    const QByteArray bytes = RandomBytes(GetParam() + 7, unsigned(GetParam()));
    RFile* file = Open(bytes);
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 7, GetParam(), 0, QString(), 1));
    const QByteArray area = bytes.mid(7);
    ASSERT_EQ(20, checksum.GetNumResults());
    for (int i = 7; i < 20; ++i) {
        const RChecksumResult* result = checksum.GetResult(i);
        EXPECT_EQ(Digest(result->algorithm, area), QByteArray(result->hex[0].get())) << result->algorithm;
    }
    // The sums' word boundaries are those of the whole area.
    quint64 sum16 = 0;
    for (int i = 0; i < area.size(); i += 2)
        sum16 += quint8(area[i]) | (i + 1 < area.size() ? quint8(area[i + 1]) << 8 : 0);
    EXPECT_EQ(QByteArray::number(sum16), QByteArray(checksum.GetResult(1)->decimal[0].get()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChecksumEngineChunks, ::testing::Values(1, 16383, 16384, 16385, 16384 * 3 + 111));

TEST_F(ChecksumEngine, AllTwentyInListOrderWithTexts)
{
    RFile* file = Open(QByteArray("abc"));
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 0, 3, 0, QString(), 1));
    ASSERT_EQ(20, checksum.GetNumResults());
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        const RChecksumResult* result = checksum.GetResult(i);
        EXPECT_EQ(RChecksum::GetOrder(i), result->algorithm);
        EXPECT_EQ(result->algorithm <= kAlgorithmSumUInt64BE ? 4 : 1, result->count);
        EXPECT_EQ(result->count, checksum.GetResultCount(i));
        names << QString::fromLatin1(RChecksumAlgorithm::Get(result->algorithm).name);
    }
    EXPECT_EQ(QStringLiteral("SHA-256"), names[16]);
    EXPECT_EQ(QStringLiteral("SHA-384"), names[17]);
    EXPECT_EQ(QStringLiteral("SHA-512"), names[18]);
    EXPECT_EQ(QStringLiteral("TIGER"), names[19]);
    // The byte sum at its four precisions, then decimal texts made from the digest bytes.
    const RChecksumResult* bytes = checksum.GetResult(0);
    EXPECT_STREQ("00000000 00000126", bytes->hex[0].get());
    EXPECT_STREQ("00000126", bytes->hex[1].get());
    EXPECT_STREQ("0126", bytes->hex[2].get());
    EXPECT_STREQ("26", bytes->hex[3].get());
    EXPECT_STREQ("38", bytes->decimal[3].get());
    EXPECT_STREQ("891568578", checksum.GetResult(9)->decimal[0].get()); // CRC-32 352441C2
    EXPECT_STREQ("38712", checksum.GetResult(7)->decimal[0].get());     // CRC-16 9738
    EXPECT_EQ(QByteArray("900150983CD24FB0D6963F7D28E17F72"), checksum.GetResultHex(13, 0));
    EXPECT_EQ(QByteArray("00000126"), checksum.GetResultHex(0, 1));
    EXPECT_TRUE(checksum.GetResultHex(13, 1).isEmpty());
    EXPECT_TRUE(checksum.GetResultHex(20, 0).isEmpty());
}

TEST_F(ChecksumEngine, CustomCRCUntilResetToDefaults)
{
    RFile* file = Open(QByteArray("123456789"));
    RChecksum checksum;
    checksum.SetupCRC16(1, 0xFFFF, 0xA001);           // MODBUS
    checksum.SetupCRC16CCITT(1, 0, 0x1021);           // XMODEM
    checksum.SetupCRC32(1, 0xFFFFFFFFu, 0x82F63B78u); // CRC-32C
    ASSERT_EQ(0, checksum.ProcessFile(0x380, file, 0, 9, 0, QString(), 1));
    EXPECT_EQ(QByteArray("4B37"), checksum.GetResultHex(0, 0));
    EXPECT_EQ(QByteArray("31C3"), checksum.GetResultHex(1, 0));
    EXPECT_EQ(QByteArray("E3069283"), checksum.GetResultHex(2, 0));
    EXPECT_EQ(1, checksum.GetCustomCRC32());

    // A zero flag restores the defaults whatever values come with it.
    checksum.SetupCRC16(0, 0x1234, 0x5678);
    checksum.SetupCRC16CCITT(0, 0x1234, 0x5678);
    checksum.SetupCRC32(0, 0x1234, 0x5678);
    ASSERT_EQ(0, checksum.ProcessFile(0x380, file, 0, 9, 0, QString(), 1));
    EXPECT_EQ(QByteArray("BB3D"), checksum.GetResultHex(0, 0));
    EXPECT_EQ(QByteArray("29B1"), checksum.GetResultHex(1, 0));
    EXPECT_EQ(QByteArray("CBF43926"), checksum.GetResultHex(2, 0));
    EXPECT_EQ(0, checksum.GetCustomCRC32());
}

TEST_F(ChecksumEngine, LowerCaseDisplayStoresLowerCaseGivesUpperCase)
{
    gSettings->lowercaseHex = 1;
    RFile* file = Open(QByteArray("abc"));
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kMD5 | 0x40, file, 0, 3, 0, QString(), 1));
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", checksum.GetResult(1)->hex[0].get());
    EXPECT_STREQ("61626300 00000000", checksum.GetResult(0)->hex[0].get());
    EXPECT_EQ(QByteArray("900150983CD24FB0D6963F7D28E17F72"), checksum.GetResultHex(1, 0));
}

// A big file goes past the block cache: every byte is read once and the cache's bytes stay as they were.
TEST_F(ChecksumEngine, BigFileReadOncePastTheCache)
{
    gCache->SetMemLimit(1 << 20);
    const QByteArray bytes = RandomBytes(600000, 5);
    RFile* file = Open(bytes);
    ASSERT_TRUE(file->IsBigFile());
    const Rint64 cached = gCache->GetBytesInMemory();
    fIO.bytesRead = 0;
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 1000, 500000, 0, QStringLiteral("2000-2999"), 0));
    EXPECT_EQ(500000 - 1000, fIO.bytesRead.load());
    EXPECT_EQ(cached, gCache->GetBytesInMemory());
    EXPECT_EQ(20, checksum.GetNumResults());
}

TEST_F(ChecksumEngine, CancelLeavesNoResults)
{
    gCache->SetMemLimit(1 << 20);
    const QByteArray bytes = RandomBytes(400000, 6);
    RFile* file = Open(bytes);
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kMD5, file, 0, bytes.size(), 0, QString(), 1));
    fIO.onRead = [] { RProgress::FindProgress()->cancelState = 1; };
    EXPECT_EQ(-9, checksum.ProcessFile(kMD5, file, 0, bytes.size(), 0, QString(), 1));
    EXPECT_EQ(0, checksum.GetNumResults());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

// A read that comes back short ends the pass: hashing the stale buffer would give a plausible wrong digest.
TEST_F(ChecksumEngine, ShortReadEndsThePassWithoutResults)
{
    gCache->SetMemLimit(1 << 20);
    // Several buffers long, so that the read after the first one fails mid-pass.
    const QByteArray bytes = RandomBytes(3 << 20, 8);
    RFile* file = Open(bytes);
    ASSERT_TRUE(file->IsBigFile());
    BoxCloser closer;
    fIO.failFromRead = fIO.reads + 1;
    RChecksum checksum;
    EXPECT_EQ(-1, checksum.ProcessFile(kMD5, file, 0, bytes.size(), 0, QString(), 1));
    EXPECT_EQ(0, checksum.GetNumResults());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

TEST_F(ChecksumEngine, InstalledFactoryMakesEnginePasses)
{
    const RChecksumPassFactory saved = R_GetChecksumPassFactory();
    R_InstallChecksumEngine();
    ASSERT_NE(nullptr, R_GetChecksumPassFactory());
    std::unique_ptr<RChecksumPass> pass = R_GetChecksumPassFactory()();
    R_SetChecksumPassFactory(saved);
    ASSERT_NE(nullptr, pass);
    RFile* file = Open(QByteArray::fromHex("FF02"));
    ASSERT_EQ(0, pass->ProcessFile(0x1, file, 0, 2, 0, QString(), 1));
    ASSERT_EQ(1, pass->GetNumResults());
    EXPECT_EQ(4, pass->GetResultCount(0));
    EXPECT_EQ(QByteArray("01"), pass->GetResultHex(0, 3));
    EXPECT_EQ(QByteArray("00000000 00000101"), pass->GetResultHex(0, 0));
}

// A generated 10 MB file against the system's tools, when they are installed.
TEST_F(ChecksumEngine, TenMegabytesMatchSystemTools)
{
    const QByteArray bytes = RandomBytes(10 << 20, 9);
    RFile* file = Open(bytes);
    const QString path = fDir.Path(QStringLiteral("file0.bin"));
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 0, bytes.size(), 0, QString(), 1));
    auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return QByteArray();
        return process.readAllStandardOutput().split(' ').value(0).trimmed().toUpper();
    };
    const struct
    {
        const char* tool;
        int position;
    } tools[] = {{"md5sum", 13}, {"sha1sum", 15}, {"sha256sum", 16}, {"sha384sum", 17}, {"sha512sum", 18}};
    int compared = 0;
    for (const auto& tool : tools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.tool));
        if (program.isEmpty())
            continue;
        EXPECT_EQ(run(program, {path}), checksum.GetResultHex(tool.position, 0)) << tool.tool;
        ++compared;
    }
    const QString python = QStandardPaths::findExecutable(QString::fromUtf8(buildpaths::Python()));
    if (!python.isEmpty()) {
        const QString script = QStringLiteral("import sys, zlib; d = open(sys.argv[1], 'rb').read(); "
                                              "print('%08X' % zlib.crc32(d)); print('%08X' % zlib.adler32(d))");
        const QList<QByteArray> lines = [&] {
            QProcess process;
            process.start(python, {QStringLiteral("-c"), script, path});
            process.waitForFinished(60000);
            return process.readAllStandardOutput().split('\n');
        }();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], checksum.GetResultHex(9, 0));
        EXPECT_EQ(lines[1], checksum.GetResultHex(10, 0));
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no system checksum tools";
}

} // namespace
