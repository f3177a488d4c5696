#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The look of a command tree kept while the tree is rebuilt: which top-level items were open, the current item and
// the scroll position.
struct RTreeWidgetState
{
    // Keeps the tree's look; an empty tree leaves the state as it was.
    void Save(const QTreeWidget* tree);
    // Opens, selects and scrolls as saved; nothing before a save.
    void Restore(QTreeWidget* tree) const;

    int fSaved = 0;
    // Column-0 texts of the expanded top-level items, in tree order.
    QStringList fExpanded;
    // Column-0 text of the current item; empty when there was none.
    QString fCurrent;
    // The vertical scroll bar's value; -1 when none was kept.
    int fScrollPosition = -1;
};

// Shows a command tree's item in bold when the user changed what it holds; both columns take the font.
void R_MarkTreeItemCustomized(QTreeWidgetItem* item, int customized);
