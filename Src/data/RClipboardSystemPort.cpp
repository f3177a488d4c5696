#include "RClipboardSystemPort.h"

#include <QGuiApplication>
#include <QMimeData>

void RClipboardSystemPort::SetMimeData(QMimeData* data, QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (data)
        clipboard->setMimeData(data, mode);
    else
        clipboard->clear(mode);
}

const QMimeData* RClipboardSystemPort::GetMimeData(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->mimeData(mode);
}

bool RClipboardSystemPort::Owns(QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

bool RClipboardSystemPort::SupportsSelection()
{
    return QGuiApplication::clipboard()->supportsSelection();
}
