#pragma once

#include "RPrintHost.h"

// The main window as printing sees it: the top-level window its dialogs belong to, the cursor repair and the focus
// around the printing commands.
class RMainPrintHost : public RPrintHost
{
public:
    QWidget* Window() override;
    QRect WindowGeometry() override;
    void FixCursor() override;
    void SaveFocus() override;
    void ReturnFocus() override;
};
