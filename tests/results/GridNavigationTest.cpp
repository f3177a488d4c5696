// Moving through the results grid: keys and the tree mark open and close rows, the current row selects its bytes,
// the expand question before huge arrays, the expand commands, jumps by address, definition and position, and the
// last row kept while results grow.

#include "EventWait.h"
#include "GridTestSupport.h"
#include "RCompileConnect.h"
#include "RMessages.h"
#include "RTemplateTableModel.h"
#include "RVariable.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray kHeader = "struct HDR { uchar magic[4]; uint count; } hdr;\nuchar data[8];\n";

QByteArray Counting(int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(i);
    return bytes;
}

class GridNavigation : public GridFixture
{
protected:
    // The document on screen with its results and the grid holding the keyboard focus.
    RTemplateView* Show(TFormEdit* document)
    {
        document->show();
        document->ShowTemplateResults();
        document->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(document));
        RTemplateView* grid = Grid(document);
        grid->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(WaitFor([&] { return grid->hasFocus(); }));
        return grid;
    }

    static void Key(RTemplateView* grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid, Qt::Key(key), modifiers);
    }

    static QString Name(RTemplateView* grid, int row) { return Cell(grid, 0, row); }

    QStringList& Warnings() { return driver.window.statusWarnings; }
    QStringList& Messages() { return driver.window.statusMessages; }
};

TEST_F(GridNavigation, LeftAndRightOpenCloseAndClimb)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, kHeader);
    RTemplateView* grid = Show(document);
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);

    grid->setCurrentIndex(model->index(0, 1));
    Key(grid, Qt::Key_Right); // opens, column kept
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 1));

    grid->setCurrentIndex(model->index(2, 1)); // count: closed member
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 1)) << "a member climbs to its parent, column kept";
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(model->rowCount(), 2) << "an open row closes";
    EXPECT_EQ(grid->currentIndex(), model->index(0, 0));

    grid->setCurrentIndex(model->index(1, 0)); // data: closed top-level row
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex(), model->index(1, 0));
    EXPECT_EQ(model->rowCount(), 2);
}

TEST_F(GridNavigation, SelectByCellsMovesCellsUnlessCtrlIsHeld)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, kHeader);
    RTemplateView* grid = Show(document);
    int byCells = 1;
    grid->fSelectByOption = &byCells;
    QAbstractItemModel* model = grid->model();
    grid->setCurrentIndex(model->index(0, 1));
    Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 2));
    EXPECT_EQ(model->rowCount(), 2);
    Key(grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(model->rowCount(), 4);
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 1));
    Key(grid, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(model->rowCount(), 2);
    grid->fSelectByOption = nullptr;
}

TEST_F(GridNavigation, ReturnTogglesOnlyFromTheNameColumnAndDeleteIsReported)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, kHeader);
    RTemplateView* grid = Show(document);
    QAbstractItemModel* model = grid->model();
    grid->setCurrentIndex(model->index(0, 2));
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(model->rowCount(), 2) << "the Start column does not toggle";
    grid->setCurrentIndex(model->index(0, 0));
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(model->rowCount(), 4);

    QSignalSpy deleted(grid, &RTemplateView::OnDeleteRow);
    grid->setCurrentIndex(model->index(3, 0));
    Key(grid, Qt::Key_Delete);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 3);
}

