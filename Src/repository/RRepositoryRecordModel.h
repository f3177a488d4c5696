#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <cstdint>
#include <vector>

class RChangeRecord;

// The rows of the repository dialog's template or script tree: records in the order the database lists them,
// under italic category rows when sorted by category. One refill is one model reset over a flat array of small
// rows, so that a keystroke in the find field costs the same per row at 2,000 records as at 20,000.
//
// A record row keeps its record's id and state flags, never a pointer to the record: the database may be read again
// while the tree still shows its rows. Its text is the file name of the record of that id in gRepository, looked up
// as the view asks. Main thread only.
class RRepositoryRecordModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    RRepositoryRecordModel(const QString& header, QObject* parent);

    // The role of a record row's id; a category row has none (reading it gives 0).
    static constexpr int kIDRole = Qt::UserRole;
    // The row icon of a record's state flags: one shared icon each, so a row's icon tells its state by cache key.
    static const QIcon& RowIcon(uint32_t flags);

    // Starts a refill; Add appends each record in order; EndFill publishes the rows.
    void BeginFill();
    // With categories, a record whose category differs from the previous one's starts a category row. The row's
    // position, for IndexAt once the fill ends.
    int Add(const RChangeRecord* record, bool categories);
    void EndFill();

    // The colours of every top-level row; invalid colours leave them plain. A refill makes them plain.
    void SetTopLevelColors(const QColor& text, const QColor& back);
    void SetFlags(const QModelIndex& index, uint32_t flags);
    // The record row of an id, or an invalid index.
    QModelIndex IndexOfID(int id) const;
    QModelIndex IndexAt(int position) const;
    int RowCountTotal() const { return int(fRows.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row
    {
        int id = 0;         // 0 for a category row
        uint32_t flags = 0; // the record's state flags
        int parent = -1;    // position of the category row, -1 at top level
        int row = 0;        // position under the parent
        int children = 0;   // a category row's records, the rows right after it
        int category = -1;  // a category row's text in fCategories
    };

    QString fHeader;
    std::vector<Row> fRows;
    std::vector<int> fTop;
    QStringList fCategories;
    int fCategory = -1; // the category row records are being added under, while filling
    QString fCategoryText;
    QColor fText;
    QColor fBack;
};
