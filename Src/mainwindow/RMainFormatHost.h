#pragma once

#include "RFormatCommandsHost.h"

class TFormZyqEd;

// The main window as the Format commands see it: the current document, the focus after a menu command, and the
// beautify dialog under the frame window.
class RMainFormatHost : public RFormatCommandsHost
{
public:
    explicit RMainFormatHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    void ReturnFocus() override;
    TFormBeautify* MakeBeautifyDialog() override;

private:
    TFormZyqEd* fWindow;
};
