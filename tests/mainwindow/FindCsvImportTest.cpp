// Reading the result panels' CSV export back: round trips of both layouts, the refusals, captions, invalid and
// long lines.

#include "FindPanelsFixture.h"
#include "RFile.h"

#include <QFile>

namespace {

class FindCsvImport : public FindPanelsFixture
{
protected:
    QString WriteCsv(const QString& name, const QByteArray& text) { return fDir.Write(name, text); }

    // Captions, then address, size and value of every hit row, as the grid shows them.
    static QStringList Rows(RTableView* grid)
    {
        QStringList rows;
        const int columns = grid->model()->columnCount();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            rows << grid->ReadDataRange(row, 0, 1, columns, QLatin1Char('|'), false, true);
        return rows;
    }
};

TEST_F(FindCsvImport, ExportThenImportGivesTheSameRows)
{
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    RFindRanges* ranges = edit->CreateFindRanges();
    AddRecord(ranges, QStringLiteral("ne"), {{2, 2}, {90, 2}, {130, 2}});
    FormOutputFind->Refresh();
    const QStringList before = Rows(FindGrid());
    const QString single = fDir.Path(QStringLiteral("find.csv"));
    ASSERT_GE(FindGrid()->ExportCSV(single), 0);
    ASSERT_EQ(ranges->Import(single, edit->GetFile(), 0), 1);
    FormOutputFind->Refresh();
    EXPECT_EQ(Rows(FindGrid()), before);
    EXPECT_EQ(ranges->GetRecord(0)->fFileName, edit->GetFile()->GetName());

    // Find in Files: two files, a long value among them.
    RFindRanges* files = FilesList();
    files->fTextMode = 1;
    const QString longValue(6000, QLatin1Char('v'));
    AddEncodedRecord(files, fDir.Path(QStringLiteral("a.txt")), 100, {{10, 3}, {50, 3}},
                     {Line(QStringLiteral("2")) + Plain(QStringLiteral("one, two")),
                      Line(QStringLiteral("4")) + Plain(QStringLiteral("say \"x\""))});
    AddEncodedRecord(files, fDir.Path(QStringLiteral("b.txt")), 100, {{7, 1}},
                     {Line(QStringLiteral("1")) + Plain(longValue)});
    FormOutputFindInFiles->Refresh();
    const QStringList filesBefore = Rows(FilesGrid());
    const QString multi = fDir.Path(QStringLiteral("files.csv"));
    ASSERT_GE(FilesGrid()->ExportCSV(multi), 0);
    ASSERT_EQ(files->Import(multi, nullptr, 1), 1);
    FormOutputFindInFiles->Refresh();
    EXPECT_EQ(Rows(FilesGrid()), filesBefore);
    EXPECT_EQ(Status(), QStringLiteral("Imported 3 records."));
    ASSERT_EQ(files->GetNumRecords(), 2);
    EXPECT_EQ(files->GetRecord(1)->fFileName, fDir.Path(QStringLiteral("b.txt")));
    EXPECT_EQ(RFindRanges::DecodeFindString(files->GetFindViewValue(4)), longValue);
}

TEST_F(FindCsvImport, RefusesFilesOfTheOtherLayoutOrNone)
{
    CloseBoxes();
    const struct
    {
        const char* content;
        int findInFiles;
        const char* message; // after "... 'x.csv'"
    } cases[] = {
        {"Address,Size,Value\r\n", 1,
         "Could not import data from '%1'. The file does not contain output from a Find in Files operation."},
        {"File,Address,Size,Value\r\n", 0,
         "Could not import data from '%1'. The file contains output from a Find in Files operation."},
        {"Offset,Size\r\n", 0, "No data found to import in file '%1'."},
        {"", 1, "No data found to import in file '%1'."},
    };
    RFindRanges ranges;
    for (const auto& c : cases) {
        const QString name = WriteCsv(QStringLiteral("x.csv"), QByteArray(c.content));
        AddRecord(&ranges, QStringLiteral("old"), {{1, 1}});
        EXPECT_EQ(ranges.Import(name, nullptr, c.findInFiles), -1);
        EXPECT_EQ(ranges.GetNumRecords(), 0) << "the list is left empty";
        ASSERT_FALSE(BoxTexts().isEmpty());
        EXPECT_EQ(BoxTexts().back(), QStringLiteral("Error: ") + QString::fromLatin1(c.message).arg(name));
    }
    const QString missing = fDir.Path(QStringLiteral("missing.csv"));
    EXPECT_EQ(ranges.Import(missing, nullptr, 0), -1);
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("Error: Could not read file '%1'.").arg(missing));
}

