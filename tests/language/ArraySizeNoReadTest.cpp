// sizeof, exists and startof of file arrays whose elements have a fixed size answer from the element size and count:
// a file that counts the bytes fetched from disk sees none for the query. Arrays whose elements size themselves from
// their data still give the right answer.

#include "FakeDocument.h"
#include "RFileUnix.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

namespace {

// A disk file that counts what it fetches from its source; the cache in front of it fetches each block once.
class CountingFile : public RFileUnix
{
public:
    CountingFile() : RFileUnix(kDocument) {}
    int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) override
    {
        fetched += count;
        return RFileUnix::ReadDataFromSource(buffer, position, count, got);
    }
    Rint64 fetched = 0;
};

struct QueryCase
{
    const char* name;
    const char* declarations;
    const char* query; // an int64 expression
    const char* printed;
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kBytes = 4 << 20;

const char kFixed[] = "uchar big[4194000];\n"
                      "FSeek(0);\nstruct REC { uint a; ushort b[3]; } recs[1000];\n"
                      "FSeek(0);\nstruct HOLDER { uint n; uchar payload[1000000]; } holder;\n";

const QueryCase kFixedCases[] = {
    {"SizeofByteArray", kFixed, "sizeof(big)", "4194000"},
    {"SizeofOneElement", kFixed, "sizeof(big[17])", "1"},
    {"SizeofStructArray", kFixed, "sizeof(recs)", "10000"},
    {"SizeofStructElement", kFixed, "sizeof(recs[999])", "10"},
    {"SizeofMemberArray", kFixed, "sizeof(holder.payload)", "1000000"},
    {"SizeofMemberOfElement", kFixed, "sizeof(recs[3].b)", "6"},
    {"ExistsArray", kFixed, "exists(big)", "1"},
    {"ExistsElement", kFixed, "exists(recs[5].b)", "1"},
    {"ExistsMissingMember", kFixed, "exists(holder.absent)", "0"},
    {"StartofArray", kFixed, "startof(holder.payload)", "4"},
    {"StartofElement", kFixed, "startof(recs[7])", "70"},
};

class ArraySizeNoRead : public ::testing::TestWithParam<QueryCase>
{
protected:
    // Runs the declarations, then prints the query, over a fresh file of kBytes bytes; fetched gets the bytes the
    // run fetched from the file. Returns the run's output.
    QString RunQuery(const QueryCase& c, Rint64* fetched)
    {
        QByteArray bytes(kBytes, '\0');
        for (int i = 0; i < kBytes; ++i)
            bytes[i] = char(i % 13 + 1);
        const QString path = driver.AddFile(QStringLiteral("%1.bin").arg(QLatin1String(c.name)), bytes);
        CountingFile file;
        EXPECT_EQ(file.Open(path, 0), 0);
        FakeDocument document(&file, path);
        const QByteArray source =
            QByteArray(c.declarations) + "local int64 answer = " + c.query + ";\nPrintf(\"%Ld\\n\", answer);\n";
        const QString templatePath = driver.AddFile(QStringLiteral("query.bt"), source);
        RCompile& compile = driver.compile;
        compile.Clear(1);
        driver.receiver.log.clear();
        {
            ScopedDocumentList open({&document});
            EXPECT_EQ(
                compile.Compile(templatePath, 0, templatePath, &document, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0),
                0)
                << driver.receiver.PlainOutput().toStdString();
            const Rint64 atStart = file.fetched;
            EXPECT_EQ(compile.Start(), 0) << driver.receiver.PlainOutput().toStdString();
            *fetched = file.fetched - atStart;
        }
        compile.Clear(1);
        return driver.receiver.PlainOutput();
    }

    TemplateTestDriver driver;
};

TEST_P(ArraySizeNoRead, QueryOfFixedSizeElementsFetchesNothing)
{
    const QueryCase& c = GetParam();
    Rint64 fetched = -1;
    const QString output = RunQuery(c, &fetched);
    EXPECT_EQ(output.trimmed(), QLatin1String(c.printed));
    // Declaring the arrays reads none of their bytes either: whatever the run fetched, the query did.
    EXPECT_EQ(fetched, 0) << "the query read the array";
}

INSTANTIATE_TEST_SUITE_P(ArraySizeNoRead, ArraySizeNoRead, ::testing::ValuesIn(kFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Elements whose size their own bytes give: the answers must stay right, whatever they read.
TEST(ArraySizeNoReadVariable, ElementsSizedByTheirDataGiveTheirOwnSizes)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("01aa02bbcc03ddeeff"));
    const TemplateRun run = driver.Run("struct VAR { uchar n; uchar d[n]; } v[3] <optimize=false>;\n"
                                       "Printf(\"%Ld %Ld %Ld %Ld\\n\", sizeof(v[0]), sizeof(v[1]), sizeof(v[2].d), "
                                       "startof(v[2]));\n");
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.output.trimmed(), QStringLiteral("2 3 3 5"));
}

// An array built element by element is as long as all its elements, not its last one, which its name finds.
TEST(ArraySizeNoReadVariable, ArrayOfElementsSizedByTheirDataIsAllOfThem)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* array;
        const char* printed; // sizeof the array, of its second element, startof that element
    };
    const Case cases[] = {
        {"TopLevel", "VAR v[3] <optimize=false>;\n", "v", "9 3 2"},
        {"Collapsible", "SetUnoptimizedArraysCollapsible(true);\nVAR v[3] <optimize=false>;\n", "v", "9 3 2"},
        {"MemberOfAStruct", "struct HOLD { VAR v[3] <optimize=false>; } hold;\n", "hold.v", "9 3 2"},
        // Declared one by one with a gap between: the elements' bytes, not the span.
        {"DeclaredOneByOne", "VAR v;\nFSeek(5);\nVAR v;\n", "v", "6 4 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateTestDriver driver;
        driver.SetData(QByteArray::fromHex("01aa02bbcc03ddeeff"));
        const QByteArray array(c.array);
        const TemplateRun run = driver.Run("struct VAR { uchar n; uchar d[n]; };\n" + QByteArray(c.source) +
                                           "Printf(\"%Ld %Ld %Ld\\n\", sizeof(" + array + "), sizeof(" + array +
                                           "[1]), startof(" + array + "[1]));\n");
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.output.trimmed(), QLatin1String(c.printed));
    }
}

} // namespace
