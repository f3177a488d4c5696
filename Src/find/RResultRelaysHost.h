#pragma once

#include "RTypes.h"

class QDockWidget;

// What the result-panel relays need of the window above: its docks come and go with it, and the compare and
// process panels belong to rooms higher up. Main thread only.
class RResultRelaysHost
{
public:
    virtual ~RResultRelaysHost() = default;

    // Shows and raises the dock.
    virtual void ShowDock(QDockWidget* dock) = 0;
    // The compare panel: its rows again, or the row at position marked; nothing while it is missing or hidden.
    virtual void RefreshCompare() = 0;
    virtual void MarkComparePosition(Rint64 position) = 0;
    // The process heaps panel's row at position marked; nothing while it is missing or hidden.
    virtual void MarkProcessPosition(Rint64 position) = 0;
};
