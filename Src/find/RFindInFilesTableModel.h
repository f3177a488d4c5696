#pragma once

#include <QAbstractTableModel>

// The grid model of the Find in Files panel's rows: the panel's own results, one empty row when there is none. Cells
// are asked of the panel's cell routines for the cells the grid shows; the model keeps nothing. Main thread only.
class RFindInFilesTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RFindInFilesTableModel(QObject* parent = nullptr);
    ~RFindInFilesTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every cell is asked again.
    void Reset();
};
