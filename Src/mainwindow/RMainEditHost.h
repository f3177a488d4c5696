#pragma once

#include "REditCommandsHost.h"

class TFormZyqEd;

// The main window as the Edit and Select menus' commands see it: the current document, the dialogs' parent and the
// focus around them, the panels that follow an undo, the Edit menu's states, the status bar's texts and clipboard
// slot, the insert modes, and the window's own file, properties and select bar commands.
class RMainEditHost : public REditCommandsHost
{
public:
    explicit RMainEditHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void CheckViews(TFormEdit* document) override;
    void FollowUndo(TFormEdit* document) override;
    void UpdateUndoMenu() override;
    void UpdateMenu() override;
    void ShowStatus(const QString& text) override;
    QDateTime Now() override;
    RClipboard* Clipboards() override;
    void SetClipboardIndex(int index) override;
    QString SizeText() override;
    QString PositionText() override;
    int InsertMode(int hex) override;
    void SetInsertMode(int mode, int hex) override;
    void InsertFile(int overwrite) override;
    void ShowProperties(TFormEdit* document) override;
    void ActivateKey(const QString& key) override;
    void ShowSelectBar() override;
    void SetColumnModeChecked(bool on) override;

private:
    TFormZyqEd* fWindow;
};
