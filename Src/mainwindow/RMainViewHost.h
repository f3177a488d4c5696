#pragma once

#include "RViewCommandsHost.h"

class TFormZyqEd;

// The main window as the View menu's editor commands see it: the current document, the focus after a command, the
// View menu's checks and the status bar.
class RMainViewHost : public RViewCommandsHost
{
public:
    explicit RMainViewHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    void ReturnFocus() override;
    void UpdateViewMenu(int rebuild) override;
    void UpdateStatus(StatusFields fields) override;

private:
    TFormZyqEd* fWindow;
};
