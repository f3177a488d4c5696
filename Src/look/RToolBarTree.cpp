#include "RToolBarTree.h"

#include "RConfig.h"
#include "RToolBarHost.h"
#include "RToolBarList.h"
#include "RToolbarTreeModel.h"
#include "RTreeToolbarDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>

namespace {

// An entry the window can show: one of its commands or buttons, a list entry, or a separator. Anything else that
// another program drops is no entry.
bool IsEntryName(const QString& name)
{
    if (name.isEmpty())
        return false;
    if (name == u"Separator" || !RConfig::IdentifySpecialAction(name).isEmpty())
        return true;
    RToolBarHost* host = R_GetToolBarHost();
    const QWidget* window = host ? host->ToolBarWindow() : nullptr;
    if (!window)
        return false;
    return window->findChild<QAction*>(name) ||
           (name.startsWith(QLatin1String("Button")) && window->findChild<QWidget*>(name));
}

} // namespace

RToolBarTree::RToolBarTree(QWidget* parent)
    : RDragEditTree(parent), fModel(new RToolbarTreeModel(this)), fDelegate(new RTreeToolbarDelegate(this))
{
    setModel(fModel);
    setItemDelegate(fDelegate);
    setRootIsDecorated(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

RToolBarTree::~RToolBarTree() = default;

void RToolBarTree::SetToolBars(RToolBarList* list)
{
    toolBars = list;
    CalculateTextWidth();
    Refresh();
}

void RToolBarTree::CalculateTextWidth()
{
    if (!toolBars)
        return;
    textWidth = 50;
    const QFontMetrics metrics(font());
    for (int i = 0; i < toolBars->GetCount(); ++i)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(toolBars->Get(i)->name) + 25);
}

void RToolBarTree::Refresh()
{
    fModel->Reset();
}

void RToolBarTree::ClearDragDrop()
{
    if (toolBars && dropToolBar >= 0 && dropToolBar < toolBars->GetCount())
        toolBars->Get(dropToolBar)->ClearDragDrop();
    dropToolBar = -1;
    viewport()->update();
}

QString RToolBarTree::DroppedName(const QMimeData* data)
{
    if (!data)
        return QString();
    QString name = ItemModelName(data);
    if (!data->hasFormat(QLatin1String(kItemModelMime)) && data->hasFormat(QLatin1String(kMoveMime)))
        name = QString::fromUtf8(data->data(QLatin1String(kMoveMime)));
    return IsEntryName(name) ? name : QString();
}

void RToolBarTree::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(QLatin1String(kItemModelMime)) || data->hasFormat(QLatin1String(kMoveMime)))
        event->acceptProposedAction();
}

void RToolBarTree::dragMoveEvent(QDragMoveEvent* event)
{
    ClearDragDrop();
    const QMimeData* data = event->mimeData();
    if (!data->hasFormat(QLatin1String(kItemModelMime)) && !data->hasFormat(QLatin1String(kMoveMime)))
        return;
    event->acceptProposedAction();
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (toolBars && index.isValid()) {
        dropToolBar = index.row();
        if (dropToolBar < toolBars->GetCount())
            toolBars->Get(dropToolBar)
                ->CalculateDragDropPosition(horizontalScrollBar()->value() + at.x() - textWidth, at.y(), font());
    }
    viewport()->update();
    StartAutoScroll();
}

void RToolBarTree::dragLeaveEvent(QDragLeaveEvent*)
{
    ClearDragDrop();
    StopAutoScroll();
}

void RToolBarTree::dropEvent(QDropEvent* event)
{
    QString name = DroppedName(event->mimeData());
    // Commands with a drop-down button of their own are shown as that button.
    if (name == u"ActionViewHighlight")
        name = QStringLiteral("ButtonViewHighlight");
    else if (name == u"ActionToolsOperations")
        name = QStringLiteral("ButtonOperations");
    if (!name.isEmpty() && toolBars && dropToolBar >= 0 && dropToolBar < toolBars->GetCount()) {
        RToolBarInfo* layout = toolBars->Get(dropToolBar);
        layout->SetIsCustomized(1);
        layout->InsertAction(layout->dropIndex, name);
        layout->modified = 1;
        Refresh();
        event->acceptProposedAction();
    }
    ClearDragDrop();
    StopAutoScroll();
}

void RToolBarTree::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const QModelIndex index = indexAt(pressPos);
    if (!toolBars || !index.isValid() || index.row() >= toolBars->GetCount())
        return;
    RToolBarInfo* layout = toolBars->Get(index.row());
    const int entry =
        layout->CalculateClickPosition(horizontalScrollBar()->value() + pressPos.x() - textWidth, pressPos.y(), font());
    if (entry < 0)
        return;
    const QString name = layout->GetRecord(entry)->name;
    layout->SetIsCustomized(1);
    layout->DeleteRecord(entry);
    layout->modified = 1;
    Refresh();
    auto* data = new QMimeData;
    data->setData(QLatin1String(kMoveMime), name.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}
