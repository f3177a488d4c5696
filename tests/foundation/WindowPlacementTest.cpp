#include "RFrameWindow.h"
#include "RSettingsStream.h"
#include "RWindowPlacement.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 1280, 1024);

struct MonitorCase
{
    const char* name;
    QRect window;
    QList<QRect> monitors;
    int expected;
};

TEST(WindowPlacementMonitors, LargestOverlapEarlierOnTieNoneGivesMinusOne)
{
    const MonitorCase cases[] = {
        {"inside the first", QRect(100, 100, 400, 300), {kLeft, kRight}, 0},
        {"mostly on the second", QRect(1800, 0, 400, 300), {kLeft, kRight}, 1},
        {"mostly on the first", QRect(1700, 0, 400, 300), {kLeft, kRight}, 0},
        {"even split", QRect(1820, 0, 200, 100), {kLeft, kRight}, 0},
        {"even split, order swapped", QRect(1820, 0, 200, 100), {kRight, kLeft}, 0},
        {"one column each, edges inclusive", QRect(1919, 0, 2, 10), {kLeft, kRight}, 0},
        {"first column of the second", QRect(1920, 0, 1, 1), {kLeft, kRight}, 1},
        {"below the shorter second", QRect(2000, 1030, 100, 40), {kLeft, kRight}, -1},
        {"off every monitor", QRect(-5000, -5000, 10, 10), {kLeft, kRight}, -1},
        {"mirrored monitors", QRect(10, 10, 10, 10), {kLeft, kLeft}, 0},
        {"no monitors", QRect(10, 10, 10, 10), {}, -1},
        {"empty window", QRect(10, 10, 0, 0), {kLeft}, -1},
        {"area above the int range", QRect(-100000, -100000, 200000, 200000), {QRect(0, 0, 70000, 70000)}, 0},
    };
    for (const MonitorCase& c : cases)
        EXPECT_EQ(R_FindMonitorForRect(c.window, c.monitors), c.expected) << c.name;
}

TEST(WindowPlacementMonitors, CentringShrinksToTheMonitorWhereLarger)
{
    struct Case
    {
        QRect window, monitor, expected;
    };
    const Case cases[] = {
        {QRect(100, 100, 3000, 500), kLeft, QRect(0, 290, 1920, 500)},
        {QRect(0, 0, 800, 600), kRight, QRect(2160, 212, 800, 600)},
        {QRect(0, 0, 801, 601), QRect(0, 0, 1920, 1080), QRect(559, 239, 801, 601)},
        {QRect(5, 5, 2000, 2000), QRect(-1280, -24, 1280, 1024), QRect(-1280, -24, 1280, 1024)},
        {QRect(0, 0, 1920, 1080), kLeft, kLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R_CenterRectOnMonitor(c.window, c.monitor), c.expected)
            << c.window.width() << "x" << c.window.height();
    }
}

// The test process runs on the offscreen platform with its one default screen.
class WindowPlacementOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QGuiApplication::screens().isEmpty());
        fScreen = QGuiApplication::screens().first()->geometry();
    }

    QRect fScreen;
};

TEST_F(WindowPlacementOnScreen, WindowOnNoMonitorIsCentredOnTheFirstScreen)
{
    QWidget window;
    window.setGeometry(fScreen.right() + 5000, 40, fScreen.width() + 100, 100);
    R_CheckWindowPosition(&window);
    EXPECT_EQ(window.geometry(),
              QRect(fScreen.left(), fScreen.top() + (fScreen.height() - 100) / 2, fScreen.width(), 100));

    const QRect onScreen(fScreen.left() + 10, fScreen.top() + 10, 50, 50);
    window.setGeometry(onScreen);
    R_CheckWindowPosition(&window);
    EXPECT_EQ(window.geometry(), onScreen) << "a visible window stays";

    R_SetWindowCentered(&window);
    EXPECT_EQ(window.geometry(), R_CenterRectOnMonitor(onScreen, fScreen));
}

TEST_F(WindowPlacementOnScreen, CentringOnAFrameWindowKeepsTheSize)
{
    RFrameWindow frame;
    frame.setGeometry(101, 51, 900, 701); // right 1000, bottom 751
    QWidget window;
    window.setGeometry(0, 0, 301, 200); // right 300, bottom 199
    R_SetWindowCentered(&window, &frame);
    EXPECT_EQ(window.geometry(), QRect(550 - 150, 401 - 99, 301, 200));

    QWidget plain;
    plain.setGeometry(101, 51, 900, 701);
    window.setGeometry(7, 9, 301, 200);
    R_SetWindowCentered(&window, &plain);
    EXPECT_EQ(window.geometry(), QRect(7, 9, 301, 200)) << "any other reference leaves the window in place";
    R_SetWindowCentered(&window, nullptr);
    EXPECT_EQ(window.geometry(), QRect(7, 9, 301, 200));

    // Halves truncate toward zero: on negative coordinates the window moves by one.
    window.setGeometry(-11, 0, 10, 10); // left + right = -13
    R_SetWindowCentered(&window, nullptr);
    EXPECT_EQ(window.geometry().left(), -6 - 4);
}

