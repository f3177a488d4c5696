#include "LinefeedsFixture.h"

#include <QString>
#include <random>
#include <thread>

namespace {

// A reader on its own thread, as the syntax threads are: under the file lock and then the index lock it checks
// that what it sees is one whole index (starts ascending, each line found again by its start, the count the sum
// of its blocks), and it reads lines through the unlocked-by-the-caller queries too.
struct Reader
{
    RFile* file;
    RLinefeeds* index;
    std::atomic<bool>& stop;
    std::atomic<long> checks{0};
    std::atomic<int> broken{0};

    void Run()
    {
        std::mt19937 random(7);
        unsigned char* buffer = nullptr;
        Rint64 bufferSize = 0;
        while (!stop.load()) {
            {
                file->Lock();
                index->GetLock()->lock();
                const Rint64 lines = index->GetNumLines();
                if (lines > 0) {
                    const Rint64 line = Rint64(random() % Ruint64(lines));
                    const Rint64 start = index->GetLineAddress(line);
                    const Rint64 next = line + 1 < lines ? index->GetLineAddress(line + 1) : file->GetSize();
                    const int kind = index->GetLineType(line);
                    if (start < 0 || next < start || index->GetLineNumber(start) != line || kind < 0 ||
                        (line + 1 == lines && kind != 0) || index->CheckBlocks() != 0)
                        ++broken;
                }
                index->GetLock()->unlock();
                file->Unlock();
            }
            // Queries that lock for themselves, between the edits.
            const Rint64 lines = index->GetNumLines();
            if (lines > 0) {
                Rint64 start = 0, length = 0;
                index->ReadLine(Rint64(random() % Ruint64(lines)), &start, &length, &buffer, &bufferSize, nullptr);
                QString text;
                index->ReadLine(Rint64(random() % Ruint64(lines)), &text, kAnsiSet, 40);
                index->GetLineNumber(Rint64(random() % Ruint64(file->GetSize() + 1)));
            }
            ++checks;
        }
        delete[] buffer;
    }
};

class LinefeedsThreads : public LinefeedsFixture
{
};

TEST_F(LinefeedsThreads, ReaderNeverSeesAHalfMovedIndex)
{
    std::mt19937 random(99);
    std::vector<uint8_t> model;
    for (int i = 0; i < 20000; ++i)
        model.push_back(random() % 7 == 0 ? 0x0A : random() % 11 == 0 ? 0x0D : uint8_t('a' + random() % 26));
    RFile* file = OpenBytes(model);
    RLinefeeds* index = Index(file, kAnsiSet);
    std::atomic<bool> stop{false};
    Reader reader{file, index, stop};
    std::thread thread([&] { reader.Run(); });

    const std::vector<uint8_t> pieces[] = {Hex({0x0A}), Hex({0x0D}), Hex({'x', 0x0D, 0x0A, 'y'}), Hex({'q'})};
    // The writer waits for the reader's progress, never for time: every few steps the reader must have finished
    // another check, so the two really interleave however the machine schedules them.
    auto waitForReader = [&reader](long seen) {
        while (reader.checks.load() <= seen)
            std::this_thread::yield();
    };
    for (int step = 0; step < 600; ++step) {
        if (step % 20 == 0)
            waitForReader(reader.checks.load());
        const Rint64 size = file->GetSize();
        const Rint64 position = Rint64(random() % Ruint64(size + 1));
        // Like the document: the file's byte lock spans the edit and the index update, so a reader never meets
        // a file newer than its index.
        file->Lock();
        if (step % 3 == 0 && size > 10) {
            const Rint64 count = std::min<Rint64>(1 + random() % 300, size - position);
            if (count > 0 && file->DeleteBytes(position, count, -1) == count)
                index->DeleteBytes(position, count);
        } else {
            const std::vector<uint8_t>& bytes = pieces[random() % 4];
            if (file->InsertBytes(position, Rint64(bytes.size()), bytes.data(), 0, -1) == Rint64(bytes.size()))
                index->InsertBytes(position, Rint64(bytes.size()));
        }
        file->Unlock();
        // A change of group rescans the whole file while the reader runs.
        if (step % 100 == 50) {
            EXPECT_EQ(1, index->SetCharSet(kEbcdicSet, 0));
            EXPECT_EQ(1, index->SetCharSet(kAnsiSet, 0));
        }
    }
    stop = true;
    thread.join();
    EXPECT_EQ(0, reader.broken.load());
    EXPECT_GT(reader.checks.load(), 0);
    std::vector<uint8_t> bytes(size_t(file->GetSize()));
    ASSERT_EQ(file->GetSize(), file->ReadBytes(0, file->GetSize(), bytes.data(), 0));
    EXPECT_TRUE(SameLines(NaiveScan(bytes, 0, 0), LinesOf(index)));
}

} // namespace
