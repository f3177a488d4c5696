#pragma once

#include "RResultRelaysHost.h"

class TFormZyqEd;

// The main window as the result-panel relays see it: its docks, and the compare and process panels of the rooms
// above the find room.
class RMainResultRelaysHost : public RResultRelaysHost
{
public:
    explicit RMainResultRelaysHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowDock(QDockWidget* dock) override;
    void RefreshCompare() override;
    void MarkComparePosition(Rint64 position) override;
    void MarkProcessPosition(Rint64 position) override;

private:
    TFormZyqEd* fWindow;
};
