#pragma once

#include "RWelcomeHost.h"

class TFormZyqEd;

// The main window's side of the welcome wizard, registered with TFormWelcome::SetHost at start-up.
class RMainWelcomeHost : public RWelcomeHost
{
public:
    explicit RMainWelcomeHost(TFormZyqEd* window) : fWindow(window) {}

    void ApplyTheme() override;
    void ApplyInterface(RInterface* profile) override;
    void UpdateTabsLocation() override;

private:
    TFormZyqEd* fWindow;
};
