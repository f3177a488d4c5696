// The results panels in the program under a virtual X server, beyond their main paths: a press on a member row of
// the Variables panel selects exactly that member's bytes in the hex view; the context menus of the Inspector,
// Variables and Functions panels (Shift+F10) draw the twin's entries in order, the Inspector's Customize (which opens
// the options dialog) in the enabled ink; and a custom inspector template that never ends shows the progress bar,
// stops on Esc and is not run again by cursor moves. The pictures stay in the grab folder.

#include "PanelsProgramFixture.h"
#include "REditZyq.h"
#include "RStatusBar.h"
#include "RTheme.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"

#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <utility>

namespace {

using namespace realwindow;
using GrabProbe::Background;
using GrabProbe::Contrast;
using GrabProbe::Differs;

const QByteArray kHeaderTemplate("struct HDR { uchar magic[3]; uchar zero; } hdr;\nuchar ff;\n");

class PanelsXvfb : public PanelsProgramFixture
{
protected:
    REditZyq* TwinEditor() const { return gEdit->GetMainEditor(); }

    // A byte's hex cell in the twin's hex view on the program's screen, inset so that the probe stays inside it.
    QRect HexCell(int byte) const { return fTwin.HexCell(TwinEditor(), byte); }

    // The bytes of the file whose hex cells are filled with the selection colour.
    QList<int> SelectedBytes(const QImage& shot) const
    {
        const QRgb selection = R_MakeQColor(TwinEditor()->GetSelectBackColor()).rgb() & 0xFFFFFF;
        QList<int> bytes;
        for (int byte = 0; byte < kData.size(); ++byte)
            if (!Differs(Background(shot, HexCell(byte)), selection, 8))
                bytes << byte;
        return bytes;
    }

    // A cell of the twin's Variables grid (rows all have the first row's height), inset; rows the twin has not
    // opened are placed below the first.
    QRect VariablesCell(int row, int column) const
    {
        RTemplateView* grid = FormVariables->GetGrid();
        const QRect first = grid->visualRect(grid->model()->index(0, column));
        return fTwin.OnScreen(grid->viewport(), first.translated(0, row * grid->rowHeight(0))).adjusted(2, 2, -2, -2);
    }

