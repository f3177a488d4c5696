#pragma once

#include "RPanelTableModel.h"

// The grid model of the Find Results panel's rows: the active document's results through the panel's row index, one
// empty row when there is none. Cells are asked of the panel's cell routines for the cells the grid shows; the model
// keeps nothing. Main thread only.
class RFindTableModel : public RPanelTableModel<QObject>
{
    Q_OBJECT

public:
    explicit RFindTableModel(QObject* parent = nullptr);
};
