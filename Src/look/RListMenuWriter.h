#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QMenu;

// Writes the menu entries that lists fill, the way the window makes them: each entry of a list runs the window's
// handler of that list, which finds the item again by the entry's text; keys come from the user's shortcut records
// of a kind. The rooms that own the lists choose the names and checks; the window, which owns the handlers,
// implements this. Main thread only.
class RListMenuWriter
{
public:
    virtual ~RListMenuWriter() = default;

    // The lists, each with its handler.
    enum List : int
    {
        kCharSets,
        kCharSetConversions,
        kProfiles,
        kNewFiles,
        kHighlights,
        kSyntaxes,
        kSyntaxTemplates,
        kOlderThemes
    };
    // Fills the menu from start up to the next separator (or the end) with the names' entries, reusing the plain
    // entries already there; hotkeyKind is the kind of the shortcut records that give them keys, -1 none.
    virtual void FillList(List list, QMenu* menu, int start, const QStringList& names, int hotkeyKind) = 0;
    // An entry whose command has no handler stays disabled; an alias keeps its visibility; a renamed entry keeps the
    // key in its hint.
    virtual void SetEnabled(QAction* action, bool enabled) = 0;
    virtual void SetVisible(QAction* action, bool visible) = 0;
    virtual void SetText(QAction* action, const QString& text) = 0;
};

// The entries of the menu from start up to the next separator (or the end): the range a list fills.
QList<QAction*> R_ListEntries(const QMenu* menu, int start);
