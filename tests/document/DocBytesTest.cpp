// Bytes and colours as the editors get them: the cached window and its file reads, the colour layers in their
// order, the locked find range through edits, and the repaint queue.

#include "DocumentFixture.h"
#include "RCompile.h"
#include "RDataEngine.h"
#include "RHighlight.h"
#include "RRangeList.h"
#include "TurnEvents.h"

#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr Rint64 kMiBytes = 1 << 20;

class DocBytes : public DocumentFixture
{
protected:
    // One row request through the editors' data signal; the bytes, and the colours when asked.
    std::vector<uchar> Request(TFormEdit* document, Rint64 pos, int count, std::vector<RTextColor>* colors = nullptr)
    {
        std::vector<uchar> bytes(static_cast<size_t>(count));
        std::vector<RColor> fore(static_cast<size_t>(count)), back(static_cast<size_t>(count));
        document->EditorGetHexData(Ruint64(pos), count, bytes.data(), colors ? fore.data() : nullptr,
                                   colors ? back.data() : nullptr);
        if (colors) {
            colors->clear();
            for (int i = 0; i < count; ++i)
                colors->push_back({fore[size_t(i)], back[size_t(i)]});
        }
        return bytes;
    }

    // A document whose window reads past the block cache, so that every refill is one read of the source.
    TFormEdit* Counted(int size)
    {
        TFormEdit* document = OpenDocument(Counting(size));
        document->SetReadThroughCache(0);
        fIO.reads = 0;
        fIO.bytesRead = 0;
        return document;
    }
};

TEST_F(DocBytes, WindowPlacement)
{
    const QByteArray bytes = Counting(10000);
    TFormEdit* document = Counted(bytes.size());
    struct Case
    {
        Rint64 pos;
        int count;
        Rint64 start;
        int size;
    };
    const Case cases[] = {
        {0, 16, 0, 2048},       // at the start
        {5000, 16, 4318, 2048}, // a third of the window before the request
        {9990, 10, 9308, 692},  // near the end only what is there
        {600, 2000, 600, 2048}, // a request past the window's end starts the window at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        document->SetDirty(true);
        const int readsBefore = fIO.reads;
        const Rint64 bytesBefore = fIO.bytesRead;
        const std::vector<uchar> got = Request(document, c.pos, c.count);
        EXPECT_EQ(c.start, document->GetDataStart());
        EXPECT_EQ(c.size, document->GetWindowSize());
        EXPECT_EQ(readsBefore + 1, fIO.reads);
        EXPECT_EQ(bytesBefore + c.size, fIO.bytesRead);
        EXPECT_EQ(0, std::memcmp(got.data(), bytes.constData() + c.pos, size_t(c.count)));
    }
}

TEST_F(DocBytes, WideRequestGrowsTheWindowForGood)
{
    const QByteArray bytes = Counting(20000);
    TFormEdit* document = Counted(bytes.size());
    const std::vector<uchar> wide = Request(document, 1000, 3000);
    EXPECT_EQ(3000, document->GetDataCapacity());
    EXPECT_EQ(0, std::memcmp(wide.data(), bytes.constData() + 1000, wide.size()));
    document->SetDirty(true);
    Request(document, 10000, 16);
    EXPECT_EQ(3000, document->GetDataCapacity());
    EXPECT_EQ(3000, document->GetWindowSize());
    EXPECT_EQ(10000 - 1000, document->GetDataStart());
}

// A byte read of a long row grows the buffers; colouring them whole for every row of a long line cost more than
// drawing it, so a coloured window keeps the first size unless the request itself is wider.
TEST_F(DocBytes, ColouredWindowKeepsItsFirstSizeAfterAWideRead)
{
    TFormEdit* document = Counted(20000);
    Request(document, 1000, 3000);
    ASSERT_EQ(3000, document->GetDataCapacity());
    std::vector<RTextColor> colors;
    struct Case
    {
        const char* name;
        Rint64 pos;
        int count;
        Rint64 start;
        int size;
    };
    const Case cases[] = {
        {"outside the window", 10000, 16, 10000 - 2048 / 3, 2048},
        {"inside a window a byte read left", 1500, 16, 1500 - 2048 / 3, 2048},
        {"a wider request starts the window at it", 5000, 2500, 5000, 2500},
    };
    const QByteArray bytes = Counting(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request(document, 1000, 3000); // the window of a byte read, [0, 3000)
        const std::vector<uchar> got = Request(document, c.pos, c.count, &colors);
        EXPECT_EQ(c.start, document->GetDataStart());
        EXPECT_EQ(c.size, document->GetWindowSize());
        EXPECT_FALSE(document->IsColorsDirty());
        EXPECT_EQ(0, std::memcmp(got.data(), bytes.constData() + c.pos, size_t(c.count)));
    }
    EXPECT_EQ(3000, document->GetDataCapacity());
    // Bytes alone still take the whole buffer.
    Request(document, 15000, 16);
    EXPECT_EQ(3000, document->GetWindowSize());
}

