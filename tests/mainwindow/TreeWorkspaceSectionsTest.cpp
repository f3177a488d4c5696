#include "DialogAnswerer.h"
#include "RBookmark.h"
#include "RFile.h"
#include "TreeWorkspaceFixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <random>

class TreeWorkspaceSections : public TreeWorkspaceFixture
{
protected:
    // Names listed newest first.
    void SetRecent(const QStringList& names)
    {
        gConfig->fRecentFiles.Clear();
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            gConfig->fRecentFiles.Add(*it);
    }
    QStringList Keys(const QTreeWidgetItem* parent) const
    {
        QStringList keys;
        for (int i = 0; i < parent->childCount(); ++i)
            keys << QString::number(parent->child(i)->data(0, RTreeWorkspace::kSortKeyRole).toInt());
        return keys;
    }
};

TEST_F(TreeWorkspaceSections, AddNodeSortedByKeyAndByBaseName)
{
    QTreeWidgetItem* head = Head(RTreeWorkspace::kNodeRecent);
    const struct
    {
        const char* name;
        int key;
        int at;
    } byName[] = {{"/x/alpha", -1, 0}, {"/y/Beta", -1, 0}, {"/a/alpha", -1, 1}, {"/z/gamma", -1, 3}};
    for (const auto& c : byName)
        EXPECT_EQ(fTree->AddNodeSorted(head, QString::fromLatin1(c.name), 3, c.key), c.at) << c.name;
    EXPECT_EQ(Rows(head), (QStringList{"/y/Beta", "/a/alpha", "/x/alpha", "/z/gamma"}));

    QTreeWidgetItem* projects = Head(RTreeWorkspace::kNodeRecentProject);
    const struct
    {
        int key;
        int at;
    } byKey[] = {{5, 0}, {2, 0}, {5, 1}, {9, 3}, {2, 0}};
    for (const auto& c : byKey)
        EXPECT_EQ(fTree->AddNodeSorted(projects, QStringLiteral("p%1").arg(c.key), 6, c.key), c.at) << c.key;
    EXPECT_EQ(Keys(projects), (QStringList{"2", "2", "5", "5", "9"}));

    // An emptied header keeps the expanded state it remembers when its first row comes back.
    QTreeWidgetItem* favorites = Head(RTreeWorkspace::kNodeFavorite);
    fTree->On_ItemCollapsed(favorites);
    fTree->AddNodeSorted(favorites, QStringLiteral("/f"), 2, -1);
    EXPECT_FALSE(favorites->isExpanded());
    qDeleteAll(favorites->takeChildren());
    fTree->On_ItemExpanded(favorites);
    fTree->AddNodeSorted(favorites, QStringLiteral("/f"), 2, -1);
    EXPECT_TRUE(favorites->isExpanded());
}

