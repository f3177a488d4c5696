#include "DataEngineFixture.h"
#include "MessagesTestSupport.h"
#include "RFileListener.h"
#include "RFileViewBase.h"

#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using PieceTableOpen = EngineFixture;

TEST_F(PieceTableOpen, OneBlockOverTheSourceAndNothingRead)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(3 * 0x4000 + 7, 1));
    ASSERT_EQ(1, file->GetBlockCount());
    RBlock* block = file->GetFirstBlock();
    EXPECT_EQ(0, block->GetPosition());
    EXPECT_EQ(3 * 0x4000 + 7, block->size);
    EXPECT_EQ(file->GetID(), block->sourceID);
    EXPECT_EQ(0, block->sourceOffset);
    EXPECT_FALSE(block->IsLoaded());
    EXPECT_EQ(0, fIO.reads.load());
    EXPECT_EQ(file->GetSize(), file->GetSizeAtOpen());
    EXPECT_FALSE(file->IsReadOnly());
    EXPECT_TRUE(file->IsWritable());
}

TEST_F(PieceTableOpen, EmptyAndClearedFilesHaveOneEmptyBlock)
{
    RFile* empty = OpenBytes(QStringLiteral("empty.bin"), QByteArray());
    RFile* full = OpenBytes(QStringLiteral("full.bin"), RandomBytes(100000, 2));
    unsigned char byte = 0;
    full->ReadBytes(50000, 1, &byte, 1);
    ASSERT_GT(full->GetBlockCount(), 1);
    full->ClearFile();
    std::unique_ptr<RFile> created(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));

    for (RFile* file : {empty, full, created.get()}) {
        EXPECT_EQ(0, file->GetSize());
        ASSERT_EQ(1, file->GetBlockCount());
        EXPECT_EQ(0, file->GetFirstBlock()->size);
        EXPECT_EQ(0, file->ReadBytes(0, 10, &byte, 1));
        EXPECT_EQ(0, file->ReadBytes(0, 10, &byte, 0));
    }
}

class PieceTableReadBytes : public EngineFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(PieceTableReadBytes, ClipsAndRefuses)
{
    const QByteArray bytes = RandomBytes(0x9000, 3);
    RFile* file = OpenBytes(QStringLiteral("r.bin"), bytes);
    const Rint64 size = bytes.size();
    struct Case
    {
        Rint64 position, count, expect, from;
    };
    const Case cases[] = {
        {-5, 10, 10, 0},              // negative position reads from 0
        {size, 1, 0, 0},              // at the end
        {size + 100, 1, 0, 0},        // beyond it
        {10, 0, 0, 0},                // count 0
        {10, -3, 0, 0},               // negative count
        {size - 4, 100, 4, size - 4}, // clipped at the end
        {0x3FF0, 0x20, 0x20, 0x3FF0}, // across a piece boundary
        {0, size, size, 0},
    };
    QByteArray out(qsizetype(size + 200), '\xAA');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
        out.fill('\xAA');
        const Rint64 got =
            file->ReadBytes(c.position, c.count, reinterpret_cast<unsigned char*>(out.data()), GetParam());
        ASSERT_EQ(c.expect, got);
        EXPECT_EQ(bytes.mid(c.from, c.expect), out.left(c.expect));
        EXPECT_EQ('\xAA', out.at(c.expect)); // nothing written past what was returned
        ExpectValidList(file);
    }
    EXPECT_EQ(file->GetFirstBlock()->previous, file->FindBlock(size));
    EXPECT_EQ(file->GetFirstBlock()->previous, file->FindBlock(size + 1000));
}

INSTANTIATE_TEST_SUITE_P(PieceTableCacheOnAndOff, PieceTableReadBytes, ::testing::Values(1, 0));

using PieceTableGranularity = EngineFixture;

