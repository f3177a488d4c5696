#pragma once

#include "ROptionsHost.h"

class TFormZyqEd;

// The main window as the options dialog reaches it. Registered by the window for its lifetime. Main thread only.
class RMainOptionsHost : public ROptionsHost
{
public:
    explicit RMainOptionsHost(TFormZyqEd* window) : fWindow(window) {}

    void ClearCustomScaleFactors() override;
    void CheckValidInterface(TFormEdit* document) override;
    void ShowManageRecoveryDialog(int mode) override;
    // Toolbar, custom-menu and shortcut records do not name list entries until the Toolbars, Menus and Shortcuts
    // pages exist; those pages make these follow.
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}

private:
    TFormZyqEd* fWindow;
};
