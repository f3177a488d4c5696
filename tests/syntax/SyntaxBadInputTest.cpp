// Input no grammar was written for, files that change under a parse, and trees that go while their pieces parse:
// nothing crashes, every parse ends and the next one recovers. (How long the main thread's calls take on such files
// is measured in bench_syntax.)

#include "SyntaxTreeFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSemaphore>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

constexpr Rint64 kGiB = Rint64(1) << 30;
// The line is parsed whole. The thread sanitizer asks about the threads, not the size: its parse of 200 MB would
// outlast any case limit and its shadow of the trees fill the machine's memory (13 GB for a 20 MB line), so it gets
// blocks of 1 MB instead of 3 and a line over four of them, which still crosses the blocks' ends.
#if defined(__SANITIZE_THREAD__)
constexpr Rint64 kWholeLineBytes = 4 * 1000 * 1000;
constexpr int kBlockMegabytes = 1;
#else
constexpr Rint64 kWholeLineBytes = 200 * 1000 * 1000;
constexpr int kBlockMegabytes = 3;
#endif
// Each window around a position the cases work at spans four blocks.
constexpr Rint64 kWindowBytes = 4 * Rint64(kBlockMegabytes) * 1000 * 1000;

// The bytes of a window: the file is sparse around them, since only the pieces near a window are ever read.
void WriteAt(QFile* file, Rint64 at, const QByteArray& bytes)
{
    ASSERT_TRUE(file->seek(at));
    ASSERT_EQ(file->write(bytes), bytes.size());
}

QByteArray CFunctions(qsizetype size)
{
    static const QByteArray unit = "int f(int a) {\n  return a + 1; /* x */\n}\n";
    QByteArray out;
    while (out.size() < size)
        out += unit;
    out.truncate(size);
    return out;
}

} // namespace

class SyntaxBadInput : public SyntaxTreeFixture
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        gConfig->fSyntaxBlockSize = kBlockMegabytes;
        fC = Shipped("cpp");
        ASSERT_NE(fC, nullptr);
        ASSERT_EQ(fC->CreateMaps(), 0);
    }

    RFile* OpenPath(const QString& path)
    {
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(0, fFiles.back()->Open(path, 0));
        return fFiles.back().get();
    }

    // Paints, matches braces and expands the selection at each position, before and after the pieces are parsed.
    void WorkAt(RSyntaxTree* tree, RFile* file, const std::vector<Rint64>& positions)
    {
        std::vector<unsigned char> bytes(4096);
        std::vector<RTextColor> colours(bytes.size());
        for (int round = 0; round < 2; ++round) {
            for (Rint64 at : positions) {
                const Rint64 count = std::min<Rint64>(Rint64(bytes.size()), file->GetSize() - at);
                file->ReadBytes(at, count, bytes.data(), 1);
                std::fill(colours.begin(), colours.end(), RTextColor(gColorNone, gColorNone));
                tree->ApplySyntaxHighlighting(at, count, bytes.data(), colours.data());
                Rint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0;
                int kind = 0;
                tree->CalculateMatchingBraces(at + 100, &s1, &n1, &s2, &n2, &kind);
                Rint64 start = at + 10, size = 0;
                for (int step = 0; step < 5; ++step)
                    tree->CalculateExpandSelection(start, size, &start, &size);
            }
            Settle();
        }
    }

    RSyntax* fC = nullptr;
};

struct BadFile
{
    const char* name;
    // Whether the input nests so deep that a parse reads only part of it: 1 yes, 0 no; -1 for noise, whose parse may
    // also outlast the time-out (the piece then keeps the tree it had).
    int cut;
    // Fills the windows of a file of the given size that the test works at.
    std::function<void(QFile*, Rint64 size, const std::vector<Rint64>& windows)> fill;
    Rint64 size;
};

