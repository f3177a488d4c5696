#pragma once

#include "RPanelTableModel.h"

// The grid model of the Find in Files panel's rows: the panel's own results, one empty row when there is none. Cells
// are asked of the panel's cell routines for the cells the grid shows; the model keeps nothing. Main thread only.
class RFindInFilesTableModel : public RPanelTableModel<QObject>
{
    Q_OBJECT

public:
    explicit RFindInFilesTableModel(QObject* parent = nullptr);
};