TEST_F(PieceTableGranularity, OneByteAtPieceBoundaryLoadsOnlyItsPiece)
{
    const QByteArray bytes = RandomBytes(0x4001, 4);
    RFile* file = OpenBytes(QStringLiteral("g.bin"), bytes);
    unsigned char byte = 0;
    ASSERT_EQ(1, file->ReadBytes(0x4000, 1, &byte, 1));
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(0x4000)), byte);
    ASSERT_EQ(2, file->GetBlockCount());
    RBlock* first = file->GetFirstBlock();
    EXPECT_EQ(0x4000, first->size);
    EXPECT_FALSE(first->IsLoaded());
    EXPECT_EQ(1, first->next->size);
    EXPECT_EQ(0x4000, first->next->sourceOffset);
    EXPECT_TRUE(first->next->IsLoaded());
    EXPECT_TRUE(first->next->IsInCache());
    EXPECT_EQ(1, gCache->GetBytesInMemory());
}

TEST_F(PieceTableGranularity, PiecesAlignToTheBlockStartAndTheFirstBlockMoves)
{
    RFile* file = OpenBytes(QStringLiteral("g.bin"), RandomBytes(0x10000, 5));
    unsigned char byte = 0;
    file->ReadBytes(0x9001, 1, &byte, 1);
    ASSERT_EQ(3, file->GetBlockCount());
    RBlock* first = file->GetFirstBlock();
    EXPECT_EQ(0x8000, first->size);
    EXPECT_EQ(0x4000, first->next->size);
    EXPECT_TRUE(first->next->IsLoaded());
    ExpectValidList(file);
}

TEST_F(PieceTableGranularity, OversizedLoadIsRefused)
{
    gSuppressErrors = false;
    BoxCloser closer;
    RFile* file = OpenBytes(QStringLiteral("big.bin"), QByteArray(0x100000, 'x'));
    RBlock* block = file->GetFirstBlock();
    file->Lock();
    EXPECT_EQ(-101, block->Read());
    file->Unlock();
    EXPECT_FALSE(block->IsInCache());
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_TRUE(closer.seen[0].text.endsWith(QStringLiteral("Internal Error: Read block size")));
}

using PieceTableRandomRead = EngineFixture;

TEST_F(PieceTableRandomRead, MatchesTheBytesAndKeepsTheList)
{
    const Rint64 size = 64 << 20;
    const QByteArray bytes = RandomBytes(size, 6);
    RFile* file = OpenBytes(QStringLiteral("random.bin"), bytes);
    gCache->SetMemLimit(4 << 20);
    std::mt19937 random(7);
    QByteArray out(0x30000, 0);
    for (int i = 0; i < 1500; ++i) {
        const Rint64 position = Rint64(random() % Ruint64(size + 100)) - 50;
        const Rint64 count = Rint64(random() % 0x30000);
        const int useCache = int(random() % 4 != 0);
        const Rint64 got = file->ReadBytes(position, count, reinterpret_cast<unsigned char*>(out.data()), useCache);
        const Rint64 from = std::max<Rint64>(position, 0);
        const Rint64 expect = from >= size ? 0 : std::min(count, size - from);
        ASSERT_EQ(expect, got) << "read " << i;
        ASSERT_TRUE(out.left(got) == bytes.mid(from, got)) << "read " << i;
        ASSERT_NO_FATAL_FAILURE(ExpectValidList(file));
        ASSERT_LE(gCache->GetBytesInMemory(), gCache->GetMemLimit());
    }
}

// Records every call the engine makes, in order, with the thread and whether the file's lock was free.
class RecordingView : public RFileListener, public RFileViewBase
{
public:
    explicit RecordingView(RFile* file, int toEnd = 0) : fFile(file), fToEnd(toEnd) {}

    struct Call
    {
        std::string what;
        Rint64 a = 0;
        Rint64 b = 0;
    };
    std::vector<Call> calls;
    bool queued = false;
    bool lockWasHeld = false;
    std::thread::id thread;