TEST_F(SyntaxBadInput, HugeOddFilesAreParsedAndQueriedWithoutCrashing)
{
    constexpr Rint64 window = kWindowBytes;
    const auto pattern = [](char byte) {
        return [byte](QFile* file, Rint64, const std::vector<Rint64>& windows) {
            for (Rint64 at : windows)
                WriteAt(file, std::max<Rint64>(at - window / 2, 0), QByteArray(window, byte));
        };
    };
    const BadFile cases[] = {
        {"one line of 200 MB (4 MB under the thread sanitizer)", 0,
         [](QFile* file, Rint64 size, const std::vector<Rint64>&) {
             // A line of declarations with no line feed, written whole.
             const QByteArray unit = "int a = 1; char* s = \"x\"; int b[2] = {1, (2)}; ";
             QByteArray chunk;
             while (chunk.size() < (1 << 20))
                 chunk += unit;
             for (Rint64 at = 0; at < size; at += chunk.size())
                 ASSERT_EQ(file->write(chunk.left(qsizetype(std::min<Rint64>(chunk.size(), size - at)))),
                           std::min<Rint64>(chunk.size(), size - at));
         },
         kWholeLineBytes},
        {"1 GiB of opening braces", 1, pattern('{'), kGiB},
        {"1 GiB of random bytes", -1,
         [](QFile* file, Rint64, const std::vector<Rint64>& windows) {
             QByteArray noise(window, '\0');
             QRandomGenerator random(7);
             random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
             for (Rint64 at : windows)
                 WriteAt(file, std::max<Rint64>(at - window / 2, 0), noise);
         },
         kGiB},
    };
    TreeOver(OpenBytes(QByteArray()), fC); // the parse thread exists from here on
    Settle();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out is what a busy machine would hit, not what these cases check: the input that must be read
        // whole is parsed without one, while noise keeps one (its parse may outlast any bound). Noise's parse runs
        // until it is cut, so its time-out is the case's cost: half a second still parses megabytes of it.
        gThreadParse->SetTimeout(c.cut >= 0 ? 0 : 500000);
        const std::vector<Rint64> windows{0, c.size / 2, c.size - 4096};
        const QString path = fDir.Path(QStringLiteral("bad.c"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(file.resize(c.size));
            c.fill(&file, c.size, windows);
        }
        RFile* file = OpenPath(path);
        RSyntaxTree* tree = TreeOver(file, fC);
        WorkAt(tree, file, windows);
        // Every window got a piece with a tree, and the queries over it returned.
        ASSERT_GE(tree->GetNumRanges(), int(windows.size()));
        for (int i = 0; i < tree->GetNumRanges(); ++i) {
            RSyntaxRange* piece = tree->GetRange(i);
            // Whether it has a tree, not its text: printing a tree of a 200 MB line costs more than parsing it.
            {
                std::shared_lock lock(*piece->fLock);
                EXPECT_NE(piece->fTree, nullptr) << "piece " << i;
            }
            if (c.cut >= 0) {
                EXPECT_EQ(piece->fNeedsParse, 0);
                EXPECT_EQ(piece->fInputCut, c.cut == 1);
            }
        }
        fTrees.clear();
        fFiles.clear();
        QFile::remove(path);
    }
}

// A code point past 255 where a scanner tests a character class: bash's scanner handed a brace expansion's first
// character to isdigit, which read outside the character table.
TEST_F(SyntaxBadInput, ACodePointPast255WhereAScannerTestsForADigitParses)
{
    RSyntax* bash = Shipped("bash");
    ASSERT_NE(bash, nullptr);
    ASSERT_EQ(bash->CreateMaps(), 0) << Warnings().join('\n').toStdString();
    EXPECT_EQ(ParseDirectly(bash, "echo {\xf4\x8f\xbf\xbf..2}\n").rfind("(program", 0), 0u);
}

