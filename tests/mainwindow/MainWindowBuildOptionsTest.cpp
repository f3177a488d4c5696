#include "MainWindowFixture.h"
#include "RSettingsStream.h"
#include "RToolBar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

long Size(FILE* f)
{
    const long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return size;
}

// The fields of the block that the tests set, written with the gates of the given version.
struct Fields
{
    QByteArray state;
    int maximized = 0;
    int fullScreen = 0;
    QRect geometry = QRect(30, 40, 640, 480);
    int hexInsert = 1;
    int textInsert = 0;
    int breakpointFiles = 0;
    int workspace = 0;
    int debugEnabled = 0;
};

FilePtr Block(int version, const Fields& f)
{
    FilePtr file(std::tmpfile());
    R_WriteBytes(f.state.constData(), int(f.state.size()), file.get());
    R_WriteInt(f.maximized, file.get());
    if (version > 15012)
        R_WriteInt(f.fullScreen, file.get());
    R_WriteRect(f.geometry, file.get());
    R_WriteInt(f.hexInsert, file.get());
    if (version > 15)
        R_WriteInt(f.textInsert, file.get());
    R_WriteInt(1, file.get());
    if (version > 10005)
        R_WriteInt(f.breakpointFiles, file.get());
    if (version > 37)
        R_WriteInt(f.workspace, file.get());
    if (version > 10009)
        R_WriteInt(f.debugEnabled, file.get());
    std::rewind(file.get());
    return file;
}

// The ints of a written block after its state bytes.
QList<int> IntsAfterState(FILE* file)
{
    std::rewind(file);
    int length = 0;
    R_ReadInt(&length, file);
    std::fseek(file, length, SEEK_CUR);
    QList<int> ints;
    int v = 0;
    while (R_ReadInt(&v, file))
        ints << v;
    return ints;
}

} // namespace

class MainWindowBuildOptions : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Build();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        gResetDocks = false;
    }

    QRect OnScreen(int dx, int dy, int w, int h) const
    {
        return QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(dx, dy), QSize(w, h));
    }
};

TEST_F(MainWindowBuildOptions, MaximizedWindowKeepsItsNormalGeometry)
{
    const QRect normal = OnScreen(40, 50, 800, 600);
    fFrame->setGeometry(normal);
    fFrame->show();
    fFrame->showMaximized();
    ASSERT_TRUE(fFrame->isMaximized());
    fWindow->fNormalGeometry = normal;
    fWindow->EditCommands()->StoredInsertMode(1) = 1;
    fWindow->EditCommands()->StoredInsertMode(0) = 0;
    fWindow->fDebugEnabled = 0;
    FilePtr file(std::tmpfile());
    ASSERT_EQ(fWindow->WriteOptions(file.get(), RConfig::kVersion), 0);

    fWindow->fMaximized = 0;
    fWindow->fNormalGeometry = QRect();
    fWindow->EditCommands()->StoredInsertMode(1) = 0;
    fWindow->EditCommands()->StoredInsertMode(0) = 1;
    fWindow->fDebugEnabled = 1;
    fFrame->showNormal();
    fFrame->setGeometry(OnScreen(0, 0, 500, 400));
    std::rewind(file.get());
    ASSERT_EQ(fWindow->ReadOptions(file.get(), RConfig::kVersion), 0);
    EXPECT_EQ(std::ftell(file.get()), Size(file.get()));
    EXPECT_EQ(fWindow->fMaximized, 1);
    EXPECT_EQ(fWindow->fFullScreen, 0);
    EXPECT_EQ(fWindow->fNormalGeometry, normal);
    EXPECT_EQ(fFrame->pos(), normal.topLeft());
    EXPECT_EQ(fWindow->EditCommands()->StoredInsertMode(1), 1);
    EXPECT_EQ(fWindow->EditCommands()->StoredInsertMode(0), 0);
    EXPECT_EQ(fWindow->fDebugEnabled, 0);
}

TEST_F(MainWindowBuildOptions, FullScreenFlagSurvives)
{
    fFrame->setGeometry(OnScreen(10, 20, 700, 500));
    fFrame->show();
    fWindow->fNormalGeometry = fFrame->geometry();
    fFrame->showFullScreen();
    FilePtr file(std::tmpfile());
    ASSERT_EQ(fWindow->WriteOptions(file.get(), RConfig::kVersion), 0);
    const QList<int> ints = IntsAfterState(file.get());
    ASSERT_GE(ints.size(), 2);
    EXPECT_EQ(ints[0], 0); // maximized
    EXPECT_EQ(ints[1], 1); // full screen
    std::rewind(file.get());
    ASSERT_EQ(fWindow->ReadOptions(file.get(), RConfig::kVersion), 0);
    EXPECT_EQ(fWindow->fFullScreen, 1);
}

struct GateCase
{
    int version;
    bool fullScreenField;
    bool resetLayout;
    bool debugField;

    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.version; }
};

