// The tab bars of tabbed docks: never elided, each tab with the icon of its text.

#include "FormZyqEd.h"

#include <QHash>
#include <QIcon>
#include <QTabBar>

void TFormZyqEd::UpdateDockingPanelTabs()
{
    for (QTabBar* bar : findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        UpdateDockingPanelTabs(bar);
}

void TFormZyqEd::UpdateDockingPanelTabs(QTabBar* bar)
{
    static const QHash<QString, QString> kIcons = {
        {QStringLiteral("Workspace"), QStringLiteral("tab_workspace_16")},
        {QStringLiteral("Project"), QStringLiteral("tab_project_16")},
        {QStringLiteral("Explorer"), QStringLiteral("tab_explorer_16")},
        {QStringLiteral("Inspector"), QStringLiteral("tab_inspector_16")},
        {QStringLiteral("Variables"), QStringLiteral("tab_variables_16")},
        {QStringLiteral("Visualize"), QStringLiteral("tab_visualize_16")},
        {QStringLiteral("Bookmarks"), QStringLiteral("tab_bookmark_16")},
        {QStringLiteral("Functions"), QStringLiteral("tab_function_16")},
        {QStringLiteral("Watch"), QStringLiteral("tab_watch_16")},
        {QStringLiteral("Call Stack"), QStringLiteral("tab_callstack_16")},
        {QStringLiteral("Breakpoints"), QStringLiteral("tab_breakpoints_16")},
        {QStringLiteral("Output"), QStringLiteral("tab_output_16")},
        {QStringLiteral("Find Results"), QStringLiteral("tab_find_16")},
        {QStringLiteral("Replace Results"), QStringLiteral("tab_find_16")},
        {QStringLiteral("Find in Files"), QStringLiteral("tab_find_in_files_16")},
        {QStringLiteral("Replace in Files"), QStringLiteral("tab_find_in_files_16")},
        {QStringLiteral("Compare"), QStringLiteral("tab_compare_16")},
        {QStringLiteral("Histogram"), QStringLiteral("tab_histogram_16")},
        {QStringLiteral("Checksum"), QStringLiteral("tab_checksum_16")},
        {QStringLiteral("Process"), QStringLiteral("tab_process_16")},
        {QStringLiteral("Disassembler"), QStringLiteral("tab_disasm_16")}};
    if (!bar)
        return;
    if (bar->elideMode() != Qt::ElideNone)
        bar->setElideMode(Qt::ElideNone);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->tabIcon(i).isNull())
            continue;
        const auto it = kIcons.constFind(bar->tabText(i));
        if (it != kIcons.constEnd())
            bar->setTabIcon(i, QIcon(QStringLiteral(":/Icons/resources/") + it.value() + QStringLiteral(".png")));
    }
}
