#include "EventWait.h"
#include "RWorkQueue.h"
#include "SyntaxTreeFixture.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <thread>

namespace {

const QByteArray kSource = "int f(int a) {\n  return a + 1;\n}\n";

// The source repeated to at least size bytes.
QByteArray Repeated(qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text += kSource;
    return text;
}

} // namespace

// Parses held at the parse thread's seam: the first parse waits until the test lets it go.
class SyntaxParseThread : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
        ASSERT_EQ(fC->CreateMaps(), 0);
        // The thread object outlives the fixture; make sure it exists for the hook.
        TreeOver(OpenBytes(QByteArray()), fC);
        gThreadParse->SetBeforeParseHook([this](RSyntaxRange* range) {
            fOrder.push_back(range);
            ++fStarted;
            if (fHoldFirst && fOrder.size() == 1) {
                fEntered.release();
                fRelease.acquire();
            }
        });
    }
    void TearDown() override
    {
        Settle();
        gThreadParse->SetBeforeParseHook(nullptr);
        SyntaxTreeFixture::TearDown();
    }
    RSyntaxRange* PieceOf(RSyntaxTree* tree)
    {
        tree->ParseBytes(0, 10);
        return tree->GetRange(0);
    }

    RSyntax* fC = nullptr;
    bool fHoldFirst = true;
    std::vector<RSyntaxRange*> fOrder;
    std::atomic<int> fStarted{0}; // parses begun, for the main thread to wait on
    QSemaphore fEntered;
    QSemaphore fRelease;
};

TEST_F(SyntaxParseThread, TheNewestRequestIsParsedFirst)
{
    RSyntaxRange* held = PieceOf(TreeOver(OpenBytes(kSource), fC));
    fEntered.acquire();
    RSyntaxTree* treeA = TreeOver(OpenBytes(kSource), fC);
    RSyntaxRange* a = PieceOf(treeA);
    RSyntaxRange* b = PieceOf(TreeOver(OpenBytes(kSource), fC));
    // A again: it becomes the newest, once.
    treeA->UpdateRanges(3, 0, 1, 0);
    fRelease.release();
    Settle();
    EXPECT_EQ(fOrder, (std::vector<RSyntaxRange*>{held, a, b}));
}

TEST_F(SyntaxParseThread, AnEditDuringAParseDropsItsResultAndTheNewestStateIsParsed)
{
    RSyntaxTree* tree = TreeOver(OpenBytes(kSource), fC);
    RSyntaxRange* piece = PieceOf(tree);
    fEntered.acquire();
    tree->UpdateRanges(3, 2, 3, 0);
    const int32_t edits = piece->fEditCount;
    fRelease.release();
    Settle();
    EXPECT_EQ(fOrder, (std::vector<RSyntaxRange*>{piece, piece}));
    EXPECT_EQ(piece->fEditCount, edits);
    EXPECT_EQ(piece->fNeedsParse, 0);
    EXPECT_EQ(TreeText(piece), ParseDirectly(fC, kSource));
}

TEST_F(SyntaxParseThread, APieceDeletedWhileBeingParsedIsWaitedForAndNeverParsedAgain)
{
    RSyntaxTree* tree = TreeOver(OpenBytes(kSource), fC);
    PieceOf(tree);
    fEntered.acquire();
    // Queued again while it is being parsed, then deleted: neither parse may touch it afterwards.
    tree->UpdateRanges(3, 0, 1, 0);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fRelease.release();
    });
    tree->DeleteRange(0, 1);
    releaser.join();
    Settle();
    EXPECT_EQ(fOrder.size(), 1u);
    EXPECT_EQ(tree->GetNumRanges(), 0);
}

TEST_F(SyntaxParseThread, AParseThatTimesOutKeepsTheOldTreeAndTheNextParseStartsAfresh)
{
    fHoldFirst = false;
    const QByteArray big = Repeated(400000);
    gThreadParse->SetTimeout(1);
    RSyntaxTree* tree = TreeOver(OpenBytes(big), fC);
    RSyntaxRange* piece = PieceOf(tree);
    Settle();
    EXPECT_EQ(piece->fNeedsParse, 1);
    EXPECT_EQ(fOrder.size(), 1u);
    // Another edit, another old tree: a resumed parse would build on stale state.
    gThreadParse->SetTimeout(0);
    tree->UpdateRanges(3, 100, 1, 0);
    Settle();
    EXPECT_EQ(piece->fNeedsParse, 0);
    EXPECT_EQ(TreeText(piece), ParseDirectly(fC, big));
}

// Slices of a microsecond cut every parse many times: each goes on where it stopped, and the tree at the end is the
// one a parse in one go gives.
TEST_F(SyntaxParseThread, AParseCutIntoSlicesResumesAndEndsWithTheWholeTree)
{
    fHoldFirst = false;
    const QByteArray big = Repeated(400000);
    gThreadParse->SetTimeout(std::numeric_limits<uint64_t>::max());
    gThreadParse->SetSlice(1);
    RSyntaxRange* piece = PieceOf(TreeOver(OpenBytes(big), fC));
    Settle();
    EXPECT_GT(fOrder.size(), 1u) << "the parse was never cut";
    EXPECT_EQ(piece->fNeedsParse, 0);
    EXPECT_EQ(TreeText(piece), ParseDirectly(fC, big));
}

