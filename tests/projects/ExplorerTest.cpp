#include "BoxAnswerer.h"
#include "EventsCaughtUp.h"
#include "FormExplorer.h"
#include "MessagesTestSupport.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Explorer : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
        fDock = new QDockWidget(QStringLiteral("Explorer"), &fMain);
        fDock->setObjectName(QStringLiteral("DockExplorer"));
        fMain.addDockWidget(Qt::LeftDockWidgetArea, fDock);
        fPanel = new TFormExplorer(fDock);
        fDock->setWidget(fPanel);
        TFormExplorer::fShowFile = [this](const QString& name) { fShown << name; };
        QDir().mkpath(Path("tree/a"));
        QDir().mkpath(Path("tree/b"));
        for (const char* name : {"tree/a/x.bin", "tree/a/y.bin", "tree/a/z.txt", "tree/b/w.bin"})
            fDir.Write(QString::fromLatin1(name), QByteArray(8, 'e'));
    }
    void TearDown() override
    {
        TFormExplorer::fShowFile = nullptr;
        MessagesFixture::TearDown();
    }

    QString Path(const char* name) const { return fDir.Path(QString::fromLatin1(name)); }

    // Paints the panel once, which makes its model, then waits for the folder's entries.
    void Paint() { (void)fPanel->grab(); }
    QModelIndex WaitForChildren(const QString& folder, int count)
    {
        const QModelIndex index = fPanel->GetModel()->index(folder);
        fPanel->GetModel()->fetchMore(index);
        QDeadlineTimer deadline(10000);
        while (fPanel->GetModel()->rowCount(index) != count && !deadline.hasExpired())
            QTest::qWait(5);
        EXPECT_EQ(count, fPanel->GetModel()->rowCount(index)) << folder.toStdString();
        return index;
    }
    // The names the tree shows under folder (hidden rows filtered out).
    QStringList Visible(const QModelIndex& folder)
    {
        QStringList names;
        for (int i = 0; i < fPanel->GetModel()->rowCount(folder); ++i)
            names << fPanel->GetModel()->index(i, 0, folder).data().toString();
        names.sort();
        return names;
    }
    void Type(QComboBox* combo, const QString& text)
    {
        combo->lineEdit()->setText(text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }

    TestDir fDir;
    QMainWindow fMain;
    QDockWidget* fDock = nullptr;
    TFormExplorer* fPanel = nullptr;
    QStringList fShown;
    // No box may wait for an answer that never comes.
    BoxAnswerer fBoxes;
};

