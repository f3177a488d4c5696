#pragma once

#include <QList>
#include <QRect>
#include <cstdio>

class QAction;
class QFont;
class QHeaderView;
class QSplitter;
class QTableView;
class QTreeView;
class QWidget;

// Placement of dialogs, panels and floating windows, and the layout state that forms keep as plain integers in
// their option records. Geometry is QWidget::geometry() throughout; for an RFrameWindow that is the whole frame.
// Main thread only.

// Index in QGuiApplication::screens() of the screen whose available geometry overlaps the rectangle most (the
// earlier one on a tie), or -1 when it overlaps none.
int R_FindMonitorForForm(const QRect& rect);
// The same choice over the given monitor areas.
int R_FindMonitorForRect(const QRect& rect, const QList<QRect>& monitors);
// The window's rectangle centred on the monitor, shrunk to the monitor's width or height where it is larger.
QRect R_CenterRectOnMonitor(const QRect& window, const QRect& monitor);

// Centres the window on its monitor (the first screen when it is on none), shrinking it to fit.
void R_SetWindowCentered(QWidget* window);
// Centres the window, keeping its size, on a reference that is an RFrameWindow; any other reference (or null)
// leaves the window where it is.
void R_SetWindowCentered(QWidget* window, QWidget* reference);
// For a dialog not shown yet: centres it on its parent when the parent is an RFrameWindow. No parent: no move.
void R_SetDialogDisplayPosition(QWidget* dialog);
// Centres the window on the first screen when it lies on no monitor.
void R_CheckWindowPosition(QWidget* window);
// Moves a window that sticks out above or to the right of its monitor back in (with keepLeft also out of the
// left edge; the bottom is never corrected), then R_CheckWindowPosition. The monitor is the window's own, or the
// anchor's when an anchor widget is given.
void R_CheckWindowOnScreen(QWidget* window, bool keepLeft, QWidget* anchor);

// Hooks around font set-up and layout changes; nothing to do on this platform.
void R_CheckFontSize(QWidget* widget);
void R_FixupHeaderFonts(QHeaderView* header, const QFont& font, int flags);
void R_FixFlickerStart(QWidget* widget);
void R_FixFlickerEnd(QWidget* widget);

// Dock panels. `widget` is the panel's content, whose parent is the QDockWidget; any other widget is ignored.
// Docking allowed means all dock areas; refused, the panel floats and may dock nowhere.
void R_DockUpdateActions(QWidget* widget, QAction* allowDocking, QAction* alwaysOnTop);
void R_DockSetAllowDocking(QWidget* widget, bool allow);
// The dock status is one 32-bit int: 1 docking allowed (also written for a widget in no dock), 0 float only.
void R_DockWriteStatus(FILE* f, QWidget* widget, int unused);
// Reads the status and applies it unless skip is set; a status missing at the end of the file allows docking.
void R_DockReadStatus(FILE* f, QWidget* widget, int unused, bool skip);

// Column widths: one entry per section; a negative entry takes what the others leave of totalWidth (less 20
// for the frame and scroll bar), or keeps its size when nothing is left.
void R_SaveHeaderWidths(QHeaderView* header, int* widths, int count);
void R_ApplyHeaderWidths(QHeaderView* header, const int* widths, int totalWidth, int count);

// Sort state: the sort column, plus 0x1000 for descending order. Views whose header shows no sort indicator
// are neither read nor changed.
constexpr int R_SortDescending = 0x1000;
void R_SaveTableSorting(QTableView* view, int* sortState);
void R_ApplyTableSorting(QTableView* view, int sortState);
void R_SaveTableSorting(QTreeView* view, int* sortState);
void R_ApplyTableSorting(QTreeView* view, int sortState);

// Splitter sizes: one entry per pane; a negative entry takes what the others and their handles leave of
// totalSize, or keeps its size when nothing is left.
void R_SaveSplitterWidths(QSplitter* splitter, int* sizes, int count);
void R_ApplySplitterWidths(QSplitter* splitter, const int* sizes, int totalSize, int count);

// A font as its QFont::toString text. R_ReadFont returns -1 and leaves the font alone when the text describes
// no font; both return 0 otherwise.
int R_WriteFont(const QFont& font, FILE* f);
int R_ReadFont(QFont* font, FILE* f);
