#include "FormEdit.h"
#include "RSort.h"
#include "RUndoStack.h"
#include "SortDocumentFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <random>
#include <string>

// The sort engine over real document windows, run on the test's thread: line and record sorts, the removals, the
// last line without a linefeed, chunked sorting against one chunk and coreutils' sort, cancelling and refusals.

namespace {

QByteArray Lines(std::initializer_list<const char*> lines, bool lastLinefeed = true)
{
    QByteArray out;
    for (const char* line : lines)
        out += QByteArray(line) + '\n';
    if (!lastLinefeed)
        out.chop(1);
    return out;
}

struct LineCase
{
    const char* name;
    QByteArray input;
    QByteArray expected;
    const char* message;
    void (*configure)(TSortOptions&);
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<LineCase> LineCases()
{
    return {
        {"CaseSensitive", Lines({"b", "a", "B", "A"}), Lines({"A", "B", "a", "b"}), "Sorted 4 lines.",
         [](TSortOptions&) {}},
        {"CaseInsensitiveKeepsOrder", Lines({"b", "a", "B", "A"}), Lines({"a", "A", "b", "B"}), "Sorted 4 lines.",
         [](TSortOptions& o) { o.fCaseSensitive = 0; }},
        {"DescendingKeepsEqualOrder", Lines({"a", "b", "A", "B"}), Lines({"b", "B", "a", "A"}), "Sorted 4 lines.",
         [](TSortOptions& o) {
             o.fCaseSensitive = 0;
             o.fDescending = 1;
         }},
        {"Numeric", Lines({"10", "9", "-2.5e1", "0x1F", "abc"}), Lines({"-2.5e1", "abc", "9", "10", "0x1F"}),
         "Sorted 5 lines.", [](TSortOptions& o) { o.fNumericSort = 1; }},
        {"RemoveDuplicates", Lines({"x", "y", "x"}), Lines({"x", "y"}), "Sorted 3 lines, deleted 1 lines.",
         [](TSortOptions& o) { o.fRemoveDuplicates = 1; }},
        {"RemoveEmptyLines", Lines({"b", "", "a", ""}), Lines({"a", "b"}), "Sorted 4 lines, deleted 2 lines.",
         [](TSortOptions& o) { o.fRemoveEmptyLines = 1; }},
        {"LastLineWithoutLinefeed", Lines({"c", "a", "b"}, false), Lines({"a", "b", "c"}, false), "Sorted 3 lines.",
         [](TSortOptions&) {}},
        {"LastLineWithoutLinefeedMovesUp", Lines({"b", "c", "a"}, false), Lines({"a", "b", "c"}, false),
         "Sorted 3 lines.", [](TSortOptions&) {}},
        {"CommaFieldQuoted", Lines({"1,\"z,a\"", "2,\"b,z\""}), Lines({"2,\"b,z\"", "1,\"z,a\""}), "Sorted 2 lines.",
         [](TSortOptions& o) {
             o.fUseDelimiter = 1;
             o.fKeyField = 1;
             o.fHandleQuotes = 1;
         }},
        {"Column", Lines({"xxb", "yya"}), Lines({"yya", "xxb"}), "Sorted 2 lines.",
         [](TSortOptions& o) {
             o.fUseColumn = 1;
             o.fStartColumn = 3;
         }},
        {"IgnoreLeadingSpace", Lines({"  b", "a"}), Lines({"a", "  b"}), "Sorted 2 lines.",
         [](TSortOptions& o) { o.fIgnoreLeadingSpace = 1; }},
    };
}

class SortEngine : public SortDocumentFixture
{
protected:
    void TearDown() override
    {
        RSort::SetChunkEstimateLimit(0);
        RSort::SetMergeStepHook(nullptr);
        SortDocumentFixture::TearDown();
    }

    static TSortOptions WholeFile()
    {
        TSortOptions options;
        options.fSortRange = 0;
        return options;
    }

    int Sort(TFormEdit* document, const TSortOptions& options, Rint64 start = 0, Rint64 size = 0)
    {
        RSort sort(document, options);
        int finished = -100;
        QObject::connect(&sort, &RSort::onSortFinished, [&](int, int result) { finished = result; });
        const int result = sort.Sort(start, size, 0);
        EXPECT_EQ(finished, result);
        return result;
    }

