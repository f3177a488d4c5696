#include "RFileDrop.h"

#include "RFileDropHost.h"
#include "RUtilPath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

void RFileDrop::DragEnter(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !QFileInfo(path).isDir()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void RFileDrop::Drop(QDropEvent* event, RFloatingDockWidget* floating)
{
    event->acceptProposedAction();
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            const QString path = R_ConvertSlashes(url.toLocalFile(), false);
            const QFileInfo info(path);
            if (path.isEmpty() || !info.exists() || info.isDir())
                continue;
            DropFile(path, floating);
        }
    }
    fHost.BringToFront();
}

int RFileDrop::DropFile(const QString& name, RFloatingDockWidget* floating)
{
    const QString extension = R_GetExtension(name);
    if (extension == QLatin1String(".zpj") || extension == QLatin1String(".zwk")) {
        fHost.OpenProject(name);
        return 0;
    }
    if (fHost.ImportOnDrop(name))
        return 0;
    fHost.OpenDropped(name, floating);
    return 0;
}
