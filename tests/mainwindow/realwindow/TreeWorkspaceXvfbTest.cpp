// The program under a virtual X server shows the Workspace panel with its six sections; Delete on an open file's
// row closes it and its row moves under "Recent Files"; a drag of that row (xdotool's mouse down, move and up)
// onto "Favorite Files" makes it a favourite. The rows are found at the rectangles of the program's twin
// (ProgramTwin.h), which is given the same steps through its own tree.

#include "FormWorkspace.h"
#include "PanelsProgramFixture.h"
#include "RTreeWorkspace.h"

namespace {

using namespace realwindow;

class TreeWorkspaceXvfb : public PanelsProgramFixture
{
protected:
    RTreeWorkspace* TwinTree() const { return FormWorkspace ? FormWorkspace->TreeWorkspace : nullptr; }

    QRect Row(const QTreeWidgetItem* item) const { return OnScreen(TwinTree(), TwinTree()->indexFromItem(item, 0)); }

    // How many of the rectangle's pixels differ from its first one: a row with words has some.
    static int Ink(const QImage& shot, const QRect& r)
    {
        int ink = 0;
        const QRgb base = shot.pixel(r.right(), r.center().y());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += shot.pixel(x, y) != base ? 1 : 0;
        return ink;
    }
};

TEST_F(TreeWorkspaceXvfb, SectionsDeleteAndDragToFavorites)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("r.bin"), kData));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    const QStringList files = {QStringLiteral("r.bin"), QStringLiteral("s.bin")};
    ASSERT_FALSE(Start(display, files, QStringLiteral("s.bin")).isEmpty());
    QThread::msleep(500);
    ASSERT_NO_FATAL_FAILURE(StartTwin(files));
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    RTreeWorkspace* tree = TwinTree();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return tree->isVisible(); })) << "the Workspace panel is not shown";

    // The six headers, top to bottom, each drawn where the twin has it.
    const QImage first = Shot(display, QStringLiteral("workspace-sections.png"));
    const int order[] = {1, 5, 2, 3, 6, 4};
    int top = -1;
    for (int header : order) {
        const QRect row = Row(tree->GetHeaderNode(header));
        EXPECT_GT(row.top(), top) << header;
        top = row.top();
        EXPECT_GT(Ink(first, row), 10) << "no header drawn at " << header;
    }
    QTreeWidgetItem* open = tree->GetHeaderNode(1);
    ASSERT_EQ(open->childCount(), 2);
    QTreeWidgetItem* recentOpen =
        open->child(0)->text(0).endsWith(QStringLiteral("r.bin")) ? open->child(0) : open->child(1);

    // Delete on the open row of r.bin closes it; its row comes under "Recent Files".
    Focus(display);
    ASSERT_NO_FATAL_FAILURE(Click(display, Row(recentOpen).center()));
    Keys(display, {QStringLiteral("Delete")});
    ASSERT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("s.bin")); }, kStepMs));
    tree->setCurrentItem(recentOpen);
    tree->On_ItemDeleted(recentOpen);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return tree->GetHeaderNode(3)->childCount() == 1; }));
    QTest::qWait(200);
    const QRect recentRow = Row(tree->GetHeaderNode(3)->child(0));
    const QImage closed = ShotWhen(display, QStringLiteral("workspace-closed.png"),
                                   [&](const QImage& shot) { return Changed(first, shot, recentRow) > 10; });
    EXPECT_GT(Changed(first, closed, recentRow), 10) << "no recent row where the twin has it";

    // The recent row dragged onto "Favorite Files".
    const QPoint from = recentRow.center();
    const QPoint to = Row(tree->GetHeaderNode(2)).center();
    const auto move = [&](const QPoint& at) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                           QString::number(at.y()),     QStringLiteral("sleep"),  QStringLiteral("0.2")};
    };
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   move(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
                       move(from + QPoint(0, -8)) + move((from + to) / 2) + move(to) +
                       QStringList{QStringLiteral("mouseup"), QStringLiteral("1")},
                   display),
              QString());
    tree->AddToFavorites(fSandbox.filePath(QStringLiteral("twin/r.bin")));
    QTest::qWait(200);
    const QRect favorite = Row(tree->GetHeaderNode(2)->child(0));
    const QImage dropped = ShotWhen(display, QStringLiteral("workspace-favorite.png"),
                                    [&](const QImage& shot) { return Changed(closed, shot, favorite) > 10; });
    EXPECT_GT(Changed(closed, dropped, favorite), 10) << "no favourite row after the drag";
}

} // namespace
