#pragma once

#include <QAbstractTableModel>

// The grid model of the Find Results panel's rows: the active document's results through the panel's row index, one
// empty row when there is none. Cells are asked of the panel's cell routines for the cells the grid shows; the model
// keeps nothing. Main thread only.
class RFindTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RFindTableModel(QObject* parent = nullptr);
    ~RFindTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every cell is asked again.
    void Reset();
};
