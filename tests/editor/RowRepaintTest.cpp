// Repaints the row model schedules on the widget; the geometry itself is tested on RRowLayout.

#include "EditorViewFixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class RowRepaint : public EditorView
{
};

TEST_F(RowRepaint, EmptyOrHiddenRangesScheduleNothing)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->show();
    QCoreApplication::processEvents();
    fEditor->SetScrollY(100, 0, 1, 0, 1);
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    fEditor->installEventFilter(&counter);
    fEditor->InvalidateRange(1600, 1600);
    fEditor->InvalidateRange(0, 16 * 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    fEditor->InvalidateRange(16 * 101, 16 * 102);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    fEditor->removeEventFilter(&counter);
}

} // namespace
