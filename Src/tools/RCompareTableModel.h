#pragma once

#include "RPanelTableModel.h"

class TFormOutputCompare;

// The compare panel's rows: the active document's records, read through the panel on every paint; it keeps
// nothing of its own, so a million records cost no more than a screenful. Main thread only.
class RCompareTableModel : public RPanelTableModel<TFormOutputCompare>
{
    Q_OBJECT

public:
    explicit RCompareTableModel(TFormOutputCompare* panel);
};
