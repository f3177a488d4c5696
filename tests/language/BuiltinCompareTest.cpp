#include "BuiltinTestSupport.h"
#include "RCompareEngine.h"
#include "RComparePass.h"
#include "RFile.h"
#include "RFileFactory.h"

#include <memory>
#include <random>

// The Compare built-in over the comparison engine: file numbers, ranges and defaults as the engine receives them, and
// the records read back from the result structure. A recording comparison in front of the engine shows the call.

namespace {

struct CompareCall
{
    int type = -1;
    Rint64 startA = -1, sizeA = -1, startB = -1, sizeB = -1;
    Rint64 lookahead = -1, minimum = -1, quick = -1;
    int ignoreCase = -1;
    Rint64 maxRecords = -1;
};

CompareCall sCompareCall;
RComparePassFactory sCompareEngine = nullptr;

class RecordingComparison : public RComparePass
{
public:
    RecordingComparison() : inner(sCompareEngine()) { sCompareCall = CompareCall(); }

    int CompareFiles(int type, RFile* a, RFile* b, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB,
                     Rint64 lookahead, Rint64 minimum, Rint64 quick, int ignoreCase, Rint64 maxRecords) override
    {
        sCompareCall = {type, startA, sizeA, startB, sizeB, lookahead, minimum, quick, ignoreCase, maxRecords};
        return inner->CompareFiles(type, a, b, startA, sizeA, startB, sizeB, lookahead, minimum, quick, ignoreCase,
                                   maxRecords);
    }
    int GetNumRecords() const override { return inner->GetNumRecords(); }
    void GetRecord(int index, int* kind, Rint64* startA, Rint64* sizeA, Rint64* startB, Rint64* sizeB) const override
    {
        inner->GetRecord(index, kind, startA, sizeA, startB, sizeB);
    }

private:
    std::unique_ptr<RComparePass> inner;
};

std::unique_ptr<RComparePass> MakeRecordingComparison()
{
    return std::make_unique<RecordingComparison>();
}

QByteArray RandomData(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& c : bytes)
        c = char(random() >> 11);
    return bytes;
}

// Prints "count" of the results in r and every record as "type:startA,sizeA,startB,sizeB".
const char kPrintRecords[] = " string s = Str(\"%d\", r.count); int i; "
                             "for (i = 0; i < r.count; i++) s += Str(\" %d:%Ld,%Ld,%Ld,%Ld\", r.record[i].type, "
                             "r.record[i].startA, r.record[i].sizeA, r.record[i].startB, r.record[i].sizeB); "
                             "return s;";

// The run's document holds A; the second open document (file number 1) holds B.
class BuiltinCompare : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        R_InstallCompareEngine();
        sCompareEngine = R_GetComparePassFactory();
        R_SetComparePassFactory(&MakeRecordingComparison);
        dataA = RandomData(3000, 1);
        dataB = dataA;
        dataB.insert(1000, "12345");
        driver.SetData(dataA);
        const QString path = dir.Write(QStringLiteral("b.bin"), dataB);
        fileB.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_EQ(fileB->Open(path, 0), 0);
        documentB = std::make_unique<FakeDocument>(fileB.get(), path);
        options.otherDocuments = {documentB.get()};
    }
    void TearDown() override { R_SetComparePassFactory(nullptr); }

    void ExpectResult(const char* what, const std::string& body, const std::string& expected)
    {
        SCOPED_TRACE(what);
        std::string source = body;
        // "@" stands for the lines that print the results in r.
        const size_t print = source.find('@');
        if (print != std::string::npos)
            source.replace(print, 1, kPrintRecords);
        const TemplateRun run = Run(source, 1, options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), expected);
    }

    QByteArray dataA, dataB;
    TestDir dir;
    std::unique_ptr<RFile> fileB;
    std::unique_ptr<FakeDocument> documentB;
    TemplateRunOptions options;
};

} // namespace