    std::string LastMessage() const
    {
        const std::vector<std::string> messages = Status("message");
        return messages.empty() ? std::string() : messages.back();
    }
};

class SortEngineLines : public SortEngine, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(SortEngineLines, SortsAndReports)
{
    const LineCase& c = GetParam();
    TFormEdit* document = OpenText(c.input);
    TSortOptions options = WholeFile();
    c.configure(options);
    ASSERT_EQ(Sort(document, options), 0);
    EXPECT_EQ(Bytes(document->GetFile()).toStdString(), c.expected.toStdString());
    EXPECT_EQ(LastMessage(), c.message);
    // One undo step gives the lines back.
    EXPECT_EQ(document->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(document->GetFile()).toStdString(), c.input.toStdString());
}

INSTANTIATE_TEST_SUITE_P(SortEngine, SortEngineLines, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortEngine, RecordsLeaveTrailingBytes)
{
    const QByteArray input = QByteArray::fromHex("0900000001000000aabb");
    TFormEdit* document = OpenHexDocument(input);
    TSortOptions options = WholeFile();
    options.fBinaryRecords = 1;
    options.fRecordSize = QStringLiteral("4");
    options.fKeyType = 5;
    ASSERT_EQ(Sort(document, options), 0);
    EXPECT_EQ(Bytes(document->GetFile()).toHex(), QByteArray("0100000009000000aabb"));
    EXPECT_EQ(LastMessage(), "Sorted 2 records, skipped 2 bytes.");
}

TEST_F(SortEngine, RecordSizeZeroRefusedForEveryKeyType)
{
    const QByteArray input = QByteArray::fromHex("02010403");
    TFormEdit* document = OpenHexDocument(input);
    for (int type = 0; type < TSortOptions::kKeyTypeCount; ++type) {
        TSortOptions options = WholeFile();
        options.fBinaryRecords = 1;
        options.fRecordSize = QStringLiteral("0");
        options.fKeyType = type;
        options.fKeySize = QStringLiteral("1");
        EXPECT_EQ(Sort(document, options), -1) << type;
    }
    EXPECT_EQ(Bytes(document->GetFile()), input);
    EXPECT_TRUE(Status("message").empty());
}

// Keys past the file's end read as 0 or empty and still take part.
TEST_F(SortEngine, KeysPastTheEndSortFirst)
{
    const QByteArray input = QByteArray::fromHex("0503010402");
    TFormEdit* document = OpenHexDocument(input);
    TSortOptions options = WholeFile();
    options.fBinaryRecords = 1;
    options.fRecordSize = QStringLiteral("1");
    options.fKeyType = 1;
    options.fKeyOffset = QStringLiteral("2");
    ASSERT_EQ(Sort(document, options), 0);
    // Keys 01 04 02, then two past the end that read as 0 and come first, in file order.
    EXPECT_EQ(Bytes(document->GetFile()).toHex(), QByteArray("0402050103"));

    TFormEdit* strings = OpenHexDocument(QByteArray("b\0a\0", 4));
    options.fRecordSize = QStringLiteral("2");
    options.fKeyType = TSortOptions::kKeyZeroString;
    options.fKeyOffset = QStringLiteral("0");
    ASSERT_EQ(Sort(strings, options), 0);
    EXPECT_EQ(Bytes(strings->GetFile()), QByteArray("a\0b\0", 4));
}

TEST_F(SortEngine, LinesOfHexDocumentRefused)
{
    const QByteArray input = Lines({"b", "a"});
    TFormEdit* document = OpenHexDocument(input);
    EXPECT_EQ(Sort(document, WholeFile()), -1);
    EXPECT_EQ(Bytes(document->GetFile()), input);
}

TEST_F(SortEngine, SelectionWidensToWholeLinesAndComesBack)
{
    const QByteArray input = Lines({"z", "c", "b", "a", "0"});
    TFormEdit* document = OpenText(input);
    // From inside "c" to inside "a".
    document->SetSelection(3, 4, 0, 0, 0, 0);
    TSortOptions options;
    options.fSortRange = 1;
    ASSERT_EQ(Sort(document, options), 0);
    EXPECT_EQ(Bytes(document->GetFile()).toStdString(), Lines({"z", "a", "b", "c", "0"}).toStdString());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(document->GetSelStart(), 2);
    EXPECT_EQ(document->GetSelSize(), 6);
}

TEST_F(SortEngine, ChunkedEqualsOneChunkAndCoreutils)
{
    std::mt19937 random(11);
    QByteArray input;
    for (int i = 0; i < 3000; ++i) {
        QByteArray line;
        const int length = int(random() % 12);
        for (int k = 0; k < length; ++k)
            line += char('A' + random() % 40);
        input += line + '\n';
    }
    struct Variant
    {
        const char* name;
        const char* sortArgs;
        void (*configure)(TSortOptions&);
    };
    const Variant variants[] = {
        {"plain", "-s", [](TSortOptions&) {}},
        {"fold", "-s -f", [](TSortOptions& o) { o.fCaseSensitive = 0; }},
        {"unique", "-u", [](TSortOptions& o) { o.fRemoveDuplicates = 1; }},
        {"reverse", "-s -r", [](TSortOptions& o) { o.fDescending = 1; }},
        {"reverse unique", "-u -r",
         [](TSortOptions& o) {
             o.fDescending = 1;
             o.fRemoveDuplicates = 1;
         }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        QProcess sort;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sort.setProcessEnvironment(env);
        QStringList args = QString::fromLatin1(v.sortArgs).split(QLatin1Char(' '));
        args << path;
        sort.start(QStringLiteral("sort"), args);
        ASSERT_TRUE(sort.waitForFinished(60000));
        const QByteArray expected = sort.readAllStandardOutput();

        QByteArray results[2];
        for (int chunked = 0; chunked < 2; ++chunked) {
            RSort::SetChunkEstimateLimit(chunked ? 4000 : 0);
            TFormEdit* document = OpenText(input);
            TSortOptions options = WholeFile();
            v.configure(options);
            ASSERT_EQ(Sort(document, options), 0);
            results[chunked] = Bytes(document->GetFile());
        }
        EXPECT_TRUE(results[0] == results[1]);
        EXPECT_TRUE(results[0] == expected);
    }
}

// Lines longer than a chunk holds whole, among short ones and equal prefixes: written from the file, in one chunk
// and across chunks, and the range's last line keeps having no linefeed.
TEST_F(SortEngine, VeryLongLinesKeepTheirBytes)
{
    const QByteArray big(1100000, 'm');
    QByteArray input;
    input += big + "z\n";
    input += "b\n";
    input += big + "a\n";
    input += "abcdefghij1\n";
    input += "abcdefghij\n";
    input += "abcdefgh\n";
    input += big.left(1000) + "\n";
    input += "\n";
    input += "c";
    QByteArray expected;
    expected += "\n";
    expected += "abcdefgh\n";
    expected += "abcdefghij\n";
    expected += "abcdefghij1\n";
    expected += "b\n";
    expected += "c\n";
    expected += big.left(1000) + "\n";
    // Keys end after 250000 bytes: the two longest lines tie and keep their file order.
    expected += big + "z\n";
    expected += big + "a";
    for (const Rint64 limit : {Rint64(0), Rint64(100)}) {
        SCOPED_TRACE(limit);
        RSort::SetChunkEstimateLimit(limit);
        TFormEdit* document = OpenText(input);
        ASSERT_EQ(Sort(document, WholeFile()), 0);
        EXPECT_TRUE(Bytes(document->GetFile()) == expected);
    }
}

// Keys order by their characters, not their bytes: in Windows-1252 0x80 is the euro sign, above e acute (0xE9).
TEST_F(SortEngine, HighBytesOrderByTheirCharacters)
{
    const QByteArray input = "\x80x\n\xE9\na\n\x80\n\xE9\xE9\nz\n";
    const QByteArray expected = "a\nz\n\xE9\n\xE9\xE9\n\x80\n\x80x\n";
    for (const Rint64 limit : {Rint64(0), Rint64(60)}) {
        SCOPED_TRACE(limit);
        RSort::SetChunkEstimateLimit(limit);
        TFormEdit* document = OpenText(input);
        ASSERT_EQ(Sort(document, WholeFile()), 0);
        EXPECT_TRUE(Bytes(document->GetFile()) == expected) << Bytes(document->GetFile()).toHex().toStdString();
    }
}

TEST_F(SortEngine, NumericOnlyLinesMatchGeneralNumericSort)
{
    std::mt19937 random(5);
    QByteArray input;
    for (int i = 0; i < 500; ++i)
        input += QByteArray::number(int(random() % 2000) - 1000) + (i % 3 ? ".5" : "") + '\n';
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    QProcess sort;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sort.setProcessEnvironment(env);
    sort.start(QStringLiteral("sort"), {QStringLiteral("-s"), QStringLiteral("-g"), path});
    ASSERT_TRUE(sort.waitForFinished(60000));
    TFormEdit* document = OpenText(input);
    TSortOptions options = WholeFile();
    options.fNumericSort = 1;
    ASSERT_EQ(Sort(document, options), 0);
    EXPECT_TRUE(Bytes(document->GetFile()) == sort.readAllStandardOutput());
}

TEST_F(SortEngine, CancelDuringMergeLeavesFileUnchanged)
{
    QByteArray input;
    for (int i = 0; i < 400; ++i)
        input += QByteArray::number((i * 37) % 400) + '\n';
    TFormEdit* document = OpenText(input);
    RSort::SetChunkEstimateLimit(300);
    static int steps;
    steps = 0;
    RSort::SetMergeStepHook([] {
        if (++steps == 50)
            gProgressMain->cancelState.store(1);
    });
    EXPECT_EQ(Sort(document, WholeFile()), -90);
    EXPECT_TRUE(Bytes(document->GetFile()) == input);
    for (const std::string& message : Status("message"))
        EXPECT_EQ(message.find("Sorted"), std::string::npos) << message;
    // The edit lock ended with the run.
    int id = -1;
    EXPECT_FALSE(document->GetFile()->AreEditsLockedForOperation(&id));
}

TEST_F(SortEngine, RefusedReplacementReportsNothing)
{
    const QByteArray input = Lines({"b", "a"});
    TFormEdit* document = OpenText(input);
    document->GetFile()->SetReadOnly(1);
    BoxCloser closer;
    EXPECT_EQ(Sort(document, WholeFile()), -1);
    EXPECT_TRUE(Bytes(document->GetFile()) == input);
    for (const std::string& message : Status("message"))
        EXPECT_EQ(message.find("Sorted"), std::string::npos) << message;
}

} // namespace
