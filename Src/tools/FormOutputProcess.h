#pragma once

#include "RTypes.h"

class TFormOutputProcess;

// The process heap panel, null until its dock is built.
extern TFormOutputProcess* FormOutputProcess;

// The process heap panel as the main window reaches it. Main thread only.
class TFormOutputProcess
{
public:
    virtual ~TFormOutputProcess();
    // Makes the heap at position the current row when the panel shows.
    virtual void UpdateProcessPositionIfVisible(Rint64 position) = 0;
};
