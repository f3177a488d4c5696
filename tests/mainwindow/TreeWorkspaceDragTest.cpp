#include "RFile.h"
#include "TreeWorkspaceFixture.h"

#include <QDataStream>
#include <QMimeData>
#include <memory>

namespace {

struct Entry
{
    qint32 kind;
    qint32 row;
    QString name;
    qint64 record;
};

QByteArray Payload(const QList<Entry>& entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const Entry& e : entries)
        out << e.kind << e.row << e.name << e.record;
    return bytes;
}

std::unique_ptr<QMimeData> Data(const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(RTreeWorkspace::kMimeType, bytes);
    return data;
}

} // namespace

class TreeWorkspaceDrag : public TreeWorkspaceFixture
{
protected:
    bool Drop(QTreeWidgetItem* target, const QByteArray& bytes, int index = -1)
    {
        return fTree->dropMimeData(target, index, Data(bytes).get(), Qt::MoveAction);
    }
    QTreeWidgetItem* RowOf(const RProjectRecord* record) const
    {
        return RTreeWorkspace::FindProjectNode(record, Head(RTreeWorkspace::kNodeProject));
    }
};

TEST_F(TreeWorkspaceDrag, PayloadHoldsTheRowsInReverseSelectionOrder)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_TRUE(a && b);
    QTreeWidgetItem* rowA = Head(1)->child(a->GetWorkspaceIndex());
    QTreeWidgetItem* rowB = Head(1)->child(b->GetWorkspaceIndex());
    Select(fTree, {rowA, Head(2), rowB});
    EXPECT_EQ(fTree->mimeTypes(), QStringList{RTreeWorkspace::kMimeType});
    std::unique_ptr<QMimeData> data(fTree->mimeData({}));
    ASSERT_TRUE(data);
    const QList<QTreeWidgetItem*> order = fTree->selectedItems();
    QList<Entry> expected;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if ((*it)->type() == RTreeWorkspace::kNodeHeader)
            continue;
        TFormEdit* page = *it == rowA ? a : b;
        expected.push_back({1, qint32(Head(1)->indexOfChild(*it)), page->GetFile()->GetName(), 0});
    }
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(data->data(RTreeWorkspace::kMimeType), Payload(expected));
    // The layout itself: kind, row, then the name's byte count in big-endian order.
    const QByteArray bytes = data->data(RTreeWorkspace::kMimeType);
    EXPECT_EQ(bytes.left(4), QByteArray("\0\0\0\1", 4));
    fTree->clearSelection();
    EXPECT_EQ(fTree->mimeData({}), nullptr);
}

TEST_F(TreeWorkspaceDrag, DropsOpenFavourAddAndMove)
{
    const QString recent = fDir.Write(QStringLiteral("r.bin"), "r");
    const QByteArray recentEntry = Payload({{3, 0, recent, 0}});

    // Another type is handled and changes nothing; without a project the project rows refuse.
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_TRUE(fTree->dropMimeData(Head(2), 0, &text, Qt::CopyAction));
    EXPECT_TRUE(Rows(Head(2)).isEmpty());
    EXPECT_FALSE(Drop(Head(5), recentEntry));
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Could not add to project since no project was loaded."));

    // Favourites take a name once.
    EXPECT_TRUE(Drop(Head(2), recentEntry));
    EXPECT_TRUE(Drop(Head(2), recentEntry));
    EXPECT_EQ(Rows(Head(2)), QStringList{recent});

    RProject* project = MakeProject();
    project->fAutoSave = 0;
    RProjectRecord* folder = project->AddFile(QStringLiteral("F"), nullptr, RProjectRecord::kFolder, 1, 1, -1);
    const QString listed = fDir.Write(QStringLiteral("p.bin"), "p");
    RProjectRecord* file = project->AddFileSorted(listed, nullptr, RProjectRecord::kFile, 0);
    fWindow->UpdateProject();

    // A project file row dropped on the folder moves (no copy stays), a favourite adds a record.
    EXPECT_TRUE(Drop(RowOf(folder), Payload({{5, 1, listed, qint64(file->GetId())}})));
    EXPECT_EQ(project->GetNumRecords(nullptr), 1);
    EXPECT_EQ(project->GetParent(file), folder);
    EXPECT_EQ(project->fModified, 1);
    EXPECT_TRUE(Drop(RowOf(folder), Payload({{2, 0, recent, 0}})));
    EXPECT_EQ(project->GetNumRecords(folder), 2);

    // Onto itself or its own subtree: nothing moves.
    EXPECT_TRUE(Drop(RowOf(folder), Payload({{5, 0, QStringLiteral("F"), qint64(folder->GetId())}})));
    EXPECT_EQ(project->GetNumRecords(nullptr), 1);

    // Identities this process never issued are added by name and never followed.
    const QString foreign = fDir.Write(QStringLiteral("foreign.bin"), "f");
    for (qint64 id : {qint64(0x7fffffffffff1234), qint64(file->GetId() ^ (qint64(1) << 40)), qint64(-1)})
        EXPECT_TRUE(Drop(Head(5), Payload({{5, 0, foreign, id}})));
    EXPECT_GE(project->FindFile(foreign, nullptr, RProjectRecord::kFile), 0);
    EXPECT_EQ(project->GetNumRecords(nullptr), 2);
    EXPECT_EQ(project->GetParent(file), folder);

    // "Open Files" opens a recent file's name and a project file, not a project folder.
    EXPECT_TRUE(Drop(Head(1), Payload({{5, 0, QStringLiteral("F"), qint64(folder->GetId())}})));
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_TRUE(Drop(Head(1), recentEntry));
    ASSERT_EQ(gEditList.size(), 1);
    EXPECT_EQ(gEditList[0]->GetFile()->GetName(), recent);
}

// Cut anywhere, claiming more than it holds, or holding many entries: whole entries are taken, nothing more.
TEST_F(TreeWorkspaceDrag, DamagedPayloadsDropOnlyWholeEntries)
{
    const QString first = fDir.Path(QStringLiteral("first.bin"));
    const QString second = fDir.Path(QStringLiteral("second.bin"));
    const QByteArray two = Payload({{3, 0, first, 0}, {3, 1, second, 0}});
    const qsizetype oneEntry = Payload({{3, 0, first, 0}}).size();
    for (qsizetype cut = 0; cut <= two.size(); ++cut) {
        gConfig->fFavorites.Clear();
        fTree->UpdateFavorites();
        EXPECT_TRUE(Drop(Head(2), two.left(cut)));
        const int whole = cut == two.size() ? 2 : cut >= oneEntry ? 1 : 0;
        EXPECT_EQ(Head(2)->childCount(), whole) << cut;
    }

    QByteArray huge;
    QDataStream out(&huge, QIODevice::WriteOnly);
    out << qint32(3) << qint32(0) << quint32(0xFFFFFFF0) << qint64(0);
    gConfig->fFavorites.Clear();
    fTree->UpdateFavorites();
    EXPECT_TRUE(Drop(Head(2), huge));
    EXPECT_EQ(Head(2)->childCount(), 0);

    QList<Entry> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back({3, i, QString(), 0});
    many.push_back({3, 0, first, 0});
    EXPECT_TRUE(Drop(Head(2), Payload(many)));
    EXPECT_EQ(Rows(Head(2)), QStringList{first}) << "empty names add nothing";
}