class MainWindowBuildGates : public MainWindowBuildOptions, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P(MainWindowBuildGates, ReadsExactlyTheFieldsOfItsVersion)
{
    const GateCase& c = GetParam();
    Fields fields;
    fields.state = fWindow->saveState(0);
    fields.fullScreen = 1;
    fields.geometry = OnScreen(30, 40, 640, 480);
    FilePtr file = Block(c.version, fields);
    fWindow->fDebugEnabled = 1;
    fWindow->EditCommands()->StoredInsertMode(0) = 1;
    ASSERT_EQ(fWindow->ReadOptions(file.get(), c.version), 0);
    EXPECT_EQ(std::ftell(file.get()), Size(file.get()));
    EXPECT_EQ(fWindow->fFullScreen, c.fullScreenField ? 1 : 0);
    EXPECT_EQ(fWindow->fResetLayout, c.resetLayout ? 1 : 0);
    EXPECT_EQ(fWindow->fDebugEnabled, c.debugField ? 0 : 1);
    EXPECT_EQ(fWindow->EditCommands()->StoredInsertMode(1), 1);
    EXPECT_EQ(fWindow->EditCommands()->StoredInsertMode(0), c.version > 15 ? 0 : 1);
    EXPECT_EQ(fFrame->geometry(), fields.geometry);
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildGates,
                         ::testing::Values(GateCase{17013, true, false, true}, GateCase{15013, true, false, true},
                                           GateCase{15012, false, false, true}, GateCase{13006, false, false, true},
                                           GateCase{13005, false, true, true}, GateCase{10009, false, true, false},
                                           GateCase{10003, false, true, false}, GateCase{37, false, true, false},
                                           GateCase{15, false, true, false}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return "V" + std::to_string(info.param.version);
                         });

class MainWindowBuildNavigation : public MainWindowBuildOptions, public ::testing::WithParamInterface<int>
{
};

TEST_P(MainWindowBuildNavigation, OldLayoutsGetTheNavigationBarBeforeTheViewBar)
{
    const int version = GetParam();
    fFrame->resize(1400, 700);
    fFrame->show();
    // A layout that has the navigation bar after the view bar, as the state of an old release leaves it.
    fWindow->removeToolBar(fWindow->ToolBarNavigation);
    fWindow->addToolBar(fWindow->ToolBarNavigation);
    fWindow->ToolBarNavigation->show();
    Fields fields;
    fields.state = fWindow->saveState(0);
    fields.geometry = fFrame->geometry();
    fWindow->removeToolBar(fWindow->ToolBarNavigation);
    fWindow->insertToolBar(fWindow->ToolBarFile, fWindow->ToolBarNavigation);
    fWindow->ToolBarNavigation->show();

    FilePtr file = Block(version, fields);
    ASSERT_EQ(fWindow->ReadOptions(file.get(), version), 0);
    fWindow->layout()->activate();
    QCoreApplication::processEvents();
    const QRect navigation = fWindow->ToolBarNavigation->geometry();
    const QRect view = fWindow->ToolBarView->geometry();
    if (version <= 17004) {
        EXPECT_EQ(navigation.top(), view.top());
        EXPECT_EQ(navigation.right() + 1, view.left());
    } else {
        // Left where the stored layout put it: after the view bar, on its row or a later one.
        EXPECT_TRUE(navigation.top() > view.top() || navigation.left() > view.left());
    }
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildNavigation, ::testing::Values(17004, 17005),
                         [](const ::testing::TestParamInfo<int>& info) { return "V" + std::to_string(info.param); });

TEST_F(MainWindowBuildOptions, BreakpointsStayEmptyAndTheWorkspaceFollowsTheStartupAction)
{
    for (int persistent : {0, 1}) {
        for (int action = 0; action <= 4; ++action) {
            gConfig->fPersistentBreakpoints = persistent;
            gConfig->fStartupAction = action;
            FilePtr file(std::tmpfile());
            ASSERT_EQ(fWindow->WriteOptions(file.get(), RConfig::kVersion), 0);
            const QList<int> ints = IntsAfterState(file.get());
            // maximized, full screen, rect (4), hex, text, docking, breakpoints, workspace flag, then the empty
            // record when the flag is set (reserved word, none selected, no files, no stacks), debugging
            const bool reopens = action == 3 || action == 4;
            ASSERT_EQ(ints.size(), reopens ? 16 : 12);
            EXPECT_EQ(ints[9], 0) << persistent << " " << action;
            EXPECT_EQ(ints[10], reopens ? 1 : 0) << persistent << " " << action;
            if (reopens) {
                EXPECT_EQ(ints.mid(11, 4), (QList<int>{0, -1, 0, 0}));
            }
        }
    }
}

TEST_F(MainWindowBuildOptions, StoredBreakpointsOrWorkspaceMakeTheBlockUnreadable)
{
    // Two breakpoint files with no records after the count, and a workspace flag whose record is cut off: going on
    // would read them as the next fields.
    Fields breakpoints;
    breakpoints.breakpointFiles = 2;
    FilePtr a = Block(RConfig::kVersion, breakpoints);
    EXPECT_LT(fWindow->ReadOptions(a.get(), RConfig::kVersion), 0);
    Fields workspace;
    workspace.workspace = 1;
    FilePtr b = Block(RConfig::kVersion, workspace);
    EXPECT_LT(fWindow->ReadOptions(b.get(), RConfig::kVersion), 0);
}

TEST_F(MainWindowBuildOptions, ResetDocksKeepsGeometryAndState)
{
    gResetDocks = true;
    const QRect before = fFrame->geometry();
    Fields fields;
    fields.state = fWindow->saveState(0);
    FilePtr file = Block(RConfig::kVersion, fields);
    ASSERT_EQ(fWindow->ReadOptions(file.get(), RConfig::kVersion), 0);
    EXPECT_EQ(fFrame->geometry(), before);
    EXPECT_EQ(fWindow->fResetLayout, 1);
}

TEST_F(MainWindowBuildOptions, ShortBlockFails)
{
    FilePtr file(std::tmpfile());
    R_WriteBytes("", 0, file.get());
    R_WriteInt(0, file.get());
    std::rewind(file.get());
    EXPECT_LT(fWindow->ReadOptions(file.get(), RConfig::kVersion), 0);
}
