// Files dropped from outside onto the main window, a floating window or the title-bar tabs, and the desktop's
// open requests that arrive as "-finder:".

#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RUtilCore.h"
#include "RUtilPath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

void TFormZyqEd::DragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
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
