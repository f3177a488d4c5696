#include "DataEngineFixture.h"
#include "EventWait.h"
#include "RSequentialReader.h"

#include <QDir>
#include <thread>

// The sequential reader over edited piece tables: the stream equals the bytes a model holds, whatever the buffer
// size, the range and the ranges left out; disk pieces come in few large reads; the block cache is not touched.

namespace {

constexpr Rint64 kFileSize = 200000;

// Counts the bytes of each read, to see that disk pieces are read whole and only once.
class ReadSizesIO : public TestIO
{
public:
    std::atomic<Rint64> bytes{0};
    std::atomic<int> failAfter{-1}; // reads from this one on fail with EIO

    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        const int number = reads.load();
        if (failAfter >= 0 && number >= failAfter) {
            ++reads;
            errno = EIO;
            return -1;
        }
        const Rint64 got = TestIO::PRead(fd, buffer, count, offset);
        if (got > 0)
            bytes += got;
        return got;
    }
};

class SequentialReaderFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        R_SetFileIO(&fSizes);
    }

    // A disk file with a memory piece (changed bytes), an inserted run, a fill piece and pieces loaded into the
    // block cache; the model holds the same bytes.
    RFile* EditedFile()
    {
        fModel = RandomBytes(kFileSize, 21);
        RFile* file = OpenBytes(QStringLiteral("edited.bin"), fModel);
        const QByteArray changed(700, 'c');
        EXPECT_EQ(700,
                  file->ChangeBytes(5000, 700, reinterpret_cast<const unsigned char*>(changed.constData()), -1, 1));
        fModel.replace(5000, 700, changed);
        const QByteArray inserted = RandomBytes(3000, 22);
        EXPECT_EQ(3000,
                  file->InsertBytes(70000, 3000, reinterpret_cast<const unsigned char*>(inserted.constData()), -1, 1));
        fModel.insert(70000, inserted);
        EXPECT_EQ(40000, file->InsertBytes(120000, 40000, nullptr, 0xAB, 1));
        fModel.insert(120000, QByteArray(40000, char(0xAB)));
        std::vector<unsigned char> scratch(30000);
        EXPECT_EQ(30000, file->ReadBytes(180000, 30000, scratch.data(), 1));
        EXPECT_EQ(fModel.size(), file->GetSize());
        return file;
    }

    // The whole stream, checking that spans come in order and full but for the last.
    static QByteArray ReadAll(RSequentialReader& reader, Rint64 bufferSize)
    {
        QByteArray out;
        RSequentialReader::Span span;
        while (reader.Next(&span)) {
            EXPECT_EQ(out.size(), span.offset);
            if (span.offset + span.size < reader.GetStreamSize()) {
                EXPECT_EQ(bufferSize, span.size);
            }
            out.append(reinterpret_cast<const char*>(span.data), qsizetype(span.size));
        }
        return out;
    }

    ReadSizesIO fSizes;
    QByteArray fModel;
};

struct StreamCase
{
    const char* name;
    Rint64 start;
    Rint64 size; // -1: to the end
    Rint64 bufferSize;
    bool readAhead;
    std::vector<std::pair<Rint64, Rint64>> skip;
};

const StreamCase kStreams[] = {
    {"WholeFileOneBuffer", 0, -1, Rint64(1) << 20, true, {}},
    {"SmallBuffersCutEveryPiece", 0, -1, 4096, true, {}},
    {"OddBufferWithoutReadAhead", 0, -1, 777, false, {}},
    {"RangeInsidePieces", 4999, 190000, 65536, true, {}},
    {"OneByte", 5000, 1, 4096, true, {}},
    {"SkipsAcrossPieceEdges", 100, -1, 10000, true, {{50, 300}, {5600, 71000}, {125000, 125001}, {239000, 250000}}},
    {"SkipAtTheStartAndTheEnd", 0, 100000, 8192, false, {{0, 10}, {99990, 100000}}},
};

class SequentialReaderStreams : public SequentialReaderFixture, public ::testing::WithParamInterface<StreamCase>
{
};

