#include "BuildPaths.h"
#include "ChecksumEngineFixture.h"
#include "ChecksumTestSupport.h"
#include "RChecksum64.h"
#include "RChecksumFeeder.h"

#include <QProcess>
#include <QStandardPaths>

// The algorithms as the engine runs them (zlib, libcrypto and the project's own code behind one feeder interface)
// against the project's own classes on fixed inputs, against Python's zlib and hashlib, and the parallel pass
// against the pass on one thread.

namespace {

const quint32 kAll = RChecksumAlgorithm::AllMask();

// Feeds data in uneven pieces, so that blocks and the sums' 16 KiB units are cut everywhere.
QByteArray FeederDigest(int id, const QByteArray& data, int precision = 0)
{
    auto feeders = R_MakeChecksumFeeders(RChecksumAlgorithm::Mask(id), RChecksumCRCSetup());
    EXPECT_EQ(1u, feeders.size());
    static const int kPieces[] = {1, 63, 64, 1000, 7, 16384, 65};
    qsizetype at = 0;
    for (int i = 0; at < data.size(); ++i) {
        const qsizetype piece = std::min<qsizetype>(kPieces[i % 7], data.size() - at);
        feeders[0]->Update(reinterpret_cast<const unsigned char*>(data.constData()) + at, size_t(piece));
        at += piece;
    }
    feeders[0]->Finish();
    char hex[kDigestTextSize] = {};
    char decimal[kDigestTextSize] = {};
    feeders[0]->GetDigest(id, precision, hex, decimal);
    return QByteArray(hex);
}

// The sums as the engine always took them: 16 KiB units, a short last one zero-filled.
QByteArray SumsDigest(int id, const QByteArray& data, int precision)
{
    RChecksum64 sums;
    std::vector<unsigned char> unit(RChecksum64::kBufferSize);
    for (qsizetype at = 0; at < data.size(); at += RChecksum64::kBufferSize) {
        const qsizetype piece = std::min<qsizetype>(RChecksum64::kBufferSize, data.size() - at);
        std::memcpy(unit.data(), data.constData() + at, size_t(piece));
        sums.ProcessBlock(unit.data(), quint32(piece), 0x7F);
    }
    char hex[kDigestTextSize] = {};
    char decimal[kDigestTextSize] = {};
    sums.GetDigest(hex, decimal, id, precision);
    return QByteArray(hex);
}

class ChecksumLibrariesInputs : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(ChecksumLibrariesInputs, EqualTheProjectsOwnClasses)
{
    const auto [id, length] = GetParam();
    const QByteArray data = RandomBytes(length, unsigned(length) + 1);
    if (RChecksumAlgorithm::Get(id).precisions > 1) {
        for (int precision = 0; precision < 4; ++precision)
            EXPECT_EQ(SumsDigest(id, data, precision), FeederDigest(id, data, precision)) << precision;
    } else {
        EXPECT_EQ(Digest(id, data), FeederDigest(id, data));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChecksumLibrariesInputs,
                         ::testing::Combine(::testing::Range(0, int(kAlgorithmCount)),
                                            ::testing::Values(0, 1, 55, 56, 63, 64, 65, 16385, 1 << 20)),
                         [](const auto& info) {
                             return "Id" + std::to_string(std::get<0>(info.param)) + "Bytes" +
                                    std::to_string(std::get<1>(info.param));
                         });

// zlib serves any initial value of the usual polynomial; another polynomial keeps the table.
TEST(ChecksumLibrariesCRC32, CustomParametersEqualTheTable)
{
    const QByteArray data = RandomBytes(100000, 12);
    for (const quint32 polynomial : {0xEDB88320u, 0x82F63B78u}) {
        for (const quint32 initial : {0xFFFFFFFFu, 0u, 0x12345678u}) {
            RChecksumCRCSetup setup;
            setup.crc32Initial = initial;
            setup.crc32Polynomial = polynomial;
            auto feeders = R_MakeChecksumFeeders(RChecksumAlgorithm::Mask(kAlgorithmCRC32), setup);
            feeders[0]->Update(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
            feeders[0]->Finish();
            char hex[kDigestTextSize] = {};
            feeders[0]->GetDigest(9, 0, hex, nullptr);
            EXPECT_EQ(StreamDigest(RCRC32(initial, polynomial), data), QByteArray(hex)) << polynomial << " " << initial;
        }
    }
}

using ChecksumLibraries = ChecksumEngineFixture;

// Python's zlib and hashlib over the same files: one byte, a padding edge and a mebibyte.
TEST_F(ChecksumLibraries, EqualPythonsZlibAndHashlib)
{
    const QString python = QStandardPaths::findExecutable(QString::fromUtf8(buildpaths::Python()));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    const QString script = QStringLiteral(
        "import sys, zlib, hashlib\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "print('%08X' % zlib.crc32(d)); print('%08X' % zlib.adler32(d))\n"
        "for n in ('md5', 'sha1', 'sha256', 'sha512', 'sha384'): print(hashlib.new(n, d).hexdigest().upper())\n");
    // Result positions in list order: CRC-32, Adler32, MD5, SHA-1, SHA-256, SHA-512, SHA-384.
    const int positions[] = {9, 10, 13, 15, 16, 18, 17};
    for (const int length : {1, 56, 1 << 20}) {
        const QByteArray bytes = RandomBytes(length, unsigned(length));
        RFile* file = Open(bytes);
        RChecksum checksum;
        ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 0, bytes.size(), 0, QString(), 0));
        QProcess process;
        process.start(python, {QStringLiteral("-c"), script, file->GetName()});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        ASSERT_GE(lines.size(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(lines[i], checksum.GetResultHex(positions[i], 0)) << length << " line " << i;
    }
}

// A file of more buffers than the reader's ring holds, with changed, inserted and fill pieces, hashed over a range
// that starts and ends inside pieces and leaves some bytes out.
class ChecksumParallelFixture : public ChecksumEngineFixture
{
protected:
    RFile* EditedFile()
    {
        fModel = RandomBytes(9 << 20, 31);
        RFile* file = Open(fModel);
        const QByteArray changed = RandomBytes(5000, 32);
        EXPECT_EQ(5000,
                  file->ChangeBytes(1 << 20, 5000, reinterpret_cast<const unsigned char*>(changed.constData()), -1, 1));
        fModel.replace(1 << 20, 5000, changed);
        EXPECT_EQ(300000, file->InsertBytes(2 << 20, 300000, nullptr, 0x5A, 1));
        fModel.insert(2 << 20, QByteArray(300000, char(0x5A)));
        return file;
    }

    static std::vector<QByteArray> Texts(const RChecksum& checksum)
    {
        std::vector<QByteArray> texts;
        for (int r = 0; r < checksum.GetNumResults(); ++r) {
            const RChecksumResult* result = checksum.GetResult(r);
            for (int i = 0; i < result->count; ++i) {
                texts.emplace_back(result->hex[i].get());
                texts.emplace_back(result->decimal[i] ? result->decimal[i].get() : "");
            }
        }
        return texts;
    }

    QByteArray fModel;
};

using ChecksumParallel = ChecksumParallelFixture;

TEST_F(ChecksumParallel, EveryThreadCountGivesTheOneThreadResults)
{
    RFile* file = EditedFile();
    const Rint64 start = 1001;
    const Rint64 size = file->GetSize() - 2003;
    const QString ranges = QStringLiteral("1500-1600, 2200000-2300000");
    RChecksum single;
    single.SetThreads(1);
    ASSERT_EQ(0, single.ProcessFile(kAll, file, start, size, 0, ranges, 0));
    ASSERT_EQ(20, single.GetNumResults());

    // The model's bytes of the range less the ignored ones, through the project's own classes.
    QByteArray kept = fModel.mid(start, 1500 - start) + fModel.mid(1601, 2200000 - 1601) +
                      fModel.mid(2300001, start + size - 2300001);
    for (int r = 0; r < 20; ++r) {
        const int id = single.GetResult(r)->algorithm;
        if (id >= 7)
            EXPECT_EQ(Digest(id, kept), QByteArray(single.GetResult(r)->hex[0].get())) << id;
        else
            EXPECT_EQ(SumsDigest(id, kept, 0), QByteArray(single.GetResult(r)->hex[0].get())) << id;
    }

    for (const int threads : {0, 2, 3, 20}) {
        RChecksum parallel;
        parallel.SetThreads(threads);
        ASSERT_EQ(0, parallel.ProcessFile(kAll, file, start, size, 0, ranges, 0)) << threads;
        EXPECT_EQ(Texts(single), Texts(parallel)) << threads;
    }
}

TEST_F(ChecksumParallel, CancelAndFailedReadLeaveNoResults)
{
    RFile* file = EditedFile();
    RChecksum checksum;
    fIO.onRead = [] { RProgress::FindProgress()->cancelState = 1; };
    EXPECT_EQ(-9, checksum.ProcessFile(kAll, file, 0, file->GetSize(), 0, QString(), 0));
    EXPECT_EQ(0, checksum.GetNumResults());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
    RProgress::FindProgress()->cancelState = 0;
    fIO.onRead = nullptr;

    BoxCloser closer;
    fIO.failFromRead = fIO.reads + 1;
    EXPECT_EQ(-1, checksum.ProcessFile(kAll, file, 0, file->GetSize(), 0, QString(), 0));
    EXPECT_EQ(0, checksum.GetNumResults());
    EXPECT_EQ(0, RProgress::FindProgress()->depth.load());
}

// The engine against the system's tools over an edited file written out first: every result of the parallel
// pass, from the bytes the user sees.
TEST_F(ChecksumParallel, EqualTheSystemToolsOverEditedBytes)
{
    RFile* file = EditedFile();
    const QString path = fDir.Write(QStringLiteral("model.bin"), fModel);
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(kAll, file, 0, file->GetSize(), 0, QString(), 0));
    const struct
    {
        const char* tool;
        int position;
    } tools[] = {{"md5sum", 13}, {"sha1sum", 15}, {"sha256sum", 16}, {"sha512sum", 18}};
    int compared = 0;
    for (const auto& tool : tools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.tool));
        if (program.isEmpty())
            continue;
        QProcess process;
        process.start(program, {path});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.readAllStandardOutput().split(' ').value(0).toUpper(),
                  checksum.GetResultHex(tool.position, 0))
            << tool.tool;
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no system checksum tools";
}

} // namespace
