#include "ChecksumTestSupport.h"
#include "ExportImportFixture.h"
#include "RCache.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RCompare.h"
#include "RCompareRecord.h"
#include "RHistogram.h"
#include "RTypeNames.h"

// Whole-file passes over a file small enough for the block cache: each reads the edited bytes right (memory, fill
// and disk pieces, and pieces the cache already holds) and leaves the cache as the user's views left it.

namespace {

class PassMemory : public ExportImportFixture
{
protected:
    void SetUp() override
    {
        ExportImportFixture::SetUp();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        // Far above the file, so that nothing counts as a big file read around the cache anyway.
        gCache->SetMemLimit(Rint64(256) << 20);
        fModel = RandomBytes(3 << 20, 41);
        fFile = Open(fModel);
        const QByteArray changed(4000, 'x');
        EXPECT_EQ(4000,
                  fFile->ChangeBytes(500000, 4000, reinterpret_cast<const unsigned char*>(changed.constData()), -1, 1));
        fModel.replace(500000, 4000, changed);
        EXPECT_EQ(200000, fFile->InsertBytes(1 << 20, 200000, nullptr, 0xEE, 1));
        fModel.insert(1 << 20, QByteArray(200000, char(0xEE)));
        // The working set of the views.
        std::vector<unsigned char> scratch(150000);
        EXPECT_EQ(150000, fFile->ReadBytes(2 << 20, 150000, scratch.data(), 1));
        fCached = gCache->GetBytesInMemory();
        fHead = gCache->GetHead();
        fBlocks = fFile->GetBlockCount();
        ASSERT_GT(fCached, 0);
    }

    void ExpectCacheAsBefore(const char* pass)
    {
        EXPECT_EQ(fCached, gCache->GetBytesInMemory()) << pass;
        EXPECT_EQ(fHead, gCache->GetHead()) << pass;
        EXPECT_EQ(fBlocks, fFile->GetBlockCount()) << pass;
    }

    QByteArray fModel;
    RFile* fFile = nullptr;
    Rint64 fCached = 0;
    RBlock* fHead = nullptr;
    int fBlocks = 0;
};

TEST_F(PassMemory, ChecksumReadsEditsAndKeepsTheCache)
{
    RChecksum checksum;
    ASSERT_EQ(0, checksum.ProcessFile(RChecksumAlgorithm::AllMask(), fFile, 0, fFile->GetSize(), 0, QString(), 0));
    EXPECT_EQ(Digest(13, fModel), QByteArray(checksum.GetResult(13)->hex[0].get()));
    EXPECT_EQ(Digest(9, fModel), QByteArray(checksum.GetResult(9)->hex[0].get()));
    ExpectCacheAsBefore("checksum");
}

TEST_F(PassMemory, HistogramReadsEditsAndKeepsTheCache)
{
    Rint64 bytes[256] = {};
    for (const char c : fModel)
        ++bytes[static_cast<unsigned char>(c)];
    // The byte path with entropy (worker threads) and the decoding loop of another type.
    RHistogram histogram;
    ASSERT_EQ(0, histogram.CalculateHistogram(fFile, 0, fFile->GetSize(), kTypeUnsignedByte, "256", "0", "255", 0, 1, 1,
                                              1, 1, 512, 10000000));
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(bytes[v], histogram.GetCount(v)) << v;
    ExpectCacheAsBefore("byte histogram");

    RHistogram shorts;
    ASSERT_EQ(0, shorts.CalculateHistogram(fFile, 0, fFile->GetSize(), kTypeUnsignedShort, "65536", "0", "65535", 0, 1,
                                           1, 1, 0, 512, 10000000));
    const auto* words = reinterpret_cast<const unsigned char*>(fModel.constData());
    Rint64 fills = 0;
    for (qsizetype i = 0; i + 1 < fModel.size(); i += 2)
        fills += words[i] == 0xEE && words[i + 1] == 0xEE;
    EXPECT_EQ(fills, shorts.GetCount(0xEEEE));
    ExpectCacheAsBefore("short histogram");
}

TEST_F(PassMemory, CompareReadsEditsAndKeepsTheCache)
{
    QByteArray other = fModel;
    other[qsizetype(1 << 20) + 100] = 'y';
    RFile* second = Open(other);
    RCompare compare;
    ASSERT_EQ(0, compare.CompareFiles(RCompare::kSimple, fFile, second, 0, fFile->GetSize(), 0, second->GetSize(),
                                      10000, 8, 512, 0, 0));
    ASSERT_EQ(3, compare.GetNumRecords());
    EXPECT_EQ(RCompareRecord::kDifference, compare.GetRecord(1)->kind);
    EXPECT_EQ((1 << 20) + 100, compare.GetRecord(1)->startA);
    EXPECT_EQ(1, compare.GetRecord(1)->sizeA);
    ExpectCacheAsBefore("compare");
}

TEST_F(PassMemory, ExportReadsEditsAndKeepsTheCache)
{
    const QString out = fDir.Path(QStringLiteral("out.b64"));
    RExport exporter;
    ASSERT_EQ(0, exporter.ExportData(RExport::kBase64, out, fFile, nullptr, 0, 0, fFile->GetSize(), 48, 0, 1, 1, 0, 0));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray text = written.readAll();
    text.replace("\r", "").replace("\n", "");
    EXPECT_TRUE(QByteArray::fromBase64(text) == fModel);
    ExpectCacheAsBefore("export");
}

} // namespace
