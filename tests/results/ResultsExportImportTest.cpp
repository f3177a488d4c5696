// Results grids as XML files, and bookmarks read back from CSV files: the element nesting and what is left out,
// the failures, and every kind of import line, good or damaged.

#include "BookmarkTestSupport.h"
#include "RUtilText.h"
#include "TestFiles.h"

#include <QFile>
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

QStringList XmlLines(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The lines that open or close elements or carry a name, as written.
QStringList Skeleton(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines)
        if (line.contains(QLatin1String("variable>")) || line.contains(QLatin1String("<name>")))
            kept << line;
    return kept;
}

} // namespace

using ResultsExportImport = BookmarkFixture;

TEST_F(ResultsExportImport, AStructureNestsItsMembersAndTheNextVariableFollows)
{
    TFormEdit* document = OpenCounting();
    Run(document, "struct S { uchar a; uchar b; } s; uchar t <name=\"<t>\">;");
    RTemplateView* grid = Grid(document);
    grid->ToggleVariableViewOpen(0, 1, 0);
    ASSERT_EQ(grid->GetRowCount(), 4);
    TestDir dir;
    const QString name = dir.Path(QStringLiteral("r.xml"));
    ASSERT_EQ(grid->ExportXML(name), 1);
    const QStringList lines = XmlLines(name);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(lines[1], QStringLiteral("<template_results version=\"1.0\">"));
    EXPECT_EQ(lines.back(), QStringLiteral("</template_results>"));
    EXPECT_EQ(
        Skeleton(lines),
        (QStringList{QStringLiteral(" <variable>"), QStringLiteral("  <name>s</name>"), QStringLiteral("  <variable>"),
                     QStringLiteral("   <name>a</name>"), QStringLiteral("  </variable>"),
                     QStringLiteral("  <variable>"), QStringLiteral("   <name>b</name>"),
                     QStringLiteral("  </variable>"), QStringLiteral(" </variable>"), QStringLiteral(" <variable>"),
                     QStringLiteral("  <name>&lt;t&gt;</name>"), QStringLiteral(" </variable>")}));
    // The structure's row has no value; a row without colours has no color element.
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("<color>Fg: Bg:</color>")));
    EXPECT_EQ(lines.filter(QLatin1String("<value>")).size(), 3);
}

// Names, comments and values with markup characters and with characters of two, three and four bytes in UTF-8:
// each element holds its cell escaped and encoded, byte for byte, whether the cell is ASCII or not.
TEST_F(ResultsExportImport, EveryCellIsEscapedAndEncodedWhateverItsCharacters)
{
    TFormEdit* document = OpenCounting();
    const char* texts[] = {"plain", "a&b 'x' <y>", "caf\xC3\xA9", "\xE2\x82\xAC<5", "\xF0\x9F\x98\x80&", "\xC3\xA9"};
    QByteArray source;
    for (int i = 0; i < int(std::size(texts)); ++i)
        source += "uchar v" + QByteArray::number(i) + " <name=\"" + texts[i] + "\", comment=\"" + texts[i] + "\">;\n";
    source += "FSeek(0x20); char q[8]; FSeek(0xE0); char h[4];\n";
    Run(document, source);
    RTemplateView* grid = Grid(document);
    const int rows = grid->GetRowCount();
    ASSERT_EQ(rows, int(std::size(texts)) + 2);
    QList<QByteArray> expected;
    int beyondAscii = 0;
    for (int row = 0; row < rows; ++row) {
        const struct
        {
            const char* tag;
            int column;
        } cells[] = {{"name", 0}, {"value", 1}, {"comment", 6}};
        for (const auto& cell : cells) {
            const QString text = grid->GetData(cell.column, row).toString();
            if (text.isEmpty())
                continue;
            beyondAscii += std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
            expected << "<" + QByteArray(cell.tag) + ">" + R_EncodeXMLString(text).toUtf8() + "</" + cell.tag + ">";
        }
    }
    // The fixture reaches the escapes and the encoder both.
    ASSERT_GE(beyondAscii, 6);
    TestDir dir;
    const QString name = dir.Path(QStringLiteral("r.xml"));
    ASSERT_EQ(grid->ExportXML(name), 1);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> written;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray element = line.trimmed();
        if (element.startsWith("<name>") || element.startsWith("<value>") || element.startsWith("<comment>"))
            written << element;
    }
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(written.contains("<name>a&amp;b &apos;x&apos; &lt;y&gt;</name>"));
}