TEST_F(GridNavigation, CurrentRowSelectsItsBytes)
{
    TFormEdit* document = Open(Counting(32));
    Run(document, "uchar head[16];\nuint word;\nuchar none[0];\n");
    RTemplateView* grid = Show(document);
    QAbstractItemModel* model = grid->model();
    frame.navigation.clear();
    grid->setCurrentIndex(model->index(1, 0));
    EXPECT_EQ(document->GetSelStart(), 0x10);
    EXPECT_EQ(document->GetSelSize(), 4);
    EXPECT_EQ(document->GetCursorPos(), 0x10);
    ASSERT_FALSE(frame.navigation.empty());
    EXPECT_EQ(frame.navigation.back(), std::make_pair(Rint64(0x10), 10));

    // Clicking the current cell again selects again.
    document->SetSelection(0, 0, 1, -1, -1000000.0, -1000000.0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(1, 1)).center());
    EXPECT_EQ(document->GetSelSize(), 4);

    // In bookmarks mode the history reason is 8.
    grid->SetIsBookmarks(1);
    grid->setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(frame.navigation.back(), std::make_pair(Rint64(0), 8));
    grid->SetIsBookmarks(0);

    // Without the focus nothing moves.
    grid->clearFocus();
    document->SetSelection(3, 1, 1, -1, -1000000.0, -1000000.0);
    grid->setCurrentIndex(model->index(1, 0));
    EXPECT_EQ(document->GetSelStart(), 3);
    EXPECT_EQ(document->GetSelSize(), 1);
}

TEST_F(GridNavigation, LocalRowCollapsesTheSelectionAtTheCursor)
{
    config.fShowLocals[0] = config.fShowLocals[1] = 1;
    TFormEdit* document = Open(Counting(16));
    Run(document, "uchar a[4];\nlocal int k = 3;\n");
    RTemplateView* grid = Show(document);
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    document->SetCursor(7, 0, -1, 2, -1);
    document->SetSelection(5, 3, 1, -1, -1000000.0, -1000000.0);
    frame.navigation.clear();
    grid->setCurrentIndex(model->index(1, 0));
    EXPECT_EQ(document->GetSelSize(), 0);
    ASSERT_FALSE(frame.navigation.empty());
    EXPECT_EQ(frame.navigation.back().second, 11);
    config.fShowLocals[0] = config.fShowLocals[1] = 0;
}

TEST_F(GridNavigation, TreeMarkPressTogglesWithoutMovingTheSelection)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, kHeader);
    RTemplateView* grid = Show(document);
    QAbstractItemModel* model = grid->model();
    grid->setCurrentIndex(model->index(1, 0));
    const Rint64 start = document->GetSelStart();
    const Rint64 size = document->GetSelSize();
    const QRect cell = grid->visualRect(model->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(document->GetSelStart(), start);
    EXPECT_EQ(document->GetSelSize(), size);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    EXPECT_EQ(model->rowCount(), 2);
    // A press on the name itself selects the row and its bytes.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(document->GetSelSize(), 8);
}

