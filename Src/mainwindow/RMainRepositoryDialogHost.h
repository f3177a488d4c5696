#pragma once

#include "RRepositoryDialogHost.h"

class TFormZyqEd;

// The main window's side of the repository dialog, registered with TFormRepository::SetHost at start-up.
class RMainRepositoryDialogHost : public RRepositoryDialogHost
{
public:
    explicit RMainRepositoryDialogHost(TFormZyqEd* window) : fWindow(window) {}

    void ShowRepositoryFile(const QString& filename) override;
    void AllocateCompareDialog() override;
    void UpdateMenuTemplates(int rebuild) override;
    void UpdateMenuScripts(int rebuild) override;
    int CheckForRepositoryUpdate(int force) override;
    int CheckForRepositoryNewRecords() override;
    void ShowRepositoryDialog(int page, const RChangeRecord* record) override;

private:
    TFormZyqEd* fWindow;
};