TEST_F(WindowPlacementOnScreen, DialogIsCentredOnAFrameWindowParentOnly)
{
    RFrameWindow frame;
    frame.setGeometry(100, 100, 1000, 600);
    QDialog onFrame(&frame);
    onFrame.resize(200, 100);
    R_SetDialogDisplayPosition(&onFrame);
    EXPECT_EQ(onFrame.geometry().center(), frame.geometry().center());

    QWidget plain;
    plain.setGeometry(100, 100, 1000, 600);
    QDialog onPlain(&plain);
    onPlain.resize(200, 100);
    const QPoint before = onPlain.pos();
    R_SetDialogDisplayPosition(&onPlain);
    EXPECT_EQ(onPlain.pos(), before);

    QDialog orphan;
    orphan.move(33, 44);
    R_SetDialogDisplayPosition(&orphan);
    EXPECT_EQ(orphan.pos(), QPoint(33, 44));
}

// The placement functions on a real layout of two monitors of different sizes. The screens of the offscreen
// platform are fixed when the application object is made, so the checks run in a child process of this test
// binary started with a screen configuration.
const char* const kTwoScreensVariable = "ZYQ_TEST_TWO_SCREENS";

void CheckOnTwoMonitors()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->geometry(), kLeft);
    ASSERT_EQ(screens[1]->geometry(), kRight);

    EXPECT_EQ(R_FindMonitorForForm(QRect(1900, 0, 100, 100)), 1);
    EXPECT_EQ(R_FindMonitorForForm(QRect(1870, 0, 100, 100)), 0) << "a tie goes to the earlier screen";
    EXPECT_EQ(R_FindMonitorForForm(QRect(2000, 1030, 100, 40)), -1);

    QWidget window;
    window.setGeometry(100, 100, 3000, 400);
    R_SetWindowCentered(&window);
    EXPECT_EQ(window.geometry(), QRect(0, 340, 1920, 400)) << "3000 wide on the 1920 monitor";

    window.setGeometry(2100, 100, 600, 400);
    R_SetWindowCentered(&window);
    EXPECT_EQ(window.geometry(), QRect(2260, 312, 600, 400)) << "centred on its own monitor";

    window.setGeometry(2000, 1030, 600, 400);
    R_CheckWindowPosition(&window);
    EXPECT_EQ(window.geometry(), QRect(660, 340, 600, 400)) << "lost below the second: the first screen";

    struct OnScreenCase
    {
        const char* name;
        QRect before;
        bool keepLeft;
        bool anchorOnLeft;
        QRect after;
    };
    const OnScreenCase cases[] = {
        {"above and right of the second", QRect(2900, -50, 600, 300), false, false, QRect(2600, 0, 600, 300)},
        {"wider than the second, keep left", QRect(1900, 10, 1400, 300), true, false, QRect(1920, 10, 1400, 300)},
        {"wider than the second", QRect(1900, 10, 1400, 300), false, false, QRect(1800, 10, 1400, 300)},
        {"left edge out, keep left", QRect(1800, 0, 400, 300), true, false, QRect(1920, 0, 400, 300)},
        {"left edge out", QRect(1800, 0, 400, 300), false, false, QRect(1800, 0, 400, 300)},
        {"anchor picks the first", QRect(1800, 0, 400, 300), true, true, QRect(1520, 0, 400, 300)},
        {"bottom is never corrected", QRect(100, 900, 400, 400), true, false, QRect(100, 900, 400, 400)},
    };
    QWidget anchor;
    anchor.setGeometry(100, 100, 50, 50);
    for (const OnScreenCase& c : cases) {
        window.setGeometry(c.before);
        R_CheckWindowOnScreen(&window, c.keepLeft, c.anchorOnLeft ? &anchor : nullptr);
        EXPECT_EQ(window.geometry(), c.after) << c.name;
    }
}