    void SetDirty(bool) override { Record("SetDirty"); }
    int UpdateRanges(int kind, Rint64 position, Rint64 count) override
    {
        Record("UpdateRanges", kind, position + count);
        return fToEnd;
    }
    void QueuedInvalidateRange(Rint64 start, Rint64 end) override { Record("QueuedInvalidateRange", start, end); }
    void SetQueuedInvalidate(bool on) override { queued = on; }
    bool IsQueuedInvalidate() const override { return queued; }
    void CheckQueuedInvalidate(bool force) override { Record("CheckQueuedInvalidate", force); }
    void UpdateTitle() override { Record("UpdateTitle"); }
    void ApplyInterface(int) override {}
    void LocateRepositoryID() override {}
    void SetSelection(Rint64 start, Rint64 size, int, int, int) override { Record("SetSelection", start, size); }
    void SetCursor(Rint64 position, int, int area, int scroll, int navReason) override
    {
        Record("SetCursor", position, scroll);
        EXPECT_EQ(-1, area);
        EXPECT_EQ(-1, navReason);
    }
    void UpdateMenuEditUndo() override {}
    void TriggerAutoRecovery() override {}
    void UpdateInspector() override {}
    void SetEndian(int) override {}
    Rint64 GetSelStart() const override { return 0; }
    Rint64 GetSelSize() const override { return 0; }
    int ExportToFile(RFile*, Rint64, Rint64, int, RFile*) override { return 0; }
    int InsertTempFile(RFile*, Rint64, Rint64, int, int) override { return 0; }

private:
    void Record(const char* what, Rint64 a = 0, Rint64 b = 0)
    {
        thread = std::this_thread::get_id();
        // Another thread must be able to take the byte lock: the engine calls views without holding it.
        bool free = false;
        std::thread probe([&] {
            free = fFile->TryLock();
            if (free)
                fFile->Unlock();
        });
        probe.join();
        lockWasHeld = lockWasHeld || !free;
        calls.push_back({what, a, b});
    }

    RFile* fFile;
    int fToEnd;
};

using PieceTableViews = EngineFixture;

TEST_F(PieceTableViews, UpdateEditorsOrderAndRepaintRanges)
{
    RFile* file = OpenBytes(QStringLiteral("v.bin"), QByteArray(1000, 'v'));
    struct Case
    {
        int kind;
        int toEnd;
        bool queued;
        Rint64 start, end;
    };
    const Case cases[] = {
        {3, 0, false, 100, 110}, {3, 1, false, 100, 1000}, {1, 0, false, 100, 1000}, {2, 0, false, 100, 1000},
        {3, 0, true, 100, 110},  {2, 1, true, 100, 1000},  {3, 1, true, 100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " toEnd " << c.toEnd << " queued " << c.queued);
        RecordingView view(file, c.toEnd);
        view.queued = c.queued;
        file->AddView(&view);
        file->UpdateEditors(c.kind, 100, 10);
        file->RemoveView(&view);
        ASSERT_EQ(3u, view.calls.size());
        EXPECT_EQ("SetDirty", view.calls[0].what);
        EXPECT_EQ("UpdateRanges", view.calls[1].what);
        EXPECT_EQ(c.kind, view.calls[1].a);
        EXPECT_EQ("QueuedInvalidateRange", view.calls[2].what);
        EXPECT_EQ(c.start, view.calls[2].a);
        EXPECT_EQ(c.end, view.calls[2].b);
        EXPECT_FALSE(view.lockWasHeld);
        EXPECT_EQ(std::this_thread::get_id(), view.thread);
    }
}

