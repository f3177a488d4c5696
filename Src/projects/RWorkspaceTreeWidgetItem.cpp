#include "RWorkspaceTreeWidgetItem.h"

#include "RProject.h"
#include "RTreeWorkspace.h"

QVariant RWorkspaceTreeWidgetItem::data(int column, int role) const
{
    if (role != Qt::ToolTipRole)
        return QTreeWidgetItem::data(column, role);
    if (type() == RTreeWorkspace::kNodeHeader) {
        auto* tree = qobject_cast<RTreeWorkspace*>(treeWidget());
        if (tree && tree->GetProject() && text(0).startsWith(QLatin1String("Project")))
            return RTreeWorkspace::CreateToolTip(tree->GetProject()->fFilename, QString(), QString());
        return QString();
    }
    if (type() == RTreeWorkspace::kNodeProject && fRecord && fRecord->IsLive())
        return RTreeWorkspace::CreateToolTip(fRecord->directory, fRecord->filter,
                                             fRecord->includeSubFolders ? QStringLiteral("true")
                                                                        : QStringLiteral("false"));
    return RTreeWorkspace::CreateToolTip(text(0), QString(), QString());
}
