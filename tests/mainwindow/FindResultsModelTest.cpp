// The two result grids' models: rows, headers, and the cell texts of every role in both panels.

#include "FindPanelsFixture.h"

namespace {

using FindResultsModel = FindPanelsFixture;

TEST_F(FindResultsModel, WithoutResultsBothGridsHaveOneEmptyRow)
{
    const struct
    {
        RTableView* grid;
        QStringList titles;
    } grids[] = {{FindGrid(), {"Address", "Size", "Value"}}, {FilesGrid(), {"File", "Address", "Size", "Value"}}};
    auto check = [&](const char* when) {
        for (const auto& g : grids) {
            QAbstractItemModel* model = g.grid->model();
            ASSERT_EQ(model->rowCount(), 1) << when;
            ASSERT_EQ(model->columnCount(), g.titles.size()) << when;
            for (int column = 0; column < g.titles.size(); ++column) {
                EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), g.titles[column]);
                EXPECT_FALSE(model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).isValid());
                EXPECT_EQ(Data(g.grid, 0, column, Qt::DisplayRole).toString(), QString()) << when;
                EXPECT_EQ(Data(g.grid, 0, column, RTableView::kExportRole).toString(), QString()) << when;
                EXPECT_EQ(Data(g.grid, 0, column, RTableView::kFindStringRole).toInt(), 0) << when;
                EXPECT_FALSE(Data(g.grid, 0, column, Qt::ToolTipRole).isValid()) << when;
                EXPECT_FALSE(Data(g.grid, 0, column, Qt::EditRole).isValid()) << when;
            }
            EXPECT_FALSE(model->headerData(g.titles.size(), Qt::Horizontal, Qt::DisplayRole).isValid());
        }
    };
    check("no document");
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    check("a document without results");
    edit->CreateFindRanges();
    check("an empty list");
}

TEST_F(FindResultsModel, CellTextsOfBothPanels)
{
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    RFindRanges* ranges = edit->CreateFindRanges();
    // A hit on line 12 (offset 88 + 2) and one of 16 bytes.
    AddRecord(ranges, QStringLiteral("ne"), {{90, 2}, {130, 16}});
    FormOutputFind->Refresh();
    RFindRanges* files = FilesList();
    files->fTextMode = 1;
    AddEncodedRecord(files, QStringLiteral("/data/a.txt"), 5000, {{1234, 3}, {-1, 3}, {40, 2}},
                     {Plain(QStringLiteral("abc")), Line(QStringLiteral("12")) + Plain(QStringLiteral("xyz")),
                      Line(QStringLiteral("3")) + Found(QStringLiteral("ab"))});
    FormOutputFindInFiles->Refresh();

    const struct
    {
        const char* what;
        int kind, row, column;
        const char* display;
        const char* copy;
        int encoded;
    } cases[] = {
        {"caption in column 0 only", 1, 0, 0, "Found 2 occurrences of 'ne'.", "Found 2 occurrences of 'ne'.", 0},
        {"no caption in other columns", 1, 0, 2, "", "", 0},
        {"line number of a text hit", 1, 1, 0, "Line 12", "Line 12 (90)", 0},
        {"size in hex by default", 1, 2, 1, "10h", "10h", 0},
        {"value of a plain record is its find text", 1, 1, 2, "ne", "ne", 0},
        {"past the rows", 1, 3, 0, "", "", 0},
        {"find in files caption names the file", 2, 0, 0, "Found 3 occurrences of 'find' in file '/data/a.txt'.",
         "Found 3 occurrences of 'find' in file '/data/a.txt'.", 0},
        {"file column", 2, 1, 0, "/data/a.txt", "/data/a.txt", 0},
        {"a hit without a stored line", 2, 1, 1, "Line not available (1234)", "Line not available (1234)", 0},
        {"an imported hit with only a line", 2, 2, 1, "Line 12", "Line 12 (-1)", 0},
        {"a hit with its line", 2, 3, 1, "Line 3", "Line 3 (40)", 0},
        {"encoded value", 2, 3, 3, nullptr, nullptr, 1},
        {"encoded mark only in the value column", 2, 3, 2, "2h", "2h", 0},
    };
    for (const auto& c : cases) {
        RTableView* grid = c.kind == 1 ? FindGrid() : FilesGrid();
        SCOPED_TRACE(c.what);
        if (c.display) {
            EXPECT_EQ(Data(grid, c.row, c.column, Qt::DisplayRole).toString(), QString::fromLatin1(c.display));
            EXPECT_EQ(Data(grid, c.row, c.column, RTableView::kExportRole).toString(), QString::fromLatin1(c.copy));
        }
        EXPECT_EQ(Data(grid, c.row, c.column, RTableView::kFindStringRole).toInt(), c.encoded);
    }
    // The copy of an encoded cell is its plain text; the line number is not part of it.
    EXPECT_EQ(FilesGrid()->ReadDataRange(3, 3, 1, 1, QLatin1Char('\t'), false, true), QStringLiteral("ab"));
}

