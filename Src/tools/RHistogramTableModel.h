#pragma once

#include <QAbstractTableModel>

class TFormOutputHistogram;

// The histogram panel's rows: the active document's buckets, read through the panel on every paint; it keeps
// nothing of its own. Main thread only.
class RHistogramTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RHistogramTableModel(TFormOutputHistogram* panel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A model reset: every cell is read again.
    void Reset();

private:
    TFormOutputHistogram* fPanel;
};
