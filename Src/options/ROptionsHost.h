#pragma once

#include <QMessageBox>

class QString;
class QWidget;
class TFormEdit;

// What the options dialog and its pages ask of the main window, which installs itself at start-up
// (TFormOptions::SetHost).
class ROptionsHost
{
public:
    virtual ~ROptionsHost() = default;
    // Removes the custom screen scale factors from the environment, so that a restarted program starts without.
    virtual void ClearCustomScaleFactors() = 0;
    // Gives the document another profile when its own no longer suits it.
    virtual void CheckValidInterface(TFormEdit* document) = 0;
    // A list entry (by its kind and stored name) was renamed or dropped: its toolbar, custom-menu and shortcut
    // references follow.
    virtual void RenameListAction(int kind, const QString& oldName, const QString& newName) = 0;
    virtual void DeleteListAction(int kind, const QString& name) = 0;
    // The window whose direct child actions are the commands that get shortcuts, toolbar buttons and menu entries.
    virtual QWidget* CommandWindow() { return nullptr; }
    // The commands take the configuration's shortcut records.
    virtual void ApplyHotkeys() = 0;
    // The window's toolbars follow the configuration's layouts; all rebuilds the unchanged ones too.
    virtual void ApplyToolbars(int all) = 0;
    // The window's user menus are rebuilt from the configuration's; all rebuilds the unchanged ones too.
    virtual void ApplyCustomMenus(int all) = 0;
    // A question with a "do not ask again" box (its state written back to check); returns the role of the button
    // that closed it. Without a window to ask in, the first button answers.
    virtual int AskWithCheckBox(QMessageBox::Icon, const QString&, const QString&, int*, const QString&, int role1,
                                const QString&, int)
    {
        return role1;
    }
    // The file dialog filter of a list kind's files: 3 scripts, 4 templates, 6 syntax definitions.
    virtual QString GetListFileFilter(int kind) = 0;
    // Opens the manager of recovery files: 102 the auto-recovery files, 103 the changes kept for later.
    virtual void ShowManageRecoveryDialog(int mode) = 0;

    // The window that installed itself; null without one (tests, and before start-up installs it).
    static ROptionsHost* Installed() { return fInstalled; }
    static void Install(ROptionsHost* host) { fInstalled = host; }

private:
    static inline ROptionsHost* fInstalled = nullptr;
};
