// Searching the template results: names, name=value, values and comments, whole words by letter case, wrapping,
// counts over rows inside closed parents, the found chain opened in the grid, and the search on its own thread.

#include "EventWait.h"
#include "GridTestSupport.h"
#include "RTemplateTableModel.h"

#include <QSignalSpy>
#include <thread>

namespace {

constexpr int kName = 15;
constexpr int kValue = 16;

// first.count = 5, count = 16.
const QByteArray kSource = "typedef struct { uint count; uchar other; } PART;\nPART first;\nuint count;\n"
                           "uchar myName;\nuchar Names;\n";

QByteArray Bytes()
{
    QByteArray bytes(16, '\0');
    bytes[0] = 5;
    bytes[5] = 16;
    return bytes;
}

class GridSearch : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        document = Open(Bytes());
        run = Run(document, kSource);
        grid = Grid(document);
        ASSERT_EQ(grid->model()->rowCount(), 4);
    }

    int Find(int kind, const QString& text, int direction = 1, int count = 0)
    {
        return grid->FindVariable(kind, text, &options, direction, 0, count);
    }

    void Current(int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }

    TFormEdit* document = nullptr;
    RCompile* run = nullptr;
    RTemplateView* grid = nullptr;
    RTemplateSearchOptions options;
};

struct CountCase
{
    const char* name;
    int kind;
    const char* text;
    int wholeWord;
    int count;
};

class GridSearchCount : public GridSearch, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(GridSearchCount, CountsRowsInsideClosedParents)
{
    const CountCase& c = GetParam();
    options.wholeWord = c.wholeWord;
    EXPECT_EQ(Find(c.kind, QString::fromLatin1(c.text), 1, 1), c.count);
    EXPECT_EQ(grid->model()->rowCount(), 4) << "the grid's own rows stay closed";
}

INSTANTIATE_TEST_SUITE_P(
    GridSearchCount, GridSearchCount,
    ::testing::Values(CountCase{"Name", kName, "count", 0, 2}, CountCase{"NameAndValue", kName, "count=5", 0, 1},
                      CountCase{"WholeWordByCase", kName, "Name", 1, 1}, CountCase{"PartOfWords", kName, "Name", 0, 2},
                      CountCase{"EqualsAlone", kName, "=", 0, 0}, CountCase{"RegexCharacters", kName, "c.unt", 0, 0},
                      CountCase{"OwnFormatValue", kValue, "16", 0, 1}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(GridSearch, ValuesFollowTheDisplayFormat)
{
    grid->SetDisplayFormat(1, 1, 0); // decimal
    EXPECT_EQ(Find(kValue, QStringLiteral("16"), 1, 1), 1);
    EXPECT_EQ(Find(kValue, QStringLiteral("10h"), 1, 1), 0);
    grid->SetDisplayFormat(1, 2, 0); // hex
    EXPECT_EQ(Find(kValue, QStringLiteral("10h"), 1, 1), 1);
    EXPECT_EQ(Find(kValue, QStringLiteral("16"), 1, 1), 0);
    EXPECT_EQ(Find(kName, QString(10000, QLatin1Char('x')), 1, 1), 0);
}

TEST_F(GridSearch, ForwardFindOpensTheChainInTheGrid)
{
    Current(0);
    EXPECT_EQ(Find(kName, QStringLiteral("count=5")), 0);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->HighlightFoundNode(document, 0), 1);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(Cell(grid, 0, 1).contains(QStringLiteral("count")));
    EXPECT_EQ(grid->HighlightFoundNode(document, 0), -1) << "the chain is forgotten once shown";
}

TEST_F(GridSearch, BackwardFindEntersAClosedStructureAbove)
{
    Current(2);
    EXPECT_EQ(Find(kName, QStringLiteral("other"), 0), 0);
    EXPECT_EQ(grid->HighlightFoundNode(document, 0), 1);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(Cell(grid, 0, 2).contains(QStringLiteral("other")));
}

TEST_F(GridSearch, WrapOnlyStartAndCancel)
{
    Current(3);
    options.wrap = 1;
    EXPECT_EQ(Find(kName, QStringLiteral("first")), 100);
    EXPECT_EQ(grid->HighlightFoundNode(document, 0), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    Current(3);
    options.wrap = 0;
    EXPECT_EQ(Find(kName, QStringLiteral("first")), -1);

    Current(2);
    EXPECT_EQ(Find(kName, QStringLiteral("myName")), -91);

    run->viewSearchCancel.store(1);
    EXPECT_EQ(Find(kName, QStringLiteral("first")), -90);
    run->viewSearchCancel.store(0);

    RTemplateView bare;
    EXPECT_EQ(bare.FindVariable(kName, QStringLiteral("x"), &options, 1, 0, 0), -1);
}

TEST_F(GridSearch, IncrementalOpensRowsOnlyForAFullMatch)
{
    grid->SetDisplayFormat(0, RTemplateView::kFormatNameOnly, 0);
    Current(0);
    EXPECT_EQ(Find(kName, QStringLiteral("othe")), 0);
    EXPECT_EQ(grid->HighlightFoundNode(document, 1), 0);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_TRUE(driver.window.statusWarnings.isEmpty());

    Current(0);
    EXPECT_EQ(Find(kName, QStringLiteral("other")), 0);
    EXPECT_EQ(grid->HighlightFoundNode(document, 1), 1);
    EXPECT_EQ(grid->model()->rowCount(), 6);
}

TEST_F(GridSearch, ChainThatIsGoneIsReported)
{
    Current(0);
    EXPECT_EQ(Find(kName, QStringLiteral("other")), 0);
    int full = 0;
    std::unique_ptr<RVariableViewList> chain = document->GetStoredFoundNode(&full);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->GetCount(), 2);
    chain->GetRow(1)->start = 999;
    document->SetStoredFoundNode(chain.get(), full);
    EXPECT_EQ(grid->HighlightFoundNode(document, 0), 0);
    ASSERT_FALSE(driver.window.statusWarnings.isEmpty());
    EXPECT_EQ(driver.window.statusWarnings.back(), QStringLiteral("Internal error: Node could not be located."));
}

TEST_F(GridSearch, RunsOnItsThreadAndCellsWaitMeanwhile)
{
    QSignalSpy finished(grid, &RTemplateView::OnSearchFinished);
    grid->StartSearch(kName, QStringLiteral("count"), options, 1, 0, 1, 0);
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 2);
    EXPECT_EQ(finished.at(0).at(1).toInt(), 1);

    // While a search holds the run, cells read as empty and the grid refreshes once it is over.
    std::atomic<int> step{0};
    std::thread holder([&] {
        std::lock_guard lock(run->viewSearchLock);
        step = 1;
        while (step.load() != 2)
            std::this_thread::yield();
    });
    while (step.load() != 1)
        std::this_thread::yield();
    EXPECT_EQ(Cell(grid, 1, 1), QString());
    step = 2;
    holder.join();
    EXPECT_FALSE(Cell(grid, 1, 1).isEmpty());

    // Clearing the results stops a running search first.
    grid->StartSearch(kName, QStringLiteral("nothing"), options, 1, 0, 1, 0);
    document->ClearTemplate();
    EXPECT_FALSE(grid->IsSearching());
}

} // namespace
