#include "RBreakpointTableModel.h"

#include "FormBreakpoints.h"
#include "FormEdit.h"
#include "RBreakpoints.h"

RBreakpointTableModel::RBreakpointTableModel(TFormBreakpoints* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RBreakpointTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    RBreakpoints* breakpoints = TFormBreakpoints::ActiveBreakpoints();
    return breakpoints ? breakpoints->GetNumBreakpoints() : 1;
}

int RBreakpointTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RBreakpointTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !gEdit)
        return QVariant();
    return fPanel->GetBreakpointCell(index.column(), index.row());
}

QVariant RBreakpointTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Line Number");
    return QVariant();
}

void RBreakpointTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