// The same three files under the grammars added after C's first few, and bash's, written once for all of them:
// whatever a grammar makes of a line of C, of braces or of noise, nothing crashes (Matlab's scanner asserted on
// noise), each window gets a piece with a tree and every query over it returns.
class SyntaxBadInputLanguages : public SyntaxBadInput, public ::testing::WithParamInterface<const char*>
{
protected:
    static void SetUpTestSuite()
    {
        sDir = new TestDir;
        const QByteArray unit = "int a = 1; char* s = \"x\"; int b[2] = {1, (2)}; ";
        QByteArray chunk;
        while (chunk.size() < (1 << 20))
            chunk += unit;
        QFile line(sDir->Path(QStringLiteral("line")));
        if (line.open(QIODevice::WriteOnly))
            for (Rint64 at = 0; at < kLineBytes; at += chunk.size())
                line.write(chunk.left(qsizetype(std::min<Rint64>(chunk.size(), kLineBytes - at))));
        const Rint64 window = kWindowBytes;
        QByteArray noise(window, '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        for (const auto& [name, bytes] : {std::pair{"braces", QByteArray(window, '{')}, {"noise", noise}}) {
            QFile file(sDir->Path(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(kGiB))
                continue;
            for (Rint64 at : Windows(kGiB))
                if (file.seek(std::max<Rint64>(at - window / 2, 0)))
                    file.write(bytes);
        }
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    static std::vector<Rint64> Windows(Rint64 size) { return {0, size / 2, size - 4096}; }

    static constexpr Rint64 kLineBytes = kWholeLineBytes;
    static TestDir* sDir;
};

TestDir* SyntaxBadInputLanguages::sDir = nullptr;

TEST_P(SyntaxBadInputLanguages, HugeOddFilesAreParsedAndQueriedWithoutCrashing)
{
    RSyntax* syntax = Shipped(GetParam());
    ASSERT_NE(syntax, nullptr);
    ASSERT_EQ(syntax->CreateMaps(), 0) << Warnings().join('\n').toStdString();
    // Noise may keep a parse going for long; a parse cut short by the time-out leaves its piece the tree it had.
    // Nearly every grammar's parse of these windows runs until it is cut, so the time-out sets the case's cost: a
    // tenth of a second of parsing still feeds each scanner hundreds of kilobytes of each odd input.
    TreeOver(OpenBytes(QByteArray()), syntax); // the parse thread exists from here on
    gThreadParse->SetTimeout(100000);
    for (const char* name : {"line", "braces", "noise"}) {
        SCOPED_TRACE(name);
        RFile* file = OpenPath(sDir->Path(QString::fromLatin1(name)));
        ASSERT_GT(file->GetSize(), 0);
        const std::vector<Rint64> windows = Windows(file->GetSize());
        RSyntaxTree* tree = TreeOver(file, syntax);
        WorkAt(tree, file, windows);
        ASSERT_GE(tree->GetNumRanges(), int(windows.size()));
        // Not printed: some grammars nest a window of braces deeper than printing a tree can recurse.
        for (int i = 0; i < tree->GetNumRanges(); ++i) {
            RSyntaxRange* piece = tree->GetRange(i);
            std::shared_lock lock(*piece->fLock);
            EXPECT_NE(piece->fTree, nullptr) << "piece " << i;
        }
        fTrees.clear();
        fFiles.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(, SyntaxBadInputLanguages,
                         ::testing::Values("bash", "commonlisp", "d", "dart", "elixir", "glsl", "haskell", "julia",
                                           "kotlin", "latex", "llvm", "lua", "make", "markdown", "matlab", "objc",
                                           "ocaml", "pascal", "perl", "php", "powershell", "r", "ruby", "scala", "sql",
                                           "swift", "syntaxzyq", "yaml", "zig"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A parse held at the thread's seam while the test changes what it reads or frees what it parses.
class SyntaxBadInputHeld : public SyntaxBadInput
{
protected:
    void SetUp() override
    {
        SyntaxBadInput::SetUp();
        TreeOver(OpenBytes(QByteArray()), fC); // the parse thread exists from here on
        gThreadParse->SetBeforeParseHook([this](RSyntaxRange*) {
            if (fHold.exchange(false)) {
                fEntered.release();
                fRelease.acquire();
            }
        });
    }
    void TearDown() override
    {
        Settle();
        gThreadParse->SetBeforeParseHook(nullptr);
        SyntaxBadInput::TearDown();
    }
    std::atomic<bool> fHold{true};
    QSemaphore fEntered;
    QSemaphore fRelease;
};

TEST_F(SyntaxBadInputHeld, AFileThatShrinksUnderAParseEndsItsInputAndTheNextParseRecovers)
{
    const QByteArray text = CFunctions(600000);
    const QString path = fDir.Write(QStringLiteral("shrinks.c"), text);
    RSyntaxTree* tree = TreeOver(OpenPath(path), fC);
    tree->ParseBytes(0, 10);
    fEntered.acquire();
    // Reads past the new end fail from now on.
    ASSERT_EQ(0, ::truncate(QFile::encodeName(path).constData(), 1000));
    fRelease.release();
    Settle();
    ASSERT_EQ(tree->GetNumRanges(), 1);
    RSyntaxRange* piece = tree->GetRange(0);
    EXPECT_EQ(piece->fNeedsParse, 0);
    EXPECT_NE(TreeText(piece), ParseDirectly(fC, text)) << "the input ended early";

    // The file is whole again: the next parse reads all of it.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // in place: the open file sees it
        ASSERT_EQ(file.write(text), text.size());
    }
    tree->UpdateRanges(3, 0, 1, 0);
    Settle();
    EXPECT_EQ(TreeText(piece), ParseDirectly(fC, text));
}

// A piece deleted while the thread parses another returns at once: its tree and parser are freed by the thread
// after that parse, not by the caller, which would otherwise wait for the allocator the parse keeps busy.
TEST_F(SyntaxBadInputHeld, APieceDeletedWhileAnotherParsesIsFreedByTheThreadAfterIt)
{
    fHold = false;
    const QByteArray text = CFunctions(200000);
    RSyntaxTree* parsed = TreeOver(OpenBytes(text), fC);
    parsed->ParseBytes(0, 10);
    Settle();
    ASSERT_EQ(parsed->GetNumRanges(), 1);
    ASSERT_EQ(TreeText(parsed->GetRange(0)), ParseDirectly(fC, text));

    fHold = true;
    RSyntaxTree* busy = TreeOver(OpenBytes(text), fC);
    busy->ParseBytes(0, 10);
    fEntered.acquire();
    parsed->DeleteRange(0, 1);
    EXPECT_EQ(parsed->GetNumRanges(), 0);
    EXPECT_EQ(gThreadParse->GetDiscardedCount(), 1) << "freed by the caller";
    fRelease.release();
    Settle();
    EXPECT_EQ(gThreadParse->GetDiscardedCount(), 0);
    // The held parse went on to its end, and the deleted piece's window is parsed anew when asked for.
    EXPECT_EQ(TreeText(busy->GetRange(0)), ParseDirectly(fC, text));
    parsed->ParseBytes(0, 10);
    Settle();
    EXPECT_EQ(TreeText(parsed->GetRange(0)), ParseDirectly(fC, text));
}

// Stopping a piece's parse gives the running parse up instead of waiting for its end (a document closed while its
// big file parses). The parse is held until the stop has begun, so the verdict does not depend on how fast it
// would have run.
TEST_F(SyntaxBadInputHeld, StoppingAPieceGivesItsRunningParseUp)
{
    const QByteArray text = CFunctions(600000);
    RSyntaxTree* tree = TreeOver(OpenBytes(text), fC);
    std::atomic<bool> sawStop{false};
    gThreadParse->SetBeforeParseHook([&](RSyntaxRange* range) {
        if (!fHold.exchange(false))
            return;
        fEntered.release();
        const std::atomic_ref<size_t> cancel(range->fCancelParse);
        cancel.wait(0); // until the stop has begun
        sawStop = cancel.load() != 0;
    });
    tree->ParseBytes(0, 10);
    fEntered.acquire();
    ASSERT_EQ(tree->GetNumRanges(), 1);
    RSyntaxRange* piece = tree->GetRange(0);
    gThreadParse->StopParsing(piece);
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(piece->fNeedsParse, 1) << "the parse ran to its end";
    EXPECT_EQ(piece->fCancelParse, 0u);

    // Asked again, the parse runs to its end: the stop left nothing behind that gives it up.
    gThreadParse->StartParsing(piece);
    Settle();
    EXPECT_EQ(piece->fNeedsParse, 0);
    EXPECT_TRUE(TreeText(piece) == ParseDirectly(fC, text));
}

// A paint or a brace match whose piece is waiting for its parse leaves the definition's maps to the parse thread,
// which builds them before that parse: compiling a big grammar's queries takes up to a tenth of a second, which the
// main thread does not wait for. Once parsed, the same paint colours the text.
TEST_F(SyntaxBadInputHeld, MapsOfAPieceWaitingForItsParseAreBuiltByTheParseThread)
{
    const QByteArray text = "int main(void) { return 0; } // note\n";
    RSyntaxTree* busy = TreeOver(OpenBytes(CFunctions(200000)), fC);
    busy->ParseBytes(0, 10);
    fEntered.acquire();
    fC->ApplyStyles(); // the theme changed: the maps are built again at their next use

    RSyntaxTree* tree = TreeOver(OpenBytes(text), fC);
    std::vector<RTextColor> colours(size_t(text.size()), RTextColor(gColorNone, gColorNone));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    EXPECT_EQ(tree->ApplySyntaxHighlighting(0, text.size(), bytes, colours.data()), -1);
    Rint64 s1 = 0, n1 = 0, s2 = 0, n2 = 0;
    int kind = 0;
    EXPECT_EQ(tree->CalculateMatchingBraces(15, &s1, &n1, &s2, &n2, &kind), -1);
    EXPECT_EQ(fC->fNeedRebuild.load(), 1) << "the main thread built the maps";

    fRelease.release();
    Settle();
    EXPECT_EQ(fC->fNeedRebuild.load(), 0);
    EXPECT_EQ(tree->ApplySyntaxHighlighting(0, text.size(), bytes, colours.data()), 0);
    const RColor none = RTextColor(gColorNone, gColorNone).fore;
    EXPECT_NE(colours[size_t(text.indexOf("int"))].fore, none);
    EXPECT_NE(colours[size_t(text.indexOf("// note"))].fore, none);
}

TEST_F(SyntaxBadInputHeld, ATreeDeletedWhileItsPieceParsesWaitsForTheParseAndFreesEverything)
{
    // An HTML page: the piece's injections are freed with it.
    RSyntax* html = Shipped("html");
    ASSERT_NE(html, nullptr);
    ASSERT_EQ(html->CreateMaps(), 0);
    QByteArray page;
    while (page.size() < 200000)
        page += "<p>x</p><script>let a = 1;</script><style>p { color: red; }</style>\n";
    RSyntaxTree* tree = TreeOver(OpenBytes(page), html);
    tree->ParseBytes(0, 10);
    fEntered.acquire();
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fRelease.release();
    });
    fTrees.clear();
    releaser.join();
    // ASan reports a piece left behind or touched after its tree went; the thread serves the next tree.
    RSyntaxTree* next = TreeOver(OpenBytes(page.left(1000)), html);
    next->ParseBytes(0, 10);
    Settle();
    EXPECT_EQ(TreeText(next->GetRange(0)).rfind("(document", 0), 0u);
}
