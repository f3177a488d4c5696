#include "SaveFixture.h"

#include <atomic>
#include <thread>

namespace {

// Saves of a file whose history shares more with it than unlinking may copy out, so that the save drops the
// oldest operations (and destroys their stores) while it walks the open files.
class SaveHistoryTrim : public SaveFixture
{
protected:
    static constexpr Rint64 kSize = Rint64(64) << 20;
    static constexpr Rint64 kCut = Rint64(10) << 20;
    static constexpr int kDeletes = 6;

    // A file of kSize bytes with kDeletes deletes of kCut bytes at its start; each state is kept, oldest first.
    RFile* PrepareDeletes()
    {
        fOriginal = RandomBytes(kSize, 5);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        RFile* file = OpenFile(fPath);
        fStates.assign(1, ToVector(fOriginal));
        for (int i = 0; i < kDeletes; ++i) {
            EXPECT_EQ(kCut, file->DeleteBytes(0, kCut, 1));
            std::vector<uint8_t> next = fStates.back();
            next.erase(next.begin(), next.begin() + kCut);
            fStates.push_back(std::move(next));
        }
        fModel = fStates.back();
        return file;
    }

    std::vector<std::vector<uint8_t>> fStates;
};

enum TrimWay
{
    kQuickSave,
    kUnlinkThenSaveAs
};

TEST_F(SaveHistoryTrim, SaveDropsTheOldestHistoryAndTheRestStillUndoes)
{
    struct Case
    {
        const char* name;
        int way;
    };
    const Case cases[] = {{"save in place", kQuickSave}, {"unlink, then save as", kUnlinkThenSaveAs}};
    const QString other = fDir.Path(QStringLiteral("copy.bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = PrepareDeletes();
        ASSERT_EQ(kDeletes, file->GetUndoStack()->GetUndoCount());
        // The history shares all its bytes with the file; only what fits in the limit survives the unlinking.
        const int kept = int(RUndoStack::kUnlinkLimit / kCut);
        EXPECT_EQ(kept * kCut, file->BytesToUnlinkFile());
        if (c.way == kQuickSave) {
            ASSERT_EQ(0, file->QuickSave(QString(), nullptr));
            EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        } else {
            ASSERT_EQ(0, file->UnlinkFile(0));
            ASSERT_EQ(0, file->SaveFile(other, nullptr));
            EXPECT_TRUE(ModelBytes() == ReadAll(other));
            EXPECT_TRUE(fOriginal == ReadAll(fPath));
        }
        EXPECT_EQ(kept, file->GetUndoStack()->GetUndoCount());
        EXPECT_EQ(0, file->BytesToUnlinkFile());
        EXPECT_EQ(QStringList(),
                  Strays(fDir.Path(QString()), {QStringLiteral("data.bin"), QStringLiteral("copy.bin")}));
        if (c.way == kQuickSave) {
            file->ClearEditStack();
            ASSERT_EQ(0, file->ReopenFile(0));
        }
        for (int i = 0; i < kept; ++i) {
            ASSERT_EQ(1, file->Undo());
            EXPECT_TRUE(fStates[size_t(kDeletes - 1 - i)] == Read(file)) << "undo " << i;
            EXPECT_EQ(1, file->IsModified());
        }
        EXPECT_EQ(0, file->Undo());
        for (int i = 0; i < kept; ++i)
            ASSERT_EQ(1, file->Redo());
        EXPECT_TRUE(fModel == Read(file));
        Close(file);
    }
}

TEST_F(SaveHistoryTrim, WalksOverOpenFilesSurviveStoresGoingOnAnotherThread)
{
    // One thread edits, undoes and redoes big ranges, which makes and destroys stores; this one meanwhile runs
    // every walk over the open files.
    RFile* edited = OpenBytes(QStringLiteral("edited.bin"), RandomBytes(1 << 20, 8));
    RFile* walker = OpenBytes(QStringLiteral("walker.bin"), RandomBytes(1 << 16, 9));
    std::atomic<bool> done{false};
    std::atomic<bool> walking{false};
    std::thread editor([&]() {
        // The edits begin once the walks have: the two overlap however a busy machine schedules the threads.
        walking.wait(false);
        std::mt19937 random(4);
        for (int i = 0; i < 300; ++i) {
            const Rint64 at = Rint64(random() % (1 << 19));
            switch (random() % 4) {
            case 0:
                edited->DeleteBytes(at, 0x6000, 1);
                break;
            case 1:
                edited->InsertFromFile(at, walker->GetSize(), walker, 1);
                break;
            case 2:
                edited->Undo();
                break;
            default:
                edited->Redo();
                break;
            }
        }
        done = true;
    });
    do {
        walking = true;
        walking.notify_one();
        EXPECT_EQ(0, walker->UnlinkFile(0));
        walker->BytesToUnlinkFile();
        walker->IsFileLinked();
        gCache->CalculateUsedRanges();
        {
            // Destroying a file walks the others to unlink them.
            std::unique_ptr<RFile> temporary(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
            temporary->InsertFromFile(0, walker->GetSize(), walker, -1);
        }
    } while (!done);
    editor.join();
    ExpectValidList(edited);
    EXPECT_EQ(Rint64(1 << 16), walker->GetSize());
}

} // namespace