TEST_F(FindResultsModel, AddressAndSizeFormatsFollowTheSettings)
{
    TFormEdit* text = OpenLines(QStringLiteral("forty.txt"), 40);
    ASSERT_TRUE(text);
    AddRecord(text->CreateFindRanges(), QStringLiteral("x"), {{255, 16}});
    FormOutputFind->Refresh();
    EXPECT_EQ(Data(FindGrid(), 1, 0, Qt::DisplayRole).toString(), QStringLiteral("Line 32"));

    FormOutputFind->ActionDisplayAddressHex->trigger();
    EXPECT_EQ(FormOutputFind->fAddressTypeText, 0);
    EXPECT_EQ(Data(FindGrid(), 1, 0, Qt::DisplayRole).toString(), QStringLiteral("FFh"));
    FormOutputFind->ActionDisplayAddressDecimal->trigger();
    EXPECT_EQ(Data(FindGrid(), 1, 0, Qt::DisplayRole).toString(), QStringLiteral("255"));
    FormOutputFind->ActionDisplayFormatSizeDecimal->trigger();
    EXPECT_EQ(Data(FindGrid(), 1, 1, Qt::DisplayRole).toString(), QStringLiteral("16"));
    FormOutputFind->ActionDisplayFormatSizeHex->trigger();
    EXPECT_EQ(Data(FindGrid(), 1, 1, Qt::DisplayRole).toString(), QStringLiteral("10h"));
    // The hex documents' type stayed.
    EXPECT_EQ(FormOutputFind->fAddressTypeHex, 0);

    // A Find in Files record read as hex uses the hex type although the text type is line numbers.
    RFindRanges* files = FilesList();
    files->fTextMode = 0;
    AddEncodedRecord(files, QStringLiteral("/data/b.bin"), 4096, {{0x20, 4}}, {Plain(QStringLiteral("abcd"))});
    FormOutputFindInFiles->Refresh();
    EXPECT_EQ(FormOutputFindInFiles->fAddressTypeText, 4);
    EXPECT_EQ(Data(FilesGrid(), 1, 1, Qt::DisplayRole).toString(), QStringLiteral("20h"));
    // An imported hit at -1 shows -1 in a number style.
    files->fTextMode = 1;
    FormOutputFindInFiles->fAddressTypeText = 1;
    files->AddRange(-1, 2, RTextColor(-1, -1), nullptr);
    files->BuildFindViews();
    EXPECT_EQ(Data(FilesGrid(), 2, 1, Qt::DisplayRole).toString(), QStringLiteral("-1"));
}

TEST_F(FindResultsModel, ReplaceResultsShowTheReplacementText)
{
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    RFindRanges* ranges = edit->CreateFindRanges();
    ranges->fReplaceResults = 1;
    ranges->AddFindRecord(0, QString(), QStringLiteral("a"), 0, 0, QStringLiteral("bc"), 1, 0, 0, 1);
    ranges->AddRange(3, 2, RTextColor(-1, -1));
    ranges->BuildFindViews();
    FormOutputFind->Refresh();
    EXPECT_EQ(Data(FindGrid(), 0, 0, Qt::DisplayRole).toString(),
              QStringLiteral("Replaced 1 occurrences of 'a' with 'bc'."));
    EXPECT_EQ(Data(FindGrid(), 1, 2, Qt::DisplayRole).toString(), QStringLiteral("bc"));
    EXPECT_EQ(Data(FindGrid(), 1, 2, RTableView::kFindStringRole).toInt(), 0);
}

} // namespace
