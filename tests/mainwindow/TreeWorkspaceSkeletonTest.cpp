#include "RSettingsStream.h"
#include "TestFiles.h"
#include "TreeWorkspaceFixture.h"

#include <QHeaderView>
#include <cstdio>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// An options block as files of a version hold it: the fields the version has, in the block's order.
QByteArray OldBlock(int version, const int (&flags)[6], const QList<int>& widths, int showPath)
{
    FilePtr file(tmpfile(), fclose);
    FILE* f = file.get();
    R_WriteInt(1, f);
    R_WriteInt(0, f);
    R_WriteInt(0, f);
    R_WriteInt(0, f);
    R_WriteInt(0, f);
    for (int i = 0; i < 5; ++i)
        R_WriteInt(0, f);
    for (int i = 0; i < 4; ++i)
        R_WriteInt(flags[i], f);
    if (version >= 13011) {
        R_WriteInt(flags[4], f);
        R_WriteInt(flags[5], f);
    }
    if (version > 8016)
        R_WriteInt(0, f);
    if (version > 11006) {
        R_WriteInt(int(widths.size()), f);
        for (int width : widths)
            R_WriteInt(width, f);
    }
    if (version > 15011)
        R_WriteInt(showPath, f);
    if (version > 11006) {
        R_WriteInt(0, f);
        R_WriteInt(0, f);
    }
    const long size = ftell(f);
    rewind(f);
    QByteArray bytes(size, 0);
    EXPECT_EQ(fread(bytes.data(), 1, size_t(size), f), size_t(size));
    return bytes;
}

FilePtr OpenBlock(const QByteArray& bytes)
{
    FilePtr file(tmpfile(), fclose);
    fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get());
    rewind(file.get());
    return file;
}

} // namespace

class TreeWorkspaceSkeleton : public TreeWorkspaceFixture
{
};

TEST_F(TreeWorkspaceSkeleton, HeadersColumnsAndDropsByMode)
{
    const QStringList titles = {QStringLiteral("Open Files"),      QStringLiteral("Project"),
                                QStringLiteral("Favorite Files"),  QStringLiteral("Recent Files"),
                                QStringLiteral("Recent Projects"), QStringLiteral("Bookmarked Files")};
    QStringList shown;
    for (int i = 0; i < fTree->topLevelItemCount(); ++i)
        shown << fTree->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, titles);
    EXPECT_EQ(fTree->headerItem()->text(0), QStringLiteral("Files"));
    EXPECT_EQ(fTree->headerItem()->text(1), QStringLiteral("Path"));
    EXPECT_TRUE(fTree->isColumnHidden(1));

    const struct
    {
        int header;
        bool drops;
    } drops[] = {{1, true}, {5, true}, {2, true}, {3, false}, {6, false}, {4, false}};
    for (const auto& c : drops)
        EXPECT_EQ(bool(Head(c.header)->flags() & Qt::ItemIsDropEnabled), c.drops) << c.header;

    // The project tab keeps its two sections whatever the section settings say.
    for (int& section : gConfig->fWorkspaceSections)
        section = 0;
    fTab->ApplyOptions();
    fTree->ApplyOptions();
    ASSERT_EQ(fTab->topLevelItemCount(), 2);
    EXPECT_EQ(fTab->topLevelItem(0)->text(0), QStringLiteral("Project"));
    EXPECT_EQ(fTab->topLevelItem(1)->text(0), QStringLiteral("Recent Projects"));
    EXPECT_FALSE(fTab->topLevelItem(0)->isHidden());
    EXPECT_TRUE(Head(1)->isHidden());
    EXPECT_FALSE(fTab->GetHeaderNode(RTreeWorkspace::kNodeOpen));
}

TEST_F(TreeWorkspaceSkeleton, ShowPathColumnGivesAZeroWidthColumnItsDefault)
{
    fTree->header()->setStretchLastSection(false);
    fTree->setColumnWidth(1, 0);
    fTree->ActionShowPathColumn->trigger();
    EXPECT_FALSE(fTree->isColumnHidden(1));
    EXPECT_EQ(fTree->columnWidth(1), 100);
    fTree->ActionShowPathColumn->trigger();
    EXPECT_TRUE(fTree->isColumnHidden(1));
}