TEST_F(ResultsExportImport, NoRowsOrAnUnwritableFileExportNothing)
{
    TFormEdit* document = OpenCounting();
    TestDir dir;
    RTemplateView* grid = Grid(document);
    {
        BookmarkBoxAnswers answers;
        answers.Press(QStringLiteral("&OK"));
        EXPECT_EQ(grid->ExportXML(dir.Path(QStringLiteral("none.xml"))), 0);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("No data was exported.")));
        EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("none.xml"))));
    }
    Run(document, "uchar a;");
    const QString bad = dir.Path(QStringLiteral("missing/r.xml"));
    BookmarkBoxAnswers answers;
    answers.Press(QStringLiteral("&OK"));
    EXPECT_EQ(Grid(document)->ExportXML(bad), 0);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("Could not write to file '") + bad + QStringLiteral("'.")));
}

struct ImportCase
{
    const char* what;
    const char* text;
    int result;
    std::vector<Rint64> starts;
    const char* status;  // expected status message, or empty
    const char* warning; // expected status warning, or empty
};

class ResultsExportImportCsv : public BookmarkFixture, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ResultsExportImportCsv, ImportsTheGoodLinesAndNamesTheFirstBadOne)
{
    const ImportCase& c = GetParam();
    TFormEdit* document = OpenCounting();
    TestDir dir;
    const QString name = dir.Write(QStringLiteral("b.csv"), QByteArray(c.text, int(std::strlen(c.text))));
    BookmarkBoxAnswers answers;
    if (c.result < 0)
        answers.Press(QStringLiteral("&OK"));
    EXPECT_EQ(Grid(document)->ImportBookmarksCSV(name), c.result);
    EXPECT_EQ(Starts(document), c.starts);
    if (*c.status) {
        EXPECT_EQ(LastStatus(), QString::fromLatin1(c.status));
    }
    if (*c.warning) {
        EXPECT_EQ(LastWarning(), QString::fromLatin1(c.warning));
    }
    if (c.result < 0) {
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("No data found to import in file '") + name));
    }
}

const char kSixHeader[] = "Name,Value,Start,Size,Type,Color\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsExportImportCsv,
    ::testing::Values(
        ImportCase{"six columns with opened elements",
                   "Name,Value,Start,Size,Type,Color\r\n\"a[4]\",\"\",\"10h\",\"10h\",\"int\",\"Fg: Bg:0xFFFFC4\"\r\n"
                   "\"a[0]\",\"0\",\"10h\",\"4h\",\"int\",\"Fg: Bg:0xFFFFC4\"\r\n"
                   "\"a[1]\",\"0\",\"14h\",\"4h\",\"int\",\"Fg: Bg:0xFFFFC4\"\r\n"
                   "\"b\",\"1\",\"30h\",\"1h\",\"char\",\"Fg:0x112233 Bg:\"\r\n",
                   0,
                   {0x10, 0x30},
                   "Imported 2 bookmarks.",
                   ""},
        ImportCase{"five columns split type and name",
                   "Name,Value,Start,Size,Color\r\n\"unsigned int count\",\"\",\"8\",\"4\",\"\"\r\n"
                   "\"counter\",\"\",\"20\",\"4\",\"\"\r\n",
                   0,
                   {8},
                   "",
                   "Invalid data located on line 3 of import file."},
        ImportCase{"an unreadable start on line 3",
                   "Name,Value,Start,Size,Type,Color\r\n\"a\",\"\",\"1\",\"1\",\"char\",\"\"\r\n"
                   "\"b\",\"\",\"zz\",\"1\",\"char\",\"\"\r\n\"c\",\"\",\"3\",\"1\",\"char\",\"\"\r\n",
                   0,
                   {1, 3},
                   "",
                   "Invalid data located on line 3 of import file."},
        ImportCase{"damaged lines",
                   "Name,Value,Start,Size,Type,Color\r\n\"open,1,1,char,\r\n"
                   "\"neg\",\"\",\"-5\",\"1\",\"char\",\"\"\r\n\"col\",\"\",\"6\",\"1\",\"char\",\"Fg:0xZZ Bg:\"\r\n"
                   "\"ok\",\"\",\"9\",\"1\",\"char\",\"\"\r\n",
                   0,
                   {9},
                   "",
                   "Invalid data located on line 2 of import file."},
        ImportCase{"a comment column is not a bookmark file",
                   "Name,Value,Start,Size,Type,Color,Comment\r\n\"a\",\"\",\"1\",\"1\",\"char\",\"\",\"\"\r\n",
                   -1,
                   {},
                   "",
                   ""}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ResultsExportImport, LongAndBinaryLinesAreOneInvalidLineEach)
{
    TFormEdit* document = OpenCounting();
    QByteArray text = kSixHeader;
    text += "\"long\",\"" + QByteArray(8097, 'x') + "\",\"1\",\"1\",\"char\",\"\"\r\n";
    static const char kNulLine[] = "\"nul\",\"\0\",\"2\",\"1\",\"char\",\"\"\r\n";
    text += QByteArray(kNulLine, sizeof kNulLine - 1);
    text += "\"ok\",\"\",\"3\",\"1\",\"char\",\"\"\r\n";
    TestDir dir;
    EXPECT_EQ(Grid(document)->ImportBookmarksCSV(dir.Write(QStringLiteral("b.csv"), text)), 0);
    EXPECT_EQ(Starts(document), std::vector<Rint64>{3});
    EXPECT_EQ(LastWarning(), QStringLiteral("Invalid data located on line 2 of import file."));
}

