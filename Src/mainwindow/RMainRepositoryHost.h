#pragma once

#include "RRepositoryCommandsHost.h"

class TFormZyqEd;

// The main window as the repository's commands see it: the dialog's parent, the focus around it, the welcome page,
// opening a file, the update clock and the template menus and binding an installed template.
class RMainRepositoryHost : public RRepositoryCommandsHost
{
public:
    explicit RMainRepositoryHost(TFormZyqEd* window) : fWindow(window) {}

    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus(int again) override;
    void ShowWelcomePageLater() override;
    void OpenFile(const QString& fileName, bool readOnly) override;
    QDateTime Now() override;
    void TemplatesInstalled() override;
    void LoadTemplate(TFormEdit* window, RTemplate* record) override;

private:
    TFormZyqEd* fWindow;
};
