#pragma once

// The command catalogue's source table (tools/catalogue/catalogue.tsv), read for the tests that compare the built
// form with it, and small helpers to walk a built form.

#include "BuildPaths.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

struct CatalogueRow
{
    QString kind, name, parent, text, key, icon, statusTip, toolTip, iconText, themeIcon;
    QStringList flags;
    bool Has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
};

inline QString CatalogueSourceDir()
{
    return buildpaths::MainWindowTests() + QStringLiteral("/../..");
}

// Every row of the table in file order; empty when the file cannot be read.
inline std::vector<CatalogueRow> ReadCatalogue()
{
    std::vector<CatalogueRow> rows;
    QFile file(CatalogueSourceDir() + QStringLiteral("/tools/catalogue/catalogue.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 11)
            return {};
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[6], f[7], f[8], f[9], f[10],
                        f[5].split(QLatin1Char(','), Qt::SkipEmptyParts)});
    }
    return rows;
}

inline std::vector<CatalogueRow> CatalogueRowsOf(const std::vector<CatalogueRow>& rows, const char* kind)
{
    std::vector<CatalogueRow> out;
    for (const CatalogueRow& row : rows) {
        if (row.kind == QLatin1String(kind))
            out.push_back(row);
    }
    return out;
}

// A menu's entries as the table writes them: object names, "separator" for separators, a sub-menu by its name.
inline QStringList MenuEntryNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions) {
        if (action->isSeparator())
            names << QStringLiteral("separator");
        else if (action->menu())
            names << action->menu()->objectName();
        else
            names << action->objectName();
    }
    return names;
}

// Every menu reachable from the menu bar, depth first in menu order.
inline void CollectMenus(const QList<QAction*>& actions, QList<QMenu*>& out)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            out << menu;
            CollectMenus(menu->actions(), out);
        }
    }
}
