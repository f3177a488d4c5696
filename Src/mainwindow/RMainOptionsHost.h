#pragma once

#include "ROptionsHost.h"

class TFormZyqEd;

// The main window as the options dialog reaches it. Registered by the window for its lifetime. Main thread only.
class RMainOptionsHost : public ROptionsHost
{
public:
    explicit RMainOptionsHost(TFormZyqEd* window) : fWindow(window) {}

    void ClearCustomScaleFactors() override;
    void CheckValidInterface(TFormEdit* document) override;

private:
    TFormZyqEd* fWindow;
};
