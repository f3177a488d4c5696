#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"

#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

// A whole configuration file whose marker tells which file was read. A start fills the store's lists before
// anything is written; so do the tests.
void WriteConfigAs(const QString& name, int marker)
{
    gConfig->CreateDefaults();
    const QString saved = gConfig->fConfigFilename;
    gConfig->fConfigFilename = name;
    gConfig->fLastTip = marker;
    gConfig->Write();
    gConfig->fConfigFilename = saved;
    gConfig->fLastTip = -1;
}

QString Dir()
{
    return QFileInfo(gConfig->fConfigFilename).absolutePath() + QLatin1Char('/');
}

} // namespace

class MainWindowBuildConfig : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        gResetAll = gResetDocks = false;
    }

    QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainWindowBuildConfig, FirstStartLaysOutTheDefaultWindow)
{
    Build();
    ASSERT_FALSE(QFile::exists(ConfigName()));
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    EXPECT_EQ(fWindow->fResetLayout, 1);
    const QRect frame = fFrame->geometry();
    EXPECT_EQ(frame.size(), QSize(980, 680));
    EXPECT_LE((frame.center() - Screen().center()).manhattanLength(), 2);
    ASSERT_EQ(fWindow->MainTabGroups()->fFloatingDockWidgets.GetCount(), 1);

    fFrame->show();
    QWidget* floating = fWindow->MainTabGroups()->GetFloatingDockWidget()->Window();
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(floating->geometry().left(), frame.right() - 400);
    EXPECT_EQ(floating->geometry().top(), frame.center().y() - 400);
    EXPECT_EQ(floating->size(), QSize(RFloatingDockWidget::fRecentWidth, RFloatingDockWidget::fRecentHeight));
    QCoreApplication::processEvents();
    // The side groups: the workspace panels above the inspector's.
    EXPECT_EQ(fWindow->DockInspector->width(), 200);
    EXPECT_TRUE(fWindow->DockInspector->isVisible());
    EXPECT_TRUE(fWindow->DockWorkspace->isVisible());
    EXPECT_FALSE(fWindow->DockOutput->isVisible());
}

TEST_F(MainWindowBuildConfig, NewestEarlierReleaseIsReadWhenTheCurrentFileIsMissing)
{
    Build();
    WriteConfigAs(Dir() + QStringLiteral("ZyqEditor150.cfg"), 150);
    WriteConfigAs(Dir() + QStringLiteral("ZyqEditor160.cfg"), 160);
    ASSERT_FALSE(QFile::exists(ConfigName()));
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    EXPECT_EQ(gConfig->fLastTip, 160);
    EXPECT_EQ(fWindow->fResetLayout, 0);
}

class MainWindowBuildResetAll : public MainWindowBuildConfig, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MainWindowBuildResetAll, MovesTheFileAsideAndStartsFromDefaults)
{
    const bool firstTaken = GetParam();
    Build();
    WriteConfigAs(ConfigName(), 170);
    WriteConfigAs(Dir() + QStringLiteral("ZyqEditor160.cfg"), 160);
    if (firstTaken) {
        QFile old(ConfigName() + QStringLiteral(".old1"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    const QByteArray before = [] {
        QFile f(gConfig->fConfigFilename);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    gResetAll = true;
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    EXPECT_EQ(fWindow->fResetLayout, 1);
    EXPECT_EQ(gConfig->fLastTip, -1);
    EXPECT_FALSE(QFile::exists(ConfigName()));
    QFile aside(ConfigName() + (firstTaken ? QStringLiteral(".old2") : QStringLiteral(".old1")));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), before);
    EXPECT_TRUE(gConfig->fAltConfigFilenames.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildResetAll, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Old1Taken" : "Old1Free";
});

struct LockCase
{
    const char* name;
    const char* button; // null: Escape
    bool reset;

    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class MainWindowBuildLock : public MainWindowBuildConfig, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(MainWindowBuildLock, LeftoverLockAsksWhetherToReset)
{
    const LockCase& c = GetParam();
    Build();
    WriteConfigAs(ConfigName(), 170);
    ASSERT_EQ(gConfig->fCheckOnlyOne, 1);
    {
        QFile lock(ConfigName() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    BoxCloser closer(c.button ? Press(QString::fromLatin1(c.button)) : BoxAction(PressEsc));
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.startsWith(QLatin1String("Zyq Editor may have crashed trying to start up")));
    EXPECT_EQ(closer.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(closer.seen[0].buttons, QStringList({QStringLiteral("&Reset"), QStringLiteral("&Continue")}));
    EXPECT_EQ(gConfig->fLastTip, c.reset ? -1 : 170);
    EXPECT_EQ(fWindow->fResetLayout, c.reset ? 1 : 0);
    EXPECT_EQ(QFile::exists(ConfigName() + QStringLiteral(".old1")), c.reset);
    EXPECT_FALSE(QFile::exists(ConfigName() + QStringLiteral(".lock")));
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildLock,
                         ::testing::Values(LockCase{"Reset", "&Reset", true}, LockCase{"Continue", "&Continue", false},
                                           LockCase{"Escape", nullptr, false}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

TEST_F(MainWindowBuildConfig, CancelAtTheNewerVersionQuestionEndsTheStart)
{
    Build();
    WriteConfigAs(ConfigName() + QStringLiteral(".v") + QString::number(RConfig::kVersion), 170);
    {
        FILE* file = R_FOpen(ConfigName(), "wb");
        ASSERT_TRUE(file);
        R_WriteTag("%CFG", RConfig::kVersion + 1, file);
        std::fclose(file);
    }
    BoxCloser closer(Press(QStringLiteral("&Cancel")));
    EXPECT_EQ(fWindow->ReadStartupInfo(), -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QLatin1String("newer version")));
    EXPECT_FALSE(fFrame->isVisible());
    EXPECT_TRUE(gStartup);
}

class MainWindowBuildResetDocks : public MainWindowBuildConfig, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MainWindowBuildResetDocks, SkipsTheStoredGeometryAndDockState)
{
    const bool resetDocks = GetParam();
    Build();
    const QRect stored(Screen().topLeft() + QPoint(50, 60), QSize(700, 500));
    fFrame->setGeometry(stored);
    fWindow->DockOutput->show();
    fWindow->DockVisualize->hide();
    gConfig->CreateDefaults();
    gConfig->Write();
    fWindow->DockOutput->hide();
    fWindow->DockVisualize->show();
    fFrame->setGeometry(QRect(Screen().topLeft(), QSize(600, 400)));

    if (resetDocks)
        fWindow->CommandLine()->RunEarlyOptions({QStringLiteral("ZyqEditor"), QStringLiteral("-ReSetDocks")});
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    EXPECT_EQ(fWindow->fResetLayout, resetDocks ? 1 : 0);
    if (resetDocks) {
        EXPECT_EQ(fFrame->size(), QSize(980, 680));
    } else {
        EXPECT_EQ(fFrame->geometry(), stored);
    }
    fFrame->show();
    EXPECT_EQ(fWindow->DockOutput->isVisible(), !resetDocks);
    EXPECT_EQ(fWindow->DockVisualize->isVisible(), resetDocks);
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildResetDocks, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ResetDocks" : "Restored";
                         });

TEST_F(MainWindowBuildConfig, WriteConfigWritesNothingWithoutAnInterface)
{
    Build();
    gNoInterface = true;
    fWindow->WriteConfig(0);
    EXPECT_FALSE(QFile::exists(ConfigName()));
    gNoInterface = false;
    fWindow->WriteConfig(0);
    EXPECT_TRUE(QFile::exists(ConfigName()));
}
