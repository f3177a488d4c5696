#pragma once

#include "RRunEngineHost.h"

class TFormZyqEd;

// The main window as the run engine sees it: the bridge's receivers, the documents, the run menus and the exit.
class RMainRunHost : public RRunEngineHost
{
public:
    explicit RMainRunHost(TFormZyqEd* window) : fWindow(window) {}

    RCompileWindowLink* WindowLink() override;
    ROutputPanelLink* OutputPanel() override;
    RFile* FindOpenFile(const QString& fileName) override;
    void SelectDocument(TFormEdit* document) override;
    void CheckInterface(TFormEdit* document) override;
    void SaveFocus() override;
    int IsDebugEnabled() override;
    QString StopKeyText() override;
    void UpdateRunMenus() override;
    void RefreshResultsPanels() override;
    void ReportFailedRun() override;
    void QueueDrained() override;
    void EndProgram(bool ask) override;

private:
    TFormZyqEd* fWindow;
};