TEST_F(DocBytes, ScreenOfRowsReadsOncePerWindow)
{
    TFormEdit* document = Counted(1 << 20);
    for (int rowBytes : {16, 32, 64}) {
        SCOPED_TRACE(rowBytes);
        document->SetDirty(true);
        fIO.reads = 0;
        std::vector<RTextColor> colors;
        for (int row = 0; row < 64; ++row)
            Request(document, 100000 + Rint64(row) * rowBytes, rowBytes, &colors);
        // The window reaches two thirds of its size ahead, so going down it rereads once per 1365 bytes; a
        // screen of 16-byte rows is one read.
        const int step = 2048 - 2048 / 3;
        EXPECT_LE(fIO.reads.load(), 1 + (64 * rowBytes + step - 1) / step);
        if (rowBytes == 16) {
            EXPECT_EQ(1, fIO.reads.load());
        }
        // Scrolling back up a little stays inside the window.
        const int reads = fIO.reads;
        Request(document, 100000 + 63 * rowBytes - 300, rowBytes, &colors);
        EXPECT_EQ(reads, fIO.reads);
    }
}

TEST_F(DocBytes, ColourChangeReadsNothing)
{
    TFormEdit* document = Counted(8192);
    std::vector<RTextColor> colors;
    Request(document, 100, 16, &colors);
    EXPECT_EQ(RTextColor(-1, -1), colors[0]);
    const int reads = fIO.reads;
    const RTextColor find(0x111, 0x222);
    document->SetFindRanges(FindHits(find));
    Request(document, 100, 16, &colors);
    EXPECT_EQ(reads, fIO.reads);
    EXPECT_EQ(find, colors[0]);
    // A byte-only request leaves stale colours for later.
    document->SetFindRanges(nullptr);
    Request(document, 100, 16);
    EXPECT_TRUE(document->IsColorsDirty());
    Request(document, 100, 16, &colors);
    EXPECT_EQ(RTextColor(-1, -1), colors[0]);
    EXPECT_EQ(reads, fIO.reads);
}

TEST_F(DocBytes, EditMarksTheWindowDirty)
{
    TFormEdit* document = Counted(4096);
    Request(document, 0, 16);
    const unsigned char value = 0xAB;
    document->GetFile()->ChangeBytes(5, 1, &value, 0, 1);
    EXPECT_TRUE(document->IsDataDirty());
    EXPECT_EQ(0xAB, Request(document, 0, 16)[5]);
}

// One byte at position 10 with the given layers set up; the colour it gets.
struct LayerCase
{
    const char* name;
    int textMode;
    std::function<void(TFormEdit*, std::vector<std::unique_ptr<RCompile>>&)> setUp;
    RTextColor expected;
};

RTextColor Slot(int fore, int back)
{
    return {SlotColor(fore), SlotColor(back)};
}

RHighlight* Rule(RColor fore, RColor back)
{
    auto* rule = new RHighlight();
    rule->AddRecord(QStringLiteral("0..255"), RTextColor(fore, back));
    rule->fCustomColor = 1;
    rule->fColor = RTextColor(fore, back);
    return rule;
}

void Lock(TFormEdit* document, Rint64 start, Rint64 size)
{
    document->SetLockedFindRange(1);
    document->SetLockedFindSpan(start, size);
}

void Modify(TFormEdit* document)
{
    const unsigned char value = 0x55;
    document->GetFile()->ChangeBytes(10, 1, &value, 0, 1);
}

