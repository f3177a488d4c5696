#pragma once

#include "RInstalledRecordViewer.h"
#include "ROptionsCommandsHost.h"
#include "ROptionsHost.h"
#include "ROptionsThemeHost.h"

class TFormZyqEd;

// The main window as the options dialog and the commands that open it reach it. Registered by the window for its
// lifetime. Main thread only.
class RMainOptionsHost : public ROptionsHost,
                         public ROptionsThemeHost,
                         public RInstalledRecordViewer,
                         public ROptionsCommandsHost
{
public:
    explicit RMainOptionsHost(TFormZyqEd* window) : fWindow(window) {}

    void ClearCustomScaleFactors() override;
    void CheckValidInterface(TFormEdit* document) override;
    void ShowManageRecoveryDialog(int mode) override;
    QString GetListFileFilter(int kind) override;
    // The repository dialog's view-installed command: type 1 scripts, else templates.
    void ShowInstalledRecord(int type, const QString& filename) override;
    // The dialog renames and drops the entries of its own working shortcuts and toolbars; the configuration's
    // records change only when those are written back on OK.
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}
    QWidget* CommandWindow() override;
    void ApplyHotkeys() override;
    void ApplyToolbars(int all) override;
    void ApplyCustomMenus(int all) override;
    int AskWithCheckBox(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                        const QString& label1, int role1, const QString& label2, int role2) override;

    void ApplyTheme(int repaint) override;
    void ApplySyntaxStyles() override;
    int ChangeTheme(const QString& name) override;
    void SaveAppWorkspace() override;

    void ShowOptionsPage(int page, const QString& subgroup, const QString& highlighter, int highlighterFlags) override;
    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SwitchOnHighlight(const QString& name) override;

private:
    TFormZyqEd* fWindow;
};