// The question before opening a huge array. The run's arrays are small; the count the question looks at is made
// large for the test and put back while the question is answered, so that opening stays cheap.
TEST_F(GridNavigation, HugeArrayAsksFirst)
{
    gSettings->showCompileWarnings = 1;
    gSettings->compileWarningMask = 0x7F;
    TFormEdit* document = Open(Counting(16));
    RCompile* run = Run(document, "uchar big[8];\n");
    RTemplateView* grid = Grid(document);
    RVariable* big = run->GetVariableViews(1)->GetRow(0)->variable;
    big->count = 20000000;
    ask.whileAsking = [big] { big->count = 8; };

    ask.answer = QMessageBox::RejectRole;
    ask.tick = 1; // ignored on Cancel
    grid->ToggleVariableViewOpen(0, 1, 0);
    ASSERT_EQ(ask.asked.size(), 4);
    EXPECT_EQ(ask.asked[0], QStringLiteral("Warning: Expanding this node may use a significant amount of time and "
                                           "memory. Are you sure you want to continue?"));
    EXPECT_EQ(ask.asked[1], QStringLiteral("Do not show this message again"));
    EXPECT_EQ(ask.asked[2], QStringLiteral("C&ontinue"));
    EXPECT_EQ(ask.asked[3], QStringLiteral("&Cancel"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(gSettings->compileWarningMask & 64, 64);

    big->count = 20000000;
    ask.answer = QMessageBox::AcceptRole;
    grid->ToggleVariableViewOpen(0, 1, 0);
    EXPECT_EQ(grid->model()->rowCount(), 9);
    EXPECT_EQ(gSettings->compileWarningMask & 64, 0);

    grid->ToggleVariableViewOpen(0, 0, 0);
    big->count = 20000000;
    ask.asked.clear();
    ask.whileAsking = nullptr;
    big->count = 8;
    grid->ToggleVariableViewOpen(0, 1, 0);
    EXPECT_TRUE(ask.asked.isEmpty()) << "never asks again";
}

TEST_F(GridNavigation, ExpandWarningThreshold)
{
    // Above ten million elements asks; exactly ten million and an unknown count (-1) do not.
    EXPECT_TRUE(RTemplateView::kExpandWarningCount == 10000000);
    gSettings->showCompileWarnings = 1;
    TFormEdit* document = Open(Counting(16));
    RCompile* run = Run(document, "uchar big[8];\n");
    RTemplateView* grid = Grid(document);
    RVariable* big = run->GetVariableViews(1)->GetRow(0)->variable;
    for (const Rint64 count : {Rint64(10000001), Rint64(10000000), Rint64(-1)}) {
        SCOPED_TRACE(count);
        ask.asked.clear();
        ask.answer = QMessageBox::RejectRole;
        big->count = count;
        ask.whileAsking = [big] { big->count = 8; };
        // Cancel keeps the row closed whenever the question comes; without one the row opens with its 8 elements.
        if (count != 10000001)
            big->count = count == -1 ? 8 : count;
        grid->ToggleVariableViewOpen(0, 1, 0);
        EXPECT_EQ(ask.asked.isEmpty(), count != 10000001);
        big->count = 8;
        grid->ToggleVariableViewOpen(0, 0, 0);
    }
}

TEST_F(GridNavigation, MaximumLevelIsReported)
{
    TFormEdit* document = Open(Counting(16));
    RCompile* run = Run(document, kHeader);
    RTemplateView* grid = Grid(document);
    run->GetVariableViews(1)->GetRow(0)->flags = RVariableView::kMaxLevel;
    grid->ToggleVariableViewOpen(0, 1, 0);
    ASSERT_FALSE(Warnings().isEmpty());
    EXPECT_EQ(Warnings().back(), QStringLiteral("Could not open node. Maximum hierarchy level reached."));
}

TEST_F(GridNavigation, ExpandAllOpensSubtreesAndEverything)
{
    TFormEdit* document = Open(Counting(32));
    Run(document, "struct IN { uchar b[2]; };\nstruct OUT { IN in; uchar c; } a;\nstruct OUT z;\n");
    RTemplateView* grid = Grid(document);
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 2);
    grid->ExpandAll(1, 0); // z: in (b, b[0], b[1]), c
    EXPECT_EQ(model->rowCount(), 2 + 5);
    EXPECT_EQ(grid->GetRowOpen(0), 0);
    grid->ExpandAll();
    EXPECT_EQ(model->rowCount(), 2 + 5 + 5);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 0));
}

struct GotoCase
{
    const char* name;
    int kind;
    Rint64 value;
    int result;
    Rint64 cursor;
    const char* status;
};

class GridNavigationGoto : public GridNavigation, public ::testing::WithParamInterface<GotoCase>
{
};

TEST_P(GridNavigationGoto, AddressAndSector)
{
    const GotoCase& c = GetParam();
    QByteArray bytes = Counting(8192);
    TFormEdit* document = Open(bytes);
    profile.fSectorSize = 512;
    Run(document, "uchar a[4];\n");
    RTemplateView* grid = Grid(document);
    grid->SetGotoAddress(c.value);
    EXPECT_EQ(grid->GotoAddress(c.kind), c.result);
    if (c.result == 0) {
        EXPECT_EQ(document->GetCursorPos(), c.cursor);
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_EQ(Messages().back(), QString::fromLatin1(c.status));
    } else {
        ASSERT_FALSE(Warnings().isEmpty());
        EXPECT_EQ(Warnings().back(), QString::fromLatin1(c.status));
    }
}

