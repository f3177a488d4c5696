// The find bar's Help button, clicked on a real X server, opens the real help viewer at the Find page of the
// collection the build put beside the program; no error box shows. What the viewer showed is read from the state it
// saves when its user quits it, in its own copy of the collection.

#include "BuildPaths.h"
#include "FindPanelsFixture.h"
#include "FormFindBar.h"
#include "HelpViewerProbe.h"
#include "RHelp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const char* const kViewerEnvironment[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};

class ManualXvfbFindBar : public FindPanelsFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        FindPanelsFixture::SetUp();
        fFrame->resize(1100, 800);
        fFrame->show();
        fFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
        const QString programDir = QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath();
        const QString collection = programDir + QStringLiteral("/ZyqEditor.qhc");
        ASSERT_TRUE(QFile::exists(collection)) << collection.toStdString() << " was not built";
        for (const char* name : kViewerEnvironment)
            fEnvironment.Set(name, fViewerHome.filePath(QLatin1String(name)));
        RHelp::Deinitialize();
        RHelp::Initialize(collection, RHelp::FindViewer(programDir));
    }

    void TearDown() override
    {
        for (qint64 pid : helpprobe::ViewersOf(QCoreApplication::applicationPid()))
            ::kill(pid_t(pid), SIGKILL);
        RHelp::Deinitialize();
        fEnvironment.Restore();
        FindPanelsFixture::TearDown();
    }

    static bool ErrorBoxShows()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
                return true;
        return false;
    }

    QTemporaryDir fViewerHome;
    helpprobe::ViewerEnvironment fEnvironment;
};

} // namespace

TEST_F(ManualXvfbFindBar, HelpButtonOpensTheFindPage)
{
    TFormEdit* edit = OpenLines();
    ASSERT_TRUE(edit);
    edit->FocusEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));
    const QString display = qEnvironmentVariable("DISPLAY");

    ASSERT_EQ(helpprobe::Xdotool(display, {QStringLiteral("key"), QStringLiteral("ctrl+f")}), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormFindBar && FormFindBar->ButtonFindHelp->isVisible(); }, 5000));
    QToolButton* help = FormFindBar->ButtonFindHelp;
    const QPoint at = help->mapToGlobal(help->rect().center());
    helpprobe::Xdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});

    // The window's own loop runs while the viewer starts: it took the click and writes the command.
    QList<qint64> viewers;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            viewers = helpprobe::ViewersOf(QCoreApplication::applicationPid());
            return viewers.size() == 1;
        },
        30000))
        << viewers.size() << " viewers run";
    const qint64 pid = viewers.first();
    QStringList windows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            windows = helpprobe::Windows(display, QStringLiteral("Zyq Editor Manual"));
            return windows.size() == 1 && helpprobe::UnreadInput(pid) == 0;
        },
        30000));
    ASSERT_TRUE(helpprobe::Settled(display, windows.first()));
    EXPECT_FALSE(ErrorBoxShows());

    ASSERT_TRUE(helpprobe::QuitViewer(display, windows.first(), pid));
    EXPECT_EQ(helpprobe::LastShownPages(fViewerHome.filePath(QStringLiteral("XDG_DATA_HOME")),
                                        QStringLiteral("ZyqEditor.qhc"))
                  .toStdString(),
              "qthelp://com.zyqeditor.manual/doc/html/Find.htm");
}
