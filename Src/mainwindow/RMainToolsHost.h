#pragma once

#include "RToolsCommandsHost.h"

class TFormZyqEd;

// The main window as the Tools menu's commands see it: the current document, the dialogs' parent, the focus around
// them and the Tools menu's states.
class RMainToolsHost : public RToolsCommandsHost
{
public:
    explicit RMainToolsHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void UpdateMenu() override;

private:
    TFormZyqEd* fWindow;
};
