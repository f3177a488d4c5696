#pragma once

#include <QAbstractItemModel>

// A flat, one-column model over a list it reads on every request: plain indexes, no parent, no header, rows
// selectable and enabled only. Derived models give the rows and their data. Main thread only.
class RFlatListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit RFlatListModel(QObject* parent);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The list changed: views read it again.
    void Reset();
};