TEST_F(DocBytes, ColourLayers)
{
    const RTextColor none(-1, -1);
    const RTextColor find(0x1001, 0x1002);
    const RTextColor syntax(0x2001, 0x2002);
    const RTextColor templ(0x3001, 0x3002);
    const RTextColor bookmark(0x4001, 0x4002);
    const RTextColor compare(0x5001, 0x5002);
    const RTextColor modified = R_GetModifiedColor();
    // The modified pair over the find pair: its -1 parts leave the find colour.
    RTextColor modifiedOverFind = find;
    modifiedOverFind.ApplyColor(modified);
    const std::vector<LayerCase> cases = {
        {"nothing", 0, [](TFormEdit*, auto&) {}, none},
        {"locked find range alone", 0, [](TFormEdit* d, auto&) { Lock(d, 5, 10); }, Slot(42, 43)},
        {"locked range ends before the byte", 0, [](TFormEdit* d, auto&) { Lock(d, 0, 10); }, none},
        {"syntax alone", 1, [&](TFormEdit* d, auto&) { d->SetSyntaxTree(new FakeSyntaxTree(syntax)); }, syntax},
        {"template alone", 0, [&](TFormEdit* d, auto&) { d->GetTemplateRanges(1)->AddRange(10, 1, templ); }, templ},
        {"highlight rule alone", 0, [](TFormEdit* d, auto&) { d->GetHighlights().append(Rule(0x61, 0x62)); },
         RTextColor(0x61, 0x62)},
        {"bookmark alone", 0,
         [&](TFormEdit* d, auto&) {
             auto* ranges = new RRangeList();
             ranges->AddRange(8, 4, bookmark);
             d->SetBookmarkRanges(ranges);
         },
         bookmark},
        {"find hits alone", 0, [&](TFormEdit* d, auto&) { d->SetFindRanges(FindHits(find)); }, find},
        {"modified alone, hex", 0, [](TFormEdit* d, auto&) { Modify(d); }, modified},
        {"modified bytes in text mode are not marked", 1, [](TFormEdit* d, auto&) { Modify(d); }, none},
        // Hits found after the edit: an edit inside a hit removes it.
        {"modified over find hits in hex", 0,
         [&](TFormEdit* d, auto&) {
             Modify(d);
             d->SetFindRanges(FindHits(find));
         },
         modifiedOverFind},
        {"find hits over modified in text", 1,
         [&](TFormEdit* d, auto&) {
             Modify(d);
             d->SetFindRanges(FindHits(find));
         },
         find},
        {"the first listed rule wins", 0,
         [](TFormEdit* d, auto&) {
             d->GetHighlights().append(Rule(0x71, 0x72));
             d->GetHighlights().append(Rule(0x81, 0x82));
         },
         RTextColor(0x71, 0x72)},
        {"locked range under everything", 0,
         [&](TFormEdit* d, auto&) {
             Lock(d, 10, 1);
             d->GetTemplateRanges(1)->AddRange(10, 1, templ);
         },
         templ},
        {"a -1 part leaves the colour below", 0,
         [&](TFormEdit* d, auto&) {
             d->GetTemplateRanges(1)->AddRange(10, 1, templ);
             d->SetFindRanges(FindHits(RTextColor(0x999, -1)));
         },
         RTextColor(0x999, templ.back)},
        {"find hits over compare over bookmarks over rules over template over syntax", 1,
         [&](TFormEdit* d, auto&) {
             d->SetSyntaxTree(new FakeSyntaxTree(RTextColor(1, 2)));
             d->GetTemplateRanges(1)->AddRange(10, 1, RTextColor(3, -1));
             d->GetHighlights().append(Rule(-1, 4));
             auto* ranges = new RRangeList();
             ranges->AddRange(10, 1, RTextColor(-1, -1));
             d->SetBookmarkRanges(ranges);
             d->SetFindRanges(FindHits(RTextColor(-1, -1)));
         },
         RTextColor(3, 4)},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenDocument(Counting(64), c.textMode);
        std::vector<std::unique_ptr<RCompile>> owned;
        c.setUp(document, owned);
        std::vector<uchar> bytes(1);
        document->GetFile()->ReadBytes(10, 1, bytes.data(), 1);
        RTextColor color;
        ASSERT_EQ(1, document->ApplyColors(10, 1, bytes.data(), &color));
        EXPECT_EQ(c.expected, color);
        // The editors get the same through the window.
        std::vector<RTextColor> colors;
        Request(document, 10, 1, &colors);
        EXPECT_EQ(c.expected, colors[0]);
    }
}

