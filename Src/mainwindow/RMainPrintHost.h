#pragma once

#include "RPrintHost.h"

// The main window as printing sees it: the top-level window its dialogs belong to, and the cursor repair.
class RMainPrintHost : public RPrintHost
{
public:
    QWidget* Window() override;
    QRect WindowGeometry() override;
    void FixCursor() override;
};
