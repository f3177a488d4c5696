#pragma once

#include "RPanelTableModel.h"

class TFormOutputChecksum;

// The checksum panel's rows: the active document's results, read through the panel on every paint; it keeps
// nothing of its own. Main thread only.
class RChecksumTableModel : public RPanelTableModel<TFormOutputChecksum>
{
    Q_OBJECT

public:
    explicit RChecksumTableModel(TFormOutputChecksum* panel);
};
