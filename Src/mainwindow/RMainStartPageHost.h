#pragma once

#include "RStartPageHost.h"

class TFormZyqEd;

// The main window's side of the start page, registered with TFormStartup::SetHost at start-up.
class RMainStartPageHost : public RStartPageHost
{
public:
    explicit RMainStartPageHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowFile(const QString& name) override;
    void UpdateRecentFiles() override;
    void ClearRecentFiles() override;
    void ShowOptions(int page) override;
    void ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome) override;
    void ShowTutorial(int which) override;
    QWidget* GetMainWindow() override;

private:
    TFormZyqEd* fWindow;
};