TEST_F(ResultsExportImport, ImportNeedsADocument)
{
    TFormEdit* document = OpenCounting();
    RTemplateView* grid = Grid(document);
    gEdit = nullptr;
    TestDir dir;
    EXPECT_EQ(grid->ImportBookmarksCSV(dir.Write(QStringLiteral("b.csv"), kSixHeader)), -1);
}

// An import adds in bulk (one rebuild at the end, covering bookmarks found through an index): it must end with the
// bookmarks that adding the same lines one at a time gives, overlaps, redefinitions and out-of-order starts
// included. Names like "m12" and "m21" share a hash bucket, which the bookmark list must not depend on.
TEST_F(ResultsExportImport, ABulkImportEndsAsTheSameBookmarksAddedOneByOne)
{
    struct Line
    {
        Rint64 start;
        std::string name;
        const char* type;
        Rint64 arraySize;
    };
    static const char* const kTypes[] = {"char", "short", "int", "int64"};
    std::mt19937 rng(7);
    std::vector<Line> lines;
    for (int i = 0; i < 400; ++i) {
        // Mostly ascending with jumps back, so both the appended and the rebuilt index are used.
        const Rint64 start = rng() % 5 == 0 ? Rint64(rng() % 900) : Rint64(i * 2 + rng() % 3);
        const Rint64 arraySize = rng() % 4 == 0 ? Rint64(rng() % 6) : -1;
        lines.push_back({start, "m" + std::to_string(rng() % 1000), kTypes[rng() % 4], arraySize});
    }
    QByteArray text = kSixHeader;
    for (const Line& line : lines) {
        const std::string name =
            line.arraySize == -1 ? line.name : line.name + "[" + std::to_string(line.arraySize) + "]";
        text += "\"" + QByteArray::fromStdString(name) + "\",\"\",\"" + QByteArray::number(line.start) + "\",\"1\",\"" +
                line.type + "\",\"Fg: Bg:0xFFFFC4\"\r\n";
    }
    TestDir dir;
    const QString csv = dir.Write(QStringLiteral("b.csv"), text);

    TFormEdit* imported = OpenCounting(1024);
    ASSERT_EQ(Grid(imported)->ImportBookmarksCSV(csv), 0);
    TFormEdit* added = OpenCounting(1024);
    std::string lastName;
    Rint64 lastArraySize = -1;
    for (const Line& line : lines) {
        // The import's one rule of its own: elements of an opened array follow it and are not bookmarks.
        if (!lastName.empty() && line.name == lastName && line.arraySize != -1 && line.arraySize < lastArraySize)
            continue;
        ASSERT_EQ(Add(added, line.start, line.name.c_str(), line.type, line.arraySize), 0);
        lastName = line.name;
        lastArraySize = line.arraySize;
    }

    auto marks = [](TFormEdit* document) {
        std::vector<std::tuple<Rint64, Rint64, std::string>> out;
        RQuickList* list = TFormAddBookmark::GetBookmarkList(document);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto* mark = static_cast<const RVariable*>(list->Get(i));
            out.emplace_back(mark->start, mark->size, mark->name);
        }
        return out;
    };
    const auto expected = marks(added);
    EXPECT_GT(expected.size(), 150u);
    EXPECT_EQ(marks(imported), expected);
}