    // The tree mark of a top-level row of the Variables grid, where a press opens or closes it.
    QRect VariablesMark(int row) const
    {
        RTemplateView* grid = FormVariables->GetGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0)).translated(0, row * grid->rowHeight(0));
        return fTwin.OnScreen(grid->viewport(), QRect(cell.left(), cell.top(), 16, cell.height()));
    }

    void MoveMouseAway(const QString& display)
    {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1"), QStringLiteral("1")},
             display);
    }

    // The twin's drawing of one of its menus: the picture and each shown entry's text and rectangle in it.
    struct DrawnMenu
    {
        QImage picture;
        QList<std::pair<QString, QRect>> entries;
    };

    // Pops the twin's menu up and grabs it; a null picture, with a failure, when it did not show.
    DrawnMenu DrawMenu(QMenu* twinMenu, const char* panel)
    {
        DrawnMenu drawn;
        // A menu closes when its program stops being the active one, which a window the test showed or hid before
        // may bring about a moment later: the twin's frame has the keyboard first.
        QWidget* frame = fTwin.Window()->window();
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame, kStepMs);
        twinMenu->popup(QPoint(700, 300));
        if (!QTest::qWaitForWindowExposed(twinMenu, kStepMs) || !twinMenu->isVisible()) {
            ADD_FAILURE() << panel << ": the twin's menu did not show";
            return drawn;
        }
        twinMenu->setActiveAction(nullptr);
        drawn.picture = twinMenu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QAction* action : twinMenu->actions())
            if (!action->isSeparator() && action->isVisible())
                drawn.entries.append({action->text(), twinMenu->actionGeometry(action)});
        twinMenu->hide();
        return drawn;
    }

    // How many pixels of the entry the program's picture, its menu at origin, draws otherwise than the twin.
    static int EntryMismatches(const DrawnMenu& drawn, const QRect& entry, const QImage& shot, const QPoint& origin)
    {
        int mismatches = 0;
        for (int y = entry.top(); y <= entry.bottom(); ++y)
            for (int x = entry.left(); x <= entry.right(); ++x)
                if (Differs(drawn.picture.pixel(x, y), shot.pixel(origin.x() + x, origin.y() + y), 40))
                    ++mismatches;
        return mismatches;
    }

    static bool EntryAlike(const DrawnMenu& drawn, const QRect& entry, const QImage& shot, const QPoint& origin)
    {
        return EntryMismatches(drawn, entry, shot, origin) <= entry.width() * entry.height() / 50;
    }

    // The program's menu, its window's origin found, shot until each entry is drawn as the twin draws it (a menu
    // is mapped before it is painted) or the step's time is over; the last shot either way.
    QImage ShootMenu(const QString& display, const QString& menu, const QString& name, const DrawnMenu& drawn,
                     QPoint* origin)
    {
        return ShotWhen(display, name, [&](const QImage& shot) {
            *origin = ProgramTwin::WindowOrigin(menu, display);
            return std::all_of(drawn.entries.begin(), drawn.entries.end(),
                               [&](const auto& entry) { return EntryAlike(drawn, entry.second, shot, *origin); });
        });
    }

    // Presses at the point, which gives that panel the keyboard, and opens its context menu with Shift+F10. The
    // menu's picture and its window's origin; a null picture when no menu came.
    QImage OpenMenuAt(const QString& display, const QPoint& point, const QString& name, const DrawnMenu& drawn,
                      QPoint* origin)
    {
        Focus(display);
        Click(display, point);
        MoveMouseAway(display);
        const QString menu = NewWindowAfter(display, {QStringLiteral("shift+F10")});
        if (menu.isEmpty()) {
            Shot(display, QStringLiteral("no-") + name);
            return QImage();
        }
        const QImage shot = ShootMenu(display, menu, name, drawn, origin);
        Keys(display, {QStringLiteral("Escape")});
        EXPECT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(menu); }, kStepMs));
        return shot;
    }

    // Compares the program's menu with the twin's same menu, entry by entry at the twin's entry rectangles: the same
    // words in the same order, each entry within a few pixels of the twin's drawing. Returns each entry's contrast
    // in the program's picture, by its text.
    QMap<QString, int> CompareMenu(const DrawnMenu& drawn, const QImage& shot, const QPoint& origin, const char* panel)
    {
        QMap<QString, int> contrast;
        for (const auto& [text, entry] : drawn.entries) {
            EXPECT_TRUE(EntryAlike(drawn, entry, shot, origin))
                << panel << ": entry '" << text.toStdString() << "' is not drawn as the twin draws it ("
                << EntryMismatches(drawn, entry, shot, origin) << " pixels apart)";
            const QRect words = entry.translated(origin).adjusted(entry.height() + 8, 0, -entry.width() / 3, 0);
            contrast[text] = Contrast(shot, words);
        }
        EXPECT_GE(drawn.entries.size(), 3) << panel;
        return contrast;
    }
};

