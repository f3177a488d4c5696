#include "RListMenuWriter.h"

#include <QMenu>

QList<QAction*> R_ListEntries(const QMenu* menu, int start)
{
    QList<QAction*> range;
    const QList<QAction*> entries = menu->actions();
    for (int i = start; i < entries.size() && !entries[i]->isSeparator(); ++i)
        range << entries[i];
    return range;
}
