// A document window in a real X window after a template run that declares a structure: the hex view and the
// results grid are on screen, and the grid's rows are probed on a grabbed picture at the rectangles the grid
// computes for its cells. The PNG stays in ZYQ_GRAB_DIR to look at.

#include "EventWait.h"
#include "GrabProbe.h"
#include "GridTestSupport.h"
#include "RScrollAreaZyq.h"
#include "RealWindow.h"

#include <QGuiApplication>
#include <QImage>

namespace {

using GrabProbe::Background;
using GrabProbe::Ink;

class ResultsXvfb : public GridFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        GridFixture::SetUp();
    }
};

// The grid's cell rectangle in the document window's coordinates, trimmed to its inside.
QRect CellRect(RTemplateView* grid, QWidget* window, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QPoint topLeft = grid->viewport()->mapTo(window, cell.topLeft());
    return QRect(topLeft, cell.size()).adjusted(1, 1, -2, -2);
}

TEST_F(ResultsXvfb, StructureRowsUnderTheHexView)
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + 1);
    TFormEdit* document = Open(bytes);
    RCompile* run =
        Run(document, "struct HEADER { uint magic; ushort count; ushort flags; } header;\nuchar rest[8];\n");
    RVariableViewList* list = run->GetVariableViews(1);
    ASSERT_EQ(list->GetCount(), 2);
    ASSERT_EQ(run->SetVariableViewOpen(list, 0, 1, 1, 0), 1);

    ASSERT_TRUE(RealWindow::ShowActive(document, QSize(900, 600), QPoint(40, 40)));
    document->ShowTemplateResults();
    RTemplateView* grid = Grid(document);
    grid->Refresh();
    ASSERT_TRUE(WaitFor([&] { return grid->isVisible() && grid->viewport()->height() > 5 * grid->rowHeight(0); }));
    ASSERT_EQ(grid->model()->rowCount(), 5); // header, its three members, rest

    const QImage shot = RealWindow::WidgetShot(document, QStringLiteral("results-grid-structure.png"));
    ASSERT_FALSE(shot.isNull());

    // The hex view above shows the bytes.
    QWidget* editor = document->ScrollArea->Editor;
    ASSERT_TRUE(editor->isVisible());
    const QRect hex(editor->mapTo(document, QPoint(0, 0)), editor->size());
    ASSERT_LE(hex.bottom(), shot.height());
    EXPECT_GT(Ink(shot, hex, Background(shot, hex)), 100) << "the hex view is empty";

    // Every row shows its name, value (except the structure itself) and start, and the grid lies below the hex view.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QRect name = CellRect(grid, document, row, 0);
        ASSERT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(name));
        EXPECT_GE(name.top(), hex.top());
        const QRgb background = Background(shot, name);
        EXPECT_GT(Ink(shot, name, background), 0) << "no name";
        const QRect start = CellRect(grid, document, row, 2);
        EXPECT_GT(Ink(shot, start, Background(shot, start)), 0) << "no start";
        const QRect value = CellRect(grid, document, row, 1);
        const int valueInk = Ink(shot, value, Background(shot, value));
        if (row == 0 || row == 4) {
            EXPECT_EQ(valueInk, 0) << "a structure or array shows no value";
        } else {
            EXPECT_GT(valueInk, 0) << "no value";
        }
    }
    // Below the last row the grid is empty.
    const QRect last = CellRect(grid, document, 4, 0);
    const QRect below(last.left(), last.bottom() + 4, last.width(), last.height());
    if (below.bottom() < grid->viewport()->mapTo(document, QPoint(0, grid->viewport()->height())).y()) {
        EXPECT_EQ(Ink(shot, below, Background(shot, below)), 0);
    }
    document->hide();
}

} // namespace