INSTANTIATE_TEST_SUITE_P(GridNavigationGoto, GridNavigationGoto,
                         ::testing::Values(GotoCase{"EndOfFile", 0, 8192, 0, 8192, "Jumped to address 8192 [2000h]"},
                                           GotoCase{"PastTheEnd", 0, 8193, -1, 0, "Byte address out of range."},
                                           GotoCase{"Address", 0, 4096, 0, 4096, "Jumped to address 4096 [1000h]"},
                                           GotoCase{"Sector", 1, 3, 0, 1536, "Jumped to address 1536 [600h]"},
                                           GotoCase{"SectorPastTheEnd", 1, 17, -1, 0, "Sector out of range."}),
                         [](const ::testing::TestParamInfo<GotoCase>& info) { return std::string(info.param.name); });

TEST_F(GridNavigation, GotoDefinitionAsksTheRunForTheLine)
{
    TFormEdit* document = Open(Counting(16));
    RCompile* run = Run(document, "typedef struct {\n  uchar a;\n} T;\nuchar x;\nT t;\n");
    RTemplateView* grid = Grid(document);
    QSignalSpy lines(&driver.bridge, &RCompileConnect::onGotoLine);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(grid->GotoDefinition(0), 1);
    EXPECT_EQ(grid->GotoDefinition(1), 1);
    ASSERT_EQ(lines.count(), 2);
    // Lines count from 0: "T t;" and the end of the typedef that names T.
    EXPECT_EQ(lines.at(0).at(0).toInt(), 4);
    EXPECT_EQ(lines.at(1).at(0).toInt(), 2);

    RTemplateView bare;
    EXPECT_EQ(bare.GotoDefinition(0), 0) << "no run";
    (void)run;
}

TEST_F(GridNavigation, JumpOpensTheChainToTheDeepestVariable)
{
    TFormEdit* document = Open(Counting(16));
    Run(document, "struct S { uchar a; ushort arr[4]; } s;\nuchar tail[4];\n");
    RTemplateView* grid = Grid(document);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->JumpToTemplateVariable(5, 0, 1), 0);
    const int row = grid->currentIndex().row();
    EXPECT_TRUE(Name(grid, row).contains(QStringLiteral("arr[2]"))) << Name(grid, row).toStdString();
    EXPECT_EQ(grid->GetRowOpen(0), 1);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("Template variable ")));
    EXPECT_TRUE(Messages().back().endsWith(QStringLiteral(" found at position 5 [5h].")));

    EXPECT_EQ(grid->JumpToTemplateVariable(100, 0, 1), -1);
    ASSERT_FALSE(Warnings().isEmpty());
    EXPECT_EQ(Warnings().back(), QStringLiteral("No template variable found at position 100 [64h]."));
}

TEST_F(GridNavigation, JumpToRowAndLastLine)
{
    TFormEdit* document = Open(Counting(16));
    RCompile* run = Run(document, "uchar a[4];\nuchar b[4];\n");
    RTemplateView* grid = Grid(document);
    EXPECT_EQ(grid->JumpToTemplateRow(1, 4, 0, 0), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->JumpToTemplateRow(7, -1, 0, 0), -1);
    EXPECT_EQ(grid->JumpToTemplateRow(0, 5, 0, 0), 0) << "a start that does not match jumps by position";
    EXPECT_TRUE(Name(grid, grid->currentIndex().row()).contains(QStringLiteral("b[1]")));
    grid->ToggleVariableViewOpen(1, 0, 0);

    grid->RecordIsAtLastLine();
    EXPECT_EQ(grid->IsAtLastLine(), 1);
    // More rows arrive: the grid follows to the new last row.
    grid->ToggleVariableViewOpen(0, 1, 0);
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    grid->RecordIsAtLastLine();
    grid->ToggleVariableViewOpen(5, 1, 0);
    ASSERT_EQ(grid->model()->rowCount(), 10);
    grid->RestoreIsAtLastLine();
    EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1);
    (void)run;
}

} // namespace
