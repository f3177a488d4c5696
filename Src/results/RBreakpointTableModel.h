#pragma once

#include "RPanelTableModel.h"

class TFormBreakpoints;

// The breakpoints panel's one column: a row per breakpoint of the active document, by line; one empty row when
// there is no document or it never had breakpoints. The panel answers every cell. Main thread only.
class RBreakpointTableModel : public RPanelTableModel<TFormBreakpoints>
{
    Q_OBJECT

public:
    explicit RBreakpointTableModel(TFormBreakpoints* panel);
};