TEST(WindowPlacementScreens, TwoMonitors)
{
    if (qEnvironmentVariableIsSet(kTwoScreensVariable)) {
        CheckOnTwoMonitors();
        return;
    }
    TestDir dir;
    const QString config = dir.Write("screens.json", R"({
        "windowFrameMargins": false,
        "screens": [
            {"name": "Left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
            {"name": "Right", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "dpr": 1}
        ]
    })");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    env.insert(kTwoScreensVariable, "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WindowPlacementScreens.TwoMonitors"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

struct HeaderFixture : ::testing::Test
{
    HeaderFixture() : model(1, 3), header(Qt::Horizontal)
    {
        header.setModel(&model);
        header.setStretchLastSection(false);
        header.setMinimumSectionSize(1);
        for (int i = 0; i < 3; ++i)
            header.resizeSection(i, 77);
    }

    std::vector<int> Sizes() const { return {header.sectionSize(0), header.sectionSize(1), header.sectionSize(2)}; }

    QStandardItemModel model;
    QHeaderView header;
};

using WindowPlacementHeaders = HeaderFixture;

TEST_F(WindowPlacementHeaders, NegativeEntryTakesTheRest)
{
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        int total;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"rest of 400", {100, -1, 50}, 400, {100, 230, 50}},
        {"no rest left", {300, -1, 200}, 400, {300, 77, 200}},
        {"rest exactly 0", {190, -1, 190}, 400, {190, 0, 190}},
        {"fewer entries than sections", {40, -1}, 400, {40, 340, 77}},
        {"entries past the sections are not summed", {10, -1, 30, 1000, 1000}, 400, {10, 340, 30}},
        {"zero entry", {0, 60, 5}, 400, {0, 60, 5}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            header.resizeSection(i, 77);
        R_ApplyHeaderWidths(&header, c.widths.data(), c.total, int(c.widths.size()));
        EXPECT_EQ(Sizes(), c.expected) << c.name;
    }
}

TEST_F(WindowPlacementHeaders, SaveStopsAtTheShorterCount)
{
    header.resizeSection(0, 11);
    header.resizeSection(1, 22);
    header.resizeSection(2, 33);
    int two[3] = {-7, -7, -7};
    R_SaveHeaderWidths(&header, two, 2);
    EXPECT_EQ(std::vector<int>(two, two + 3), (std::vector<int>{11, 22, -7}));
    int five[5] = {-7, -7, -7, -7, -7};
    R_SaveHeaderWidths(&header, five, 5);
    EXPECT_EQ(std::vector<int>(five, five + 5), (std::vector<int>{11, 22, 33, -7, -7}));
}

struct SortFixture : ::testing::Test
{
    SortFixture() : model(3, 2)
    {
        const char* names[] = {"beta", "alpha", "gamma"};
        for (int r = 0; r < 3; ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r)));
            model.setItem(r, 1, new QStandardItem(names[r]));
        }
        table.setModel(&model);
        tree.setModel(&model);
    }

    QStringList Column(int column) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.item(r, column)->text();
        return out;
    }

    QStandardItemModel model;
    QTableView table;
    QTreeView tree;
};

using WindowPlacementSorting = SortFixture;

TEST_F(WindowPlacementSorting, SortStateRoundTrips)
{
    table.setSortingEnabled(true);
    struct Case
    {
        int state;
        int section;
        Qt::SortOrder order;
        QStringList names;
    };
    const Case cases[] = {
        {0x1001, 1, Qt::DescendingOrder, {"gamma", "beta", "alpha"}},
        {0x0001, 1, Qt::AscendingOrder, {"alpha", "beta", "gamma"}},
        {0x1000, 0, Qt::DescendingOrder, {"gamma", "alpha", "beta"}},
        {0x0000, 0, Qt::AscendingOrder, {"beta", "alpha", "gamma"}},
    };
    for (const Case& c : cases) {
        R_ApplyTableSorting(&table, c.state);
        EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), c.section) << c.state;
        EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), c.order) << c.state;
        EXPECT_EQ(Column(1), c.names) << c.state;
        int saved = -5;
        R_SaveTableSorting(&table, &saved);
        EXPECT_EQ(saved, c.state);
    }

    tree.setSortingEnabled(true);
    R_ApplyTableSorting(&tree, 0x1001);
    int saved = -5;
    R_SaveTableSorting(&tree, &saved);
    EXPECT_EQ(saved, 0x1001);
    EXPECT_EQ(Column(1), (QStringList{"gamma", "beta", "alpha"}));
}

TEST_F(WindowPlacementSorting, ViewWithoutSortIndicatorIsLeftAlone)
{
    table.horizontalHeader()->setSortIndicatorShown(false);
    table.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    int state = 12345;
    R_SaveTableSorting(&table, &state);
    EXPECT_EQ(state, 12345);
    R_ApplyTableSorting(&table, 0x1001);
    EXPECT_EQ(Column(1), (QStringList{"beta", "alpha", "gamma"}));
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 0);

    tree.header()->setSortIndicatorShown(false);
    R_SaveTableSorting(&tree, &state);
    EXPECT_EQ(state, 12345);
    R_ApplyTableSorting(&tree, 0x1001);
    EXPECT_EQ(Column(1), (QStringList{"beta", "alpha", "gamma"}));
}

