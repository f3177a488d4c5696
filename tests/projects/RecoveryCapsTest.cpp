#include "ChildPeak.h"
#include "RecoveryFixture.h"

#include <QFileInfo>
#include <cstring>
#include <vector>

namespace {

constexpr Rint64 kGiB = Rint64(1) << 30;
constexpr Rint64 kTiB = Rint64(1) << 40;
constexpr long long kPeakBar = 64ll << 20;
constexpr Rint64 kDocumentSize = 0x7000;

struct Record
{
    uint8_t type; // 2 insert, 9 overwrite, 1 delete
    int64_t position;
    int64_t size;
};

// A recovery file of fill records (every byte 0xEE) as the writer lays them out.
QByteArray RecoveryBytes(const std::vector<Record>& records, Rint64 repeat = 1)
{
    QByteArray out("%ZRC");
    auto put = [&out](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
    };
    put(17000, 4);
    const QString name = QStringLiteral("doc.bin");
    put(uint64_t(name.size()), 4);
    for (QChar c : name)
        put(c.unicode(), 2);
    put(0, 8);
    put(uint64_t(kDocumentSize), 8);
    put(0, 8);
    put(uint64_t(records.size() * repeat), 8);
    out.append(char(RRecoveryManager::kKindKept));
    for (Rint64 i = 0; i < repeat; ++i) {
        for (const Record& r : records) {
            out.append("%REC");
            put(r.type, 1);
            put(i == 0 ? 0 : 255, 1);
            put(r.type == 1 ? 0 : 1, 1);
            put(uint64_t(r.position), 8);
            put(uint64_t(r.size), 8);
            if (r.type != 1)
                out.append(char(0xEE));
        }
    }
    out.append("%EOF");
    return out;
}

// A document grown by 1 TiB, then overwritten whole 16 times.
std::vector<Record> SixteenPasses()
{
    std::vector<Record> records{{2, 0, kTiB}};
    records.insert(records.end(), 16, Record{9, 0, kTiB + kDocumentSize});
    return records;
}

class RecoveryCaps : public RecoveryFixture
{
protected:
    void SetUp() override
    {
        RecoveryFixture::SetUp();
        fOriginal = RandomBytes(kDocumentSize, 5);
        fPath = fDir.Write(QStringLiteral("doc.bin"), fOriginal);
    }

    // Replays the bytes as a recovery file of a freshly opened document: the result and the document.
    std::pair<int, RFile*> Replay(const QByteArray& recovery)
    {
        fRecovery = fDir.Write(QStringLiteral("doc.recovery"), recovery);
        return ReplayOn(fPath, fRecovery);
    }

    QByteArray fOriginal;
    QString fPath;
    QString fRecovery;
};

// Records a session never writes: refused whole as damage, the document as on disk and the file left for the user.
TEST_F(RecoveryCaps, RecordsPastTheCapsAreRefusedWithNothingApplied)
{
    struct Case
    {
        const char* name;
        std::vector<Record> records;
        Rint64 repeat;
    };
    const Case cases[] = {
        {"a fill insert of 1 TiB, then a fill overwrite of 4 GiB at 1 TiB - 1",
         {{2, 0, kTiB}, {9, kTiB - 1, 4 * kGiB}},
         1},
        {"a fill insert growing the document by more than 1 TiB", {{2, 0, kTiB + 1}}, 1},
        {"fill inserts adding up to more than 1 TiB", {{1, 0, 0x10}, {2, 0, kTiB / 2}, {2, 5, kTiB / 2 + 0x100}}, 1},
        {"a fill overwrite far past the end", {{9, 0, Rint64(1) << 62}}, 1},
        {"fills whose lengths add up to more than 16 such documents", SixteenPasses(), 1},
        {"more records than a session writes", {{9, 3, 1}}, (Rint64(1) << 20) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = RecoveryBytes(c.records, c.repeat);
        auto [result, document] = Replay(bytes);
        EXPECT_EQ(-101, result);
        EXPECT_EQ(kDocumentSize, document->GetSize());
        EXPECT_EQ(ToVector(fOriginal), Read(document));
        EXPECT_EQ(0, document->GetUndoStack()->GetUndoCount());
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(bytes, Contents(fRecovery));
        CloseFile(document);
    }
}

// The same kinds of records within the caps replay, and a damaged record after them still keeps what came before.
TEST_F(RecoveryCaps, FillsWithinTheCapsReplay)
{
    {
        auto [result, document] = Replay(RecoveryBytes({{2, 0, kTiB - 0x100}, {9, kTiB - 4 * kGiB, 4 * kGiB}}));
        EXPECT_EQ(2, result);
        EXPECT_EQ(kDocumentSize + kTiB - 0x100, document->GetSize());
        unsigned char byte = 0;
        EXPECT_EQ(1, document->ReadBytes(kTiB - 1, 1, &byte, 0));
        EXPECT_EQ(0xEE, byte);
        EXPECT_EQ(1, document->ReadBytes(kTiB, 1, &byte, 0));
        EXPECT_EQ(uint8_t(fOriginal[0x100]), byte);
        CloseFile(document);
    }
    {
        // An overwrite past the end of a document within the caps is plain damage: the replay stops there.
        auto [result, document] = Replay(RecoveryBytes({{2, 0, 0x100}, {9, 0x7100 - 1, 2}}));
        EXPECT_EQ(-101, result);
        EXPECT_EQ(kDocumentSize + 0x100, document->GetSize());
        CloseFile(document);
    }
}

// What the fill records ask for costs pieces, not bytes, whether they are replayed or refused.
TEST_F(RecoveryCaps, HostileFillsReplayOrAreRefusedWithin64MiB)
{
    const std::vector<Record> cases[] = {
        {{2, 0, kTiB}, {9, kTiB - 1, 4 * kGiB}},
        {{2, 0, kTiB - 0x100}, {9, kTiB - 4 * kGiB - 7, 4 * kGiB}, {9, 3, 3 * kGiB}},
    };
    for (const std::vector<Record>& records : cases) {
        const QByteArray bytes = RecoveryBytes(records);
        const long long growth = ChildPeakGrowth([&] {
            gCache->SetMemLimit(512ll << 20);
            const int result = Replay(bytes).first;
            return result == -101 || result == int(records.size());
        });
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, kPeakBar);
    }
}

} // namespace
