#include "RCustomRecentTreeModel.h"

#include "FormWorkspace.h"
#include "RConfig.h"

#include <QIcon>

RCustomRecentTreeModel::RCustomRecentTreeModel(QObject* parent) : RFlatListModel(parent) {}

int RCustomRecentTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !gConfig)
        return 0;
    const int count = gConfig->fRecentFiles.GetCount();
    return count > 0 ? count : 1;
}

QVariant RCustomRecentTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !gConfig || index.row() < 0)
        return QVariant();
    const int count = gConfig->fRecentFiles.GetCount();
    if (count == 0) {
        if (index.row() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return QString::fromLatin1(kNoneAvailable);
        return QVariant();
    }
    if (index.row() >= count)
        return QVariant();
    const QString path = gConfig->fRecentFiles.Get(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return path;
    case Qt::DecorationRole:
        return TFormWorkspace::GetFileIcon(path);
    case Qt::ToolTipRole:
        return TFormWorkspace::CreateToolTip(path);
    default:
        return QVariant();
    }
}
