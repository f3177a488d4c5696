// The program under a virtual X server shows the Workspace panel with its six sections; Delete on an open file's
// row closes it and its row moves under "Recent Files"; a drag of that row (xdotool's mouse down, move and up)
// onto "Favorite Files" makes it a favourite. With a project: a click on a live folder's arrow lists its three
// files, a recent row dragged onto a folder goes into the project file (which saves itself), and the close button
// over the "Project" row closes the project. The rows are found at the rectangles of the program's twin
// (ProgramTwin.h), which is given the same steps through its own tree. View > Workspace Windows > "Wor&kspace"
// brings the panel back in front of the Explorer; a right click on an open file's row shows the twin's context menu
// (its entries read there, its picture probed here) and its "Add to &Favorites" makes a favourite; Delete on a
// header says "Could not delete."; Enter on a recent file's row opens it.

#include "FormWorkspace.h"
#include "PanelsProgramFixture.h"
#include "RProject.h"
#include "RTheme.h"
#include "RTreeWorkspace.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

using namespace realwindow;

class TreeWorkspaceXvfb : public PanelsProgramFixture
{
protected:
    RTreeWorkspace* TwinTree() const { return FormWorkspace ? FormWorkspace->TreeWorkspace : nullptr; }

    // The program and its twin on r.bin and s.bin (s.bin in front), the twin's Workspace panel shown.
    void StartOnTwoFiles()
    {
        ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
        ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("r.bin"), kData));
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        const QStringList files = {QStringLiteral("r.bin"), QStringLiteral("s.bin")};
        ASSERT_FALSE(Start(fDisplay, files, QStringLiteral("s.bin")).isEmpty());
        ASSERT_NO_FATAL_FAILURE(StartTwin(files));
        ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
        ASSERT_TRUE(TwinTree());
        ASSERT_TRUE(ProgramTwin::WaitFor([&] { return TwinTree()->isVisible(); }))
            << "the Workspace panel is not shown";
    }

    QString fDisplay;

    QRect Row(const QTreeWidgetItem* item) const { return OnScreen(TwinTree(), TwinTree()->indexFromItem(item, 0)); }

    // Once the twin's header holds count rows, each laid out in its tree.
    bool TwinRows(int header, int count) const
    {
        return ProgramTwin::WaitFor([&] {
            const QTreeWidgetItem* node = TwinTree()->GetHeaderNode(header);
            if (node->childCount() != count)
                return false;
            for (int i = 0; i < count; ++i)
                if (Row(node->child(i)).isEmpty())
                    return false;
            return true;
        });
    }

    // How many of the rectangle's pixels differ from its first one: a row with words has some.
    // A drag with xdotool's mouse, in small steps so that the view sees it start.
    void Drag(const QString& display, const QPoint& from, const QPoint& to)
    {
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
    }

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
    ASSERT_NO_FATAL_FAILURE(StartOnTwoFiles());
    const QString display = fDisplay;
    RTreeWorkspace* tree = TwinTree();

    // The six headers, top to bottom, each drawn where the twin has it.
    const int order[] = {1, 5, 2, 3, 6, 4};
    const QImage first = ShotWhen(display, QStringLiteral("workspace-sections.png"), [&](const QImage& shot) {
        return std::all_of(std::begin(order), std::end(order),
                           [&](int header) { return Ink(shot, Row(tree->GetHeaderNode(header))) > 10; });
    });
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
    ASSERT_TRUE(TwinRows(3, 1));
    const QRect recentRow = Row(tree->GetHeaderNode(3)->child(0));
    const QImage closed = ShotWhen(display, QStringLiteral("workspace-closed.png"),
                                   [&](const QImage& shot) { return Changed(first, shot, recentRow) > 10; });
    EXPECT_GT(Changed(first, closed, recentRow), 10) << "no recent row where the twin has it";

    // The recent row dragged onto "Favorite Files".
    ASSERT_NO_FATAL_FAILURE(Drag(display, recentRow.center(), Row(tree->GetHeaderNode(2)).center()));
    tree->AddToFavorites(fSandbox.filePath(QStringLiteral("twin/r.bin")));
    ASSERT_TRUE(TwinRows(2, 1));
    const QRect favorite = Row(tree->GetHeaderNode(2)->child(0));
    const QImage dropped = ShotWhen(display, QStringLiteral("workspace-favorite.png"),
                                    [&](const QImage& shot) { return Changed(closed, shot, favorite) > 10; });
    EXPECT_GT(Changed(closed, dropped, favorite), 10) << "no favourite row after the drag";
}

