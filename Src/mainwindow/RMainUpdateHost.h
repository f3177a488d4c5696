#pragma once

#include "RUpdateCommandsHost.h"

class TFormZyqEd;

// The main window as the update checks see it: whether a dialog is in the way of a notice, and the focus after
// the menu command.
class RMainUpdateHost : public RUpdateCommandsHost
{
public:
    explicit RMainUpdateHost(TFormZyqEd* window) : fWindow(window) {}

    bool IsNoDialogActive() override;
    void ReturnFocus() override;

private:
    TFormZyqEd* fWindow;
};