TEST_F(PanelsXvfb, APressOnAMemberRowSelectsExactlyItsBytes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("f.zsc"), QByteArray("\n")));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("hdr.bt"), kHeaderTemplate));
    const QStringList arguments{QStringLiteral("f.zsc"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, arguments, QStringLiteral("s.bin")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartTwin(arguments));
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    ASSERT_TRUE(gEdit);

    Focus(display);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("v")});
    fTwin.Window()->on_ActionViewVariables_triggered(false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormVariables && FormVariables->isVisible(); }));
    ASSERT_TRUE(ProgramTwin::WaitFor(
        [] { return FormVariables->GetGrid()->GetData(0, 0).toString().contains(QStringLiteral("hdr")); }));
    // Showing the panel selects nothing: judged once the program shows its hdr row beside the drawn bytes.
    const QImage listed = ShotWhen(display, QStringLiteral("panels-xvfb-variables.png"), [&](const QImage& shot) {
        return Ink(shot, VariablesCell(0, 0)) > 5 && Ink(shot, HexCell(0)) > 0;
    });
    ASSERT_GT(Ink(listed, VariablesCell(0, 0)), 5) << "the program shows no hdr row where the twin has it";
    EXPECT_EQ(SelectedBytes(listed), QList<int>{});

    // The mark opens hdr: hdr, magic, zero, ff.
    ASSERT_NO_FATAL_FAILURE(Click(display, VariablesMark(0).center()));
    const QImage opened = ShotWhen(display, QStringLiteral("panels-xvfb-variables-opened.png"),
                                   [&](const QImage& shot) { return Ink(shot, VariablesCell(3, 0)) > 5; });
    EXPECT_GT(Ink(opened, VariablesCell(3, 0)), 5) << "hdr did not open: no fourth row";

    const struct
    {
        int row;
        const char* member;
        QList<int> bytes;
    } cases[] = {{2, "zero", {3}}, {1, "magic", {0, 1, 2}}, {3, "ff", {4}}, {0, "hdr", {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Click(display, VariablesCell(c.row, 0).center()));
        const QImage shot = ShotWhen(display, QStringLiteral("panels-xvfb-member-%1.png").arg(QLatin1String(c.member)),
                                     [&](const QImage& image) { return SelectedBytes(image) == c.bytes; });
        EXPECT_EQ(SelectedBytes(shot), c.bytes) << "after a press on " << c.member;
    }
}