// A piece made for a window at its start is first parsed up to a margin past the window, so that the window is
// coloured before the rest of the piece is parsed, and as the whole piece's tree colours it; the whole parse then
// ends with the tree a parse in one go gives. A piece hardly longer than the margin is parsed whole at once.
TEST_F(SyntaxParseThread, APieceForAWindowAtItsStartIsColouredFromItsFirstBytesFirst)
{
    fHoldFirst = false;
    constexpr Rint64 kWindow = 4096;
    const struct
    {
        qsizetype size;
        int parses;
    } cases[] = {{400000, 2}, {2 * RThreadParse::kPreviewMargin, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray text = Repeated(c.size);
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
        RSyntaxTree* tree = TreeOver(OpenBytes(text), fC);
        // The whole parse waits at the seam while the first bytes' tree is looked at.
        int parses = 0;
        QSemaphore atWhole, goOn;
        gThreadParse->SetBeforeParseHook([&](RSyntaxRange*) {
            if (++parses == 2) {
                atWhole.release();
                goOn.acquire();
            }
        });
        ASSERT_EQ(tree->ParseBytes(0, kWindow), 0);
        RSyntaxRange* piece = tree->GetRange(0);
        std::vector<RTextColor> first(size_t(kWindow), RTextColor(gColorNone, gColorNone));
        if (c.parses == 2) {
            // Until the piece is parsed once more or no more parses of it are to come.
            while (!atWhole.tryAcquire(1, 10))
                ASSERT_TRUE(gThreadParse->IsQueued(piece)) << "parsed whole at once";
            {
                std::shared_lock lock(*piece->fLock);
                ASSERT_NE(piece->fTree, nullptr);
                EXPECT_LE(ts_node_end_byte(ts_tree_root_node(piece->fTree)), kWindow + RThreadParse::kPreviewMargin);
                EXPECT_GT(ts_node_end_byte(ts_tree_root_node(piece->fTree)), kWindow);
            }
            EXPECT_EQ(tree->ApplySyntaxHighlighting(0, kWindow, bytes, first.data()), 0);
            goOn.release();
        }
        Settle();
        gThreadParse->SetBeforeParseHook(nullptr);
        EXPECT_EQ(parses, c.parses);
        EXPECT_EQ(TreeText(piece), ParseDirectly(fC, text));
        std::vector<RTextColor> whole(size_t(kWindow), RTextColor(gColorNone, gColorNone));
        EXPECT_EQ(tree->ApplySyntaxHighlighting(0, kWindow, bytes, whole.data()), 0);
        EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const RTextColor& k) { return k.fore != gColorNone; }));
        if (c.parses == 2) {
            for (Rint64 i = 0; i < kWindow; ++i)
                ASSERT_TRUE(first[size_t(i)].fore == whole[size_t(i)].fore &&
                            first[size_t(i)].back == whole[size_t(i)].back)
                    << "at " << i;
        }
    }
}

// A request made while a long parse runs (the view jumped elsewhere) is served at the end of the slice, not of the
// whole parse; the long one then goes on.
TEST_F(SyntaxParseThread, ANewerRequestIsServedBetweenTheSlicesOfALongParse)
{
    gThreadParse->SetTimeout(std::numeric_limits<uint64_t>::max());
    gThreadParse->SetSlice(1);
    RSyntaxRange* longer = PieceOf(TreeOver(OpenBytes(Repeated(400000)), fC));
    fEntered.acquire();
    RSyntaxRange* newer = PieceOf(TreeOver(OpenBytes(kSource), fC));
    fRelease.release();
    Settle();
    ASSERT_GE(fOrder.size(), 3u);
    EXPECT_EQ(fOrder[0], longer);
    EXPECT_EQ(fOrder[1], newer) << "the long parse kept the thread past its slice";
    EXPECT_EQ(newer->fNeedsParse, 0);
    EXPECT_EQ(longer->fNeedsParse, 0);
}

// The queue under the slices: an item put back goes behind every newer request, and one queued anew while it was
// processed is not put back twice.
TEST(SyntaxWorkQueue, AnItemPutBackIsTheOldestAndNeverTwiceInTheQueue)
{
    int a = 0, b = 0, c = 0;
    RWorkQueue<int> queue;
    queue.Push(&a);
    ASSERT_EQ(queue.Take(), &a);
    queue.Push(&b);
    queue.Push(&c);
    EXPECT_EQ(queue.Take(true), &c);
    EXPECT_EQ(queue.Take(), &b);
    EXPECT_EQ(queue.Take(), &a);
    EXPECT_EQ(queue.Take(), nullptr);

    queue.Push(&a);
    ASSERT_EQ(queue.Take(), &a);
    queue.Push(&a);
    EXPECT_EQ(queue.Take(true), &a);
    EXPECT_EQ(queue.Take(), nullptr) << "queued twice";
}

