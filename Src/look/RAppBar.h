#pragma once

#include <QRect>
#include <initializer_list>

class QAction;
class QKeySequence;
class QTimer;
class QToolButton;
class QWidget;
class RLineEditPopup;

// What the bars above or below a document (select, go-to, find) share. Main thread only.

// A widget's rectangle in screen coordinates, where a bar's drop-down lists open.
QRect R_BarScreenRect(const QWidget* widget);

// A shortcut that belongs to the bar: application-wide while enabled, the button's default action. The bar enables
// it while it shows.
QAction* R_AddBarShortcut(QWidget* bar, const QKeySequence& key, QToolButton* button);

// The bar's top line and its fields' drop-down arrows in the theme's bar colours.
void R_ApplyBarLineTheme(QWidget* line, std::initializer_list<RLineEditPopup*> fields);

// One second of a bar's auto-hide clock: the idle time restarts while the bar is in use; once it reaches the
// configured delay, with auto-hide on, the timer stops and the bar hides.
void R_BarTimerTick(QWidget* bar, QTimer& timer, int& idleTime, bool inUse);
