#pragma once

#include <QPixmap>
#include <QPointer>

class QPoint;
class QWidget;
class RTabBar;
class RTabWidget;

// A tab carried out of its bar: shows the tab's image as the cursor, feeds drag enter, move and leave to the tab
// group or bar under the pointer, and on release drops the tab there or tears it off into a new window. Made and
// deleted by the bar; while it lives it holds one override cursor and the title-bar masks are off. Main thread.
class RDragTab
{
public:
    RDragTab(QWidget* source, const QPixmap& pixmap, int startX, int dragX);
    ~RDragTab();
    RDragTab(const RDragTab&) = delete;
    RDragTab& operator=(const RDragTab&) = delete;

    // Points in screen coordinates. 1 when the pointer is back over the source bar.
    int MouseMove(const QPoint& globalPos);
    int MouseRelease(const QPoint& globalPos);
    bool IsStartingWidget(QWidget* widget) const;
    void ClearTargetWidget();

    // The bar's drag state given at construction, taken back when the drag returns to the bar.
    int StartX() const { return fStartX; }
    int DragX() const { return fDragX; }
    int IsDropPossible() const { return fDropPossible; }

private:
    QPointer<QWidget> fSource;
    QPointer<RTabWidget> fTargetTabWidget;
    QPointer<RTabBar> fTargetTabBar;
    QPixmap fPixmap;
    int fCursorSet = 0;
    int fStartX;
    int fDragX;
    int fTearOffAllowed;
    int fDropPossible = 1;
};