TEST_F(DocBytes, CompareColoursBySide)
{
    TFormEdit* first = OpenDocument(Counting(64));
    TFormEdit* second = OpenDocument(Counting(64));
    int deleted = 0;
    auto* compare = new FakeCompare(&deleted, RTextColor(1, 1), RTextColor(2, 2));
    compare->SetDocument(0, first);
    compare->SetDocument(1, second);
    first->SetCompare(compare);
    second->SetCompare(compare);
    const uchar byte = 0;
    RTextColor color;
    first->ApplyColors(3, 1, &byte, &color);
    EXPECT_EQ(RTextColor(1, 1), color);
    second->ApplyColors(3, 1, &byte, &color);
    EXPECT_EQ(RTextColor(2, 2), color);
    Close(first);
    Close(second);
    EXPECT_EQ(1, deleted);
}

TEST_F(DocBytes, ApplyColorsLimits)
{
    TFormEdit* document = OpenDocument(Counting(64));
    std::vector<uchar> bytes(100, 0);
    std::vector<RTextColor> colors(100, RTextColor(7, 7));
    EXPECT_EQ(0, document->ApplyColors(0, 0, bytes.data(), colors.data()));
    EXPECT_EQ(0, document->ApplyColors(64, 4, bytes.data(), colors.data()));
    EXPECT_EQ(4, document->ApplyColors(60, 10, bytes.data(), colors.data()));
    EXPECT_EQ(RTextColor(-1, -1), colors[3]);
    EXPECT_EQ(RTextColor(7, 7), colors[4]); // beyond the end: untouched
    EXPECT_EQ(5, document->ApplyColors(-3, 5, bytes.data(), colors.data()));
}

TEST_F(DocBytes, LockedFindRangeFollowsEdits)
{
    struct Case
    {
        const char* name;
        int type;
        Rint64 pos, count;
        Rint64 start, size;
        bool locked;
    };
    // The range is [100, 120).
    const Case cases[] = {
        {"insert before", 2, 50, 5, 105, 20, true},
        {"insert at its first byte", 2, 100, 5, 100, 25, true},
        {"insert at its end", 2, 120, 5, 100, 25, true},
        {"insert after", 2, 121, 5, 100, 20, true},
        {"delete before", 1, 10, 5, 95, 20, true},
        {"delete touching its start", 1, 95, 5, 95, 20, true},
        {"delete inside", 1, 105, 5, 100, 15, true},
        {"delete across its end", 1, 110, 20, 100, 10, true},
        {"delete across its start", 1, 90, 20, 90, 10, true},
        {"delete exactly its bytes", 1, 100, 20, 100, 0, false},
        {"delete more on both sides", 1, 90, 40, 90, 0, false},
        {"delete after it", 1, 120, 10, 100, 20, true},
        {"change in place", 3, 100, 20, 100, 20, true},
    };
    TFormEdit* document = OpenDocument(Counting(64));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->SetLockedFindRange(0);
        Lock(document, 100, 20);
        QSignalSpy repaints(document, &TFormEdit::onInvalidateAll);
        document->UpdateLockedFindRange(c.type, c.pos, c.count);
        EXPECT_EQ(c.start, document->GetLockedFindStart());
        EXPECT_EQ(c.size, document->GetLockedFindSize());
        EXPECT_EQ(c.locked, document->GetLockedFindRange() != 0);
        EXPECT_EQ(c.locked ? 0 : 1, repaints.count());
    }
}

TEST_F(DocBytes, LockedFindRangeThroughFileEdits)
{
    TFormEdit* document = OpenDocument(Counting(200));
    Lock(document, 100, 20);
    std::vector<uchar> bytes(10, 'x');
    document->GetFile()->InsertBytes(0, 10, bytes.data(), 0, 1);
    EXPECT_EQ(110, document->GetLockedFindStart());
    document->GetFile()->ChangeBytes(110, 10, bytes.data(), 0, 1);
    EXPECT_EQ(110, document->GetLockedFindStart());
    EXPECT_EQ(20, document->GetLockedFindSize());
    document->GetFile()->DeleteBytes(105, 30, 1);
    EXPECT_FALSE(document->GetLockedFindRange());
}

// The queue's clock, set by the test.
Ruint64 gNow = 0;
Ruint64 TestClock()
{
    return gNow;
}

