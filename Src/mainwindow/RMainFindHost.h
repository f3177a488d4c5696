#pragma once

#include "RFindCommandsHost.h"

class TFormZyqEd;

// The main window as the Search menu's commands see it: the current document, the parents of the bars and dialogs,
// the bars' place, the focus and the output docks.
class RMainFindHost : public RFindCommandsHost
{
public:
    explicit RMainFindHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* BarParent() override;
    QWidget* DialogParent() override;
    void ShowBar(QWidget* bar) override;
    void HideBar() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void FocusDocument() override;
    void ShowOutput(int index) override;

private:
    TFormZyqEd* fWindow;
};