TEST_F(PanelsXvfb, TheContextMenusDrawTheirEntriesInOrderWithCustomizeEnabled)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("f.zsc"), QByteArray("\n")));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("hdr.bt"), kHeaderTemplate));
    const QStringList arguments{QStringLiteral("f.zsc"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_FALSE(Start(display, arguments, QStringLiteral("s.bin")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartTwin(arguments));
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";

    // The Inspector, in front after the first start, its row Signed Byte current in both.
    TwinGrid()->setCurrentIndex(TwinGrid()->model()->index(RowOf("Signed Byte"), 0));
    FormInspector->on_GridAuto_customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(FormInspector->GetContextMenu());
    FormInspector->GetContextMenu()->hide();
    const DrawnMenu twinInspector = DrawMenu(FormInspector->GetContextMenu(), "Inspector");
    ASSERT_FALSE(twinInspector.picture.isNull());
    QPoint origin;
    const QImage inspector = OpenMenuAt(display, Cell("Signed Byte", 0).center(),
                                        QStringLiteral("panels-xvfb-menu-inspector.png"), twinInspector, &origin);
    ASSERT_FALSE(inspector.isNull()) << "the Inspector's context menu did not open";
    const QMap<QString, int> inspectorInk = CompareMenu(twinInspector, inspector, origin, "Inspector");
    ASSERT_TRUE(inspectorInk.contains(QStringLiteral("C&ustomize...")));
    EXPECT_TRUE(FormInspector->ActionCustomAutoInspector->isEnabled());
    const int docking = inspectorInk.value(QStringLiteral("&Allow Docking"));
    EXPECT_GT(docking, 300);
    EXPECT_GT(inspectorInk.value(QStringLiteral("C&ustomize...")) * 10, docking * 8)
        << "Customize is not drawn in the enabled ink";

    // The Variables panel, hdr current in both.
    Focus(display);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("v")});
    fTwin.Window()->on_ActionViewVariables_triggered(false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormVariables && FormVariables->isVisible(); }));
    RTemplateView* grid = FormVariables->GetGrid();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return grid->GetData(0, 0).toString().contains(QStringLiteral("hdr")); }));
    const QRect hdrRow = OnScreen(grid, grid->model()->index(0, 0));
    // The press goes to the program's hdr row once it shows.
    ASSERT_GT(Ink(ShotWhen(display, QStringLiteral("panels-xvfb-variables-shown.png"),
                           [&](const QImage& shot) { return Ink(shot, hdrRow) > 5; }),
                  hdrRow),
              5)
        << "the program shows no Variables panel where the twin has it";
    grid->setCurrentIndex(grid->model()->index(0, 0));
    FormVariables->on_GridVariables_customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(FormVariables->GetContextMenu());
    FormVariables->GetContextMenu()->hide();
    const DrawnMenu twinVariables = DrawMenu(FormVariables->GetContextMenu(), "Variables");
    ASSERT_FALSE(twinVariables.picture.isNull());
    const QImage variables =
        OpenMenuAt(display, hdrRow.center(), QStringLiteral("panels-xvfb-menu-variables.png"), twinVariables, &origin);
    ASSERT_FALSE(variables.isNull()) << "the Variables panel's context menu did not open";
    CompareMenu(twinVariables, variables, origin, "Variables");

    // The Functions panel on the script, ReadUInt under I/O current in both: a function row has all the entries.
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+Tab")});
    EXPECT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("f.zsc")); }, kStepMs));
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("i"), QStringLiteral("f")});
    fTwin.Window()->on_ActionViewFunctions_triggered(false);
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormFunctions && FormFunctions->isVisible(); }));
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return FormFunctions->TreeFunctions->topLevelItemCount() == 6; }));
    QTreeWidget* tree = FormFunctions->TreeFunctions;
    QTreeWidgetItem* io = tree->topLevelItem(1);
    int readUInt = -1;
    for (int i = 0; i < io->childCount() && readUInt < 0; ++i)
        if (io->child(i)->text(0) == QLatin1String("ReadUInt"))
            readUInt = i;
    ASSERT_GE(readUInt, 0);
    const QRect ioRow = fTwin.OnScreen(tree->viewport(), tree->visualItemRect(io)).adjusted(2, 2, -2, -2);
    tree->setCurrentItem(io->child(readUInt));
    FormFunctions->on_TreeFunctions_customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(FormFunctions->GetContextMenu());
    FormFunctions->GetContextMenu()->hide();
    const DrawnMenu twinFunctions = DrawMenu(FormFunctions->GetContextMenu(), "Functions");
    ASSERT_FALSE(twinFunctions.picture.isNull());
    // The press goes to the program's I/O row once it shows.
    ASSERT_GT(Ink(ShotWhen(display, QStringLiteral("panels-xvfb-functions-shown.png"),
                           [&](const QImage& shot) { return Ink(shot, ioRow) > 5; }),
                  ioRow),
              5)
        << "the program shows no Functions panel where the twin has it";
    Focus(display);
    ASSERT_NO_FATAL_FAILURE(Click(display, ioRow.center()));
    QStringList down{QStringLiteral("Right")};
    for (int i = 0; i <= readUInt; ++i)
        down << QStringLiteral("Down");
    Keys(display, down);
    MoveMouseAway(display);
    const QString menu = NewWindowAfter(display, {QStringLiteral("shift+F10")});
    ASSERT_FALSE(menu.isEmpty()) << "the Functions panel's context menu did not open";
    const QImage functions =
        ShootMenu(display, menu, QStringLiteral("panels-xvfb-menu-functions.png"), twinFunctions, &origin);
    Keys(display, {QStringLiteral("Escape")});
    CompareMenu(twinFunctions, functions, origin, "Functions");
}

