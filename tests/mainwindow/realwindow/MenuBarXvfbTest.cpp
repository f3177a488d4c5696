// The main window in a real X window with its File menu open: the screen is saved as a PNG (kept in ZYQ_GRAB_DIR
// to look at) and probed where the open menu put each entry.

#include "CatalogueTable.h"
#include "GrabProbe.h"
#include "MainWindowFixture.h"
#include "RealWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

using GrabProbe::Background;
using GrabProbe::Ink;

using MenuBarXvfb = MainWindowFixture;

TEST_F(MenuBarXvfb, FileMenuOpensWithTheCatalogueEntries)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    Build();
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    fFrame->resize(1000, 700);
    fFrame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));

    QMenuBar* bar = fWindow->menuBar();
    QMenu* file = fWindow->MenuFile;
    bar->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // The screen once the menu has painted.
    const QImage shot = RealWindow::Shot(QStringLiteral("menubar-file-open.png"));
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QDir(RealWindow::GrabDir()).exists());
    EXPECT_TRUE(QFile::exists(RealWindow::GrabDir() + QStringLiteral("/menubar-file-open.png")));

    // The menu hangs below its title in the menu bar.
    const QRect title(bar->mapToGlobal(bar->actionGeometry(file->menuAction()).topLeft()),
                      bar->actionGeometry(file->menuAction()).size());
    const QRect menu = file->geometry();
    EXPECT_LE(std::abs(menu.top() - title.bottom()), 4);
    EXPECT_LE(std::abs(menu.left() - title.left()), 4);

    // Entries in the catalogue's order, each drawn where the menu placed it, top to bottom.
    QStringList expected;
    for (const CatalogueRow& row : ReadCatalogue()) {
        if ((row.kind == QLatin1String("item") || row.kind == QLatin1String("menu")) &&
            row.parent == QLatin1String("MenuFile"))
            expected << row.name;
        else if (row.kind == QLatin1String("separator") && row.parent == QLatin1String("MenuFile"))
            expected << QStringLiteral("separator");
    }
    ASSERT_EQ(MenuEntryNames(file->actions()), expected);
    int lastTop = -1;
    int drawn = 0;
    int visible = 0;
    for (QAction* action : file->actions()) {
        const QRect local = file->actionGeometry(action);
        SCOPED_TRACE(action->objectName().toStdString());
        if (!action->isVisible()) {
            // Hidden by the window: no room in the menu.
            EXPECT_TRUE(local.isEmpty());
            continue;
        }
        ASSERT_FALSE(local.isEmpty());
        const QRect rect(file->mapToGlobal(local.topLeft()), local.size());
        ASSERT_TRUE(shot.rect().contains(rect));
        EXPECT_GT(rect.top(), lastTop);
        lastTop = rect.top();
        if (action->isSeparator())
            continue;
        ++visible;
        // The caption is drawn in the left half, greyed or not; the key, when there is one, at the right, left of
        // where a sub-menu draws its arrow.
        const QRect text = rect.adjusted(rect.width() / 8, 2, -rect.width() / 2, -2);
        const QRect key = rect.adjusted(rect.width() * 2 / 3, 2, -24, -2);
        if (Ink(shot, text, Background(shot, text), 30) > 15)
            ++drawn;
        const bool hasKey = !action->menu() && !action->shortcut().isEmpty();
        EXPECT_EQ(Ink(shot, key, Background(shot, key), 30) > 5, hasKey);
    }
    EXPECT_GE(visible, 18);
    EXPECT_EQ(drawn, visible);
    file->hide();
}
