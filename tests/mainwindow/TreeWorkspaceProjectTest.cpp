#include "RMessages.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "TreeWorkspaceFixture.h"

#include <QFileInfo>
#include <QHoverEvent>

class TreeWorkspaceProject : public TreeWorkspaceFixture
{
protected:
    QTreeWidgetItem* RowOf(const RProjectRecord* record) const
    {
        return RTreeWorkspace::FindProjectNode(record, Head(RTreeWorkspace::kNodeProject));
    }
};

TEST_F(TreeWorkspaceProject, HeaderTitlesNameTheProject)
{
    EXPECT_EQ(Head(5)->text(0), QStringLiteral("Project"));
    EXPECT_EQ(Head(1)->text(0), QStringLiteral("Open Files"));
    RProject* project = MakeProject(QStringLiteral("demo.zpj"));
    const struct
    {
        int modified;
        int include;
        const char* project;
        const char* open;
    } cases[] = {{1, 1, "Project: demo*", "Open Files: demo"}, {0, 0, "Project: demo", "Open Files"}};
    for (const auto& c : cases) {
        project->fModified = c.modified;
        project->fIncludeWorkspace = c.include;
        fWindow->UpdateProject();
        EXPECT_EQ(Head(5)->text(0), QLatin1String(c.project));
        EXPECT_EQ(Head(1)->text(0), QLatin1String(c.open));
        EXPECT_EQ(fTab->GetHeaderNode(5)->text(0), QLatin1String(c.project));
    }
    fWindow->ProjectCommands()->SetProject(nullptr);
    EXPECT_EQ(Head(5)->text(0), QStringLiteral("Project"));
    EXPECT_EQ(Head(1)->text(0), QStringLiteral("Open Files"));
}