// A page's parse that ends while another thread builds the page's maps waits for them and finds its script: nothing
// would look for the injection again.
TEST_F(SyntaxParseThread, AParseEndingDuringAMapBuildStillFindsTheInjectedScript)
{
    fHoldFirst = false;
    RSyntax* html = Shipped("html");
    ASSERT_NE(html, nullptr);
    ASSERT_NE(Shipped("javascript"), nullptr);
    ASSERT_EQ(html->InstallSyntax(), 0);
    HeldDefinitionRead held;
    R_SetSyntaxDocuments(&held);
    std::future<int> building = std::async(std::launch::async, [html] { return html->CreateMaps(); });
    held.inside.get_future().wait();
    RSyntaxRange* page = PieceOf(TreeOver(OpenBytes("<p>x</p>\n<script>\nlet a = 1;\n</script>\n"), html));
    EXPECT_TRUE(WaitFor([&] { return NeedsParse(page) == 0; }, 60000)) << "the page's tree is never installed";
    held.release.set_value();
    EXPECT_EQ(building.get(), 0);
    Settle();
    const std::vector<RSyntaxRange*> injections = page->Injections();
    ASSERT_EQ(injections.size(), 1u) << "the script was not looked for";
    EXPECT_EQ(injections[0]->fInjectedSyntaxId, 21);
    EXPECT_EQ(TreeText(injections[0]).rfind("(program", 0), 0u) << TreeText(injections[0]);
    R_SetSyntaxDocuments(nullptr);
}

TEST(SyntaxParseThreadExtents, AreTheUnionOfTheRangesShiftedByTheBase)
{
    Rint64 start = -1, end = -1;
    RThreadParse::ComputeExtents(nullptr, 0, 500, &start, &end);
    EXPECT_EQ(start, 500);
    EXPECT_EQ(end, 500);
    const TSRange ranges[] = {{{0, 0}, {0, 0}, 40, 50}, {{0, 0}, {0, 0}, 10, 20}, {{0, 0}, {0, 0}, 30, 90}};
    RThreadParse::ComputeExtents(ranges, 3, 1000, &start, &end);
    EXPECT_EQ(start, 1010);
    EXPECT_EQ(end, 1090);
}

// What users do while pieces parse: scrolling, typing and deleting, switching the language and closing, over files
// of several pieces. Also run under ThreadSanitizer, where a lock missing between the two threads shows.
TEST_F(SyntaxParseThread, TypingScrollingSwitchingAndClosingWhileParsing)
{
    fHoldFirst = false;
    // C parsed as JSON recovers from errors for minutes without the program's time-out; what is checked here is
    // what the threads share, not whether each parse ends.
    gThreadParse->SetTimeout(8000000);
    gConfig->fSyntaxBlockSize = 1;
    RSyntax* json = Shipped("json");
    ASSERT_NE(json, nullptr);
    ASSERT_EQ(json->CreateMaps(), 0);
    QByteArray text;
    while (text.size() < 2500000)
        text += kSource;
    std::vector<unsigned char> bytes(2048);
    std::vector<RTextColor> colours(bytes.size());
    Ruint64 seed = 12345;
    const auto next = [&seed](Rint64 below) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return Rint64((seed >> 33) % Ruint64(below));
    };
    for (int round = 0; round < 6; ++round) {
        RFile* file = OpenBytes(text);
        RSyntaxTree* tree = TreeOver(file, round % 2 ? json : fC);
        for (int step = 0; step < 40; ++step) {
            const Rint64 at = next(file->GetSize() - Rint64(bytes.size()));
            file->ReadBytes(at, Rint64(bytes.size()), bytes.data(), 1);
            tree->ApplySyntaxHighlighting(at, Rint64(bytes.size()), bytes.data(), colours.data());
            const unsigned char typed = 'x';
            if (step % 3 == 2) {
                file->DeleteBytes(at, 10, 1);
                tree->UpdateRanges(1, at, 10, 0);
            } else {
                file->InsertBytes(at, 1, &typed, 0, 1);
                tree->UpdateRanges(2, at, 1, 0);
            }
            Rint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0, start = at, size = 0;
            tree->CalculateMatchingBraces(at, &s1, &n1, &s2, &n2, nullptr);
            tree->CalculateExpandSelection(start, size, &start, &size);
            if (step == 20) {
                // Another language over the same file: its pieces go, new ones come.
                tree->Clear();
                tree->SetSyntax(round % 2 ? fC : json);
            }
        }
        // Closed while its last requests are still queued or parsing, once two of its pieces have begun, however fast
        // the build parses.
        const QDeadlineTimer begun(10000);
        while (fStarted.load() < 2 * (round + 1) && !begun.hasExpired())
            QThread::msleep(1);
        fTrees.pop_back();
    }
    Settle();
    EXPECT_GT(fOrder.size(), 6u);
}
