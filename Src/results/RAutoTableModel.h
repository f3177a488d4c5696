#pragma once

#include <QAbstractTableModel>

class RTemplateAutoView;

// The inspector's built-in rows as a table of two columns, Type and Value; every count and cell comes from the view.
class RAutoTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RAutoTableModel(RTemplateAutoView* view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing starts in the value cell from either cell of a row.
    QModelIndex buddy(const QModelIndex& index) const override;

    void Reset();

private:
    RTemplateAutoView* fView;
};
