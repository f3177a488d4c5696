#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// A table model that keeps nothing of its own: its panel answers the row count and every cell on each paint, so a
// million rows cost no more than a screenful; the model holds only the column titles, which also fix the column
// count. Only the roles named at construction reach the cell function; every other role, an invalid index and a
// child row have nothing. Main thread only.
//
// To add one: a subclass (it keeps its own name for the panel to forward-declare) whose constructor passes the
// titles and two functions, as RCompareTableModel.cpp does; the panel calls Reset when its rows were rebuilt.
template <class Panel> class RPanelTableModel : public QAbstractTableModel
{
public:
    using RowsFunction = int (*)(Panel* panel);
    using CellFunction = QVariant (*)(Panel* panel, int column, int row, int role);

    RPanelTableModel(Panel* panel, QObject* parent, std::initializer_list<const char*> titles, RowsFunction rows,
                     CellFunction cell, std::initializer_list<int> roles = {Qt::DisplayRole})
        : QAbstractTableModel(parent), fPanel(panel), fRows(rows), fCell(cell), fRoles(roles)
    {
        for (const char* title : titles)
            fTitles << QString::fromLatin1(title);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : fRows(fPanel);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fTitles.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !fRoles.contains(role))
            return QVariant();
        return fCell(fPanel, index.column(), index.row(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= fTitles.size())
            return QVariant();
        return fTitles[section];
    }

    // Every count and cell is asked again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Panel* fPanel;
    RowsFunction fRows;
    CellFunction fCell;
    QList<int> fRoles;
    QStringList fTitles;
};
