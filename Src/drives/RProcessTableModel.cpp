#include "RProcessTableModel.h"

#include "FormEdit.h"
#include "FormOutputProcess.h"
#include "RProcess.h"

RProcessTableModel::RProcessTableModel(TFormOutputProcess* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RProcessTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const RProcess* process = fPanel->GetCurrentProcess();
    return process && process->GetNumHeaps() > 0 ? process->GetNumHeaps() : 1;
}

int RProcessTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant RProcessTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !gEdit)
        return QVariant();
    return fPanel->GetProcessCell(index.column(), index.row());
}

QVariant RProcessTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[7] = {"Heap Address", "Heap Size", "Local Start", "Flags",
                                            "State",        "Type",      "Module"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 7)
        return QVariant();
    return QString::fromLatin1(kHeaders[section]);
}

void RProcessTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
