#pragma once

#include <QAbstractTableModel>

class TFormBreakpoints;

// The breakpoints panel's one column: a row per breakpoint of the active document, by line; one empty row when
// there is no document or it never had breakpoints. The panel answers every cell. Main thread only.
class RBreakpointTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RBreakpointTableModel(TFormBreakpoints* panel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows were rebuilt from the active document's breakpoints.
    void Reset();

private:
    TFormBreakpoints* fPanel;
};
