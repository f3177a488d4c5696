#include "FormEdit.h"
#include "FormFileBarList.h"
#include "MenuWindowFixture.h"
#include "RMessages.h"
#include "RNavigationCommands.h"
#include "RTemplateGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QToolButton>
#include <QTreeWidget>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Reasons as the documents record them.
constexpr int kPlain = 0;
constexpr int kPageDown = 5;
constexpr int kGoto = 9;

// One step of a history session: a push at a time on the injected clock, or one of the two commands.
struct Step
{
    enum Kind
    {
        Push,
        Back,
        Forward
    } kind;
    Rint64 position = 0;
    int reason = kPlain;
    Rint64 time = 0;
};

Step PushAt(Rint64 position, int reason, Rint64 time)
{
    return {Step::Push, position, reason, time};
}
const Step kBack{Step::Back};
const Step kForward{Step::Forward};

struct HistoryCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<Rint64> positions; // the entries afterwards, oldest first
    int current;
};

std::ostream& operator<<(std::ostream& out, const HistoryCase& c)
{
    return out << c.name;
}

} // namespace

class NavCommands : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(fWindow);
        History()->SetClock([this] { return fNow; });
    }

    void TearDown() override
    {
        if (FormFileBarList)
            FormFileBarList->hide();
        MenuWindowFixture::TearDown();
    }

    RNavigationHistory* History() const { return fWindow->NavigationCommands()->History(); }

    void Run(TFormEdit* document, const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Push:
                fNow = step.time;
                fWindow->PushNavigationHistory(document, step.position, step.reason);
                break;
            case Step::Back:
                fWindow->ActionEditGoBack->trigger();
                break;
            case Step::Forward:
                fWindow->ActionEditGoForward->trigger();
                break;
            }
        }
    }

    std::vector<Rint64> Positions() const
    {
        std::vector<Rint64> positions;
        for (int i = 0; i < History()->GetNumEntries(); ++i)
            positions.push_back(History()->GetEntry(i)->position);
        return positions;
    }

    // Go Back and Go Forward show exactly what the history can do.
    void ExpectCommandsFollowHistory()
    {
        EXPECT_EQ(fWindow->ActionEditGoBack->isEnabled(), History()->CanGoBack());
        EXPECT_EQ(fWindow->ActionEditGoForward->isEnabled(), History()->CanGoForward());
    }

    // The drop-down's lines, top first.
    static QStringList ListLines()
    {
        QStringList lines;
        if (!FormFileBarList)
            return lines;
        for (int i = 0; i < FormFileBarList->ListInspector->topLevelItemCount(); ++i)
            lines << FormFileBarList->ListInspector->topLevelItem(i)->text(0);
        return lines;
    }

    Rint64 fNow = 1000000;
};

// ---- Recording places and stepping through them ----

class NavCommandsHistory : public NavCommands, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(NavCommandsHistory, EntriesCurrentAndCommandStates)
{
    // A 4 KiB hex file: places 0x100 apart never share a row.
    TFormEdit* document = OpenAs(QStringLiteral("h.bin"), Counting(4096), QStringLiteral("&Hex"));
    ASSERT_NE(document, nullptr);
    History()->Clear();
    fWindow->UpdateMenuEdit();
    Run(document, GetParam().steps);
    EXPECT_EQ(Positions(), GetParam().positions);
    EXPECT_EQ(History()->currentIndex, GetParam().current);
    ExpectCommandsFollowHistory();
}

