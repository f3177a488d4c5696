#include "RTemplateTableModel.h"

#include "RTemplateView.h"

namespace {
constexpr int kCheckBoxEditor = 2;
} // namespace

RTemplateTableModel::RTemplateTableModel(RTemplateView* view, QObject* parent)
    : QAbstractTableModel(parent), fView(view)
{
}

int RTemplateTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !fView)
        return 0;
    return fView->GetRowCount();
}

int RTemplateTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !fView)
        return 0;
    return fView->GetColumnCount();
}

QVariant RTemplateTableModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0 || section > 6)
        return {};
    static const char* const kTitles[] = {"Name", "Value", "Start", "Size", "Type", "Color", "Comment"};
    if (section == 0 && fView && fView->IsInspector())
        return tr("Type");
    return tr(kTitles[section]);
}

Qt::ItemFlags RTemplateTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!fView || !index.isValid())
        return result;
    if (fView->GetVarEditor(index.column(), index.row()) == kCheckBoxEditor)
        result |= Qt::ItemIsUserCheckable;
    else if (fView->IsEditable(index.column(), index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant RTemplateTableModel::data(const QModelIndex& index, int role) const
{
    if (!fView || !index.isValid())
        return {};
    const int column = index.column();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        if (fView->GetVarEditor(column, row) == kCheckBoxEditor)
            return QString();
        return fView->GetData(column, row);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft);
    case Qt::EditRole:
        if (column == 0 || column == 1)
            return fView->GetData(column, row);
        return {};
    case Qt::CheckStateRole:
        if (fView->GetVarEditor(column, row) != kCheckBoxEditor)
            return {};
        return int(RTemplateView::ExtractValue(fView->GetData(column, row).toString()) != 0 ? Qt::Checked
                                                                                            : Qt::Unchecked);
    case Qt::UserRole:
        return fView->GetVarEditor(column, row);
    default:
        return {};
    }
}

bool RTemplateTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!fView || !index.isValid())
        return false;
    if (role == Qt::EditRole)
        return fView->SetData(index.column(), index.row(), value.toString());
    if (role == Qt::CheckStateRole)
        return fView->SetData(index.column(), index.row(),
                              value.toInt() == int(Qt::Checked) ? QStringLiteral("1") : QStringLiteral("0"));
    return false;
}

void RTemplateTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