TEST_F(TreeWorkspaceXvfb, ProjectLiveFolderDragAndCloseButton)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(QDir().mkpath(Work(QStringLiteral("live"))));
    ASSERT_TRUE(QDir().mkpath(fSandbox.filePath(QStringLiteral("twin/live"))));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("r.bin"), kData));
    for (const char* name : {"live/one.bin", "live/two.bin", "live/three.bin"})
        ASSERT_NO_FATAL_FAILURE(WriteFile(QLatin1String(name), "x"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(
        QStringLiteral("p.zpj"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<_zyqeditor_project version=\"1.0\">\n"
                                 " <include_workspace>false</include_workspace>\n"
                                 " <relative_paths>true</relative_paths>\n"
                                 " <auto_save>true</auto_save>\n"
                                 " <folder name=\"Docs\" open=\"true\">\n </folder>\n"
                                 " <folder name=\"Live\" open=\"false\" dir=\"live\" filter=\"\" subdirs=\"true\">\n"
                                 " </folder>\n"
                                 "</_zyqeditor_project>\n"));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    const QStringList arguments = {QStringLiteral("r.bin"), QStringLiteral("s.bin"), QStringLiteral("-project:p.zpj")};
    StartProgram(display, QStringList{QStringLiteral("-debug")} + arguments);
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("s.bin"));
    ASSERT_TRUE(WaitFor(
        [&] { return FindWindow(display, title) || FindWindow(display, title + QStringLiteral(" [p]")); }, kStartMs))
        << "no main window";
    Focus(display);
    // The twin opens the files and reads the project without the layout change that opening one brings.
    ASSERT_NO_FATAL_FAILURE(StartTwin({QStringLiteral("r.bin"), QStringLiteral("s.bin")}));
    auto* twinProject = new RProject;
    twinProject->fFilename = fSandbox.filePath(QStringLiteral("twin/p.zpj"));
    ASSERT_EQ(twinProject->Read(), 0);
    fTwin.Window()->ProjectCommands()->SetProject(twinProject);
    fTwin.Window()->ProjectCommands()->SelectProjectNodes();
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    RTreeWorkspace* tree = TwinTree();
    ASSERT_TRUE(tree && tree->GetProject()) << "the twin has no project";
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return tree->isVisible(); }));
    QTreeWidgetItem* project = tree->GetHeaderNode(5);
    ASSERT_EQ(tree->GetHeaderNode(1)->childCount(), 2)
        << "the twin's open files differ from the program's: " << gEditList.size();
    ASSERT_TRUE(TwinRows(5, 2)) << "the twin's project has " << project->childCount() << " folders";
    QTreeWidgetItem* docs = project->child(0);
    QTreeWidgetItem* live = project->child(1);
    ASSERT_EQ(docs->text(0), QStringLiteral("Docs"));

    // The live folder's arrow, left of its row in the indentation, opens it: three rows. Before, the program shows
    // both folders' rows.
    const QRect liveRow = Row(live);
    const QImage before = ShotWhen(display, QStringLiteral("workspace-project.png"), [&](const QImage& shot) {
        return Ink(shot, Row(docs)) > 10 && Ink(shot, liveRow) > 10;
    });
    ASSERT_GT(Ink(before, liveRow), 10) << "the program shows no Live folder where the twin has it";
    ASSERT_NO_FATAL_FAILURE(Click(display, QPoint(liveRow.left() - tree->indentation() / 2 - 2, liveRow.center().y())));
    live->setExpanded(true);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        const QTreeWidgetItem* folder = tree->GetHeaderNode(5)->child(1);
        return folder->childCount() == 3 && !Row(folder->child(2)).isEmpty();
    }));
    live = tree->GetHeaderNode(5)->child(1);
    const QRect third = Row(live->child(2));
    const QImage opened = ShotWhen(display, QStringLiteral("workspace-live-open.png"),
                                   [&](const QImage& shot) { return Ink(shot, third) > 10; });
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(Ink(opened, Row(live->child(i))), 10) << "no file row " << i << " of the live folder";
    EXPECT_GT(Changed(before, opened, third), 10);

    // A recent file dragged onto the Docs folder: the project saves itself with the file in it.
    QTreeWidgetItem* open = tree->GetHeaderNode(1);
    QTreeWidgetItem* rOpen =
        open->child(0)->text(0).endsWith(QStringLiteral("r.bin")) ? open->child(0) : open->child(1);
    Focus(display);
    ASSERT_NO_FATAL_FAILURE(Click(display, Row(rOpen).center()));
    Keys(display, {QStringLiteral("Delete")});
    tree->setCurrentItem(rOpen);
    tree->On_ItemDeleted(rOpen);
    ASSERT_TRUE(TwinRows(3, 1));
    const QRect recentRow = Row(tree->GetHeaderNode(3)->child(0));
    ShotWhen(display, QStringLiteral("workspace-project-recent.png"),
             [&](const QImage& shot) { return Ink(shot, recentRow) > 10; });
    ASSERT_NO_FATAL_FAILURE(Drag(display, recentRow.center(), Row(tree->GetHeaderNode(5)->child(0)).center()));
    EXPECT_TRUE(
        WaitFor([&] { return ReadFile(Work(QStringLiteral("p.zpj"))).contains("<file>r.bin</file>"); }, kStepMs))
        << ReadFile(Work(QStringLiteral("p.zpj"))).toStdString();

    // The twin follows: the file in Docs, which opens.
    RProjectRecord* docsRecord = RTreeWorkspace::GetProjectRecord(tree->GetHeaderNode(5)->child(0));
    ASSERT_TRUE(docsRecord);
    ASSERT_EQ(twinProject->AddRecord(fSandbox.filePath(QStringLiteral("twin/r.bin")), docsRecord, -1, nullptr), 0);
    fTwin.Window()->UpdateProject();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        const QTreeWidgetItem* folder = tree->GetHeaderNode(5)->child(0);
        return folder && folder->childCount() == 1 && !Row(folder->child(0)).isEmpty();
    })) << "the twin's Docs folder does not list r.bin";

    // Over the "Project" row the close button fills the rightmost 16 pixels; a click closes the project.
    const QRect head = Row(tree->GetHeaderNode(5)).adjusted(-2, -2, 2, 2);
    const QPoint button(head.left() + head.width() - 8, head.center().y());
    // The pointer over the row, short of the button.
    ASSERT_TRUE(RunTool(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(head.center().x()),
                         QString::number(head.center().y() + 3), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(head.center().x()), QString::number(head.center().y())},
                        display));
    const QColor hover = gTheme->GetQColor(119);
    const QColor current = gTheme->GetQColor(87);
    const QRect column(head.left() + head.width() - 14, head.top() + 3, 12, head.height() - 6);
    const auto shows = [&](const QImage& shot) {
        int painted = 0;
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                painted += QColor(shot.pixel(x, y)) == hover || QColor(shot.pixel(x, y)) == current ? 1 : 0;
        return painted > 20;
    };
    const QImage hovered = ShotWhen(display, QStringLiteral("workspace-close-button.png"), shows);
    EXPECT_TRUE(shows(hovered)) << "no close button over the Project row: "
                                << QColor(hovered.pixel(column.topLeft())).name().toStdString() << " at "
                                << column.left() << "," << column.top() << " for " << hover.name().toStdString()
                                << " or " << current.name().toStdString();
    ASSERT_NO_FATAL_FAILURE(Click(display, button));
    // The header loses the project's name.
    const QRect words(head.left() + 20, head.top() + 2, head.width() / 2, head.height() - 4);
    const QImage closed = ShotWhen(display, QStringLiteral("workspace-project-closed.png"),
                                   [&](const QImage& shot) { return Changed(hovered, shot, words) > 10; });
    EXPECT_GT(Changed(hovered, closed, words), 10) << "the Project row still names the project";
    EXPECT_TRUE(WaitFor([&] { return !Title(display).contains(QStringLiteral("[p]")); }, kStepMs))
        << Title(display).toStdString();
}

