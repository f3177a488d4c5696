#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QTreeView>

class QMimeData;

// What the options dialog's toolbar and menu editors share: the drag start point, auto-scroll near the edges while
// a drag rests there, and the entry name of a command dragged from the dialog's command trees. Main thread only.
class RDragEditTree : public QTreeView
{
    Q_OBJECT

public:
    static constexpr const char* kItemModelMime = "application/x-qabstractitemmodeldatalist";

    explicit RDragEditTree(QWidget* parent = nullptr);

    // (Re)starts the 50 ms ticks; each tick near an edge scrolls one unit more than the last (two sideways).
    void StartAutoScroll();
    void StopAutoScroll();
    void DoAutoScroll();
    // The Qt::WhatsThisRole text of the first item of standard item-model drag data; empty when it holds none.
    static QString ItemModelName(const QMimeData* data);

    QBasicTimer scrollTimer;
    int scrollSteps = 0;
    QPoint pressPos;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
};
