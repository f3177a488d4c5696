#include "RWindowPlacement.h"

#include "RFrameWindow.h"
#include "RSettingsStream.h"
#include "RTypes.h"

#include <QAction>
#include <QDockWidget>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

QList<QScreen*> Screens()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::screens()
                                                                        : QList<QScreen*>();
}

QDockWidget* DockOf(QWidget* widget)
{
    return widget ? qobject_cast<QDockWidget*>(widget->parentWidget()) : nullptr;
}

// Centre of the reference along one axis minus half the window, on 64-bit sums as the window system
// coordinates of two large rectangles may overflow an int.
int CenteredEdge(int refLow, int refHigh, int winLow, int winHigh)
{
    return int((Rint64(refLow) + refHigh) / 2 - (Rint64(winHigh) - winLow) / 2);
}

void SaveSorting(QHeaderView* header, int* sortState)
{
    if (!header || !sortState || !header->isSortIndicatorShown())
        return;
    *sortState = header->sortIndicatorSection();
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        *sortState |= R_SortDescending;
}

Qt::SortOrder SortOrderOf(int sortState)
{
    return (sortState & R_SortDescending) ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

int R_FindMonitorForRect(const QRect& rect, const QList<QRect>& monitors)
{
    int best = -1;
    Rint64 bestArea = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        if (!rect.intersects(monitors[i]))
            continue;
        const QRect overlap = rect.intersected(monitors[i]);
        const Rint64 area = Rint64(overlap.width()) * overlap.height();
        if (best < 0 || area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

int R_FindMonitorForForm(const QRect& rect)
{
    QList<QRect> areas;
    for (QScreen* screen : Screens())
        areas.append(screen->availableGeometry());
    return R_FindMonitorForRect(rect, areas);
}

QRect R_CenterRectOnMonitor(const QRect& window, const QRect& monitor)
{
    QRect result;
    if (monitor.width() >= window.width()) {
        result.setLeft(monitor.left() + (monitor.width() - window.width()) / 2);
        result.setWidth(window.width());
    } else {
        result.setLeft(monitor.left());
        result.setWidth(monitor.width());
    }
    if (monitor.height() >= window.height()) {
        result.setTop(monitor.top() + (monitor.height() - window.height()) / 2);
        result.setHeight(window.height());
    } else {
        result.setTop(monitor.top());
        result.setHeight(monitor.height());
    }
    return result;
}

void R_SetWindowCentered(QWidget* window)
{
    if (!window)
        return;
    const QList<QScreen*> screens = Screens();
    if (screens.isEmpty())
        return;
    int monitor = R_FindMonitorForForm(window->geometry());
    if (monitor < 0)
        monitor = 0;
    window->setGeometry(R_CenterRectOnMonitor(window->geometry(), screens[monitor]->geometry()));
}

void R_SetWindowCentered(QWidget* window, QWidget* reference)
{
    if (!window)
        return;
    const QRect w = window->geometry();
    const QRect r = dynamic_cast<RFrameWindow*>(reference) ? reference->geometry() : w;
    const int left = CenteredEdge(r.left(), r.right(), w.left(), w.right());
    const int top = CenteredEdge(r.top(), r.bottom(), w.top(), w.bottom());
    window->setGeometry(QRect(left, top, w.width(), w.height()));
}

void R_SetDialogDisplayPosition(QWidget* dialog)
{
    if (!dialog || !dialog->parentWidget())
        return;
    QWidget* parent = dialog->parentWidget();
    const QRect r = dynamic_cast<RFrameWindow*>(parent) ? parent->geometry() : dialog->geometry();
    // Before the first show the dialog sits at 0, 0; measuring its size alone gives the same for one already placed.
    const QRect own(QPoint(0, 0), dialog->size());
    dialog->move(QPoint(CenteredEdge(r.left(), r.right(), own.left(), own.right()),
                        CenteredEdge(r.top(), r.bottom(), own.top(), own.bottom())));
}

void R_CheckWindowPosition(QWidget* window)
{
    if (window && R_FindMonitorForForm(window->geometry()) < 0)
        R_SetWindowCentered(window);
}

void R_CheckWindowOnScreen(QWidget* window, bool keepLeft, QWidget* anchor)
{
    if (!window)
        return;
    QRect w = window->geometry();
    const QRect probe = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : w;
    const int monitor = R_FindMonitorForForm(probe);
    if (monitor >= 0) {
        const QRect s = Screens()[monitor]->geometry();
        bool moved = false;
        if (w.top() < s.top()) {
            w.moveTop(s.top());
            moved = true;
        }
        if (w.right() > s.right()) {
            w.moveRight(s.right());
            if (keepLeft && w.left() < s.left())
                w.moveLeft(s.left());
            moved = true;
        } else if (keepLeft && w.left() < s.left()) {
            w.moveLeft(s.left());
            moved = true;
        }
        if (moved)
            window->setGeometry(w);
    }
    R_CheckWindowPosition(window);
}

void R_CheckFontSize(QWidget*) {}

void R_FixupHeaderFonts(QHeaderView*, const QFont&, int) {}

void R_FixFlickerStart(QWidget*) {}

void R_FixFlickerEnd(QWidget*) {}

void R_DockUpdateActions(QWidget* widget, QAction* allowDocking, QAction* alwaysOnTop)
{
    QDockWidget* dock = DockOf(widget);
    if (!dock)
        return;
    if (allowDocking)
        allowDocking->setChecked(dock->allowedAreas() == Qt::AllDockWidgetAreas);
    if (alwaysOnTop)
        alwaysOnTop->setChecked(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void R_DockSetAllowDocking(QWidget* widget, bool allow)
{
    QDockWidget* dock = DockOf(widget);
    if (!dock)
        return;
    if (allow) {
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        return;
    }
    if (!dock->isFloating())
        dock->setFloating(true);
    dock->setAllowedAreas(Qt::NoDockWidgetArea);
}

void R_DockWriteStatus(FILE* f, QWidget* widget, int)
{
    QDockWidget* dock = DockOf(widget);
    R_WriteInt(!dock || dock->allowedAreas() == Qt::AllDockWidgetAreas ? 1 : 0, f);
}

void R_DockReadStatus(FILE* f, QWidget* widget, int, bool skip)
{
    int status = 1;
    R_ReadInt(&status, f);
    if (!skip)
        R_DockSetAllowDocking(widget, status != 0);
}

void R_SaveHeaderWidths(QHeaderView* header, int* widths, int count)
{
    if (!header || !widths)
        return;
    const int n = std::min(count, header->count());
    for (int i = 0; i < n; ++i)
        widths[i] = header->sectionSize(i);
}

void R_ApplyHeaderWidths(QHeaderView* header, const int* widths, int totalWidth, int count)
{
    if (!header || !widths)
        return;
    const int n = std::min(count, header->count());
    Rint64 sum = 0;
    for (int i = 0; i < n; ++i) {
        if (widths[i] > 0)
            sum += widths[i];
    }
    const Rint64 rest = totalWidth - sum - 20;
    for (int i = 0; i < n; ++i) {
        if (widths[i] >= 0)
            header->resizeSection(i, widths[i]);
        else if (rest >= 0)
            header->resizeSection(i, int(rest));
    }
}

void R_SaveTableSorting(QTableView* view, int* sortState)
{
    if (view)
        SaveSorting(view->horizontalHeader(), sortState);
}

void R_ApplyTableSorting(QTableView* view, int sortState)
{
    if (view && view->horizontalHeader()->isSortIndicatorShown())
        view->sortByColumn(sortState & ~R_SortDescending, SortOrderOf(sortState));
}

void R_SaveTableSorting(QTreeView* view, int* sortState)
{
    if (view)
        SaveSorting(view->header(), sortState);
}

void R_ApplyTableSorting(QTreeView* view, int sortState)
{
    if (view && view->header()->isSortIndicatorShown())
        view->sortByColumn(sortState & ~R_SortDescending, SortOrderOf(sortState));
}

void R_SaveSplitterWidths(QSplitter* splitter, int* sizes, int count)
{
    if (!splitter || !sizes)
        return;
    const QList<int> current = splitter->sizes();
    const int n = std::min<int>(count, current.size());
    for (int i = 0; i < n; ++i)
        sizes[i] = current[i];
}

void R_ApplySplitterWidths(QSplitter* splitter, const int* sizes, int totalSize, int count)
{
    if (!splitter || !sizes)
        return;
    QList<int> result = splitter->sizes();
    const int n = std::min<int>(count, result.size());
    Rint64 sum = 0;
    for (int i = 0; i < n; ++i) {
        if (sizes[i] > 0)
            sum += Rint64(sizes[i]) + splitter->handleWidth();
    }
    const Rint64 rest = totalSize - sum;
    for (int i = 0; i < n; ++i) {
        if (sizes[i] >= 0)
            result[i] = sizes[i];
        else if (rest >= 0)
            result[i] = int(rest);
    }
    splitter->setSizes(result);
}

int R_WriteFont(const QFont& font, FILE* f)
{
    R_WriteString(font.toString(), f);
    return 0;
}

int R_ReadFont(QFont* font, FILE* f)
{
    QString text;
    R_ReadString(&text, f);
    QFont parsed;
    if (!parsed.fromString(text))
        return -1;
    if (font)
        *font = parsed;
    return 0;
}
