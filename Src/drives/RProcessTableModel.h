#pragma once

#include <QAbstractTableModel>

class TFormOutputProcess;

// The process panel's rows: the heaps of the active document's process (one empty row without one), read
// through the panel on every paint; it keeps nothing of its own. Main thread only.
class RProcessTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RProcessTableModel(TFormOutputProcess* panel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reset();

private:
    TFormOutputProcess* fPanel;
};