TEST_F(Explorer, FilterTable)
{
    const struct
    {
        const char* text;
        QStringList patterns;
    } cases[] = {
        {"*.c;*.h", {"*.c", "*.h"}},
        {"*.c, *.h", {"*.c", "", "*.h"}},
        {"*.*", {"*"}},
        {"*.bin", {"*.bin"}},
        {"*.c;", {"*.c"}},
        {";*.c", {"", "*.c"}},
        {"*.*;*.txt", {"*", "*.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.patterns, TFormExplorer::SplitFilter(QString::fromLatin1(c.text))) << c.text;
}

TEST_F(Explorer, TypedFolderAndFilterShowOnlyMatchingFilesAndEnterOpensOne)
{
    fMain.show();
    Paint();
    EXPECT_EQ(QStringLiteral("*"), fPanel->ComboFilter->currentText());
    EXPECT_TRUE(fPanel->ComboRoot->currentText().isEmpty());
    Type(fPanel->ComboDir, Path("tree/a"));
    EXPECT_EQ(Path("tree/a"), fPanel->fDirectoryHistory.Get(0));
    EXPECT_EQ(Path("tree/a"), fPanel->GetModel()->filePath(fPanel->TreeExplorer->currentIndex()));
    Type(fPanel->ComboFilter, QStringLiteral("*.bin"));
    EXPECT_EQ(QStringList{QStringLiteral("*.bin")}, fPanel->GetModel()->nameFilters());
    EXPECT_EQ(QStringLiteral("*.bin"), fPanel->fFilterHistory.Get(0));
    const QModelIndex folder = WaitForChildren(Path("tree/a"), 2);
    EXPECT_EQ(Visible(folder), (QStringList{QStringLiteral("x.bin"), QStringLiteral("y.bin")}));

    // An empty filter changes nothing.
    const int filters = fPanel->fFilterHistory.GetCount();
    fPanel->LoadFilter(QString());
    EXPECT_EQ(QStringList{QStringLiteral("*.bin")}, fPanel->GetModel()->nameFilters());
    EXPECT_EQ(filters, fPanel->fFilterHistory.GetCount());

    // Activating a file opens it; a folder opens nothing, but the menu's Open passes it on.
    emit fPanel->TreeExplorer->activated(fPanel->GetModel()->index(Path("tree/a/x.bin")));
    emit fPanel->TreeExplorer->activated(folder);
    EXPECT_EQ(fShown, QStringList{Path("tree/a/x.bin")});
    fPanel->TreeExplorer->setCurrentIndex(folder);
    fPanel->ActionExplorerOpen->trigger();
    EXPECT_EQ(fShown, (QStringList{Path("tree/a/x.bin"), Path("tree/a")}));
    EXPECT_TRUE(fBoxes.texts.isEmpty()) << fBoxes.texts.join(QLatin1Char('\n')).toStdString();
}

// The model reads directories after the view has scrolled: rows that come in above the typed folder, or go, must
// not move it out of sight, until the user moves the view himself.
TEST_F(Explorer, TheTypedFolderStaysOnTopWhileRowsArriveAboveIt)
{
    fMain.resize(400, 300);
    fMain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fMain));
    Paint();
    QTreeView* tree = fPanel->TreeExplorer;
    // Enough rows below the folder for the view to be able to put it on top.
    const int below = tree->height() / qMax(1, tree->fontMetrics().height()) + 4;
    for (int i = 0; i < below; ++i)
        fDir.Write(QStringLiteral("tree/b/f%1.bin").arg(i), QByteArray(1, 'e'));
    // The test's own folder as the root: other programs' files, made and removed in the temporary folder while the
    // test runs, would move the rows the user's view keeps.
    fPanel->LoadRoot(QFileInfo(Path("tree")).path());
    Type(fPanel->ComboDir, Path("tree/b"));
    // Rows move in the model as others come: the folder's row is asked for each time.
    const auto row = [&] { return tree->visualRect(fPanel->GetModel()->index(Path("tree/b"))); };
    const auto top = [&] { return row().top(); };
    // A row not laid out yet has a rectangle of no height, whose top is 0 too.
    const auto onTop = [&] { return row().height() > 0 && top() == 0; };
    WaitForChildren(Path("tree"), 2);
    EXPECT_TRUE(QTest::qWaitFor(onTop, 10000)) << top();

    // Folders that sort before it, found by the model's watcher.
    for (const char* name : {"tree/0", "tree/1", "tree/2"})
        ASSERT_TRUE(QDir().mkpath(Path(name)));
    WaitForChildren(Path("tree"), 5);
    EXPECT_TRUE(QTest::qWaitFor(onTop, 10000)) << top();
    ASSERT_TRUE(QDir().rmdir(Path("tree/0")));
    WaitForChildren(Path("tree"), 4);
    EXPECT_TRUE(QTest::qWaitFor(onTop, 10000)) << top();

    // A key in the tree is the user's: later rows leave the view where it is.
    QTest::keyClick(tree, Qt::Key_Up);
    ASSERT_GT(top(), 0);
    ASSERT_TRUE(QDir().mkpath(Path("tree/3")));
    WaitForChildren(Path("tree"), 5);
    // Whatever the new rows queued (the view's delayed layout, a scroll) has run.
    ASSERT_TRUE(EventsCaughtUp());
    EXPECT_GT(top(), 0);
}

TEST_F(Explorer, RootNoneInvalidAndAMissingFolder)
{
    fMain.show();
    Paint();
    BoxAnswerer& boxes = fBoxes;
    // A folder that is not there: the warning, and the history as it was.
    fPanel->LoadDirectory(Path("tree"), false, false);
    Type(fPanel->ComboDir, Path("tree/gone"));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 5000);
    EXPECT_EQ(QStringLiteral("Warning: Directory '") + Path("tree/gone") + QStringLiteral("' could not be found."),
              boxes.texts[0]);
    EXPECT_EQ(1, fPanel->fDirectoryHistory.GetCount());
    EXPECT_EQ(Path("tree"), fPanel->fDirectoryHistory.Get(0));

    // An invalid root is recorded, said in the status bar, and shows the whole file system.
    Type(fPanel->ComboRoot, Path("tree/nowhere"));
    EXPECT_EQ(Path("tree/nowhere"), fPanel->fRootHistory.Get(0));
    ASSERT_FALSE(fWindow.calls.empty());
    EXPECT_EQ(QStringLiteral("warning"), fWindow.calls.back().what);
    EXPECT_EQ(QStringLiteral("Invalid root directory '") + Path("tree/nowhere") + QStringLiteral("'."),
              fWindow.calls.back().text);
    EXPECT_FALSE(fPanel->TreeExplorer->rootIndex().isValid());

    // A valid root becomes the tree's root.
    fPanel->LoadRoot(Path("tree"));
    EXPECT_EQ(Path("tree"), fPanel->GetModel()->filePath(fPanel->TreeExplorer->rootIndex()));
    EXPECT_EQ(QStringLiteral("clear"), fWindow.calls.back().what);

    // Return on an empty root text: no root, "(none)" recorded, and the empty directory entry.
    fPanel->ComboRoot->lineEdit()->clear();
    QTest::keyClick(fPanel->ComboRoot->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(fPanel->TreeExplorer->rootIndex().isValid());
    EXPECT_EQ(QStringLiteral("(none)"), fPanel->fRootHistory.Get(0));
    EXPECT_EQ(QString(), fPanel->fDirectoryHistory.Get(0));
    // Chosen from the list, "(none)" does the same.
    fPanel->LoadRoot(Path("tree"));
    const int none = fPanel->ComboRoot->findText(QStringLiteral("(none)"));
    ASSERT_GE(none, 0);
    emit fPanel->ComboRoot->activated(none);
    EXPECT_FALSE(fPanel->TreeExplorer->rootIndex().isValid());
    EXPECT_EQ(QStringLiteral("(none)"), fPanel->fRootHistory.Get(0));
    EXPECT_TRUE(fPanel->ComboRoot->currentText().isEmpty());
    EXPECT_EQ(1, boxes.texts.size());
}

TEST_F(Explorer, ExpandingPutsTheFolderOnTopWithoutMovingTheCurrentItem)
{
    fMain.show();
    Paint();
    fPanel->LoadDirectory(Path("tree/a"), true, false);
    const QModelIndex current = fPanel->TreeExplorer->currentIndex();
    fPanel->TreeExplorer->expand(fPanel->GetModel()->index(Path("tree/b")));
    EXPECT_EQ(Path("tree/b"), fPanel->fDirectoryHistory.Get(0));
    EXPECT_EQ(Path("tree/b"), fPanel->ComboDir->itemText(0));
    EXPECT_EQ(current, fPanel->TreeExplorer->currentIndex());

    // Seventeen folders visited: sixteen kept, the oldest gone.
    for (int i = 0; i < 17; ++i)
        QDir().mkpath(fDir.Path(QStringLiteral("d%1").arg(i)));
    for (int i = 0; i < 17; ++i)
        fPanel->LoadDirectory(fDir.Path(QStringLiteral("d%1").arg(i)), false, false);
    EXPECT_EQ(16, fPanel->fDirectoryHistory.GetCount());
    EXPECT_EQ(fDir.Path(QStringLiteral("d16")), fPanel->fDirectoryHistory.Get(0));
    EXPECT_EQ(fDir.Path(QStringLiteral("d1")), fPanel->fDirectoryHistory.Get(15));
    EXPECT_EQ(16, fPanel->ComboDir->count());
}

TEST_F(Explorer, OptionsByVersionAndTheFirstPaint)
{
    const QString path = fDir.Path(QStringLiteral("options"));
    auto open = [&](const char* mode) {
        return std::unique_ptr<FILE, int (*)(FILE*)>(std::fopen(QFile::encodeName(path).constData(), mode),
                                                     &std::fclose);
    };
    fPanel->fDirectoryHistory.Add(Path("tree/b"));
    fPanel->fFilterHistory.Add(QStringLiteral("*.txt"));
    fPanel->fRootHistory.Add(Path("tree"));
    fPanel->fColumnWidths[1] = 77;
    {
        auto file = open("wb");
        ASSERT_EQ(0, fPanel->WriteOptions(file.get(), 17016));
    }
    const struct
    {
        int version;
        bool histories;
        bool root;
    } cases[] = {{17016, true, true}, {8020, true, true}, {8015, true, false}, {8010, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TFormExplorer panel(nullptr);
        auto file = open("rb");
        if (c.version >= 8011 && c.version < 8020) {
            // This version's block has no root history: write one without it.
            auto out = open("wb");
            R_WriteInt(1, out.get());
            fPanel->fDirectoryHistory.Write(out.get());
            fPanel->fFilterHistory.Write(out.get());
            for (int width : {150, 77, -1, -1})
                R_WriteInt(width, out.get());
            out.reset();
            file = open("rb");
        }
        ASSERT_EQ(0, panel.ReadOptions(file.get(), c.version));
        EXPECT_EQ(c.histories ? Path("tree/b") : QString(),
                  panel.fDirectoryHistory.GetCount() ? panel.fDirectoryHistory.Get(0) : QString());
        EXPECT_EQ(c.histories ? QStringLiteral("*.txt") : QString(),
                  panel.fFilterHistory.GetCount() ? panel.fFilterHistory.Get(0) : QString());
        EXPECT_EQ(c.root ? Path("tree") : QStringLiteral("(none)"), panel.fRootHistory.Get(0));
        EXPECT_EQ(c.histories ? 77 : -1, panel.fColumnWidths[1]);
        if (c.version == 8010) {
            EXPECT_EQ(0, std::ftell(file.get()));
        }
        if (c.version == 17016) {
            // Reading back what was written: the whole block, nothing left over.
            EXPECT_EQ(EOF, std::fgetc(file.get()));
            // Restored into the combos; the first paint goes to the last folder.
            panel.Initialize(0);
            EXPECT_EQ(Path("tree/b"), panel.ComboDir->currentText());
            (void)panel.grab();
            ASSERT_NE(nullptr, panel.GetModel());
            EXPECT_EQ(Path("tree/b"), panel.GetModel()->filePath(panel.TreeExplorer->currentIndex()));
            EXPECT_EQ(150, panel.TreeExplorer->header()->sectionSize(0));
            EXPECT_EQ(77, panel.TreeExplorer->header()->sectionSize(1));
            EXPECT_EQ(QStringLiteral("*"), panel.ComboFilter->currentText());
            EXPECT_TRUE(panel.ComboRoot->currentText().isEmpty());
            EXPECT_TRUE(panel.GetModel()->nameFilters().isEmpty());
        }
    }

    // A last folder that is gone is skipped at the first paint.
    TFormExplorer panel(nullptr);
    panel.fDirectoryHistory.Add(Path("tree/gone"));
    (void)panel.grab();
    EXPECT_FALSE(panel.TreeExplorer->currentIndex().isValid());
}

TEST_F(Explorer, AllowDockingFloatsAndLetsThePanelDockAgain)
{
    fMain.show();
    ASSERT_FALSE(fDock->isFloating());
    fPanel->ActionAllowDocking->trigger(); // checked: every area
    EXPECT_EQ(Qt::AllDockWidgetAreas, fDock->allowedAreas());
    fPanel->ActionAllowDocking->trigger(); // unchecked: floats and docks nowhere
    EXPECT_TRUE(fDock->isFloating());
    EXPECT_EQ(Qt::NoDockWidgetArea, fDock->allowedAreas());
    fPanel->ActionAllowDocking->trigger();
    EXPECT_EQ(Qt::AllDockWidgetAreas, fDock->allowedAreas());
    fDock->setFloating(false);
    EXPECT_EQ(Qt::LeftDockWidgetArea, fMain.dockWidgetArea(fDock));
}

} // namespace