TEST(WindowPlacementSplitters, NegativeEntryTakesTheRestIncludingHandles)
{
    QSplitter splitter(Qt::Horizontal);
    for (int i = 0; i < 3; ++i)
        splitter.addWidget(new QWidget);
    splitter.resize(600, 100);
    splitter.show();
    const int handle = splitter.handleWidth();

    const int sizes[] = {120, -1, 80};
    R_ApplySplitterWidths(&splitter, sizes, 600, 3);
    const QList<int> applied = splitter.sizes();
    EXPECT_EQ(applied, (QList<int>{120, 600 - 200 - 2 * handle, 80}));

    R_ApplySplitterWidths(&splitter, sizes, 100, 3);
    EXPECT_EQ(splitter.sizes(), applied) << "nothing left: the pane keeps its size";

    int saved[3] = {-7, -7, -7};
    R_SaveSplitterWidths(&splitter, saved, 2);
    EXPECT_EQ(std::vector<int>(saved, saved + 3), (std::vector<int>{120, applied[1], -7}));
    int more[4] = {-7, -7, -7, -7};
    R_SaveSplitterWidths(&splitter, more, 4);
    EXPECT_EQ(std::vector<int>(more, more + 4), (std::vector<int>{120, applied[1], 80, -7}));
}

struct DockFixture : ::testing::Test
{
    DockFixture()
    {
        dock = new QDockWidget("Panel", &window);
        content = new QWidget;
        dock->setWidget(content);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }

    QByteArray Status(int value)
    {
        MemStream out;
        R_WriteInt(value, out.f());
        return out.Bytes();
    }

    QMainWindow window;
    QDockWidget* dock = nullptr;
    QWidget* content = nullptr;
};

using WindowPlacementDocks = DockFixture;

TEST_F(WindowPlacementDocks, StatusZeroFloatsThePanelAndRefusesDocking)
{
    ASSERT_FALSE(dock->isFloating());
    MemStream in(Status(0));
    R_DockReadStatus(in.f(), content, 0, false);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);

    QAction allow, onTop;
    allow.setCheckable(true);
    allow.setChecked(true);
    R_DockUpdateActions(content, &allow, nullptr);
    EXPECT_FALSE(allow.isChecked());

    MemStream out;
    R_DockWriteStatus(out.f(), content, 0);
    EXPECT_EQ(out.Bytes(), Status(0));

    MemStream again(Status(1));
    R_DockReadStatus(again.f(), content, 0, false);
    EXPECT_EQ(dock->allowedAreas(), Qt::AllDockWidgetAreas);
    onTop.setCheckable(true);
    dock->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    R_DockUpdateActions(content, &allow, &onTop);
    EXPECT_TRUE(allow.isChecked());
    EXPECT_TRUE(onTop.isChecked());
}

TEST_F(WindowPlacementDocks, SkipFlagReadsButDoesNotApply)
{
    MemStream in(Status(0) + Status(42));
    R_DockReadStatus(in.f(), content, 0, true);
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(dock->allowedAreas(), Qt::AllDockWidgetAreas);
    int next = 0;
    R_ReadInt(&next, in.f());
    EXPECT_EQ(next, 42) << "the status was consumed";
}

TEST_F(WindowPlacementDocks, WritesOneOutsideADockAndMissingStatusAllowsDocking)
{
    QWidget loose;
    MemStream out;
    R_DockWriteStatus(out.f(), &loose, 0);
    R_DockWriteStatus(out.f(), content, 0);
    EXPECT_EQ(out.Bytes(), Status(1) + Status(1));

    R_DockSetAllowDocking(&loose, false); // ignored, not a crash
    R_DockSetAllowDocking(content, false);
    MemStream empty;
    R_DockReadStatus(empty.f(), content, 0, false);
    EXPECT_EQ(dock->allowedAreas(), Qt::AllDockWidgetAreas);
}

TEST(WindowPlacementFonts, RoundTripAndUnparsableText)
{
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    MemStream out;
    EXPECT_EQ(R_WriteFont(font, out.f()), 0);

    MemStream in(out.Bytes());
    QFont read;
    EXPECT_EQ(R_ReadFont(&read, in.f()), 0);
    EXPECT_EQ(read.toString(), font.toString());

    const QFont keep(QStringLiteral("Keep Me"), 21);
    for (const QString& bad : {QStringLiteral("Sans,10,x,y"), QString(), QStringLiteral(",12")}) {
        MemStream text;
        R_WriteString(bad, text.f());
        MemStream badIn(text.Bytes());
        QFont target = keep;
        EXPECT_EQ(R_ReadFont(&target, badIn.f()), -1) << bad.toStdString();
        EXPECT_EQ(target, keep);
    }
    MemStream nothing;
    QFont target = keep;
    EXPECT_EQ(R_ReadFont(&target, nothing.f()), -1);
    EXPECT_EQ(target, keep);
}

} // namespace
