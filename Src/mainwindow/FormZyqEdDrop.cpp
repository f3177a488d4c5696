// Files dropped from outside onto the main window, a floating window or the title-bar tabs, the desktop's open
// requests that arrive as "-finder:", and tabs or workspace entries dropped onto a tab group.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RTabBar.h"
#include "RTabDropData.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RUtilCore.h"
#include "RUtilPath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <utility>

void TFormZyqEd::DragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    // Something to open: a folder alone is not.
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !QFileInfo(path).isDir()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TFormZyqEd::DropEvent(QDropEvent* event, RFloatingDockWidget* floating)
{
    event->acceptProposedAction();
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            const QString path = R_ConvertSlashes(url.toLocalFile(), false);
            // Folders and names that are not there (or not local) open nothing.
            const QFileInfo info(path);
            if (path.isEmpty() || !info.exists() || info.isDir())
                continue;
            DragDropFile(path, floating);
        }
    }
    BringToFront();
}

void TFormZyqEd::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag of folders alone would open nothing: the first local name that is not a folder takes it.
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !R_DirectoryExists(path)) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TFormZyqEd::dropEvent(QDropEvent* event)
{
    DropEvent(event, nullptr);
}

int TFormZyqEd::DragDropFile(const QString& name, RFloatingDockWidget* floating)
{
    const QString extension = R_GetExtension(name);
    if (extension == QLatin1String(".zpj") || extension == QLatin1String(".zwk")) {
        ProjectOpen(name);
        return 0;
    }
    const int type = MatchImportType(name);
    const bool importIntel = type == 4 && gConfig && gConfig->fIntelHexOnDrop;
    const bool importMotorola = type == 5 && gConfig && gConfig->fMotorolaHexOnDrop;
    if (importIntel || importMotorola) {
        ImportFile(name, type, 1, nullptr);
        return 0;
    }
    // A floating window takes the file into its first group; the main window places it as usual.
    int stackIndex = -1;
    int groupIndex = -1;
    const int floatingIndex = floating ? fFloatingDockWidgets.Find(floating) : -1;
    if (floatingIndex >= 0) {
        stackIndex = floatingIndex + 1;
        groupIndex = 0;
    }
    OpenFile(true, name, nullptr, false, 0, true, true, nullptr, stackIndex, groupIndex, -1, -1, 1, -1, nullptr, 0, 1);
    return 0;
}

void TFormZyqEd::On_TabDragged(int mode, int index, QByteArray& data)
{
    auto* group = qobject_cast<RTabWidget*>(sender());
    auto* bar = qobject_cast<RTabBar*>(sender());
    if (!group && !bar)
        return;
    if (!group)
        group = GetTabWidgetFromBar(bar, true);
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    RList recoveryList;
    if (stack) {
        // Without data the dragged tab is the current page; damaged data names nothing.
        QStringList names;
        const bool fromData = !data.isEmpty();
        if (fromData)
            RTabDropData::ReadNames(data, &names);
        else
            names << QString();
        for (const QString& name : std::as_const(names)) {
            REditPage* page = fromData ? FindEditPtrFromFilename(name, 0) : gEditPage;
            if (!page && fromData && !name.isEmpty()) {
                int stackIndex = 0;
                int groupIndex = 0;
                LocateTabWidget(group, stackIndex, groupIndex);
                TFormEdit* opened = nullptr;
                OpenFile(true, name, &recoveryList, false, 0, true, true, nullptr, stackIndex, groupIndex, -1, -1, 1,
                         -1, &opened, 0, 1, 0);
                page = opened;
            }
            if (!page)
                break;
            RTabWidget* own = page->GetTabWidget();
            if (mode == 2 || mode == 3) {
                if (group->count() == 0) {
                    MoveEditWindow(page, group, 0, 1);
                    SelectFile(page, 1);
                } else if (!own || own->count() > 1 || own->fTabWidgetStack != stack) {
                    stack->SetTabsHorizontal(mode == 2 ? 1 : 0);
                    SplitTabWidget(group, page);
                } else if (own != group) {
                    // Alone in its group of this stack: the whole group moves after the target.
                    MoveTabWidget(own, stack->FindTabWidget(group) + 1);
                }
                // The rest of the records follow it into its group.
                if (page->GetTabWidget())
                    group = page->GetTabWidget();
                mode = 1;
                continue;
            }
            const int current = own == group ? page->CalculateTabIndex() : -1;
            int at = index == -1 ? (own == group ? current : group->count()) : index;
            if (own == group && current == at)
                continue;
            if (own == group && current < at)
                --at;
            MoveEditWindow(page, group, at, 1);
            SelectFile(page, 1);
        }
    }
    if (!data.isEmpty())
        ShowRecoveryDialog(&recoveryList);
    UpdateMenuFile(0);
}