class DocBytesQueue : public DocBytes
{
protected:
    void SetUp() override
    {
        DocBytes::SetUp();
        TFormEdit::SetClock(&TestClock);
        gNow = 100000; // the last flush (0) lies long past
    }
    void TearDown() override
    {
        TFormEdit::SetClock(nullptr);
        DocBytes::TearDown();
    }

    static std::vector<std::pair<Rint64, Rint64>> Ranges(const QSignalSpy& spy)
    {
        std::vector<std::pair<Rint64, Rint64>> ranges;
        for (const QList<QVariant>& call : spy)
            ranges.emplace_back(call[0].toLongLong(), call[1].toLongLong());
        return ranges;
    }

    void Change(TFormEdit* document, Rint64 pos)
    {
        const unsigned char value = 1;
        document->GetFile()->ChangeBytes(pos, 1, &value, 0, 1);
    }
};

TEST_F(DocBytesQueue, BurstOfEditsMerges)
{
    TFormEdit* document = OpenDocument(Counting(1000));
    document->SetQueuedInvalidate(true);
    QSignalSpy repaints(document, &TFormEdit::onInvalidateRange);
    QSignalSpy sizes(document, &TFormEdit::onSetDataSize);
    using Ranges = std::vector<std::pair<Rint64, Rint64>>;

    Change(document, 10);
    EXPECT_EQ((Ranges{{10, 11}}), this->Ranges(repaints));
    gNow += 10;
    Change(document, 500);
    gNow += 10;
    Change(document, 20);
    EXPECT_EQ(1, repaints.count());
    gNow += 130; // 150 after the first flush
    Change(document, 30);
    EXPECT_EQ((Ranges{{10, 11}, {20, 501}}), this->Ranges(repaints));
    EXPECT_EQ(2, sizes.count());
    EXPECT_EQ(1000, sizes.back()[0].toLongLong());

    // Switching queueing off flushes what is pending.
    gNow += 5;
    Change(document, 40);
    document->CheckQueuedInvalidate(false);
    EXPECT_EQ(2, repaints.count());
    document->SetQueuedInvalidate(false);
    EXPECT_EQ((Ranges{{10, 11}, {20, 501}, {40, 41}}), this->Ranges(repaints));
    document->SetQueuedInvalidate(false);
    EXPECT_EQ(3, repaints.count());
}

TEST_F(DocBytesQueue, ForcedCheckFlushes)
{
    TFormEdit* document = OpenDocument(Counting(1000));
    document->SetQueuedInvalidate(true);
    QSignalSpy repaints(document, &TFormEdit::onInvalidateRange);
    Change(document, 1);
    gNow += 1;
    Change(document, 7);
    document->CheckQueuedInvalidate(true);
    using Ranges = std::vector<std::pair<Rint64, Rint64>>;
    EXPECT_EQ((Ranges{{1, 2}, {7, 8}}), this->Ranges(repaints));
}

TEST_F(DocBytesQueue, UnqueuedEditsRepaintAtOnce)
{
    TFormEdit* document = OpenDocument(Counting(1000));
    QSignalSpy repaints(document, &TFormEdit::onInvalidateRange);
    QSignalSpy sizes(document, &TFormEdit::onSetDataSize);
    Change(document, 10);
    Change(document, 11);
    std::vector<uchar> bytes(4, 0);
    document->GetFile()->InsertBytes(100, 4, bytes.data(), 0, 1);
    using Ranges = std::vector<std::pair<Rint64, Rint64>>;
    EXPECT_EQ((Ranges{{10, 11}, {11, 12}, {100, 1004}}), this->Ranges(repaints));
    ASSERT_EQ(3, sizes.count());
    EXPECT_EQ(1004, sizes.back()[0].toLongLong());
    EXPECT_EQ(1004, document->GetDataSize());
}

} // namespace

