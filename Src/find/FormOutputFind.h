#pragma once

#include "RTypes.h"

class TFormOutputFind;

// The Find Results panel, null until its dock is built.
extern TFormOutputFind* FormOutputFind;

// The Find Results panel as the main window's commands reach it. Main thread only.
class TFormOutputFind
{
public:
    virtual ~TFormOutputFind();
    virtual void Refresh() = 0;
    virtual void RefreshIfVisible() = 0;
    virtual void FocusGrid() = 0;
    // Makes the hit at position the current row when the panel shows.
    virtual void UpdateFindPositionIfVisible(Rint64 position) = 0;
    // Clears the active document's find results ("Cleared find.").
    virtual void on_ActionClear_triggered() = 0;
};