TEST_P(SequentialReaderStreams, EqualTheModelAndLeaveTheCacheAlone)
{
    const StreamCase& c = GetParam();
    RFile* file = EditedFile();
    const Rint64 size = c.size < 0 ? file->GetSize() - c.start : c.size;
    QByteArray expected;
    Rint64 at = c.start;
    for (const auto& [begin, end] : c.skip) {
        const Rint64 from = std::max(begin, c.start);
        if (from > at)
            expected.append(fModel.mid(at, from - at));
        at = std::max(at, std::min(end, c.start + size));
    }
    if (c.start + size > at)
        expected.append(fModel.mid(at, c.start + size - at));

    const Rint64 cached = gCache->GetBytesInMemory();
    RBlock* head = gCache->GetHead();
    const int blocks = file->GetBlockCount();
    RSequentialReader::Options options;
    options.bufferSize = c.bufferSize;
    options.readAhead = c.readAhead;
    RSequentialReader reader(file, c.start, size, c.skip, options);
    EXPECT_EQ(expected.size(), reader.GetStreamSize());
    const QByteArray got = ReadAll(reader, c.bufferSize);
    EXPECT_EQ(0, reader.GetError());
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(cached, gCache->GetBytesInMemory());
    EXPECT_EQ(head, gCache->GetHead());
    EXPECT_EQ(blocks, file->GetBlockCount());
    ExpectValidList(file);
}