namespace {

// Windows of a text document whose template colours line by line start at a line start, within reason.
TEST_F(DocBytes, RealtimeHighlightingWindowStartsAtALineStart)
{
    QByteArray shortLines(100, 'a');
    shortLines += '\n';
    shortLines += QByteArray(10000, 'b');
    const QByteArray longLine(Rint64(5) * kMiBytes / 2, 'c');
    struct Case
    {
        const char* name;
        const QByteArray* bytes;
        int textMode;
        Rint64 pos;
        Rint64 start;
        int capacity;
    };
    const Case cases[] = {
        {"back to the line start, grown to the request", &shortLines, 1, 5000, 101, 5016 - 101},
        {"hex ignores lines", &shortLines, 0, 5000, 4318, 2048},
        {"a line start more than 1 MiB back is not followed", &longLine, 1, 2 * kMiBytes + 100, 2 * kMiBytes + 100,
         2048},
        {"a line start just under 1 MiB back is", &longLine, 1, kMiBytes - 10, 0, int(kMiBytes - 10 + 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenDocument(*c.bytes, c.textMode);
        auto* index = new RLinefeeds(document->GetFile(), kAnsiSet, 0, 0);
        ASSERT_EQ(1, index->ScanForLinefeeds(0, document->GetFile()->GetSize(), -1));
        document->SetLinefeeds(index);
        auto* compile = new RCompile();
        compile->highlightLineFunction = 0;
        document->SetTemplate(compile);
        std::vector<RTextColor> colors;
        const std::vector<uchar> got = Request(document, c.pos, 16, &colors);
        EXPECT_EQ(c.start, document->GetDataStart());
        EXPECT_EQ(c.capacity, document->GetDataCapacity());
        EXPECT_EQ(0, std::memcmp(got.data(), c.bytes->constData() + c.pos, 16));
        Close(document);
    }
}

// Edits made on another thread reach a shown document as dirty marks and queued repaints.
TEST_F(DocBytes, WorkerThreadEditsRepaintOnTheMainThread)
{
    TFormEdit* document = OpenDocument(Counting(4096));
    Request(document, 0, 16);
    ASSERT_FALSE(document->IsDataDirty());
    QObject probe;
    std::vector<std::pair<Rint64, Rint64>> repaints;
    std::vector<bool> onMain;
    const QThread* mainThread = QThread::currentThread();
    QObject::connect(document, &TFormEdit::onInvalidateRange, &probe, [&](qint64 start, qint64 end, int) {
        repaints.emplace_back(start, end);
        onMain.push_back(QThread::currentThread() == mainThread);
    });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        const unsigned char value = 0x77;
        document->GetFile()->ChangeBytes(100, 1, &value, 0, 1);
        std::vector<uchar> more(8, 1);
        document->GetFile()->InsertBytes(200, 8, more.data(), 0, 1);
        done = true;
    });
    // The range upkeep waits for the main thread, so the main thread keeps serving events meanwhile.
    while (!done)
        TurnEvents();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(document->IsDataDirty());
    using Ranges = std::vector<std::pair<Rint64, Rint64>>;
    EXPECT_EQ((Ranges{{100, 101}, {200, 4104}}), repaints);
    EXPECT_EQ((std::vector<bool>{true, true}), onMain);
    EXPECT_EQ(4104, document->GetDataSize());
    EXPECT_EQ(0x77, Request(document, 100, 1)[0]);
}

// An edit on another thread returns only once the main thread has moved the document's ranges, so the editing
// thread may go on with them in place.
TEST_F(DocBytes, WorkerThreadEditReturnsWithTheRangesMoved)
{
    TFormEdit* document = OpenDocument(Counting(200));
    Lock(document, 100, 20);
    QObject probe;
    std::vector<bool> upkeepOnMain;
    const QThread* mainThread = QThread::currentThread();
    // Direct, so that it tells which thread moved the range (unlocking repaints everything).
    QObject::connect(
        document, &TFormEdit::onInvalidateAll, &probe,
        [&] { upkeepOnMain.push_back(QThread::currentThread() == mainThread); }, Qt::DirectConnection);
    std::atomic<bool> done{false};
    Rint64 startAfterInsert = -1;
    int lockedAfterDelete = -1;
    std::thread worker([&] {
        const std::vector<uchar> four(4, 0);
        document->GetFile()->InsertBytes(10, 4, four.data(), 0, 1);
        startAfterInsert = document->GetLockedFindStart();
        document->GetFile()->DeleteBytes(104, 20, 1);
        lockedAfterDelete = document->GetLockedFindRange();
        done = true;
    });
    while (!done)
        TurnEvents();
    worker.join();
    EXPECT_EQ(104, startAfterInsert);
    EXPECT_EQ(0, lockedAfterDelete);
    EXPECT_EQ((std::vector<bool>{true}), upkeepOnMain);
}

} // namespace
