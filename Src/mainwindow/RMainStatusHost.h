#pragma once

#include "RStatusBarHost.h"

class TFormZyqEd;

// The main window as its status bar sees it: the field menus and the commands behind the fields, the syntax names,
// the insert modes and the clipboard in use, and the panels that follow the active document.
class RMainStatusHost : public RStatusBarHost
{
public:
    explicit RMainStatusHost(TFormZyqEd* window) : fWindow(window) {}

    QMenu* FieldMenu(int field) override;
    void FillFieldMenu(int field, QMenu* menu) override;
    void FieldClicked(int field) override;
    QString FieldShortcut(int field) override;
    QString SyntaxName(int id) override;
    int InsertMode(bool hex) override;
    int ClipboardIndex() override;
    void CursorShown(Rint64 position) override;
    void ProfileShown() override;
    QString RecoveryToolTip() override;
    void ReloadingChanged(bool on) override;
    int ConvertLinefeeds(int kind) override;

private:
    // The Reload field's dialog: which files reload or are ignored always.
    void ManageReloading();

    TFormZyqEd* fWindow;
};