TEST_F(BuiltinCompare, RecordsOfTheTwoDocuments)
{
    const struct
    {
        const char* what;
        const char* body;
        const char* expected;
    } cases[] = {
        {"synchronizing finds the insertion", "local TCompareResults r = Compare(COMPARE_SYNCHRONIZE, 0, 1); @",
         "3 0:0,1000,0,1000 3:1000,0,1000,5 0:1000,2000,1005,2000"},
        {"byte by byte over equal ranges",
         "local TCompareResults r = Compare(COMPARE_SIMPLE, 0, 1, 0, 1000, 0, 1000); @", "1 0:0,1000,0,1000"},
        {"one document with itself", "local TCompareResults r = Compare(COMPARE_SIMPLE, 1, 1, 10, 20, 10, 30); @",
         "2 0:10,20,10,20 3:30,0,30,10"},
        {"a range past its file gives no records",
         "local TCompareResults r = Compare(COMPARE_SIMPLE, 0, 1, 2990, 20); @", "0"},
        {"a negative start gives no records", "local TCompareResults r = Compare(COMPARE_SIMPLE, 0, 1, -1, 5, 0, 5); @",
         "0"},
        {"one record read alone",
         "local TCompareResults r = Compare(COMPARE_SYNCHRONIZE, 0, 1); return r.record[1].sizeB;", "5"},
    };
    for (const auto& c : cases)
        ExpectResult(c.what, c.body, c.expected);
}

TEST_F(BuiltinCompare, ArgumentsAsTheEngineGetsThem)
{
    ExpectResult("defaults", "local TCompareResults r = Compare(COMPARE_SIMPLE, 0, 1); @",
                 "2 0:0,1000,0,1000 1:1000,2000,1000,2005");
    EXPECT_EQ(2, sCompareCall.type);
    EXPECT_EQ((std::vector<Rint64>{0, 3000, 0, 3005, 10000, 8, 512}),
              (std::vector<Rint64>{sCompareCall.startA, sCompareCall.sizeA, sCompareCall.startB, sCompareCall.sizeB,
                                   sCompareCall.lookahead, sCompareCall.minimum, sCompareCall.quick}));
    EXPECT_EQ(0, sCompareCall.ignoreCase);
    EXPECT_EQ(0, sCompareCall.maxRecords);

    // Start A 100 with size A 0 runs to A's end; match case 0 ignores case.
    ExpectResult("start without size",
                 "local TCompareResults r = Compare(7, 0, 1, 100, 0, 5, 0, 0, 20, 4, 64); return r.count > 0;", "1");
    EXPECT_EQ(7, sCompareCall.type);
    EXPECT_EQ((std::vector<Rint64>{100, 2900, 5, 3000, 20, 4, 64}),
              (std::vector<Rint64>{sCompareCall.startA, sCompareCall.sizeA, sCompareCall.startB, sCompareCall.sizeB,
                                   sCompareCall.lookahead, sCompareCall.minimum, sCompareCall.quick}));
    EXPECT_EQ(1, sCompareCall.ignoreCase);

    // Positions stay absolute with a start offset set.
    ExpectResult("start offset",
                 "OffsetSetStart(500); local TCompareResults r = Compare(COMPARE_SIMPLE, 0, 1, 600, 10, 600, 10); @",
                 "1 0:600,10,600,10");
    EXPECT_EQ(600, sCompareCall.startA);
}

TEST_F(BuiltinCompare, BadFileNumbersEndTheRun)
{
    const struct
    {
        const char* what;
        const char* body;
        const char* message;
    } cases[] = {
        {"file A -1, B wrong too", "Compare(COMPARE_SIMPLE, -1, 9);", "Invalid file number 1."},
        {"file A past the list", "Compare(COMPARE_SIMPLE, 2, 0);", "Invalid file number 1."},
        {"file B past the list", "Compare(COMPARE_SIMPLE, 0, 2);", "Invalid file number 2."},
        {"file B negative", "Compare(COMPARE_SIMPLE, 1, -1);", "Invalid file number 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.body, 1, options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        ExpectError(run, c.message);
    }
    R_SetComparePassFactory(nullptr);
    const TemplateRun run = Run("Compare(COMPARE_SIMPLE, 0, 1);", 1, options);
    ExpectError(run, "No comparison engine is available.");
}
