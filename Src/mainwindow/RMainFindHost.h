#pragma once

#include "RFindCommandsHost.h"

class TFormZyqEd;

// The main window as the find and go-to commands see it: the current document and the window's bars.
class RMainFindHost : public RFindCommandsHost
{
public:
    explicit RMainFindHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    TFormFindBar* FindBar() override;
    TFormGotoBar* GotoBar() override;
    void ShowBar(QWidget* bar) override;
    void HideBar() override;

private:
    TFormZyqEd* fWindow;
};