INSTANTIATE_TEST_SUITE_P(
    , NavCommandsHistory,
    ::testing::Values(
        HistoryCase{
            "SameReasonWithin499msMerges", {PushAt(0x100, kPageDown, 0), PushAt(0x300, kPageDown, 499)}, {0x300}, 0},
        HistoryCase{"SameReason500msApartOnOtherLinesMakesTwo",
                    {PushAt(0x100, kPageDown, 0), PushAt(0x300, kPageDown, 500)},
                    {0x100, 0x300},
                    1},
        HistoryCase{"BurstMergesOnlyWithin499msOfItsStart",
                    {PushAt(0x100, kPageDown, 0), PushAt(0x200, kPageDown, 400), PushAt(0x300, kPageDown, 800)},
                    {0x200, 0x300},
                    1},
        HistoryCase{"OtherReasonWithin499msMakesTwo",
                    {PushAt(0x100, kPageDown, 0), PushAt(0x300, kGoto, 10)},
                    {0x100, 0x300},
                    1},
        HistoryCase{"BackThenForwardReturns",
                    {PushAt(0x100, kPlain, 0), PushAt(0x200, kPlain, 1000), PushAt(0x300, kPlain, 2000), kBack, kBack,
                     kForward},
                    {0x100, 0x200, 0x300},
                    1},
        HistoryCase{"PushAfterBackThatDoesNotMergeDropsForward",
                    {PushAt(0x100, kPlain, 0), PushAt(0x200, kPlain, 1000), PushAt(0x300, kPlain, 2000), kBack, kBack,
                     PushAt(0x800, kGoto, 3000)},
                    {0x100, 0x800},
                    1},
        HistoryCase{"PushAfterBackThatMergesKeepsForward",
                    {PushAt(0x100, kPlain, 0), PushAt(0x200, kPlain, 1000), PushAt(0x300, kPlain, 2000), kBack,
                     PushAt(0x200, kGoto, 3000)},
                    {0x100, 0x200, 0x300},
                    1},
        HistoryCase{"BackAtTheOldestDoesNothing",
                    {PushAt(0x100, kPlain, 0), PushAt(0x200, kPlain, 1000), kBack, kBack, kBack},
                    {0x100, 0x200},
                    0},
        HistoryCase{"ForwardAtTheNewestDoesNothing",
                    {PushAt(0x100, kPlain, 0), PushAt(0x200, kPlain, 1000), kForward},
                    {0x100, 0x200},
                    1}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST_F(NavCommands, BackMovesTheCursorAndEmptiesTheSelection)
{
    TFormEdit* document = OpenHex();
    ASSERT_NE(document, nullptr);
    Run(document, {PushAt(0x20, kGoto, 0), PushAt(0xC0, kGoto, 1000)});
    document->SetSelection(0x40, 0x30, 1, -1, REditZyq::kNoX, REditZyq::kNoX);
    fWindow->ActionEditGoBack->trigger();
    EXPECT_EQ(document->GetCursorPos(), 0x20);
    EXPECT_EQ(document->GetSelSize(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Jumped back to navigation position."));
    fWindow->ActionEditGoForward->trigger();
    EXPECT_EQ(document->GetCursorPos(), 0xC0);
    EXPECT_EQ(Status(), QStringLiteral("Jumped forward to navigation position."));
    EXPECT_EQ(History()->GetNumEntries(), 2) << "a jump records nothing new";
}

// The Edit menu is refreshed when Back or Forward becomes possible or impossible, and not otherwise: a state the
// refresh would correct shows whether it ran.
TEST_F(NavCommands, EditMenuIsRefreshedOnlyWhenBackOrForwardChanges)
{
    TFormEdit* document = OpenHex();
    ASSERT_NE(document, nullptr);
    History()->Clear();
    fWindow->UpdateMenuEdit();
    const auto stale = [&] { fWindow->ActionEditReadOnly->setChecked(true); };
    const auto refreshed = [&] { return !fWindow->ActionEditReadOnly->isChecked(); };

    stale();
    Run(document, {PushAt(0x10, kGoto, 0)});
    EXPECT_FALSE(refreshed()) << "the first place makes no move possible";
    Run(document, {PushAt(0x80, kGoto, 1000)});
    EXPECT_TRUE(refreshed()) << "Back became possible";
    stale();
    Run(document, {PushAt(0xF0, kGoto, 2000)});
    EXPECT_FALSE(refreshed()) << "Back stays possible";
    Run(document, {kBack});
    EXPECT_TRUE(refreshed()) << "Forward became possible";
    stale();
    Run(document, {kBack});
    EXPECT_TRUE(refreshed()) << "Back became impossible";
    stale();
    Run(document, {kForward});
    EXPECT_TRUE(refreshed()) << "Back became possible again";
    stale();
    fWindow->NavigationCommands()->JumpToItem(QStringLiteral("Nav:1"));
    EXPECT_FALSE(refreshed()) << "the same entry chosen again changes nothing";
    ExpectCommandsFollowHistory();
}

// ---- The Back button's list ----

TEST_F(NavCommands, ListHoldsTheNewest256NewestFirstAndItsFirstLineJumps)
{
    // Every place on a row of its own, so that no two pushes merge.
    TFormEdit* document = OpenAs(QStringLiteral("big.bin"), Counting(257 * 256), QStringLiteral("&Hex"));
    ASSERT_NE(document, nullptr);
    History()->Clear();
    for (int i = 0; i < 257; ++i) {
        fNow += 1000;
        fWindow->PushNavigationHistory(document, Rint64(i) * 256, kPlain);
    }
    ASSERT_EQ(History()->GetNumEntries(), 256);
    EXPECT_EQ(History()->GetEntry(0)->position, 256) << "the oldest went";
    EXPECT_EQ(History()->currentIndex, 255);

    fWindow->ActionEditGoBack->trigger();
    fWindow->ActionEditGoBack->trigger();
    QToolButton button(fWindow);
    fWindow->NavigationCommands()->ShowList(&button);
    ASSERT_NE(FormFileBarList, nullptr);
    EXPECT_EQ(FormFileBarList->GetMode(), int(TFormFileBarList::kModeNavigation));
    const QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("big.bin(10000h):  "))) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("big.bin(100h):  "))) << lines.last().toStdString();
    QTreeWidgetItem* current = FormFileBarList->ListInspector->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(FormFileBarList->ListInspector->indexOfTopLevelItem(current), 2) << "the current entry is selected";

    // A click on the first line goes through the document's list receiver to the newest place.
    FormFileBarList->on_ListInspector_itemClicked(FormFileBarList->ListInspector->topLevelItem(0), 0);
    EXPECT_EQ(History()->currentIndex, 255);
    EXPECT_EQ(document->GetCursorPos(), 0x10000);
    EXPECT_EQ(Status(), QStringLiteral("Jumped to navigation position."));
    EXPECT_EQ(History()->GetNumEntries(), 256);
    ExpectCommandsFollowHistory();
}

