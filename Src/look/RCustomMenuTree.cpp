#include "RCustomMenuTree.h"

#include "RCustomMenuTreeModel.h"
#include "RTreeCustomMenuDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>

namespace {

bool CarriesEntry(const QMimeData* data)
{
    return data && (data->hasFormat(QLatin1String(RCustomMenuTree::kItemModelMime)) ||
                    data->hasFormat(QLatin1String(RCustomMenuTree::kMoveMime)));
}

} // namespace

RCustomMenuTree::RCustomMenuTree(QWidget* parent)
    : RDragEditTree(parent), fModel(new RCustomMenuTreeModel(this)), fDelegate(new RTreeCustomMenuDelegate(this))
{
    setModel(fModel);
    setItemDelegate(fDelegate);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

RCustomMenuTree::~RCustomMenuTree()
{
    scrollTimer.stop();
}

void RCustomMenuTree::SetCustomMenus(RCustomMenuList* list)
{
    customMenus = list;
    Refresh();
}

void RCustomMenuTree::Refresh()
{
    dropIndex = QModelIndex();
    dropPosition = -1;
    fModel->Reset();
    if (customMenus && !customMenus->empty())
        expand(fModel->index(0, 0));
}

void RCustomMenuTree::ClearDragDrop()
{
    dropPosition = -1;
    viewport()->update();
}

bool RCustomMenuTree::IsTopLevelItem(const QModelIndex& index)
{
    return index.internalId() < RCustomMenuTreeModel::kMaxMenuId;
}

bool RCustomMenuTree::IsSubMenuItem(const QModelIndex& index)
{
    return index.isValid() && !IsTopLevelItem(index) && RecordOf(index)->name.startsWith(QLatin1String("Submenu"));
}

RCustomMenuRecord* RCustomMenuTree::RecordOf(const QModelIndex& index)
{
    return index.isValid() && !IsTopLevelItem(index) ? static_cast<RCustomMenuRecord*>(index.internalPointer())
                                                     : nullptr;
}

void RCustomMenuTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (CarriesEntry(event->mimeData()))
        event->acceptProposedAction();
}

void RCustomMenuTree::dragMoveEvent(QDragMoveEvent* event)
{
    ClearDragDrop();
    if (!CarriesEntry(event->mimeData()))
        return;
    const QPoint at = event->position().toPoint();
    dropIndex = indexAt(at);
    if (customMenus && dropIndex.isValid() && !IsTopLevelItem(dropIndex)) {
        event->acceptProposedAction();
        const QRect rect = visualRect(dropIndex);
        if (rect.height() >= 1) {
            const double r = double(at.y() - rect.top()) / rect.height();
            if (IsSubMenuItem(dropIndex))
                dropPosition = r < 0.333 ? 0 : r < 0.666 ? 2 : 1;
            else
                dropPosition = r < 0.5 ? 0 : 1;
        }
    } else {
        event->ignore();
    }
    viewport()->update();
    StartAutoScroll();
}

void RCustomMenuTree::dragLeaveEvent(QDragLeaveEvent*)
{
    ClearDragDrop();
    StopAutoScroll();
}

void RCustomMenuTree::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    QString name;
    bool withChildren = false;
    if (data->hasFormat(QLatin1String(kItemModelMime))) {
        name = ItemModelName(data);
    } else if (data->hasFormat(QLatin1String(kMoveMime))) {
        name = QString::fromUtf8(data->data(QLatin1String(kMoveMime)));
        if (name.endsWith(QLatin1String(kChildrenMark)) && dragMenu) {
            name.chop(3);
            withChildren = true;
        }
    }
    RCustomMenuRecord* target = RecordOf(dropIndex);
    if (!name.isEmpty() && customMenus && dropPosition != -1 && target && target->owner) {
        RCustomMenu* menu = target->owner;
        menu->SetIsCustomized(1);
        const bool into = dropPosition == 2;
        RCustomMenuRecord* parent = into ? target : target->parent;
        const QModelIndex parentIndex = into ? dropIndex : dropIndex.parent();
        const int row = into ? 0 : dropIndex.row() + (dropPosition == 1 ? 1 : 0);
        fModel->BeginInsert(parentIndex, row);
        RCustomMenuRecord* entry = menu->InsertAction(row, name, parent, nullptr);
        if (withChildren)
            menu->CopyChildren(dragMenu->records, entry);
        fModel->EndInsert();
        menu->modified = 1;
        fModel->LayoutChanged();
        if (into)
            expand(parentIndex);
        event->acceptProposedAction();
    }
    ClearDragDrop();
    StopAutoScroll();
}

void RCustomMenuTree::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const QModelIndex index = indexAt(pressPos);
    RCustomMenuRecord* record = RecordOf(index);
    if (!customMenus || !record || !record->owner)
        return;
    if (record->children && !record->children->empty()) {
        if (!dragMenu)
            dragMenu = std::make_unique<RCustomMenu>();
        dragMenu->CopyChildren(*record->children, nullptr);
    } else {
        dragMenu.reset();
    }
    QString text = record->name;
    if (dragMenu)
        text += QLatin1String(kChildrenMark);
    RCustomMenu* menu = record->owner;
    menu->SetIsCustomized(1);
    selectionModel()->clear();
    RCustomMenuRecord* parent = record->parent;
    fModel->BeginRemove(index.parent(), index.row());
    menu->DeleteRecord(parent, index.row());
    fModel->EndRemove();
    menu->modified = 1;

    auto* data = new QMimeData;
    data->setData(QLatin1String(kMoveMime), text.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void RCustomMenuTree::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (dropPosition == -1 || !dropIndex.isValid())
        return;
    const QRect rect = visualRect(dropIndex);
    QPainter painter(viewport());
    painter.setPen(QColor(255, 0, 0));
    if (dropPosition == 2) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        painter.setBrush(QColor(255, 0, 0));
        const int top = dropPosition == 0 ? rect.top() - 1 : rect.bottom();
        painter.drawRect(QRect(rect.left(), top, rect.width(), 3).adjusted(0, 0, -1, -1));
    }
}
