#pragma once

#include <QTreeView>

// A list of files whose rows show a name left of a split line and its folder right of it (RTreeViewFilesDelegate);
// the line is dragged with the mouse. A left click is reported on release, the Delete key as a request to remove
// the current row. Main thread only.
class RTreeView : public QTreeView
{
    Q_OBJECT

public:
    // The split line stays this far from the left edge and from the view's right edge.
    static constexpr int kMinSplit = 16;
    static constexpr int kRightGap = 20;
    // Half the width of the area around the line where a press starts a drag.
    static constexpr int kResizeSlack = 2;

    explicit RTreeView(QWidget* parent = nullptr);
    // Hover tracking, wheel focus, no eliding (the delegate elides), no root decoration, fixed header; shared
    // with RTreeWidget.
    static void ApplyLook(QTreeView* view);
    ~RTreeView() override;

    // 1 when the viewport point lies within kResizeSlack pixels of the split line.
    int IsMouseInResizeArea(const QPoint& point) const;
    // The split moved by a drag, kept off both edges of a view that wide.
    static int ClampSplit(int split, int viewWidth);

    // The split line's x in viewport pixels; the owner may set it (from a stored column width).
    int fSplitPosition = 125;
    bool IsResizing() const { return fResizing; }

signals:
    void leftClicked(const QModelIndex& index);
    void itemDeleted(const QModelIndex& index);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the pointer hovers, for owners that draw hover effects; cleared when it leaves.
    int fHoverRow = -1;
    int fHoverColumn = -1;
    int fHoverX = 0;
    int fHoverY = 0;
    bool fResizing = false;
    int fLastX = 0;
};
