#pragma once

#include <QString>
#include <QStringList>

// The look of a command tree kept while the tree is rebuilt: which top-level items were open, the current item and
// the scroll position. TFormOptions::SaveTreeState and RestoreTreeState fill and use it.
struct RTreeWidgetState
{
    int fSaved = 0;
    // Column-0 texts of the expanded top-level items, in tree order.
    QStringList fExpanded;
    // Column-0 text of the current item; empty when there was none.
    QString fCurrent;
    // The vertical scroll bar's value; -1 when none was kept.
    int fScrollPosition = -1;
};
