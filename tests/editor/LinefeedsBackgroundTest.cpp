// The line index counted on a thread of its own: what the index answers while the count is held half-way, that
// edits made meanwhile start it over, and that the finished index equals a plain scan.

#include "EditorViewFixture.h"
#include "NullMainWindowLink.h"

#include <QStringList>
#include <atomic>

namespace {

// Numbered lines with CR LF, padded so that one falls across the end of the first piece the open scans itself.
QByteArray NumberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i).rightJustified(6, '0') + " some words to fill it\r\n";
    return text;
}

std::vector<uint8_t> Bytes(const QByteArray& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class LinefeedsBackground : public LinefeedsFixture
{
protected:
    // An index whose count runs in the background from the first byte on, held before its second piece.
    RLinefeeds* HeldIndex(RFile* file, int charSet = kAnsiSet)
    {
        fIndexes.emplace_back(std::make_unique<RLinefeeds>(file, charSet, 0, 0));
        RLinefeeds* index = fIndexes.back().get();
        index->HoldScanAt(0);
        index->ScanInBackground([this] { ++fNotified; }, 0);
        return index;
    }

    std::atomic<int> fNotified{0};
};

struct FileCase
{
    const char* name;
    // Made when the case runs: the cases' values are made at every start of the program, whichever cases it runs,
    // and the largest of these took two CPU-seconds.
    QByteArray (*bytes)();
    int charSet;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinefeedsBackgroundResult : public LinefeedsBackground, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(LinefeedsBackgroundResult, EqualsAPlainScanOnceThrough)
{
    const FileCase& c = GetParam();
    RFile* file = OpenBytes(c.bytes());
    RLinefeeds* plain = Index(file, c.charSet);
    RLinefeeds* index = HeldIndex(file, c.charSet);
    index->HoldScanAt(-1);
    index->WaitForScan();
    EXPECT_FALSE(index->IsScanning());
    EXPECT_TRUE(SameLines(LinesOf(plain), LinesOf(index)));
    EXPECT_EQ(0, index->CheckBlocks());
    EXPECT_EQ(plain->GetLongestLineSpan(), index->GetLongestLineSpan());
    EXPECT_EQ(plain->GetLongestLineNumber(), index->GetLongestLineNumber());
    EXPECT_EQ(plain->GetFoundType(), index->GetFoundType());
}

QByteArray CrLfAcrossPieces()
{
    // The CR is the last byte of the first piece, its LF the first of the second.
    QByteArray text(int(RLinefeeds::kCountingPieceSize) - 1, 'a');
    text += "\r\nafter\n";
    text += NumberedLines(20000);
    return text;
}

QByteArray LongLastLine()
{
    return NumberedLines(5000) + QByteArray(300000, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    , LinefeedsBackgroundResult,
    ::testing::Values(FileCase{"ManyBlocksOfCrLfLines", [] { return NumberedLines(40000); }, kAnsiSet},
                      // Batches added to a last block part full, and a count that keeps the words of its last
                      // block only.
                      FileCase{"SeveralBatches", [] { return NumberedLines(150000); }, kAnsiSet},
                      FileCase{"CountingInBatches", [] { return NumberedLines(650000); }, kAnsiSet},
                      FileCase{"CrLfPairAcrossTheFirstPiece", CrLfAcrossPieces, kAnsiSet},
                      FileCase{"LongestLineIsTheLast", LongLastLine, kAnsiSet},
                      FileCase{"WithinTheFirstPiece", [] { return QByteArray("one\ntwo\r\nthree"); }, kAnsiSet},
                      FileCase{"NoLinefeedAtAll", [] { return QByteArray(400000, 'z'); }, kAnsiSet}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(LinefeedsBackground, HeldCountAnswersForEveryByte)
{
    const QByteArray text = NumberedLines(20000);
    RFile* file = OpenBytes(text);
    RLinefeeds* index = HeldIndex(file);
    ASSERT_TRUE(index->IsScanning());
    const std::vector<NaiveLine> all = NaiveScan(Bytes(text), 0, 0);
    const std::vector<NaiveLine> known = LinesOf(index);
    // The lines of the first piece, then one line over the bytes not yet scanned.
    ASSERT_GT(known.size(), 100u);
    ASSERT_LT(known.size(), all.size());
    for (size_t i = 0; i + 1 < known.size(); ++i)
        ASSERT_EQ(all[i], known[i]) << i;
    const Rint64 last = Rint64(known.size()) - 1;
    EXPECT_EQ(known.back().kind, 0);
    EXPECT_EQ(known.back().start, all[size_t(last)].start);
    int linefeedWidth = -1;
    EXPECT_EQ(index->GetLineWidth(last, &linefeedWidth), file->GetSize() - known.back().start);
    EXPECT_EQ(linefeedWidth, 0);
    EXPECT_EQ(index->GetLineNumber(file->GetSize()), last);
    EXPECT_EQ(index->GetLineNumber(file->GetSize() - 5), last);
    QString line;
    ASSERT_EQ(0, index->ReadLine(10, &line, kAnsiSet, 0));
    EXPECT_EQ(line, QStringLiteral("line 000010 some words to fill it"));
    EXPECT_EQ(0, index->CheckBlocks());

    index->HoldScanAt(-1);
    index->WaitForScan();
    EXPECT_TRUE(SameLines(all, LinesOf(index)));
    EXPECT_GE(fNotified.load(), 1);
}

// Inserted, deleted or changed bytes reach the index while it is still counting.
struct EditCase
{
    const char* name;
    int kind; // 1 delete, 2 insert, 3 change
    Rint64 position;
    QByteArray bytes;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinefeedsBackgroundEdit : public LinefeedsBackground, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(LinefeedsBackgroundEdit, StartsTheCountOverOnTheNewBytes)
{
    const EditCase& c = GetParam();
    RFile* file = OpenBytes(NumberedLines(20000));
    RLinefeeds* index = HeldIndex(file);
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.constData());
    const Rint64 size = c.bytes.size();
    if (c.kind == 1) {
        ASSERT_EQ(file->DeleteBytes(c.position, size, 1), size);
        EXPECT_EQ(1, index->DeleteBytes(c.position, size));
    } else if (c.kind == 2) {
        ASSERT_EQ(file->InsertBytes(c.position, size, data, 0, 1), size);
        EXPECT_EQ(1, index->InsertBytes(c.position, size));
    } else {
        ASSERT_EQ(file->ChangeBytes(c.position, size, data, 0, 1), size);
        EXPECT_EQ(1, index->ChangeBytes(c.position, size));
    }
    // Until the count has been through again, one line covers the file.
    EXPECT_EQ(index->GetNumLines(), 1);
    EXPECT_EQ(index->GetLineWidth(0, nullptr), file->GetSize());
    index->HoldScanAt(-1);
    index->WaitForScan();
    std::vector<uint8_t> now(size_t(file->GetSize()));
    ASSERT_EQ(file->ReadBytes(0, file->GetSize(), now.data(), 0), file->GetSize());
    EXPECT_TRUE(SameLines(NaiveScan(now, 0, 0), LinesOf(index)));
    EXPECT_EQ(0, index->CheckBlocks());
    // Once through, edits are followed in place again.
    const unsigned char more[] = {'a', '\n', 'b'};
    ASSERT_EQ(file->InsertBytes(200000, 3, more, 0, 1), 3);
    index->InsertBytes(200000, 3);
    EXPECT_FALSE(index->IsScanning());
    now.resize(size_t(file->GetSize()));
    ASSERT_EQ(file->ReadBytes(0, file->GetSize(), now.data(), 0), file->GetSize());
    EXPECT_TRUE(SameLines(NaiveScan(now, 0, 0), LinesOf(index)));
}

INSTANTIATE_TEST_SUITE_P(, LinefeedsBackgroundEdit,
                         ::testing::Values(EditCase{"InsertLinesAtTheStart", 2, 0, "new\nlines\n"},
                                           EditCase{"InsertIntoTheUnscannedPart", 2, 500000, "\n\n\n"},
                                           EditCase{"DeleteAcrossThePieceEnd", 1, 130000, QByteArray(100, ' ')},
                                           EditCase{"ChangeALinefeedToText", 3, 34, "xx"}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(LinefeedsBackground, ClearAndDeleteStopAHeldCount)
{
    RFile* file = OpenBytes(NumberedLines(20000));
    RLinefeeds* index = HeldIndex(file);
    index->Clear();
    EXPECT_FALSE(index->IsScanning());
    EXPECT_EQ(index->GetNumLines(), -1);
    HeldIndex(file); // the fixture deletes it still held
}

class WarningLink : public NullMainWindowLink
{
public:
    QStringList warnings;
    void ShowStatusWarning(const QString& text, int, int) override { warnings << text; }
};

class LinefeedsLongLine : public LinefeedsBackground
{
protected:
    void SetUp() override
    {
        LinefeedsBackground::SetUp();
        R_SetMainWindowLink(&fLink);
    }
    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        LinefeedsBackground::TearDown();
    }
    WarningLink fLink;
};

struct CutCase
{
    const char* name;
    QByteArray text;
    int maxLength;
    QStringList warnings;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinefeedsLongLineCut : public LinefeedsLongLine, public ::testing::WithParamInterface<CutCase>
{
};

// With word wrap off every line is laid out in rows of at most the maximum line length, and the first line cut
// so is named once.
TEST_P(LinefeedsLongLineCut, CutsAndSaysSoOnce)
{
    const CutCase& c = GetParam();
    RLinefeeds* index = Index(OpenBytes(c.text), kAnsiSet);
    index->SetMaxLineLength(c.maxLength);
    for (Rint64 line = 0; line < index->GetNumLines(); ++line) {
        const int rows = std::max(1, index->GetSubLineCount(line));
        for (int sub = 0; sub < rows; ++sub)
            EXPECT_LE(index->GetSubLineWidth(line, sub, nullptr) - (sub + 1 == rows ? 1 : 0), c.maxLength);
    }
    EXPECT_EQ(fLink.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    , LinefeedsLongLineCut,
    ::testing::Values(
        CutCase{"AtTheLimitNoNotice", QByteArray(8096, 'a') + "\n" + QByteArray(8096, 'b'), 8096, {}},
        CutCase{"OneByteOverIsNamed",
                QByteArray("short\n") + QByteArray(8097, 'a') + "\n",
                8096,
                {QStringLiteral(
                    "Line 2 is longer than the maximum line length of 8096 bytes and is shown cut into rows.")}},
        CutCase{
            "OnlyTheFirstIsNamed",
            QByteArray(50, 'a') + "\n" + QByteArray(70, 'b') + "\n",
            20,
            {QStringLiteral("Line 1 is longer than the maximum line length of 20 bytes and is shown cut into rows.")}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(LinefeedsLongLine, BytesNotYetCountedAreNoLongLine)
{
    RFile* file = OpenBytes(NumberedLines(20000));
    RLinefeeds* index = HeldIndex(file);
    const Rint64 last = index->GetNumLines() - 1;
    // Cut into rows like any line, without a notice: its length says nothing yet.
    EXPECT_GT(index->GetSubLineCount(last), 1);
    EXPECT_TRUE(fLink.warnings.isEmpty());
    index->HoldScanAt(-1);
    index->WaitForScan();
    for (Rint64 line = 0; line < index->GetNumLines(); ++line)
        EXPECT_LE(index->GetSubLineCount(line), 1);
    EXPECT_TRUE(fLink.warnings.isEmpty());
}

// Without word wrap the line over the bytes not yet counted is cut into rows of the maximum line length, and its
// rows are answered from its width: at every row edge as a plain cut would have them.
TEST_F(LinefeedsBackground, RowsOfTheBytesNotYetCountedAtTheirEdges)
{
    RFile* file = OpenBytes(NumberedLines(20000));
    RLinefeeds* index = HeldIndex(file);
    constexpr Rint64 m = 1000;
    index->SetMaxLineLength(int(m));
    const Rint64 last = index->GetNumLines() - 1;
    const Rint64 start = index->GetLineAddress(last);
    const Rint64 end = file->GetSize();
    const int rows = index->GetSubLineCount(last);
    ASSERT_EQ(rows, int((end - start + m - 1) / m));
    const struct
    {
        const char* name;
        Rint64 position;
    } cases[] = {{"LineStart", start},
                 {"EndOfTheFirstRow", start + m - 1},
                 {"SecondRow", start + m},
                 {"PastTheSecondRowStart", start + m + 1},
                 {"LastRowStart", start + (rows - 1) * m},
                 {"LastByte", end - 1},
                 {"FileEnd", end}};
    for (const auto& c : cases) {
        Rint64 line = -1;
        int sub = -1;
        ASSERT_EQ(0, index->GetSubLineNumber(c.position, &line, &sub)) << c.name;
        EXPECT_EQ(line, last) << c.name;
        const int expected = int(std::min<Rint64>((c.position - start) / m, rows - 1));
        EXPECT_EQ(sub, expected) << c.name;
        EXPECT_EQ(index->GetSubLineAddress(last, sub), start + sub * m) << c.name;
        int linefeedWidth = -1;
        EXPECT_EQ(index->GetSubLineWidth(last, sub, &linefeedWidth), sub + 1 < rows ? m : end - start - sub * m)
            << c.name;
        EXPECT_EQ(linefeedWidth, 0) << c.name;
    }
    // Past the last row: no row, and the width of the whole line.
    EXPECT_EQ(index->GetSubLineAddress(last, rows), -1);
    EXPECT_EQ(index->GetSubLineWidth(last, rows, nullptr), end - start);
    EXPECT_EQ(0, index->CheckBlocks());
}

class EditorOverHeldCount : public EditorView
{
protected:
    void OpenOverHeldCount(const QByteArray& text)
    {
        OpenHex(text);
        fIndexes.emplace_back(std::make_unique<RLinefeeds>(fFile, kAnsiSet, 0, 0));
        fIndex = fIndexes.back().get();
        fIndex->HoldScanAt(0);
        fIndex->ScanInBackground([] {}, 0);
        fIndex->SetMeasuringEditor(fEditor.get());
        fEditor->SetLinefeeds(fIndex);
        fEditor->SetTextMode(1);
        fEditor->ResizeControl();
    }
    void TearDown() override
    {
        if (fEditor)
            fEditor->SetLinefeeds(nullptr);
        EditorView::TearDown();
    }
};

// The first screen is painted from the lines counted so far, and the bytes not yet counted are shown in rows.
TEST_F(EditorOverHeldCount, PaintsTheLinesKnownAndRowsOfTheRest)
{
    const QByteArray text = NumberedLines(20000);
    OpenOverHeldCount(text);
    ASSERT_TRUE(fIndex->IsScanning());
    const QImage top = fEditor->grab().toImage();
    EXPECT_FALSE(top.isNull());
    Rint64 start = -1, size = -1;
    fEditor->CalculateVisibleRange(start, size);
    EXPECT_EQ(start, 0);
    EXPECT_GT(size, 0);
    const std::vector<NaiveLine> all = NaiveScan(Bytes(text), 0, 0);
    for (Rint64 line = 0; line < 10; ++line)
        EXPECT_EQ(fEditor->LineToPos(line), all[size_t(line)].start) << line;
    // The end of the file: its row lies in the one line over the bytes not yet counted.
    const Rint64 last = fIndex->GetNumLines() - 1;
    const Rint64 rows = std::max(1, fIndex->GetSubLineCount(last));
    const Rint64 rowStart = fIndex->GetSubLineAddress(last, int(rows) - 1);
    EXPECT_LE(rowStart, fFile->GetSize());
    EXPECT_GE(rowStart, fIndex->GetLineAddress(last));
    EXPECT_EQ(rowStart + fIndex->GetSubLineWidth(last, int(rows) - 1, nullptr), fFile->GetSize());
}

// The screen lies in the rows of the bytes not yet counted when the count lands its lines: before the range is
// asked for, or between its questions. The range is then that of the screen laid out again, which starts the
// line that held the rows, not hundreds of kilobytes from the start or to the end of the file.
TEST_F(EditorOverHeldCount, VisibleRangeOfTheRowsALandingCountTook)
{
    const QByteArray text = NumberedLines(20000);
    const std::vector<NaiveLine> all = NaiveScan(Bytes(text), 0, 0);
    for (const bool between : {false, true}) {
        SCOPED_TRACE(between ? "BetweenTheQuestions" : "BeforeTheRange");
        OpenOverHeldCount(text);
        const Rint64 last = fIndex->GetNumLines() - 1;
        const Rint64 lineStart = fIndex->GetLineAddress(last);
        const Rint64 m = fIndex->GetMaxLineLength();
        const Rint64 rows = fEditor->GetNumRows() + 2;
        ASSERT_GT(Rint64(text.size()) - lineStart, (20 + rows) * m);
        fEditor->SetScrollY(last, 20, 0, 0, 0);
        Rint64 start = -1, size = -1;
        // Uncounted, the screen's rows are cuts of the maximum line length.
        fEditor->CalculateVisibleRange(start, size);
        EXPECT_EQ(start, lineStart + 20 * m);
        EXPECT_EQ(size, rows * m);

        bool ran = false;
        const auto land = [&] {
            ran = true;
            fIndex->HoldScanAt(-1);
            fIndex->WaitForScan();
        };
        if (between)
            fEditor->SetVisibleRangeHook(land);
        else
            land();
        fEditor->CalculateVisibleRange(start, size);
        EXPECT_TRUE(ran);
        ASSERT_FALSE(fIndex->IsScanning());
        EXPECT_EQ(fEditor->GetTopLine(), last);
        EXPECT_EQ(fEditor->GetTopSubLine(), 0);
        EXPECT_EQ(start, all[size_t(last)].start);
        EXPECT_EQ(size, all[size_t(last + rows)].start - all[size_t(last)].start);
        fEditor->SetLinefeeds(nullptr);
    }
}

} // namespace
