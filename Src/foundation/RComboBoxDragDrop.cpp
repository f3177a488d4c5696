#include "RComboBoxDragDrop.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

RComboBoxDragDrop::RComboBoxDragDrop(QWidget* parent) : QComboBox(parent)
{
    setAcceptDrops(true);
}

RComboBoxDragDrop::~RComboBoxDragDrop() = default;

QString RComboBoxDragDrop::DroppedPath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return QString();
}

void RComboBoxDragDrop::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedPath(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void RComboBoxDragDrop::dragMoveEvent(QDragMoveEvent* event)
{
    if (DroppedPath(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void RComboBoxDragDrop::dropEvent(QDropEvent* event)
{
    const QString path = DroppedPath(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    if (isEditable()) {
        setEditText(path);
    } else {
        // A fixed list shows only its items, so the path becomes one.
        int index = findText(path);
        if (index < 0) {
            addItem(path);
            index = count() - 1;
        }
        setCurrentIndex(index);
    }
    event->acceptProposedAction();
}

bool RComboBoxDragDrop::event(QEvent* event)
{
    // An editable box's line edit accepts drops of its own and would insert the URL as text; it forwards file
    // drags here instead.
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    return QComboBox::event(event);
}

bool RComboBoxDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (!DroppedPath(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
            if (event->type() == QEvent::Drop)
                dropEvent(static_cast<QDropEvent*>(event));
            else
                static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}