// A custom inspector template that loops runs on the main thread: the status bar's progress bar shows after two
// seconds, Esc ends the run, and moving the cursor does not start it again.
TEST_F(PanelsXvfb, ALoopingCustomInspectorStopsOnEscAndStaysStopped)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("s.bin"), kData));
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("loop.bt"), QByteArray("uchar first;\nwhile (1);\n")));
    // The twin keeps the built-in rows (a loop there would stop this process); its configuration, with the
    // custom inspector turned on, is written where the program reads its own.
    ASSERT_NO_FATAL_FAILURE(StartTwin());
    {
        // The configuration lies in the same folder under each sandbox's data folder.
        const QString twinConfig = gConfig->fConfigFilename;
        const QString twinData = qEnvironmentVariable("XDG_DATA_HOME");
        ASSERT_TRUE(!twinData.isEmpty() && twinConfig.startsWith(twinData)) << twinConfig.toStdString();
        const QString programConfig = fSandbox.filePath(QStringLiteral("data")) + twinConfig.mid(twinData.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(programConfig).path()));
        const int custom = gConfig->fCustomInspector;
        const QString inspectorTemplate = gConfig->fInspectorTemplate;
        gConfig->fCustomInspector = 1;
        gConfig->fInspectorTemplate = Work(QStringLiteral("loop.bt"));
        gConfig->fConfigFilename = programConfig;
        // No layout of the twin's own documents for the program to bring back.
        FormZyqEd->WorkspaceCommands()->GetAppWorkspace()->Clear();
        gConfig->fFirstRun = 0;
        gConfig->Write();
        gConfig->fConfigFilename = twinConfig;
        gConfig->fCustomInspector = custom;
        gConfig->fInspectorTemplate = inspectorTemplate;
        ASSERT_TRUE(QFileInfo::exists(programConfig));
    }
    TFormZyqEd* twin = fTwin.Window();
    twin->Status()->SetProgressVisible(1, 0);
    ASSERT_TRUE(twin->Status()->GetProgressBar());
    const QRect bar = fTwin.OnScreen(twin->Status()->GetProgressBar(), twin->Status()->GetProgressBar()->rect())
                          .adjusted(2, 2, -2, -2);
    twin->Status()->SetProgressVisible(0, 0);

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("s.bin")});
    // The run starts while the program starts, before the window takes the document's title: the main window is
    // the one of the twin's size.
    const auto findMain = [&] {
        const QString ids = SearchVisible(display, QStringLiteral("^Zyq Editor"));
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QSize size;
            ProgramTwin::WindowOrigin(id, display, &size);
            if (size == fTwin.Frame()->size()) {
                fWindowId = id;
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(findMain, kStartMs)) {
        Shot(display, QStringLiteral("panels-xvfb-loop-no-window.png"));
        // What the program had shown and said, for a failure that only comes under load.
        std::string windows;
        const QString ids = SearchVisible(display, QStringLiteral("."));
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QSize size;
            ProgramTwin::WindowOrigin(id, display, &size);
            windows += WindowName(display, id).toStdString() + " " + std::to_string(size.width()) + "x" +
                       std::to_string(size.height()) + "\n";
        }
        FAIL() << "no main window came; the twin's frame is " << fTwin.Frame()->width() << "x"
               << fTwin.Frame()->height() << ", the visible windows:\n"
               << windows << ProgramReport();
    }
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    Focus(display);

    // The bar's place holds the status bar's plain background until the bar shows.
    const auto barShown = [&](const QString& name) { return Contrast(Shot(display, name), bar) > 150; };
    EXPECT_TRUE(WaitFor([&] { return barShown(QStringLiteral("panels-xvfb-loop-progress.png")); }, kStepMs))
        << "the looping inspector run shows no progress bar";
    Focus(display);
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !barShown(QStringLiteral("panels-xvfb-loop-stopped.png")); }, kStepMs))
        << "Esc did not end the run";
    EXPECT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("s.bin"));
    EXPECT_TRUE(WaitFor([&] { return Title(display) == title; }, kStepMs)) << Title(display).toStdString();

    // Cursor moves in the hex view, a digit each: three seconds after the program shows the cursor on the second byte
    // still no bar (a run again would show it after two), and the window still answers.
    const QRect second = HexCell(1).adjusted(-1, -1, 1, 1);
    const QImage still = Shot(display, QStringLiteral("panels-xvfb-loop-before-moves.png"));
    Focus(display);
    Keys(display,
         {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")});
    const QImage moving = ShotWhen(display, QStringLiteral("panels-xvfb-loop-moving.png"),
                                   [&](const QImage& shot) { return Changed(still, shot, second) > 0; });
    ASSERT_GT(Changed(still, moving, second), 0) << "the program does not show the cursor on the second byte";
    QThread::msleep(3000);
    EXPECT_FALSE(barShown(QStringLiteral("panels-xvfb-loop-moved.png"))) << "a cursor move ran the template again";
    Focus(display);
    const QString menu = OpenMenu(display, QStringLiteral("alt+v"));
    EXPECT_FALSE(menu.isEmpty()) << "the window does not answer after the moves";
    Keys(display, {QStringLiteral("Escape")});
}

} // namespace
