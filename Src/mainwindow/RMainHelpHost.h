#pragma once

#include "RHelpCommandsHost.h"

class TFormZyqEd;

// The main window as the Help menu's commands see it: the about box over it.
class RMainHelpHost : public RHelpCommandsHost
{
public:
    explicit RMainHelpHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowAbout() override;

private:
    TFormZyqEd* fWindow;
};
