#pragma once

#include "RPanelTableModel.h"

class TFormOutputHistogram;

// The histogram panel's rows: the active document's buckets, read through the panel on every paint; it keeps
// nothing of its own. Main thread only.
class RHistogramTableModel : public RPanelTableModel<TFormOutputHistogram>
{
    Q_OBJECT

public:
    explicit RHistogramTableModel(TFormOutputHistogram* panel);
};
