#pragma once

#include "RHelpCommandsHost.h"

class TFormZyqEd;

// The main window as the Help menu's commands see it: the about box over it, the help of its current document or
// functions panel.
class RMainHelpHost : public RHelpCommandsHost
{
public:
    explicit RMainHelpHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowAbout() override;
    bool ShowContextHelp() override;

private:
    TFormZyqEd* fWindow;
};
