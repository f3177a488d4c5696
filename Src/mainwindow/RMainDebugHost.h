#pragma once

#include "RDebugCommandsHost.h"

class TFormZyqEd;

// The main window as the debugger's commands see it: the current document, the interpreter thread's run, the open
// road, the run menus and the debugger's panels.
class RMainDebugHost : public RDebugCommandsHost
{
public:
    explicit RMainDebugHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    RCompile* CurrentRun() override;
    bool IsRunning() override;
    RProgress* RunProgress() override;
    void RunSource(int kind, int stepMode) override;
    TFormEdit* FindDocument(const QString& fileName) override;
    int OpenFile(const QString& fileName, int kind) override;
    void SelectDocument(TFormEdit* document, int force) override;
    int IsDebugEnabled() override;
    void SetDebugEnabled(int enabled) override;
    void UpdateDebugMenu() override;
    void UpdateRunMenus() override;
    void UpdateFloatingFileBars() override;
    void RefreshVariables() override;
    void RefreshBreakpoints() override;
    void RefreshDebugPanels(RCompile* stopped) override;
    bool AskDeleteAllBreakpoints() override;
    void ReturnFocus() override;

private:
    TFormZyqEd* fWindow;
};