TEST_F(NavCommands, ListItemDataThatIsNotAPlaceIsIgnored)
{
    TFormEdit* document = OpenHex();
    ASSERT_NE(document, nullptr);
    History()->Clear();
    Run(document, {PushAt(0x10, kGoto, 0), PushAt(0x80, kGoto, 1000), PushAt(0xF0, kGoto, 2000)});
    document->SetCursor(0x33, 0, -1, REditZyq::kScrollMinimal, -1);
    R_ShowStatusMessage(QStringLiteral("before"), 0);
    for (const char* value :
         {"Nav:abc", "Nav:-1", "Nav:9999999999", "Nav:3", "Nav:", "nav:0", "Jump:0", "0", "", " Nav:0", "Nav:0x1"}) {
        SCOPED_TRACE(value);
        fWindow->NavigationCommands()->JumpToItem(QString::fromLatin1(value));
        EXPECT_EQ(History()->currentIndex, 2);
        EXPECT_EQ(document->GetCursorPos(), 0x33);
        EXPECT_EQ(Status(), QStringLiteral("before"));
    }
    // The line below the newest is the entry before it.
    fWindow->NavigationCommands()->JumpToItem(QStringLiteral("Nav:1"));
    EXPECT_EQ(History()->currentIndex, 1);
    EXPECT_EQ(document->GetCursorPos(), 0x80);
}

// ---- Places in closed documents ----

