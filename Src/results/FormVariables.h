#pragma once

#include "RTypes.h"

class TFormVariables;

// The Variables panel, null until its dock is built.
extern TFormVariables* FormVariables;

// The Variables panel as the main window reaches it. Main thread only.
class TFormVariables
{
public:
    enum
    {
        kDocumentGrid = 0,
        kPanelGrid = 1
    };

    virtual ~TFormVariables();
    // Where the active document's template results are shown: kDocumentGrid or kPanelGrid; with show, that place
    // is shown and raised.
    virtual int DetermineWhichTemplateGrid(int show) = 0;
    // Selects the variable at the position (and sub-position) in the panel; with showStatus it is named in the
    // status bar. 0 found, -1 none there.
    virtual int JumpToTemplateVariable(Rint64 position, int subPos, int showStatus) = 0;
};
