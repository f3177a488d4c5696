#pragma once

#include "RTypes.h"

class TFormOutputCompare;

// The compare results panel, null until its dock is built.
extern TFormOutputCompare* FormOutputCompare;

// The compare results panel as the main window reaches it. Main thread only.
class TFormOutputCompare
{
public:
    virtual ~TFormOutputCompare();
    virtual void RefreshIfVisible() = 0;
    // Makes the difference at position the current row when the panel shows.
    virtual void UpdateComparePositionIfVisible(Rint64 position) = 0;
};
