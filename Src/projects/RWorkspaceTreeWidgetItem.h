#pragma once

#include <QTreeWidgetItem>

struct RProjectRecord;

// A row of the workspace tree: its item type is the node kind (0 header, 1 open file, 2 favourite, 3 recent file,
// 4 file with bookmarks, 5 project entry, 6 recent project). Project rows point at the record they show (not
// owned). The tool tip is made when the view asks for it. Main thread only.
class RWorkspaceTreeWidgetItem : public QTreeWidgetItem
{
public:
    explicit RWorkspaceTreeWidgetItem(int kind) : QTreeWidgetItem(kind) {}

    QVariant data(int column, int role) const override;

    RProjectRecord* fRecord = nullptr;
};