TEST_F(FindCsvImport, CaptionsGiveTheRecordsTexts)
{
    RFindRanges ranges;
    const QString name =
        WriteCsv(QStringLiteral("c.csv"), "File,Address,Size,Value\r\n"
                                          "Replaced 2 occurrences of 'a' with 'bc' in file 'x.bin'.,,,\r\n"
                                          "x.bin,0,2,bc\r\n"
                                          "Found 1 occurrences of 'say \"\"hi\"\"' in file 'y.bin'.,,,\r\n"
                                          "y.bin,4,6,say \"hi\"\r\n"
                                          "\"Found 1 occurrences of 'p,q' in file 'z.bin'.\",,,\r\n");
    CloseBoxes();
    ASSERT_EQ(ranges.Import(name, nullptr, 1), 1);
    ASSERT_EQ(ranges.GetNumRecords(), 2);
    const RFindRecord* replaced = ranges.GetRecord(0);
    EXPECT_EQ(replaced->fFileName, QStringLiteral("x.bin"));
    EXPECT_EQ(replaced->fFindText, QStringLiteral("a"));
    EXPECT_EQ(replaced->fReplaceText, QStringLiteral("bc"));
    EXPECT_EQ(replaced->fHits.GetCount(), 1);
    const RFindRecord* found = ranges.GetRecord(1);
    // An unquoted caption keeps its inner quotes doubled as written.
    EXPECT_EQ(found->fFindText, QStringLiteral("say \"\"hi\"\""));
    EXPECT_EQ(found->fReplaceText, QString());
    EXPECT_EQ(ranges.fReplaceResults, 0);
    // The caption the writer had to quote is a data line whose address does not read.
    EXPECT_EQ(Status(), QStringLiteral("Invalid data located on line 6 of import file."));
}

TEST_F(FindCsvImport, DataLinesAreCheckedOneByOne)
{
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    RFindRanges* ranges = edit->CreateFindRanges();
    const struct
    {
        const char* what;
        QByteArray body;
        std::vector<std::pair<Rint64, Rint64>> hits;
        const char* status;
    } cases[] = {
        {"an extra cell is skipped silently",
         "Found 2 occurrences of 'a'.,,\r\n0,1,a\r\n5,1,a,extra\r\n",
         {{0, 1}},
         "Imported 1 records."},
        {"line and hex address",
         "Found 1 occurrences of 'a'.,,\n\"Line 12 (1234h)\",2,a\n",
         {{0x1234, 2}},
         "Imported 1 records."},
        {"a line alone is the start of that line",
         "Found 1 occurrences of 'a'.,,\nLine 12,2,a\n",
         {{88, 2}},
         "Imported 1 records."},
        {"data before a caption is skipped", "0,1,a\r\n", {}, "Imported 0 records."},
        {"no data", "", {}, "Imported 0 records."},
        // Last: a warning stays in the status bar a while.
        {"a size that is no number is named",
         "\r\nFound 2 occurrences of 'a'.,,\r\n0,1,a\r\n\r\n\r\n1,x,a\r\n2,1,a\r\n",
         {{0, 1}, {2, 1}},
         "Invalid data located on line 7 of import file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = WriteCsv(QStringLiteral("d.csv"), QByteArray("Address,Size,Value\r\n") + c.body);
        ASSERT_EQ(ranges->Import(name, edit->GetFile(), 0), 1);
        std::vector<std::pair<Rint64, Rint64>> hits;
        if (RFindRecord* record = ranges->GetRecord(0))
            for (int i = 0; i < record->fHits.GetCount(); ++i)
                hits.emplace_back(record->fHits.Get(i)->start, record->fHits.Get(i)->size);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    }
}

TEST_F(FindCsvImport, AnOverlongLineIsOneInvalidLine)
{
    RFindRanges ranges;
    QByteArray body = "File,Address,Size,Value\nFound 2 occurrences of 'a' in file 'x.bin'.,,,\n";
    body += "x.bin,0,1," + QByteArray(int(RFindRanges::kMaxImportLine), 'a') + "\n";
    body += "x.bin,9,1,a\n";
    const QString name = WriteCsv(QStringLiteral("long.csv"), body);
    ASSERT_EQ(ranges.Import(name, nullptr, 1), 1);
    ASSERT_EQ(ranges.GetNumRecords(), 1);
    ASSERT_EQ(ranges.GetRecord(0)->fHits.GetCount(), 1);
    EXPECT_EQ(ranges.GetRecord(0)->fHits.Get(0)->start, 9);
    EXPECT_EQ(Status(), QStringLiteral("Invalid data located on line 3 of import file."));
}

} // namespace
