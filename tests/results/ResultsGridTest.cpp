// The results grid: row counts by mode, the model's columns and roles, the texts of the Start, Size and Color
// columns, display-format words, column visibility across a settings round trip, settings shared by every document
// grid, the actions and Clear.

#include "GridTestSupport.h"
#include "RTemplateTableModel.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// ---- Without rows ----

struct EmptyCase
{
    const char* name;
    int inspector;
    int watch;
    int rows;
    int columns;
};

class ResultsGridEmpty : public ::testing::TestWithParam<EmptyCase>
{
};

TEST_P(ResultsGridEmpty, RowsAndColumnsWithoutARun)
{
    const EmptyCase& c = GetParam();
    RTemplateView grid;
    grid.SetIsInspector(c.inspector);
    grid.SetIsWatch(c.watch);
    grid.Attach(nullptr, nullptr, 1);
    EXPECT_EQ(grid.model()->rowCount(), c.rows);
    EXPECT_EQ(grid.model()->columnCount(), c.columns);
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column) {
            EXPECT_EQ(grid.model()->data(grid.model()->index(row, column)).toString(), QString());
        }
    // The first cell becomes current so that the keys work at once.
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

INSTANTIATE_TEST_SUITE_P(ResultsGridNoRun, ResultsGridEmpty,
                         ::testing::Values(EmptyCase{"Document", 0, 0, 1, 7}, EmptyCase{"Inspector", 1, 0, 17, 2},
                                           EmptyCase{"Watch", 0, 1, 10, 7}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST(ResultsGridModel, TitlesFollowTheMode)
{
    RTemplateView grid;
    QAbstractItemModel* model = grid.model();
    const QStringList titles{"Name", "Value", "Start", "Size", "Type", "Color", "Comment"};
    for (int section = 0; section < 7; ++section) {
        EXPECT_EQ(model->headerData(section, Qt::Horizontal).toString(), titles[section]);
        // The orientation does not matter; other roles have nothing.
        EXPECT_EQ(model->headerData(section, Qt::Vertical).toString(), titles[section]);
        EXPECT_FALSE(model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
    EXPECT_FALSE(model->headerData(7, Qt::Horizontal).isValid());
    EXPECT_FALSE(model->headerData(-1, Qt::Horizontal).isValid());

    grid.SetIsBookmarks(1);
    grid.Refresh();
    EXPECT_EQ(model->columnCount(), 6);
    grid.SetIsBookmarks(0);
    grid.SetIsInspector(1);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
}

// Every action with its object name, text and whether it can be checked.
TEST(ResultsGridActions, NamesTextsAndCheckable)
{
    struct Expected
    {
        const char* name;
        const char* text;
        bool checkable;
    };
    const Expected expected[] = {
        {"ActionExpandAllChildren", "&Expand All Children of Node", false},
        {"ActionExpandAllNodes", "E&xpand All Nodes", false},
        {"ActionExportCSV", "Export CS&V...", false},
        {"ActionFormatCol1TypeName", "&Type and Name", true},
        {"ActionFormatCol1Name", "&Name", true},
        {"ActionFormatCol2Default", "De&fault", true},
        {"ActionFormatCol2Hex", "&Hex", true},
        {"ActionFormatCol2Decimal", "&Decimal", true},
        {"ActionFormatCol2DecimalHex", "De&cimal/Hex", true},
        {"ActionFormatCol2Octal", "&Octal", true},
        {"ActionFormatCol2Binary", "&Binary", true},
        {"ActionFormatCol3Hex", "&Hex", true},
        {"ActionFormatCol3Decimal", "&Decimal", true},
        {"ActionFormatCol3DecimalHex", "D&ecimal/Hex", true},
        {"ActionFormatCol4Hex", "&Hex", true},
        {"ActionFormatCol4Decimal", "&Decimal", true},
        {"ActionFormatCol4DecimalHex", "D&ecimal/Hex", true},
        {"ActionFormatCol3Show", "&Show Column", true},
        {"ActionFormatCol4Show", "&Show Column", true},
        {"ActionFormatCol5Show", "&Show Column", true},
        {"ActionFormatCol6Show", "&Show Column", true},
        {"ActionFormatCol7Show", "&Show Column", true},
        {"ActionStartAddressesLocal", "&Local", true},
        {"ActionStartAddressesGlobal", "&Global", true},
        {"ActionStartAddressesOffset", "From &Offset", true},
        {"ActionClear", "C&lear", false},
        {"ActionShowLocalVariables", "&Show Local Variables", true},
        {"ActionGotoAddress", "Goto &Address", false},
        {"ActionGotoSector", "Goto &Sector", false},
        {"ActionGotoDefinition", "Goto De&finition", false},
        {"ActionGotoTypeDefinition", "Goto T&ype Definition", false},
        {"ActionExportXML", "Export X&ML...", false},
    };
    RTemplateView grid;
    QStringList seen;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto* action = grid.findChild<QAction*>(QLatin1String(e.name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QLatin1String(e.text));
        EXPECT_EQ(action->isCheckable(), e.checkable);
        seen << QLatin1String(e.name);
    }
    EXPECT_EQ(seen.size(), 32);
    EXPECT_EQ(seen.removeDuplicates(), 0);
}

// ---- Format words ----

struct FormatCase
{
    const char* name;
    int column;
    int before;
    int format;
    int hide;
    int after;
    bool hidden;
};

class ResultsGridFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(ResultsGridFormat, WordAndHeader)
{
    const FormatCase& c = GetParam();
    int widths[7] = {210, 120, 80, 80, 95, 62, 210};
    int formats[7] = {10001, 0, 2, 2, 0, -1, -1};
    int mode = 0;
    formats[c.column] = c.before;
    RTemplateView grid;
    grid.AttachOptions(7, widths, formats, &mode, nullptr, nullptr, nullptr);
    QSignalSpy broadcast(&grid, &RTemplateView::OnUpdateAllTemplateResults);
    grid.SetDisplayFormat(c.column, c.format, c.hide);
    EXPECT_EQ(formats[c.column], c.after);
    EXPECT_EQ(grid.horizontalHeader()->isSectionHidden(c.column), c.hidden);
    EXPECT_EQ(grid.IsColumnVisible(c.column), c.hidden ? 0 : 1);
    EXPECT_EQ(grid.GetDisplayFormat(c.column), c.after == -1 ? -1 : (c.after & 0x7FFF));
    ASSERT_EQ(broadcast.count(), 1);
    EXPECT_EQ(broadcast.at(0).at(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(ResultsGridWords, ResultsGridFormat,
                         ::testing::Values(FormatCase{"HideDefault", 3, -1, 0x8000, 1, 0x8000, true},
                                           FormatCase{"HideKeepsFormat", 3, 2, 0x8000, 1, 0x8002, true},
                                           FormatCase{"ShowKeepsFormat", 3, 0x8002, 0x8000, 0, 2, false},
                                           FormatCase{"ShowDefault", 6, -1, 0x8000, 0, 0, false},
                                           FormatCase{"FormatOfDefault", 2, -1, 1, 0, 1, false},
                                           FormatCase{"FormatKeepsHidden", 2, 0x8002, 6, 0, 0x8006, true},
                                           FormatCase{"NameOnly", 0, 10000, 10001, 0, 10001, false}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(ResultsGridFormatWords, NoArrayReadsDefaultAndNegativeColumnsChangeNothing)
{
    RTemplateView grid;
    EXPECT_EQ(grid.GetDisplayFormat(2), -1);
    EXPECT_EQ(grid.IsColumnVisible(3), 1);
    QSignalSpy broadcast(&grid, &RTemplateView::OnUpdateAllTemplateResults);
    grid.SetDisplayFormat(-1, 2, 0);
    EXPECT_EQ(broadcast.count(), 0);
}

TEST(ResultsGridFormatWords, ShowActionsHideAndShow)
{
    int widths[7] = {210, 120, 80, 0, 95, 62, 210};
    int formats[7] = {10001, 0, 2, 2, 0, -1, -1};
    RTemplateView grid;
    grid.AttachOptions(7, widths, formats, nullptr, nullptr, nullptr, nullptr);
    grid.ActionFormatCol4Show->setChecked(true);
    grid.ActionFormatCol4Show->trigger(); // unchecks: hide
    EXPECT_TRUE(grid.horizontalHeader()->isSectionHidden(3));
    EXPECT_EQ(formats[3], 0x8002);
    grid.ActionFormatCol4Show->trigger(); // checks: show, at 100 pixels for a stored width of 0
    EXPECT_FALSE(grid.horizontalHeader()->isSectionHidden(3));
    EXPECT_EQ(formats[3], 2);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(3), 100);
}

// ---- With rows ----

class ResultsGridRows : public GridFixture
{
};

// Bytes of n zeros.
QByteArray Zeros(int n)
{
    return QByteArray(n, '\0');
}

struct StartCase
{
    const char* name;
    int mode;       // start-address mode
    int format;     // the Start column's word
    int notation;   // the hex notation
    Rint64 runFrom; // where the run starts
    const char* structure;
    const char* member;
};

class ResultsGridStart : public GridFixture, public ::testing::WithParamInterface<StartCase>
{
};

// A structure at 0x100 whose member lies at 0x118.
TEST_P(ResultsGridStart, StartColumn)
{
    const StartCase& c = GetParam();
    TFormEdit* document = Open(Zeros(0x200));
    const QByteArray source = QByteArrayLiteral("FSeek(0x100 - ") + QByteArray::number(c.runFrom) +
                              QByteArrayLiteral(");\nstruct S { uchar pad[0x18]; uint m; } s;\n");
    RCompile* run = Run(document, source, c.runFrom);
    RTemplateView* grid = Grid(document);
    TFormEdit::fStartAddressesType = c.mode;
    TFormEdit::fDisplayFormats[2] = c.format;
    gSettings->hexDisplayFormat = c.notation;
    RVariableViewList* list = run->GetVariableViews(1);
    ASSERT_EQ(list->GetCount(), 1);
    ASSERT_EQ(run->SetVariableViewOpen(list, 0, 1, 1, 0), 1);
    grid->Refresh();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(Cell(grid, 2, 0), QLatin1String(c.structure));
    EXPECT_EQ(Cell(grid, 2, 2), QLatin1String(c.member));
}

INSTANTIATE_TEST_SUITE_P(ResultsGridModes, ResultsGridStart,
                         ::testing::Values(StartCase{"GlobalHex", 0, 2, 0, 0, "100h", "118h"},
                                           StartCase{"GlobalDefaultCountsAsHex", 0, -1, 0, 0, "100h", "118h"},
                                           StartCase{"GlobalHexPrefix", 0, 2, 1, 0, "0x100", "0x118"},
                                           StartCase{"GlobalDecimal", 0, 1, 0, 0, "256", "280"},
                                           StartCase{"GlobalDecimalHex", 0, 6, 0, 0, "256 [100]", "280 [118]"},
                                           StartCase{"Local", 1, 2, 0, 0, "100h", "18h"},
                                           StartCase{"FromOffset", 2, 2, 0, 0x40, "C0h", "D8h"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The start-address actions write the owner's mode and show it at once.
TEST_F(ResultsGridRows, StartAddressActionsSetTheSharedMode)
{
    TFormEdit* document = Open(Zeros(0x200));
    Run(document, "FSeek(0x100);\nstruct S { uchar pad[0x18]; uint m; } s;\n");
    RTemplateView* grid = Grid(document);
    RCompile* run = grid->GetCompile();
    ASSERT_EQ(run->SetVariableViewOpen(run->GetVariableViews(1), 0, 1, 1, 0), 1);
    grid->ActionStartAddressesLocal->trigger();
    EXPECT_EQ(TFormEdit::fStartAddressesType, 1);
    EXPECT_EQ(Cell(grid, 2, 2), QStringLiteral("18h"));
    grid->ActionStartAddressesGlobal->trigger();
    EXPECT_EQ(TFormEdit::fStartAddressesType, 0);
    EXPECT_EQ(Cell(grid, 2, 2), QStringLiteral("118h"));
}

TEST_F(ResultsGridRows, SizeTypeAndRowsPastTheListAreEmpty)
{
    TFormEdit* document = Open(Zeros(64));
    Run(document, "uint a; ushort b[3];\n");
    RTemplateView* grid = Grid(document);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 3, 0), QStringLiteral("4h"));
    EXPECT_EQ(Cell(grid, 3, 1), QStringLiteral("6h"));
    EXPECT_EQ(Cell(grid, 2, 1), QStringLiteral("4h"));
    EXPECT_FALSE(Cell(grid, 0, 1).isEmpty());
    EXPECT_FALSE(Cell(grid, 4, 0).isEmpty());
    EXPECT_EQ(Cell(grid, 1, 2), QString());
    EXPECT_EQ(Cell(grid, 2, -1), QString());
}

// A local row has no place in the file: "(local)" for its start, nothing for size and colour.
TEST_F(ResultsGridRows, LocalRow)
{
    config.fShowLocals[1] = 1;
    TFormEdit* document = Open(Zeros(16));
    Run(document, "uchar first;\nlocal int x = 5;\n");
    RTemplateView* grid = Grid(document);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 2, 1), QStringLiteral("(local)"));
    EXPECT_EQ(Cell(grid, 3, 1), QString());
    EXPECT_EQ(Cell(grid, 5, 1), QString());
    EXPECT_EQ(Cell(grid, 2, 0), QStringLiteral("0h"));
}

struct ColorCase
{
    const char* name;
    const char* declaration;
    const char* text;
};

class ResultsGridColor : public GridFixture, public ::testing::WithParamInterface<ColorCase>
{
};

// Colours are 0xBBGGRR.
TEST_P(ResultsGridColor, ColorColumn)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, QByteArray(GetParam().declaration) + "\n");
    EXPECT_EQ(Cell(Grid(document), 5, 0), QLatin1String(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(ResultsGridColors, ResultsGridColor,
                         ::testing::Values(ColorCase{"None", "uchar a;", "Fg: Bg:"},
                                           ColorCase{"RedBackground", "uchar a <bgcolor=cRed>;", "Fg: Bg:0x0000FF"},
                                           ColorCase{"BlueText", "uchar a <fgcolor=cBlue>;", "Fg:0xFF0000 Bg:"}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// A watch list of 12 shows one empty row after them for the next watch.
TEST_F(ResultsGridRows, WatchModeAddsAnEmptyRow)
{
    TFormEdit* document = Open(Zeros(64));
    QByteArray source;
    for (int i = 0; i < 12; ++i)
        source += "uchar w" + QByteArray::number(i) + ";\n";
    Run(document, source);
    RTemplateView* grid = Grid(document);
    grid->SetIsWatch(1);
    grid->Refresh();
    EXPECT_EQ(grid->model()->rowCount(), 13);
    EXPECT_EQ(Cell(grid, 0, 12), QString());
}

TEST_F(ResultsGridRows, NameColumnFormat)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, "uint value;\n");
    RTemplateView* grid = Grid(document);
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("value"));
    grid->ActionFormatCol1TypeName->trigger();
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("uint value"));
}

// The model's roles over a check-box cell and a plain one.
TEST_F(ResultsGridRows, ModelRoles)
{
    QByteArray bytes = Zeros(16);
    bytes[0] = 1;
    bytes[1] = 0x41;
    TFormEdit* document = Open(bytes);
    Run(document, "uchar flag <edit=check>;\nchar letter;\n");
    RTemplateView* grid = Grid(document);
    QAbstractItemModel* model = grid->model();
    const QModelIndex check = model->index(0, 1);
    const QModelIndex plain = model->index(1, 1);

    EXPECT_TRUE(model->flags(check) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(check) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(check, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model->data(check, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->data(check, Qt::UserRole).toInt(), 2);

    EXPECT_FALSE(model->flags(plain) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->flags(plain) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(plain, Qt::DisplayRole).toString(), QStringLiteral("65 'A'"));
    EXPECT_EQ(model->data(plain, Qt::EditRole).toString(), QStringLiteral("65 'A'"));
    EXPECT_FALSE(model->data(plain, Qt::CheckStateRole).isValid());
    EXPECT_EQ(model->data(plain, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(model->data(plain, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    // Edit texts exist only for the Name and Value columns.
    EXPECT_EQ(model->data(model->index(1, 0), Qt::EditRole).toString(), QStringLiteral("letter"));
    EXPECT_FALSE(model->data(model->index(1, 2), Qt::EditRole).isValid());
    EXPECT_FALSE(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);

    // Unchecking writes 0 into the file; an edit writes the parsed number.
    EXPECT_TRUE(model->setData(check, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(model->data(check, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(model->setData(plain, QStringLiteral("66 'B'"), Qt::EditRole));
    unsigned char stored[2] = {};
    ASSERT_EQ(document->GetFile()->ReadBytes(0, 2, stored, 0), 2);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[1], 66);
    EXPECT_TRUE(driver.window.statusMessages.contains(QStringLiteral("Edited template variable.")));
    // The same text again changes nothing.
    EXPECT_FALSE(model->setData(plain, QStringLiteral("66 'B'"), Qt::EditRole));
    EXPECT_FALSE(model->setData(plain, QStringLiteral("x"), Qt::DisplayRole));
    // A text that does not parse stores nothing and says so.
    EXPECT_FALSE(model->setData(plain, QStringLiteral("zz"), Qt::EditRole));
    EXPECT_EQ(driver.window.statusWarnings, QStringList{QStringLiteral("Invalid value 'zz' or out of range.")});
    EXPECT_EQ(model->data(plain, Qt::DisplayRole).toString(), QStringLiteral("66 'B'"));
}

TEST_F(ResultsGridRows, ExtractValue)
{
    const struct
    {
        const char* text;
        Rint64 value;
    } cases[] = {{"65 'A'", 65}, {"B (2)", 2}, {"On (0x10)", 16}, {"1Fh", 31}, {"", 0}, {"word", 0}, {"-3", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RTemplateView::ExtractValue(QLatin1String(c.text)), c.value) << c.text;
    }
}

// ---- Settings shared by the document grids ----

// Hex for Start chosen in one document's grid shows in every document's grid, which refreshes.
TEST_F(ResultsGridRows, StartFormatReachesEveryDocumentGrid)
{
    TFormEdit* first = Open(Zeros(0x200));
    TFormEdit* second = Open(Zeros(0x200));
    Run(first, "FSeek(0x100); uint a;\n");
    Run(second, "FSeek(0x100); uint b;\n");
    RTemplateView* one = Grid(first);
    RTemplateView* two = Grid(second);
    one->ActionFormatCol3Decimal->trigger();
    EXPECT_EQ(Cell(two, 2, 0), QStringLiteral("256"));

    QSignalSpy reset(two->model(), &QAbstractItemModel::modelReset);
    one->ActionFormatCol3Hex->trigger();
    EXPECT_EQ(frame.broadcasts, 2);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(Cell(two, 2, 0), QStringLiteral("100h"));
    EXPECT_EQ(TFormEdit::fDisplayFormats[2], 2);
}

// Showing locals in one document grid rebuilds every document grid, and rows open before stay open.
TEST_F(ResultsGridRows, ShowLocalVariablesRebuildsEveryGridKeepingOpenRows)
{
    const QByteArray source = "struct S { uchar a; uchar b; } s;\nlocal int count = 3;\n";
    TFormEdit* first = Open(Zeros(16));
    TFormEdit* second = Open(Zeros(16));
    RCompile* runOne = Run(first, source);
    RCompile* runTwo = Run(second, source);
    for (RCompile* run : {runOne, runTwo}) {
        ASSERT_EQ(run->GetVariableViews(1)->GetCount(), 1);
        ASSERT_EQ(run->SetVariableViewOpen(run->GetVariableViews(1), 0, 1, 1, 0), 1);
    }
    RTemplateView* one = Grid(first);
    EXPECT_TRUE(one->GetShowLocalVariablesVisible());
    one->ActionShowLocalVariables->setChecked(false);
    one->ActionShowLocalVariables->trigger();
    EXPECT_EQ(config.fShowLocals[1], 1);
    EXPECT_EQ(config.fShowLocals[0], 0);
    for (TFormEdit* document : {first, second}) {
        RTemplateView* grid = Grid(document);
        SCOPED_TRACE(document == first ? "first" : "second");
        ASSERT_EQ(grid->model()->rowCount(), 4); // s open: a, b; then the local
        EXPECT_EQ(grid->GetCompile()->GetVariableViewOpen(grid->GetCompile()->GetVariableViews(1), 0), 1);
        EXPECT_EQ(Cell(grid, 2, 3), QStringLiteral("(local)"));
    }
}

// The Size column hidden in one session stays hidden after the options are written and read back, and comes back
// at its stored width.
TEST_F(ResultsGridRows, HiddenColumnSurvivesTheOptionsRoundTrip)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, "uint a;\n");
    Grid(document)->SetDisplayFormat(3, 0x8000, 1);
    EXPECT_TRUE(Grid(document)->horizontalHeader()->isSectionHidden(3));

    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TFormEdit::fColWidths[3] = 0;
    ASSERT_EQ(TFormEdit::WriteOptions(file, 16000), 0);
    std::rewind(file);
    const int defaults[7] = {10001, 0, 2, 2, 0, -1, -1};
    std::copy(std::begin(defaults), std::end(defaults), TFormEdit::fDisplayFormats);
    TFormEdit::fColWidths[3] = 80;
    ASSERT_EQ(TFormEdit::ReadOptions(file, 16000), 0);
    std::fclose(file);
    EXPECT_EQ(TFormEdit::fDisplayFormats[3], 0x8002);

    TFormEdit* later = Open(Zeros(16));
    Run(later, "uint a;\n");
    RTemplateView* grid = Grid(later);
    EXPECT_TRUE(grid->horizontalHeader()->isSectionHidden(3));
    grid->ActionFormatCol4Show->trigger();
    EXPECT_FALSE(grid->horizontalHeader()->isSectionHidden(3));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(3), 100);

    TFormEdit::fColWidths[3] = 77;
    grid->SetDisplayFormat(3, 0x8000, 1);
    grid->SetDisplayFormat(3, 0x8000, 0);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(3), 77);
}

// ---- Clear ----

TEST_F(ResultsGridRows, ClearDropsTheTemplateResults)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, "uint a;\n");
    RTemplateView* grid = Grid(document);
    grid->ActionClear->trigger();
    EXPECT_EQ(document->GetTemplate(), nullptr);
    EXPECT_EQ(grid->GetCompile(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(driver.window.statusMessages, QStringList{QStringLiteral("Cleared template.")});
    // Nothing left to clear: no message.
    grid->ActionClear->trigger();
    EXPECT_EQ(driver.window.statusMessages.size(), 1);
}

TEST_F(ResultsGridRows, ClearDropsTheScriptResults)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, "int x = 1;\n", 0, 1);
    RCompile* script = document->GetScript();
    ASSERT_NE(script, nullptr);
    RTemplateView panel;
    panel.Attach(nullptr, script, 0);
    panel.ActionClear->trigger();
    EXPECT_EQ(document->GetScript(), nullptr);
    EXPECT_EQ(driver.window.statusMessages, QStringList{QStringLiteral("Cleared script.")});
    panel.Attach(nullptr, nullptr, 0);
}

} // namespace

namespace {

// Writing an edit repaints the document and with it the grid; that refresh waits for the event loop, since a reset
// in the middle of the write would pull the edited index away under the editor.
TEST_F(ResultsGridRows, RefreshDuringAnEditWaitsForTheEventLoop)
{
    TFormEdit* document = Open(Zeros(16));
    Run(document, "uchar a;\nuchar b;\n");
    document->show();
    document->ShowTemplateResults();
    RTemplateView* grid = Grid(document);
    QAbstractItemModel* model = grid->model();
    QCoreApplication::processEvents();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    const QModelIndex value = model->index(1, 1);
    EXPECT_TRUE(model->setData(value, QStringLiteral("7"), Qt::EditRole));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(grid->currentIndex(), value);
    QCoreApplication::processEvents();
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(model->data(value).toString(), QStringLiteral("7"));
}

} // namespace
