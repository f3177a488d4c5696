#pragma once

#include "RDragEditTree.h"

class RToolBarList;
class RToolbarTreeModel;
class RTreeToolbarDelegate;

// The options dialog's toolbar editor: one row per layout, its name and a preview of its entries. Commands dragged
// from the dialog's command tree (standard item-model drag data, the entry name in Qt::WhatsThisRole) are inserted
// where they are dropped; an entry dragged off a preview leaves it at once, so dropping it elsewhere deletes it.
// Edits the dialog's working layouts. Main thread only.
class RToolBarTree : public RDragEditTree
{
    Q_OBJECT

public:
    static constexpr const char* kMoveMime = "custom/toolbardragdropaction";

    explicit RToolBarTree(QWidget* parent = nullptr);
    ~RToolBarTree() override;

    void SetToolBars(RToolBarList* list);
    RToolBarList* GetToolBars() const { return toolBars; }
    void CalculateTextWidth();
    void Refresh();
    void ClearDragDrop();
    // The entry name a drop carries; empty when the data holds neither kind or the first item has no name.
    static QString DroppedName(const QMimeData* data);

    RToolBarList* toolBars = nullptr;
    int textWidth = 100;
    int dropToolBar = -1;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    RToolbarTreeModel* fModel;
    RTreeToolbarDelegate* fDelegate;
};
