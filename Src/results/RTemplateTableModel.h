#pragma once

#include <QAbstractTableModel>

class RTemplateView;

// The table model of a results grid: it holds nothing but its view and asks the view for every count and cell, so
// that a reset costs the same for ten rows as for a million.
class RTemplateTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RTemplateTableModel(RTemplateView* view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Begin and end of a model reset, for the view's refresh.
    void Reset();

private:
    RTemplateView* fView;
};