TEST_F(TreeWorkspaceProject, LiveFolderIsScannedOnItsFirstOpeningOnly)
{
    for (const char* name : {"one.bin", "two.bin", "three.bin"})
        fDir.Write(QString::fromLatin1(name), "x");
    RProject* project = MakeProject();
    RProjectRecord* live = project->AddFile(QStringLiteral("live"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    live->directory = QFileInfo(fDir.Path(QStringLiteral("one.bin"))).absolutePath();
    fWindow->UpdateProject();
    QTreeWidgetItem* row = RowOf(live);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_EQ(row->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(live->scanned, 0);

    row->setExpanded(true);
    EXPECT_EQ(live->scanned, 1);
    ASSERT_EQ((row = RowOf(live))->childCount(), 3);
    // A file added on disk shows only after the folder options change (the scanned flag is cleared).
    fDir.Write(QStringLiteral("four.bin"), "x");
    row->setExpanded(false);
    EXPECT_EQ(RowOf(live)->childCount(), 0);
    RowOf(live)->setExpanded(true);
    EXPECT_EQ(RowOf(live)->childCount(), 3);
    live->scanned = 0;
    fWindow->UpdateProjectNode(live);
    EXPECT_EQ(RowOf(live)->childCount(), 4);
    EXPECT_EQ(RowOf(live)->child(0)->text(1), RowOf(live)->child(0)->text(0));
    EXPECT_EQ(RowOf(live)->text(1), live->directory + QLatin1Char('/'));

    // A directory that vanished shows empty.
    live->directory = fDir.Path(QStringLiteral("vanished"));
    live->scanned = 0;
    fWindow->UpdateProjectNode(live);
    EXPECT_EQ(RowOf(live)->childCount(), 0);
}

TEST_F(TreeWorkspaceProject, RenamingFoldersKeepsSiblingNamesUnique)
{
    RProject* project = MakeProject();
    project->fAutoSave = 0;
    project->AddFile(QStringLiteral("A"), nullptr, RProjectRecord::kFolder, 0, 1, -1);
    RProjectRecord* b = project->AddFile(QStringLiteral("B"), nullptr, RProjectRecord::kFolder, 0, 1, -1);
    RProjectRecord* a = project->GetRecord(project->FindFile(QStringLiteral("A"), nullptr, 1), nullptr);
    const QString file = fDir.Write(QStringLiteral("f.bin"), "f");
    RProjectRecord* fileRecord = project->AddFileSorted(file, nullptr, RProjectRecord::kFile, 0);
    fWindow->UpdateProject();
    EXPECT_TRUE(RowOf(a)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(RowOf(fileRecord)->flags() & Qt::ItemIsEditable);

    const QString unique = project->GetUniqueName(QStringLiteral("B_"), nullptr, 1, 1);
    RowOf(a)->setText(0, QStringLiteral("B"));
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Folder name 'B' alread exists."));
    EXPECT_EQ(a->name, unique);
    EXPECT_NE(a->name, QStringLiteral("B"));
    EXPECT_EQ(b->name, QStringLiteral("B"));
    EXPECT_EQ(RowOf(a)->text(0), a->name);
    EXPECT_EQ(fTree->currentItem(), RowOf(a));

    // A sub-folder of a live folder takes no new name from its row.
    RProjectRecord* sub = project->AddFile(QStringLiteral("sub"), nullptr, RProjectRecord::kLiveSubFolder, 0, 0, -1);
    fWindow->UpdateProject();
    RowOf(sub)->setText(0, QStringLiteral("other"));
    EXPECT_EQ(sub->name, QStringLiteral("sub"));
}

TEST_F(TreeWorkspaceProject, RemoveTakesTopmostSelectedEntriesAndAddSkipsListedFiles)
{
    RProject* project = MakeProject();
    project->fAutoSave = 0;
    RProjectRecord* folder = project->AddFile(QStringLiteral("F"), nullptr, RProjectRecord::kFolder, 1, 1, -1);
    const QString inner = fDir.Write(QStringLiteral("in.bin"), "i");
    RProjectRecord* innerRecord = project->AddFileSorted(inner, folder, RProjectRecord::kFile, 0);
    const QString top = fDir.Write(QStringLiteral("top.bin"), "t");
    project->AddFileSorted(top, nullptr, RProjectRecord::kFile, 0);
    fWindow->UpdateProject();

    // Parent for additions: a file inside the folder leads to the folder; the header to the top level.
    Select(fTree, {RowOf(innerRecord)});
    EXPECT_EQ(fTree->GetCurrentParentNode(), folder);
    Select(fTree, {Head(5)});
    EXPECT_EQ(fTree->GetCurrentParentNode(), nullptr);

    // "Add to Project" on a recent file already at the top level changes nothing.
    fTree->AddNodeSorted(Head(3), top, 3, 0);
    Select(fTree, {Head(3)->child(0)});
    fTree->ActionAddToProject->trigger();
    EXPECT_EQ(project->GetNumRecords(nullptr), 2);
    EXPECT_EQ(project->fModified, 0);

    Select(fTree, {RowOf(folder), RowOf(innerRecord)});
    fTree->ActionProjectRemove->trigger();
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Removed file from project."));
    ASSERT_EQ(project->GetNumRecords(nullptr), 1);
    EXPECT_EQ(project->GetRecord(0, nullptr)->name, top);

    Select(fTree, {Head(5)});
    fTree->ActionProjectRemove->trigger();
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Could not remove file from project."));
}

TEST_F(TreeWorkspaceProject, NewFolderIsEditedInTheTree)
{
    ASSERT_TRUE(ShowWorkspace());
    RProject* project = MakeProject();
    project->fAutoSave = 0;
    Select(fTree, {Head(5)});
    // Neither tree has the focus: the one painted last edits.
    fWindow->setFocus();
    RTreeWorkspace::fLastPainted = fTree;
    fTree->ActionProjectAddNewFolder->trigger();
    ASSERT_EQ(project->GetNumRecords(nullptr), 1);
    RProjectRecord* folder = project->GetRecord(0, nullptr);
    EXPECT_EQ(fTree->currentItem(), RowOf(folder));
    EXPECT_TRUE(fTree->indexWidget(fTree->indexFromItem(RowOf(folder), 0))) << "no editor on the new folder";
}

TEST_F(TreeWorkspaceProject, CloseButtonShowsOverTheProjectRow)
{
    ASSERT_TRUE(ShowWorkspace());
    MakeProject();
    const QRect row = fTree->visualItemRect(Head(5));
    const QPoint at = fTree->viewport()->mapTo(fTree, row.center());
    QHoverEvent move(QEvent::HoverMove, at, at, at);
    QCoreApplication::sendEvent(fTree, &move);
    RToolButton* button = fTree->GetCloseProjectButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->geometry(), QRect(row.left() + row.width() - 16, row.top(), 16, row.height()));
    const QColor back = button->palette().color(QPalette::Window);
    EXPECT_TRUE(back == gTheme->GetQColor(119) || back == gTheme->GetQColor(87)) << back.name().toStdString();
    emit button->released();
    EXPECT_EQ(gProject, nullptr);
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Closed project."));
    QCoreApplication::sendEvent(fTree, &move);
    EXPECT_FALSE(button->isVisible()) << "no project, no button";
}

TEST_F(TreeWorkspaceProject, DeeplyNestedOpenFoldersBuildWithoutRecursion)
{
    RProject* project = MakeProject();
    RProjectRecord* parent = nullptr;
    RProjectRecord* deepest = nullptr;
    for (int i = 0; i < 100000; ++i)
        parent = deepest = project->AddFile(QStringLiteral("d"), parent, RProjectRecord::kFolder, 1, 0, -1);
    fWindow->UpdateProject();
    int depth = 0;
    for (QTreeWidgetItem* row = Head(5); row->childCount() > 0; row = row->child(0))
        ++depth;
    EXPECT_GT(depth, 100);
    EXPECT_LT(depth, 100000);
    EXPECT_EQ(RowOf(deepest), nullptr);
    EXPECT_TRUE(fWindow->GetStatusMessage().contains(QStringLiteral("nested deeper")));
}