TEST_F(PieceTableViews, EveryViewHearsOnTheEditingThread)
{
    RFile* file = OpenBytes(QStringLiteral("v.bin"), QByteArray(1000, 'v'));
    RecordingView first(file);
    RecordingView second(file);
    file->AddView(&first);
    file->AddView(&second);
    std::thread::id editor;
    std::thread worker([&] {
        editor = std::this_thread::get_id();
        file->UpdateEditors(3, 5, 1);
        file->UpdateAllCursors(7, 1);
        file->UpdateAllCursors(8, 0);
        file->UpdateAllSelections(2, 3);
    });
    worker.join();
    for (RecordingView* view : {&first, &second}) {
        EXPECT_EQ(editor, view->thread);
        ASSERT_EQ(6u, view->calls.size());
        EXPECT_EQ(3, view->calls[3].b); // scroll mode: minimal, at once
        EXPECT_EQ(5, view->calls[4].b);
        EXPECT_EQ("SetSelection", view->calls[5].what);
    }
    file->SetModified(1);
    file->SetModified(1); // unchanged: no second refresh
    EXPECT_EQ("UpdateTitle", first.calls.back().what);
    EXPECT_EQ(7u, first.calls.size());
}

// Hears bytes only, as a listener without a window would.
class ByteListener : public RFileListener
{
public:
    std::vector<std::string> calls;
    bool queued = false;

    void SetDirty(bool) override { calls.push_back("SetDirty"); }
    int UpdateRanges(int, Rint64, Rint64) override
    {
        calls.push_back("UpdateRanges");
        return 0;
    }
    void QueuedInvalidateRange(Rint64, Rint64) override { calls.push_back("QueuedInvalidateRange"); }
    void SetQueuedInvalidate(bool on) override { queued = on; }
    bool IsQueuedInvalidate() const override { return queued; }
    void CheckQueuedInvalidate(bool) override { calls.push_back("CheckQueuedInvalidate"); }
};

TEST_F(PieceTableViews, BytesGoToListenersAndRequestsToViews)
{
    RFile* file = OpenBytes(QStringLiteral("v.bin"), QByteArray(100, 'v'));
    ByteListener listener;
    RecordingView view(file);
    file->AddListener(&listener);
    file->AddView(&view); // a window hears bytes too
    ASSERT_EQ(2u, file->GetListeners().size());
    ASSERT_EQ(1u, file->GetViews().size());

    ASSERT_EQ(1, file->ChangeBytes(3, 1, nullptr, 0x41, 1));
    file->SetQueuedInvalidate(true);
    file->CheckQueuedInvalidate();
    file->UpdateAllTitles();
    const std::vector<std::string> bytes = {"SetDirty", "UpdateRanges", "QueuedInvalidateRange",
                                            "CheckQueuedInvalidate"};
    EXPECT_EQ(bytes, listener.calls);
    EXPECT_TRUE(listener.queued);
    std::vector<std::string> viewCalls;
    for (const RecordingView::Call& call : view.calls)
        viewCalls.push_back(call.what);
    // The edit marked the file modified, which retitles the window; the listener has no title.
    EXPECT_EQ((std::vector<std::string>{"SetDirty", "UpdateRanges", "QueuedInvalidateRange", "UpdateTitle",
                                        "CheckQueuedInvalidate", "UpdateTitle"}),
              viewCalls);

    // Leaving takes the window off both lists; the listener stays.
    file->RemoveView(&view);
    EXPECT_TRUE(file->GetViews().empty());
    EXPECT_EQ(std::vector<RFileListener*>{&listener}, file->GetListeners());
    file->UpdateEditors(RFileListener::kEditChange, 0, 1);
    EXPECT_EQ(6u, view.calls.size());
    EXPECT_EQ(7u, listener.calls.size());
    file->RemoveListener(&listener);
}

using PieceTableFind = EngineFixture;

TEST_F(PieceTableFind, FindsAcrossReadWindows)
{
    const char* pattern = "needle-in-hay";
    const Rint64 n = Rint64(strlen(pattern));
    QByteArray bytes(40000, 'h');
    // The first window is n + 8096 bytes long; this match starts 3 bytes before its end.
    const Rint64 at = 8096 + n - 3;
    bytes.replace(at, n, pattern);
    RFile* file = OpenBytes(QStringLiteral("f.bin"), bytes);
    EXPECT_EQ(at, file->SimpleFind(pattern));
    EXPECT_EQ(-1, file->SimpleFind("absent"));
    EXPECT_EQ(0, file->SimpleFind("hhh"));

    RFile* tiny = OpenBytes(QStringLiteral("tiny.bin"), QByteArray("abc"));
    EXPECT_EQ(-1, tiny->SimpleFind("abcd"));
    EXPECT_EQ(1, tiny->SimpleFind("bc"));
}

