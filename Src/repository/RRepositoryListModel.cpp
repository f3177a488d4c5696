#include "RRepositoryListModel.h"

#include "RChangeRecord.h"
#include "RRepository.h"

#include <algorithm>

RRepositoryListModel::RRepositoryListModel(QObject* parent) : RFlatListModel(parent) {}

int RRepositoryListModel::GetNumRecordRows()
{
    return gRepository ? std::min(gRepository->GetNumChangeRecords(), kMaxRecords) : 0;
}

int RRepositoryListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !gRepository)
        return 0;
    return GetNumRecordRows() + 1;
}

QVariant RRepositoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const int shown = GetNumRecordRows();
    const int count = gRepository ? gRepository->GetNumChangeRecords() : 0;
    const int number = count - 1 - index.row();
    if (index.row() >= shown || number < 0 || number >= count)
        return QString::fromLatin1(kMoreInfo);
    const RChangeRecord* record = gRepository->GetChangeRecord(number);
    if (!record)
        return QString::fromLatin1(kMoreInfo);
    QString text = record->date + QStringLiteral(": ") + record->filename + QStringLiteral(" v") + record->version;
    const QString operation = RRepository::GetChangeRecordOp(record);
    if (!operation.isEmpty())
        text += QStringLiteral(" (") + operation + QLatin1Char(')');
    return text;
}