TEST_F(TreeWorkspaceSections, RecentFilesFollowOpeningAndClosing)
{
    const QString a = fDir.Write(QStringLiteral("a.bin"), "a");
    const QString b = fDir.Write(QStringLiteral("b.bin"), "b");
    const QString c = fDir.Write(QStringLiteral("c.bin"), "c");
    SetRecent({a, b, c});
    gConfig->fRecentListSize = 0;
    fTree->UpdateRecentFiles();
    gConfig->fRecentProjects.Add(fDir.Path(QStringLiteral("p.zpj")));
    fTree->UpdateRecentProjects();
    EXPECT_TRUE(Rows(Head(3)).isEmpty());
    EXPECT_TRUE(Rows(Head(6)).isEmpty());

    gConfig->fRecentListSize = 2;
    fTree->UpdateRecentFiles();
    EXPECT_EQ(Rows(Head(3)), (QStringList{a, b}));
    EXPECT_EQ(Keys(Head(3)), (QStringList{"0", "1"}));

    // Opening a listed file takes its row and brings in the newest file neither open nor shown.
    TFormEdit* opened = OpenAs(QStringLiteral("a.bin"), "a", QStringLiteral("&Hex"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Rows(Head(3)), (QStringList{b, c}));
    // Closing it gives it its row back at the top (newest) and drops the oldest listed entry's row.
    ASSERT_EQ(fWindow->MainSaveClose()->CloseFile(opened, false, false, true), 1);
    EXPECT_EQ(Rows(Head(3)), (QStringList{a, b}));

    // By time, a row whose file left the list sorts first with key -1 until the next rebuild.
    gConfig->fRecentFiles.Delete(b);
    fTree->UpdateRecentFileTimes();
    EXPECT_EQ(Rows(Head(3)), (QStringList{b, a}));
    EXPECT_EQ(Keys(Head(3)).first(), QStringLiteral("-1"));
    fTree->UpdateRecentFiles();
    EXPECT_EQ(Rows(Head(3)), (QStringList{a, c}));

    // The lock that closing everything holds ignores single updates.
    fTree->SetRecentLocked(1);
    gConfig->fRecentFiles.Add(b);
    fTree->UpdateRecentFile(b);
    EXPECT_FALSE(Rows(Head(3)).contains(b));
    fTree->SetRecentLocked(0);
    fTree->UpdateRecentFile(b);
    EXPECT_TRUE(Rows(Head(3)).contains(b));
}

TEST_F(TreeWorkspaceSections, RecentProjectsLeaveOutTheLoadedProject)
{
    const QString one = fDir.Path(QStringLiteral("one.zpj"));
    const QString two = fDir.Path(QStringLiteral("two.zpj"));
    gConfig->fRecentProjects.Add(two);
    gConfig->fRecentProjects.Add(one);
    MakeProject(QStringLiteral("one.zpj"));
    for (RTreeWorkspace* tree : {fTree, fTab}) {
        tree->UpdateRecentProjects();
        EXPECT_EQ(Rows(tree->GetHeaderNode(6)), QStringList{two});
    }
    fWindow->ProjectCommands()->SetProject(nullptr);
    fTree->UpdateRecentProjects();
    EXPECT_EQ(Rows(Head(6)), (QStringList{one, two}));
}

// Every page's stored row index names its row through opens, closes and caption changes in any order.
TEST_F(TreeWorkspaceSections, OpenRowIndexesStayRightThroughRandomChanges)
{
    std::mt19937 random(128);
    QTreeWidgetItem* head = Head(1);
    int renames = 0;
    int files = 0;
    for (int step = 0; step < 500; ++step) {
        const int choice = int(random() % 3);
        if (choice == 0 && gEditList.size() < 6) {
            ASSERT_TRUE(OpenHex(QStringLiteral("f%1.bin").arg(++files)));
        } else if (choice == 1 && !gEditList.isEmpty()) {
            TFormEdit* page = gEditList[qsizetype(random() % gEditList.size())];
            ASSERT_EQ(fWindow->MainSaveClose()->CloseFile(page, false, false, true), 1);
        } else if (!gEditList.isEmpty()) {
            TFormEdit* page = gEditList[qsizetype(random() % gEditList.size())];
            const QString caption = QStringLiteral("/r/%1 %2").arg(QChar(u'a' + int(random() % 26))).arg(++renames);
            page->SetCaption(caption);
            fWindow->UpdateOpenedList(page, caption);
        }
        ASSERT_EQ(head->childCount(), gEditList.size()) << step;
        for (TFormEdit* page : std::as_const(gEditList)) {
            const int index = page->GetWorkspaceIndex();
            ASSERT_TRUE(index >= 0 && index < head->childCount()) << step;
            ASSERT_EQ(head->child(index)->text(0), page->GetCaption()) << step;
        }
    }
}

TEST_F(TreeWorkspaceSections, FavoritesKeepRowOrderAndOneEntryPerFile)
{
    const QString upper = fDir.Write(QStringLiteral("B.bin"), "B");
    const QString lower = fDir.Write(QStringLiteral("a.bin"), "a");
    fTree->AddToFavorites(lower);
    fTree->AddToFavorites(upper);
    EXPECT_EQ(Rows(Head(2)), (QStringList{upper, lower}));
    ASSERT_EQ(gConfig->fFavorites.GetCount(), 2);
    EXPECT_EQ(*gConfig->fFavorites.Get(0), upper);
    EXPECT_EQ(*gConfig->fFavorites.Get(1), lower);
    fTree->RemoveFromFavorites(upper);
    fTree->RemoveFromFavorites(lower);

    // The same file from an open row (its caption says read-only) and from a recent row: one plain name.
    const QString c = fDir.Path(QStringLiteral("c.bin"));
    ASSERT_TRUE(OpenAs(QStringLiteral("c.bin"), "c", QStringLiteral("&Hex"), true));
    ASSERT_TRUE(Head(1)->child(0)->text(0).endsWith(QStringLiteral(" (Read Only)")))
        << Head(1)->child(0)->text(0).toStdString();
    Select(fTree, {Head(1)->child(0)});
    fTree->ActionAddToFavorites->trigger();
    fTree->AddNodeSorted(Head(3), c, 3, 0);
    Select(fTree, {Head(3)->child(0)});
    fTree->ActionAddToFavorites->trigger();
    EXPECT_EQ(Rows(Head(2)), QStringList{c});
    EXPECT_EQ(gConfig->fFavorites.GetCount(), 1);
}

TEST_F(TreeWorkspaceSections, BookmarksClearInTheViewOrAskForAMissingFile)
{
    const QString gone = fDir.Path(QStringLiteral("gone.bin"));
    const QString other = fDir.Path(QStringLiteral("other.bin"));
    gConfig->NewBookmark(gone);
    gConfig->NewBookmark(other);
    fTree->UpdateBookmarks();
    ASSERT_EQ(Rows(Head(4)), (QStringList{gone, other}));

    // "&Cancel" keeps everything; "&Remove" removes the missing file's bookmarks only.
    for (const QString& answer : {QStringLiteral("&Cancel"), QStringLiteral("&Remove")}) {
        DialogAnswerer<QMessageBox> answerer;
        QString asked;
        answerer.Add([&](QMessageBox* box) {
            asked = box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        Select(fTree, {Head(4)->child(0)});
        fTree->ActionOpenBookmark->trigger();
        EXPECT_EQ(asked, QStringLiteral("File '") + gone +
                             QStringLiteral("' does not exist. Would you like to remove the bookmarks for this file?"));
    }
    EXPECT_EQ(Rows(Head(4)), QStringList{other});
    EXPECT_FALSE(gConfig->FindBookmark(gone));
    EXPECT_TRUE(gConfig->FindBookmark(other));
}
