#pragma once

#include <QAbstractTableModel>

class TFormOutputCompare;

// The compare panel's rows: the active document's records, read through the panel on every paint; it keeps
// nothing of its own, so a million records cost no more than a screenful. Main thread only.
class RCompareTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RCompareTableModel(TFormOutputCompare* panel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();

private:
    TFormOutputCompare* fPanel;
};
