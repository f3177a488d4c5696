#pragma once

#include "RCustomMenu.h"
#include "RDragEditTree.h"

#include <QModelIndex>
#include <memory>

class RCustomMenuTreeModel;
class RTreeCustomMenuDelegate;

// The options dialog's editor of the user menus: one row per menu with its entries below. Commands dragged from
// the dialog's command tree (standard item-model drag data, the entry name in Qt::WhatsThisRole) are inserted
// where they are dropped; an entry dragged off the tree leaves its menu at once, so dropping it elsewhere deletes
// it. Edits the dialog's working menus. Main thread only.
class RCustomMenuTree : public RDragEditTree
{
    Q_OBJECT

public:
    static constexpr const char* kMoveMime = "custom/custommenudragdropaction";
    static constexpr const char* kChildrenMark = "+++";

    explicit RCustomMenuTree(QWidget* parent = nullptr);
    ~RCustomMenuTree() override;

    void SetCustomMenus(RCustomMenuList* list);
    void Refresh();
    void ClearDragDrop();
    static bool IsTopLevelItem(const QModelIndex& index);
    static bool IsSubMenuItem(const QModelIndex& index);
    static RCustomMenuRecord* RecordOf(const QModelIndex& index);

    RCustomMenuList* customMenus = nullptr;
    int dropPosition = -1; // 0 above dropIndex, 1 below it, 2 into it (a submenu)
    QModelIndex dropIndex;
    std::unique_ptr<RCustomMenu> dragMenu; // the children of a dragged submenu

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RCustomMenuTreeModel* fModel;
    RTreeCustomMenuDelegate* fDelegate;
};