TEST_F(NavCommands, BackIntoAClosedDocumentReopensItAtThePlace)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    const QString aName = a->GetFilename();
    History()->Clear();
    Run(a, {PushAt(0x10, kGoto, 0), PushAt(0xA0, kGoto, 1000)});
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_NE(b, nullptr);
    Run(b, {PushAt(0x30, kGoto, 2000)});
    ASSERT_GT(fWindow->MainSaveClose()->CloseFile(a, true, false, true), 0);
    ASSERT_EQ(gEditList.size(), 1);
    const QString closedLine = History()->ToString(History()->GetEntry(1), true);
    EXPECT_TRUE(closedLine.startsWith(QStringLiteral("a.bin(A0h):  "))) << closedLine.toStdString();

    fWindow->ActionEditGoBack->trigger();
    ASSERT_NE(gEdit, nullptr);
    EXPECT_EQ(gEdit->GetFilename(), aName);
    EXPECT_EQ(gEdit->GetCursorPos(), 0xA0);
    EXPECT_EQ(gEdit->GetSelSize(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Jumped back to navigation position."));
    EXPECT_EQ(History()->GetNumEntries(), 3) << "the reopening records nothing";
    ExpectCommandsFollowHistory();

    // The older place of the same file finds the reopened document instead of opening it twice.
    TFormEdit* reopened = gEdit;
    fWindow->ActionEditGoBack->trigger();
    EXPECT_EQ(gEdit, reopened);
    EXPECT_EQ(gEditList.size(), 2);
    EXPECT_EQ(gEdit->GetCursorPos(), 0x10);
}

TEST_F(NavCommands, PlaceWhoseFileIsGoneMovesTheCurrentEntryOnly)
{
    CloseBoxes();
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    const QString aName = a->GetFilename();
    History()->Clear();
    Run(a, {PushAt(0x10, kGoto, 0)});
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_NE(b, nullptr);
    Run(b, {PushAt(0x30, kGoto, 1000)});
    ASSERT_GT(fWindow->MainSaveClose()->CloseFile(a, true, false, true), 0);
    ASSERT_TRUE(QFile::remove(aName));
    R_ShowStatusMessage(QStringLiteral("before"), 0);

    fWindow->ActionEditGoBack->trigger();
    EXPECT_EQ(History()->currentIndex, 0);
    EXPECT_EQ(gEdit, b);
    EXPECT_EQ(gEditList.size(), 1);
    EXPECT_NE(Status(), QStringLiteral("Jumped back to navigation position."));
    ExpectCommandsFollowHistory();
}

// ---- Places in template results ----

struct ResultsCase
{
    const char* name;
    int source;
    int rowAfterBack; // the document's results row after going back
};

std::ostream& operator<<(std::ostream& out, const ResultsCase& c)
{
    return out << c.name;
}

class NavCommandsResults : public NavCommands, public ::testing::WithParamInterface<ResultsCase>
{
};

TEST_P(NavCommandsResults, BackToAResultsPlace)
{
    TFormEdit* document = Open(QStringLiteral("t.bin"), Counting(256));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Queue(2, document, Source(QStringLiteral("t.bt"), "uchar head[16];\nuchar body[32];\nuchar tail;\n")), 0);
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(document->GetGrid(), nullptr);
    QAbstractItemView* grid = document->GetGrid()->GetView();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    grid->setCurrentIndex(grid->model()->index(0, 0));

    History()->Clear();
    fNow = 0;
    History()->Push(document, 0x10, 10, 1, GetParam().source, QStringLiteral("body"));
    fNow = 1000;
    fWindow->PushNavigationHistory(document, 0x80, kGoto);
    fWindow->ActionEditGoBack->trigger();
    EXPECT_EQ(document->GetCursorPos(), 0x10);
    EXPECT_EQ(grid->currentIndex().row(), GetParam().rowAfterBack);
    EXPECT_EQ(History()->GetNumEntries(), 2) << "re-selecting the row records nothing";
    EXPECT_TRUE(History()->CanGoForward());
}

INSTANTIATE_TEST_SUITE_P(, NavCommandsResults,
                         ::testing::Values(ResultsCase{"DocumentResultsReselectTheRow", 1, 1},
                                           ResultsCase{"OtherSourceOnlyMovesTheCursor", 0, 0}),
                         [](const ::testing::TestParamInfo<ResultsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NavCommands, ResultsRowWithTheFocusIsRecordedWithItsText)
{
    TFormEdit* document = Open(QStringLiteral("t.bin"), Counting(256));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Queue(2, document, Source(QStringLiteral("t.bt"), "uchar head[16];\nuchar body;\nuchar tail;\n")), 0);
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(document->GetGrid(), nullptr);
    QAbstractItemView* grid = document->GetGrid()->GetView();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    fWindow->show();
    fWindow->activateWindow();
    QApplication::setActiveWindow(fWindow);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    ASSERT_EQ(QApplication::focusWidget(), grid);

    History()->Clear();
    fWindow->PushNavigationHistory(document, 0x10, 10);
    const RNavigationHistoryEntry entry = History()->GetCurrent();
    EXPECT_EQ(entry.templateRow, 1);
    EXPECT_EQ(entry.templateView, 1);
    const QString value = grid->model()->index(1, 1).data().toString();
    ASSERT_FALSE(value.isEmpty());
    EXPECT_EQ(entry.templateText, QStringLiteral("body=") + value);

    // Any other reason keeps no row, whatever has the focus.
    fNow += 1000;
    fWindow->PushNavigationHistory(document, 0x30, kGoto);
    EXPECT_EQ(History()->GetCurrent().templateRow, -1);
    EXPECT_TRUE(History()->GetCurrent().templateText.isEmpty());
}
