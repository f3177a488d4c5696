#pragma once

#include <QString>
#include <memory>
#include <vector>

class QAction;
class RCustomMenu;
struct RCustomMenuRecord;

// A list of entries owns its records with their whole subtrees.
using RCustomMenuRecordList = std::vector<std::unique_ptr<RCustomMenuRecord>>;

// One entry of a user menu. The kind follows from the name alone: "Separator...", "Submenu<title>",
// "ActionFileNewHotkey", "Action<object name>", or a list item (a kind prefix and the item's name, see
// RConfig::IdentifySpecialAction).
struct RCustomMenuRecord
{
    QString name;
    QAction* action = nullptr;                       // the action found for the entry, not owned; null until looked up
    std::unique_ptr<RCustomMenuRecordList> children; // a submenu's entries; null for every other kind
    RCustomMenuRecord* parent = nullptr;             // null at the menu's top level
    RCustomMenu* owner = nullptr;
};
