#pragma once

#include "RRepositoryCommandsHost.h"

class TFormZyqEd;

// The main window as the repository's commands see it: the dialog's parent, the focus around it, the welcome page,
// opening a file and the update clock.
class RMainRepositoryHost : public RRepositoryCommandsHost
{
public:
    explicit RMainRepositoryHost(TFormZyqEd* window) : fWindow(window) {}

    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void ShowWelcomePageLater() override;
    void OpenFile(const QString& fileName, bool readOnly) override;
    QDateTime Now() override;

private:
    TFormZyqEd* fWindow;
};