TEST_F(TreeWorkspaceXvfb, ViewMenuContextMenuHeaderDeleteAndEnterOnRecent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartOnTwoFiles());
    const QString display = fDisplay;
    RTreeWorkspace* tree = TwinTree();
    const auto shoot = [&] { return Shot(display, QStringLiteral("workspace-menu-status.png")); };

    // The Explorer in front hides the panel's headers; View > Workspace Windows > Workspace brings them back.
    const QRect openHeader = Row(tree->GetHeaderNode(1));
    const QImage shown = ShotWhen(display, QStringLiteral("workspace-view-shown.png"),
                                  [&](const QImage& shot) { return Ink(shot, openHeader) > 10; });
    ASSERT_GT(Ink(shown, openHeader), 10) << "the program shows no Open Files header where the twin has it";
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("k"), QStringLiteral("e")});
    const QImage explorer = ShotWhen(display, QStringLiteral("workspace-view-explorer.png"),
                                     [&](const QImage& shot) { return Changed(shown, shot, openHeader) > 10; });
    ASSERT_GT(Changed(shown, explorer, openHeader), 10) << "View > Explorer left the workspace in front";
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("k"), QStringLiteral("k")});
    const QImage back = ShotWhen(display, QStringLiteral("workspace-view-back.png"),
                                 [&](const QImage& shot) { return Changed(shown, shot, openHeader) <= 10; });
    EXPECT_LE(Changed(shown, back, openHeader), 10) << "View > Workspace did not bring the panel back";

    // The context menu of an open file's row: exactly these entries, and the program's popup looks as the twin's.
    QTreeWidgetItem* open = tree->GetHeaderNode(1);
    ASSERT_EQ(open->childCount(), 2);
    QTreeWidgetItem* sOpen =
        open->child(0)->text(0).endsWith(QStringLiteral("s.bin")) ? open->child(0) : open->child(1);
    tree->clearSelection();
    tree->setCurrentItem(sOpen);
    QMenu* menu = tree->PrepareContextMenu();
    QStringList entries;
    // As the menu draws them: separators in a row show as one.
    for (QAction* action : menu->actions())
        if (action->isVisible() && !(action->isSeparator() && (entries.isEmpty() || entries.last() == "-")))
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries.join(QLatin1Char('|')).toStdString(),
              "&Activate|&Close|&Save|-|Add to &Favorites|-|&Properties...|-|Show Pat&h Column|"
              "Workspace Op&tions...|Allow &Docking");
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kStepMs));
    const QImage drawnMenu = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();

    Focus(display);
    const QStringList before = VisibleWindows(display);
    ASSERT_TRUE(ClickAt(display, Row(sOpen).center(), 3));
    const QString popup = NewWindowSince(display, before);
    ASSERT_FALSE(popup.isEmpty()) << "a right click on the row showed no menu";
    QSize size;
    const QPoint origin = ProgramTwin::WindowOrigin(popup, display, &size);
    EXPECT_EQ(size, drawnMenu.size()) << "the program's menu is not the twin's size";
    const QRect place(origin, drawnMenu.size());
    const int allowed = place.width() * place.height() / 100;
    const QImage menuShot = ShotWhen(display, QStringLiteral("workspace-context-menu.png"), [&](const QImage& shot) {
        return GrabProbe::Mismatches(shot, place, drawnMenu, QPoint(0, 0)) <= allowed;
    });
    EXPECT_LE(GrabProbe::Mismatches(menuShot, place, drawnMenu, QPoint(0, 0)), allowed)
        << "the program's context menu does not look as the twin's";
    // Its "Add to &Favorites" puts the file under "Favorite Files".
    Keys(display, {QStringLiteral("f")});
    tree->AddToFavorites(fSandbox.filePath(QStringLiteral("twin/s.bin")));
    ASSERT_TRUE(TwinRows(2, 1)) << "the twin has " << tree->GetHeaderNode(2)->childCount() << " favourites";
    const QRect favorite = Row(tree->GetHeaderNode(2)->child(0));
    const QImage favored = ShotWhen(display, QStringLiteral("workspace-menu-favorite.png"),
                                    [&](const QImage& shot) { return Ink(shot, favorite) > 10; });
    EXPECT_GT(Ink(favored, favorite), 10) << "no favourite row after Add to Favorites";

    // Delete on a header deletes nothing and says so.
    Focus(display);
    ASSERT_NO_FATAL_FAILURE(Click(display, Row(tree->GetHeaderNode(3)).center()));
    Keys(display, {QStringLiteral("Delete")});
    fTwin.ExpectStatus(shoot, QStringLiteral("Could not delete."));
    ASSERT_FALSE(HasFatalFailure());

    // r.bin closed by Delete on its open row comes under "Recent Files"; Enter on that row opens it again.
    open = tree->GetHeaderNode(1);
    QTreeWidgetItem* rOpen =
        open->child(0)->text(0).endsWith(QStringLiteral("r.bin")) ? open->child(0) : open->child(1);
    ASSERT_NO_FATAL_FAILURE(Click(display, Row(rOpen).center()));
    Keys(display, {QStringLiteral("Delete")});
    ASSERT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("s.bin")); }, kStepMs));
    tree->clearSelection();
    tree->setCurrentItem(rOpen);
    tree->On_ItemDeleted(rOpen);
    ASSERT_TRUE(TwinRows(3, 1));
    const QRect recentRow = Row(tree->GetHeaderNode(3)->child(0));
    ShotWhen(display, QStringLiteral("workspace-enter-recent.png"),
             [&](const QImage& shot) { return Ink(shot, recentRow) > 10; });
    ASSERT_NO_FATAL_FAILURE(Click(display, recentRow.center()));
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("r.bin")); }, kStepMs))
        << "Enter on the recent row did not open it: " << Title(display).toStdString();
}

} // namespace