TEST_F(TreeWorkspaceSkeleton, OptionsBlockReadsWhatEachVersionHolds)
{
    const int flags[6] = {0, 1, 0, 1, 0, 0};
    const struct
    {
        int version;
        QList<int> widths;
        int expectedFlags[6];
        bool showPath;
    } cases[] = {
        // Before 13011 the Project and Recent Projects flags keep their defaults.
        {13010, {120, 80}, {0, 1, 0, 1, 1, 1}, false},
        {17017, {130, 90}, {0, 1, 0, 1, 0, 0}, true},
        // Widths past the second are read and dropped.
        {17017, {140, 70, 5, 6, 7}, {0, 1, 0, 1, 0, 0}, true},
        {11006, {}, {0, 1, 0, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = OldBlock(c.version, flags, c.widths, 1);
        RTreeWorkspace tree(nullptr);
        FilePtr file = OpenBlock(bytes);
        ASSERT_EQ(tree.ReadOptions(file.get(), c.version), 0);
        EXPECT_EQ(ftell(file.get()), bytes.size()) << c.version;
        tree.Initialize(0, 0);
        for (int header = 1; header <= 6; ++header)
            EXPECT_EQ(tree.GetExpanded(header), c.expectedFlags[header - 1]) << c.version << " " << header;
        EXPECT_EQ(tree.isColumnHidden(1), !c.showPath) << c.version;
    }

    // Written now and read back; the project tab reads nothing from files before its block existed.
    FilePtr file(tmpfile(), fclose);
    ASSERT_EQ(FormOutputProject->WriteOptions(file.get(), RConfig::kVersion), 0);
    const long written = ftell(file.get());
    rewind(file.get());
    ASSERT_EQ(FormOutputProject->ReadOptions(file.get(), 13009), 0);
    EXPECT_EQ(ftell(file.get()), 0);
    ASSERT_EQ(FormOutputProject->ReadOptions(file.get(), RConfig::kVersion), 0);
    EXPECT_EQ(ftell(file.get()), written);
    const QByteArray old = OldBlock(13010, flags, {120, 80}, 1);
    FilePtr oldFile = OpenBlock(old);
    ASSERT_EQ(FormOutputProject->ReadOptions(oldFile.get(), 13010), 0);
    EXPECT_EQ(ftell(oldFile.get()), old.size());
}

TEST_F(TreeWorkspaceSkeleton, SelectionSummaryAndMenuFollowTheSelection)
{
    ASSERT_TRUE(OpenHex(QStringLiteral("a.bin")));
    const QString recentProject = fDir.Path(QStringLiteral("old.zpj"));
    gConfig->fRecentProjects.Add(recentProject);
    fTree->UpdateRecentProjects();
    QTreeWidgetItem* open = Head(1)->child(0);
    QTreeWidgetItem* recentRow = Head(6)->child(0);
    ASSERT_TRUE(open && recentRow);

    int k = 0;
    int h = 0;
    int m = 0;
    Select(fTree, {recentRow, Head(6)});
    fTree->GetSelectionInfo(k, h, m);
    EXPECT_EQ(k, 6);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(m, 1);
    const QStringList projects = VisibleMenu(fTree);
    EXPECT_FALSE(projects.contains(QStringLiteral("&Open Project")));
    EXPECT_TRUE(projects.contains(QStringLiteral("&Remove from Recent Projects")));
    EXPECT_TRUE(projects.contains(QStringLiteral("&Clear Recent Projects List")));

    const QStringList openFile = {QStringLiteral("&Activate"),
                                  QStringLiteral("&Close"),
                                  QStringLiteral("&Save"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Add to &Favorites"),
                                  QStringLiteral("-"),
                                  QStringLiteral("-"),
                                  QStringLiteral("&Properties..."),
                                  QStringLiteral("-"),
                                  QStringLiteral("Show Pat&h Column"),
                                  QStringLiteral("Workspace Op&tions..."),
                                  QStringLiteral("Allow &Docking")};
    Select(fTree, {open});
    EXPECT_EQ(VisibleMenu(fTree), openFile);
    RProject* project = MakeProject();
    Select(fTree, {Head(1)->child(0)});
    QStringList withProject = openFile;
    withProject.insert(5, QStringLiteral("Add to Project"));
    EXPECT_EQ(VisibleMenu(fTree), withProject);

    // The Project header: a new project that was never saved cannot be edited.
    project->fUntitled = 1;
    Select(fTree, {Head(5)});
    const QStringList header = VisibleMenu(fTree);
    EXPECT_TRUE(header.contains(QStringLiteral("&Save Project")));
    EXPECT_TRUE(header.contains(QStringLiteral("&Add to Project...")));
    EXPECT_FALSE(header.contains(QStringLiteral("&Edit Project...")));
    EXPECT_FALSE(header.contains(QStringLiteral("&New Project/Workspace...")));
    project->fUntitled = 0;
    EXPECT_TRUE(VisibleMenu(fTree).contains(QStringLiteral("&Edit Project...")));
    fWindow->ProjectCommands()->SetProject(nullptr);
    const QStringList noProject = VisibleMenu(fTree);
    EXPECT_TRUE(noProject.contains(QStringLiteral("&New Project/Workspace...")));
    EXPECT_FALSE(noProject.contains(QStringLiteral("&Save Project")));

    // Mixed kinds summarise to none.
    Select(fTree, {Head(1)->child(0), recentRow});
    fTree->GetSelectionInfo(k, h, m);
    EXPECT_EQ(k, -1);
}

TEST_F(TreeWorkspaceSkeleton, DoubleClickOnAnEmptyHeaderFlipsItsFolder)
{
    QTreeWidgetItem* favorites = Head(2);
    ASSERT_EQ(favorites->childCount(), 0);
    const QImage open = QIcon(QStringLiteral(":/Icons/resources/folder_favorite_open_16.png")).pixmap(16).toImage();
    const QImage closed = QIcon(QStringLiteral(":/Icons/resources/folder_favorite_16.png")).pixmap(16).toImage();
    ASSERT_NE(open, closed);
    const int before = fTree->GetExpanded(2);
    for (int i = 1; i <= 3; ++i) {
        fTree->On_ItemDoubleClicked(favorites, 0);
        const bool expanded = (before + i) % 2 == 1;
        EXPECT_EQ(fTree->GetExpanded(2), expanded ? 1 : 0);
        EXPECT_EQ(favorites->icon(0).pixmap(16).toImage(), expanded ? open : closed) << i;
    }
}

TEST_F(TreeWorkspaceSkeleton, DeleteAndActivationDispatchByKind)
{
    const QString recent = fDir.Write(QStringLiteral("r.bin"), "recent");
    gConfig->fRecentFiles.Add(recent);
    fTree->UpdateRecentFiles();
    fTree->AddToFavorites(recent);
    ASSERT_EQ(Rows(Head(2)), QStringList{recent});

    Select(fTree, {Head(2)});
    fTree->On_ItemDeleted(Head(2));
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Could not delete."));
    Select(fTree, {Head(2)->child(0)});
    fTree->On_ItemDeleted(Head(2)->child(0));
    EXPECT_TRUE(Rows(Head(2)).isEmpty());
    EXPECT_TRUE(gConfig->fFavorites.IsEmpty());

    // Enter on a recent file opens it, and its row leaves the section.
    QTreeWidgetItem* row = Head(3)->child(0);
    ASSERT_TRUE(row);
    Select(fTree, {row});
    fTree->On_ItemActivated(row, 0);
    ASSERT_EQ(gEditList.size(), 1);
    EXPECT_EQ(gEditList[0]->GetFile()->GetName(), recent);
    EXPECT_TRUE(Rows(Head(3)).isEmpty());
    EXPECT_EQ(Rows(Head(1)).size(), 1);
}
