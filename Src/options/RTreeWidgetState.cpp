#include "RTreeWidgetState.h"

#include <QFont>
#include <QScrollBar>
#include <QTreeWidget>

void RTreeWidgetState::Save(const QTreeWidget* tree)
{
    if (tree->topLevelItemCount() == 0)
        return;
    fExpanded.clear();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->isExpanded())
            fExpanded.append(item->text(0));
    }
    fCurrent = tree->currentItem() ? tree->currentItem()->text(0) : QString();
    fScrollPosition = tree->verticalScrollBar()->value();
    fSaved = 1;
}

void RTreeWidgetState::Restore(QTreeWidget* tree) const
{
    if (!fSaved)
        return;
    for (const QString& text : fExpanded) {
        QList<QTreeWidgetItem*> found;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == text)
                found.append(tree->topLevelItem(i));
        }
        // A text two items share names neither for sure.
        if (found.size() == 1)
            found.front()->setExpanded(true);
    }
    if (!fCurrent.isEmpty()) {
        const QList<QTreeWidgetItem*> found =
            tree->findItems(fCurrent, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive, 0);
        if (!found.isEmpty())
            tree->setCurrentItem(found.front());
    }
    if (fScrollPosition != -1)
        tree->verticalScrollBar()->setValue(fScrollPosition);
}

void R_MarkTreeItemCustomized(QTreeWidgetItem* item, int customized)
{
    if (!item)
        return;
    const QVariant stored = item->data(0, Qt::FontRole);
    QFont font = stored.isValid() ? stored.value<QFont>() : QFont();
    if ((font.weight() > QFont::Medium) == (customized != 0))
        return;
    font.setWeight(customized ? QFont::Bold : QFont::Normal);
    item->setData(0, Qt::FontRole, font);
    item->setData(1, Qt::FontRole, font);
}
