#pragma once

#include <QAbstractTableModel>

class TFormCallStack;

// The call stack panel's one column: a row per frame of the stopped run, innermost first, then the main program;
// one empty row without a stopped run. The panel answers every cell. Main thread only.
class RCallStackTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RCallStackTableModel(TFormCallStack* panel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows were rebuilt from the panel's run.
    void Reset();

private:
    TFormCallStack* fPanel;
};
