#pragma once

#include "RFlatListModel.h"

// The start page's flat list over the configuration's recent files, read again on every request: one row a path,
// or the single row "(none available)" for an empty list. Icons and tool tips come from the workspace panel.
// Main thread only.
class RCustomRecentTreeModel : public RFlatListModel
{
    Q_OBJECT

public:
    explicit RCustomRecentTreeModel(QObject* parent);

    static constexpr const char* kNoneAvailable = "(none available)";

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
};
