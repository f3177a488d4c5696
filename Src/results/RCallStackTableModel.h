#pragma once

#include "RPanelTableModel.h"

class TFormCallStack;

// The call stack panel's one column: a row per frame of the stopped run, innermost first, then the main program;
// one empty row without a stopped run. The panel answers every cell. Main thread only.
class RCallStackTableModel : public RPanelTableModel<TFormCallStack>
{
    Q_OBJECT

public:
    explicit RCallStackTableModel(TFormCallStack* panel);
};
