#pragma once

#include "RFlatListModel.h"

// The start page's flat list of the repository's newest change records, newest first, at most kMaxRecords of
// them, and a closing "(More Info...)" row. Reads gRepository on every request. Main thread only.
class RRepositoryListModel : public RFlatListModel
{
    Q_OBJECT

public:
    static constexpr int kMaxRecords = 100;
    static constexpr const char* kMoreInfo = "(More Info...)";

    explicit RRepositoryListModel(QObject* parent);

    // The record rows shown for the repository's records (the closing row not counted).
    static int GetNumRecordRows();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
};
