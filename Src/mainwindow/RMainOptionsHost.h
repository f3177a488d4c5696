#pragma once

#include "ROptionsHost.h"
#include "ROptionsThemeHost.h"

class TFormZyqEd;

// The main window as the options dialog reaches it. Registered by the window for its lifetime. Main thread only.
class RMainOptionsHost : public ROptionsHost, public ROptionsThemeHost
{
public:
    explicit RMainOptionsHost(TFormZyqEd* window) : fWindow(window) {}

    void ClearCustomScaleFactors() override;
    void CheckValidInterface(TFormEdit* document) override;
    // Toolbar, custom-menu and shortcut records do not name list entries until the Toolbars, Menus and Shortcuts
    // pages exist; those pages make these follow.
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}

    void ApplyTheme(int repaint) override;
    void ApplySyntaxStyles() override;
    int ChangeTheme(const QString& name) override;
    void SaveAppWorkspace() override;

private:
    TFormZyqEd* fWindow;
};
