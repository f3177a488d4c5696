#pragma once

#include "RToolsCommandsHost.h"

class TFormZyqEd;

// The main window as the Tools menu's commands see it: the current document, the dialogs' parent, the focus around
// them, the Tools menu's states, the output panels' docks, the calculator
// document and the profile that shows a converted document.
class RMainToolsHost : public RToolsCommandsHost
{
public:
    explicit RMainToolsHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void UpdateMenu() override;
    void ShowOutput(int index) override;
    void RefreshOutput(int index) override;
    TFormEdit* FindCalculator() override;
    bool NewCalculatorDocument() override;
    void SelectDocument(TFormEdit* document) override;
    bool BaseConverterChecked() override;
    void ShowInCharSet(TFormEdit* document, RCharSet* set, int endian) override;
    void UpdateStatusBar() override;

private:
    TFormZyqEd* fWindow;
};