INSTANTIATE_TEST_SUITE_P(Table, SequentialReaderStreams, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

using SequentialReader = SequentialReaderFixture;

// An unedited file is one piece: one read per buffer, each byte once.
TEST_F(SequentialReader, DiskPiecesAreReadOnceInWholeBuffers)
{
    const QByteArray bytes = RandomBytes(kFileSize, 3);
    RFile* file = OpenBytes(QStringLiteral("plain.bin"), bytes);
    fSizes.reads = 0;
    fSizes.bytes = 0;
    RSequentialReader::Options options;
    options.bufferSize = 65536;
    RSequentialReader reader(file, 0, kFileSize, {}, options);
    EXPECT_TRUE(ReadAll(reader, 65536) == bytes);
    EXPECT_EQ(kFileSize, fSizes.bytes.load());
    EXPECT_EQ(4, fSizes.reads.load());
}

// The byte lock is held only to walk the pieces: while a disk read is under way another reader of the same file
// (or an edit) can take it, so that the histogram's workers do not read one after another.
TEST_F(SequentialReader, DiskReadsLetTheByteLockGo)
{
    RFile* file = EditedFile();
    fSizes.gate.Arm();
    RSequentialReader::Options options;
    options.bufferSize = 65536;
    RSequentialReader reader(file, 0, file->GetSize(), {}, options);
    ASSERT_TRUE(WaitFor([&] { return fSizes.gate.Reached(); }, 30000));
    {
        std::unique_lock<std::recursive_mutex> lock(file->GetByteLock(), std::try_to_lock);
        EXPECT_TRUE(lock.owns_lock());
    }
    fSizes.gate.Open();
    EXPECT_TRUE(ReadAll(reader, 65536) == fModel);
}

// A buffer of many disk runs between edited bytes holds one descriptor for them all while it is read, not one per
// run (which would run out of descriptors on a file of many small edits).
TEST_F(SequentialReader, DiskRunsOfABufferShareOneDescriptor)
{
    // A changed byte in every other piece: the pieces between stay on disk, each a run of its own.
    const Rint64 size = 64 * RBlock::kPieceSize;
    fModel = RandomBytes(size, 8);
    RFile* file = OpenBytes(QStringLiteral("spotted.bin"), fModel);
    const unsigned char spot = 0x5A;
    for (Rint64 at = 100; at < size; at += 2 * RBlock::kPieceSize) {
        ASSERT_EQ(1, file->ChangeBytes(at, 1, &spot, -1, 1));
        fModel[qsizetype(at)] = char(spot);
    }
    auto descriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const auto before = descriptors();
    fSizes.gate.Arm();
    RSequentialReader::Options options;
    options.bufferSize = size / 2;
    RSequentialReader reader(file, 0, size, {}, options);
    ASSERT_TRUE(WaitFor([&] { return fSizes.gate.Reached(); }, 30000));
    const auto during = descriptors();
    fSizes.gate.Open();
    EXPECT_LE(during, before + 1);
    EXPECT_TRUE(ReadAll(reader, size / 2) == fModel);
}

// A consumer may hold every buffer at once (as the checksum workers do): the next Acquire waits for a release from
// another thread; without read-ahead it says no at once.
TEST_F(SequentialReader, HoldsAtMostItsBuffers)
{
    const QByteArray bytes = RandomBytes(kFileSize, 4);
    RFile* file = OpenBytes(QStringLiteral("ring.bin"), bytes);
    for (const bool readAhead : {true, false}) {
        RSequentialReader::Options options;
        options.buffers = 3;
        options.bufferSize = 4096;
        options.readAhead = readAhead;
        RSequentialReader reader(file, 0, kFileSize, {}, options);
        RSequentialReader::Span spans[3];
        for (auto& span : spans)
            ASSERT_TRUE(reader.Acquire(&span));
        RSequentialReader::Span extra;
        if (readAhead) {
            std::thread releaser([&] { reader.Release(spans[0]); });
            ASSERT_TRUE(reader.Acquire(&extra));
            releaser.join();
        } else {
            EXPECT_FALSE(reader.Acquire(&extra));
            reader.Release(spans[0]);
            ASSERT_TRUE(reader.Acquire(&extra));
        }
        EXPECT_EQ(3 * 4096, extra.offset);
        EXPECT_EQ(0, std::memcmp(extra.data, bytes.constData() + 3 * 4096, 4096));
        // The others' bytes stay as they were while the ring moves on.
        EXPECT_EQ(0, std::memcmp(spans[2].data, bytes.constData() + 2 * 4096, 4096));
    }
}

// A failed read ends the stream with an error, never with zeros passed on as bytes.
TEST_F(SequentialReader, FailedReadEndsTheStream)
{
    const QByteArray bytes = RandomBytes(kFileSize, 5);
    RFile* file = OpenBytes(QStringLiteral("failing.bin"), bytes);
    for (const bool readAhead : {true, false}) {
        fSizes.reads = 0;
        fSizes.failAfter = 2;
        RSequentialReader::Options options;
        options.bufferSize = 16384;
        options.readAhead = readAhead;
        RSequentialReader reader(file, 0, kFileSize, {}, options);
        RSequentialReader::Span span;
        Rint64 delivered = 0;
        while (reader.Next(&span))
            delivered += span.size;
        EXPECT_EQ(-1, reader.GetError()) << readAhead;
        EXPECT_LE(delivered, 2 * 16384) << readAhead;
        fSizes.failAfter = -1;
    }
}

// A range the file no longer holds (it shrank since the pass was planned) fails the same way.
TEST_F(SequentialReader, RangePastTheEndIsAnError)
{
    RFile* file = OpenBytes(QStringLiteral("short.bin"), RandomBytes(1000, 6));
    RSequentialReader reader(file, 500, 1000);
    RSequentialReader::Span span;
    EXPECT_FALSE(reader.Next(&span));
    EXPECT_EQ(-1, reader.GetError());
}

// Dropping the pages behind a long pass changes nothing of what it reads.
TEST_F(SequentialReader, DropBehindReadsTheSameBytes)
{
    RFile* file = EditedFile();
    const Rint64 saved = RSequentialReader::GetDropBehindBytes();
    RSequentialReader::SetDropBehindBytes(0);
    RSequentialReader reader(file, 0, file->GetSize());
    const QByteArray got = ReadAll(reader, file->GetSize());
    RSequentialReader::SetDropBehindBytes(saved);
    EXPECT_TRUE(got == fModel);
}

// Stopping mid-way (a cancelled pass) returns at once, even with the filling thread waiting for a buffer.
TEST_F(SequentialReader, StopEndsAWaitingPass)
{
    RFile* file = OpenBytes(QStringLiteral("stop.bin"), RandomBytes(kFileSize, 7));
    RSequentialReader::Options options;
    options.buffers = 2;
    options.bufferSize = 4096;
    auto reader =
        std::make_unique<RSequentialReader>(file, 0, kFileSize, std::vector<std::pair<Rint64, Rint64>>(), options);
    RSequentialReader::Span span;
    ASSERT_TRUE(reader->Acquire(&span));
    reader->Stop();
    RSequentialReader::Span next;
    EXPECT_FALSE(reader->Acquire(&next));
    reader.reset();
}

} // namespace
