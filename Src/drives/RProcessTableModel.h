#pragma once

#include "RPanelTableModel.h"

class TFormOutputProcess;

// The process panel's rows: the heaps of the active document's process (one empty row without one), read
// through the panel on every paint; it keeps nothing of its own. Main thread only.
class RProcessTableModel : public RPanelTableModel<TFormOutputProcess>
{
    Q_OBJECT

public:
    explicit RProcessTableModel(TFormOutputProcess* panel);
};
