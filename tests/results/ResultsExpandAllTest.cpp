// Expand All over the results grid: the tree it leaves is the one opening each openable row in turn gives, for the
// whole grid and for the children of one node, and the XML export of the expanded tree of a few templates is the
// one stored beside this file.

#include "BuildPaths.h"
#include "GridTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct ExpandCase
{
    const char* name;
    const char* source;
    int bytes;
    // A row opened before Expand All (-1 for none), and the row whose children Expand All Children opens.
    int openedFirst;
    int node;
};

void PrintTo(const ExpandCase& c, std::ostream* os)
{
    *os << c.name;
}

const ExpandCase kCases[] = {
    {"NestedStructsAndArrays",
     "struct IN { uchar b[2]; ushort w; };\nstruct OUT { IN in[2]; uchar c; } a;\nstruct OUT z;\nuchar tail[3];\n", 64,
     -1, 1},
    {"ManyTopLevelStructs",
     "struct R { uchar tag; uchar body[3]; struct { ushort v[2]; } inner; };\nlocal int i;\n"
     "for (i = 0; i < 40; i++)\n    R r;\n",
     400, -1, 39},
    {"ArrayOfStructs", "struct E { uchar k; uint v; } e[6];\nuchar after[2];\n", 64, -1, 0},
    {"OnDemandStructures",
     "struct S { uint x; uchar b[2]; };\nS one <size=6>;\nS two <size=6>;\nstruct T { S inner <size=6>; } t;\n", 64, -1,
     2},
    {"HiddenSuppressedAndUnions",
     "struct H { uchar a; uchar secret <hidden=true>; uchar arr[3]; };\nH h;\n"
     "struct Q { uchar q[2]; } sup <open=suppress>;\nunion U { uint i; uchar c[4]; } u;\nuchar none[0];\nH h2;\n",
     64, -1, 0},
    {"RowsAlreadyOpen",
     "struct P { uchar p[2]; struct { uchar d[2]; } deep; };\nP first <open=true>;\nP second;\nP third;\n", 64, 5, 0},
};

class ResultsExpandAll : public GridFixture, public ::testing::WithParamInterface<ExpandCase>
{
protected:
    // Every cell of every row with its level: the whole tree as the grid shows it.
    static QStringList Tree(RTemplateView* grid)
    {
        QStringList lines;
        const int columns = grid->model()->columnCount();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QString line =
                QString::number(grid->GetRowLevel(row)) + QLatin1Char(' ') + QString::number(grid->GetRowOpen(row));
            for (int column = 0; column < columns; ++column)
                line += QLatin1Char('|') + Cell(grid, column, row);
            lines << line;
        }
        return lines;
    }

    // The oracle: opens each closed openable row of [first, end) in turn, from the first, the rows it adds
    // included.
    static void OpenRowByRow(RCompile* run, int first, int end)
    {
        RVariableViewList* list = run->GetVariableViews(1);
        for (int row = first; row < end && row < list->GetCount(); ++row) {
            if (run->GetVariableViewOpen(list, row) != 0 || run->GetVariableViewOpenSuppressed(list, row))
                continue;
            const int before = list->GetCount();
            ASSERT_EQ(run->SetVariableViewOpen(list, row, 1, 1, 0), 1) << "row " << row;
            end += list->GetCount() - before;
        }
    }

    // The document's grid after the case's run, with its first row opened.
    RTemplateView* Prepared(RCompile** run)
    {
        const ExpandCase& c = GetParam();
        QByteArray bytes(c.bytes, '\0');
        for (int i = 0; i < c.bytes; ++i)
            bytes[i] = char(i * 7 + 1);
        TFormEdit* document = Open(bytes);
        *run = Run(document, c.source);
        RTemplateView* grid = Grid(document);
        if (c.openedFirst >= 0)
            grid->ToggleVariableViewOpen(c.openedFirst, 1, 0);
        return grid;
    }
};

TEST_P(ResultsExpandAll, WholeGridMatchesOpeningRowByRow)
{
    RCompile* expanded = nullptr;
    RTemplateView* grid = Prepared(&expanded);
    const int before = grid->model()->rowCount();
    grid->ExpandAll();
    RCompile* oracle = nullptr;
    RTemplateView* byRows = Prepared(&oracle);
    OpenRowByRow(oracle, 0, oracle->GetVariableViews(1)->GetCount());
    byRows->Refresh();
    EXPECT_GT(grid->model()->rowCount(), before);
    EXPECT_EQ(Tree(grid), Tree(byRows));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
}

TEST_P(ResultsExpandAll, ChildrenOfOneNodeMatchOpeningRowByRow)
{
    const int node = GetParam().node;
    RCompile* expanded = nullptr;
    RTemplateView* grid = Prepared(&expanded);
    grid->ExpandAll(node, 1);
    RCompile* oracle = nullptr;
    RTemplateView* byRows = Prepared(&oracle);
    RVariableViewList* list = oracle->GetVariableViews(1);
    int end = node + 1;
    while (end < list->GetCount() && list->GetRow(end)->GetLevel() > list->GetRow(node)->GetLevel())
        ++end;
    OpenRowByRow(oracle, node, end);
    byRows->Refresh();
    EXPECT_EQ(Tree(grid), Tree(byRows));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(node, 1));
}

TEST_P(ResultsExpandAll, CancelledBeforeTheFirstRowChangesNothing)
{
    RCompile* run = nullptr;
    RTemplateView* grid = Prepared(&run);
    const QStringList before = Tree(grid);
    RProgress* progress = RProgress::StartProgress(-1);
    progress->cancelState.store(1);
    run->ExpandAllVariableViews(run->GetVariableViews(1), 1, progress);
    progress->EndProgress();
    grid->Refresh();
    EXPECT_EQ(Tree(grid), before);
}

INSTANTIATE_TEST_SUITE_P(ResultsExpandAll, ResultsExpandAll, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expanded trees of these templates were exported by the row-by-row Expand All and stored; the export now must
// give the same bytes.
class TemplateResultsUnchanged : public ResultsExpandAll
{
};

TEST_P(TemplateResultsUnchanged, ExportAfterExpandAllIsTheStoredOne)
{
    RCompile* run = nullptr;
    RTemplateView* grid = Prepared(&run);
    grid->ExpandAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString actualPath = dir.filePath(QStringLiteral("actual.xml"));
    ASSERT_EQ(grid->ExportXML(actualPath), 1);
    QFile actual(actualPath);
    ASSERT_TRUE(actual.open(QIODevice::ReadOnly));
    const QByteArray got = actual.readAll();
    const QString expectedPath = QString::fromUtf8(buildpaths::AreaSources()) + QStringLiteral("/expanded/") +
                                 QLatin1String(GetParam().name) + QStringLiteral(".xml");
    QFile expected(expectedPath);
    const QByteArray want = expected.open(QIODevice::ReadOnly) ? expected.readAll() : QByteArray();
    if (got != want) {
        // Kept for a look: the temporary folder goes with the test.
        const QString kept = QDir::temp().filePath(QLatin1String(GetParam().name) + QStringLiteral(".actual.xml"));
        QFile::remove(kept);
        QFile::copy(actualPath, kept);
        ADD_FAILURE() << "the export differs from " << expectedPath.toStdString() << "; it is in "
                      << kept.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TemplateResultsUnchanged, TemplateResultsUnchanged, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