TEST_F(PieceTableFind, FindsBeyondFourGiBInASparseFile)
{
    const QString path = fDir.Path(QStringLiteral("sparse.bin"));
    const Rint64 at = (Rint64(1) << 32) + 12345;
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(0, ::ftruncate(fd, at + 100000));
        ASSERT_EQ(6, ::pwrite(fd, "marker", 6, at));
        ::close(fd);
    }
    RFile* file = OpenFile(path);
    EXPECT_EQ(at, file->SimpleFind("marker"));
    EXPECT_EQ(1, file->GetBlockCount());
}

using PieceTableRegistry = EngineFixture;

TEST_F(PieceTableRegistry, ThreadsGetUniqueIdsAndFreedSlotsAreReused)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 125;
    std::vector<std::vector<RFile*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
                made[t].push_back(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> ids;
    for (auto& list : made) {
        for (RFile* file : list) {
            EXPECT_GE(file->GetID(), 1);
            EXPECT_EQ(file, RFile::GetFileByID(file->GetID()));
            ids.insert(file->GetID());
        }
    }
    EXPECT_EQ(size_t(kThreads * kPerThread), ids.size());
    EXPECT_EQ(size_t(kThreads * kPerThread), RFile::GetOpenFiles().size());

    RFile* freed = made[3][10];
    const int freedID = freed->GetID();
    delete freed;
    made[3][10] = nullptr;
    EXPECT_EQ(nullptr, RFile::GetFileByID(freedID));
    std::unique_ptr<RFile> reuser(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    EXPECT_EQ(freedID, reuser->GetID());
    EXPECT_EQ(nullptr, RFile::GetFileByID(0)); // the swap file's slot is never handed out
    for (auto& list : made)
        for (RFile* file : list)
            delete file;
}

TEST_F(PieceTableRegistry, NewFilesTakeTheLowestFreeId)
{
    std::vector<std::unique_ptr<RFile>> files;
    for (int i = 0; i < 6; ++i)
        files.emplace_back(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    std::vector<int> freed;
    for (int i : {4, 1, 5}) { // the last one too
        freed.push_back(files[size_t(i)]->GetID());
        files[size_t(i)].reset();
    }
    std::sort(freed.begin(), freed.end());
    for (int id : freed) {
        files.emplace_back(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        EXPECT_EQ(id, files.back()->GetID());
    }
    const int last = files.back()->GetID();
    files.pop_back();
    files.emplace_back(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    EXPECT_EQ(last, files.back()->GetID());
}

TEST_F(PieceTableRegistry, DestroyingASourceFileKeepsTheBytesOfFilesThatReadThroughIt)
{
    const QByteArray original = RandomBytes(0x9000, 8);
    RFile* source = OpenBytes(QStringLiteral("src.bin"), original);
    auto linked = std::make_unique<TestFile>(RFile::kTemporary);
    {
        std::lock_guard<std::recursive_mutex> lock(linked->GetByteLock());
        RBlock* block = linked->GetFirstBlock();
        block->sourceID = source->GetID();
        block->sourceOffset = 0;
        block->size = original.size();
        linked->SetSize(original.size());
    }
    const int sourceID = source->GetID();
    fFiles.clear(); // destroys the source
    RFile* other = OpenBytes(QStringLiteral("other.bin"), QByteArray(0x9000, 'o'));
    EXPECT_EQ(sourceID, other->GetID());
    QByteArray out(original.size(), 0);
    ASSERT_EQ(original.size(), linked->ReadBytes(0, out.size(), reinterpret_cast<unsigned char*>(out.data()), 0));
    EXPECT_EQ(original, out);
    ExpectValidList(linked.get());
}

} // namespace
