#pragma once

#include "REditCommandsHost.h"

class TFormZyqEd;

// The main window as the Edit and Select menus' commands see it: the current document, the dialogs' parent and the
// focus around them, the panels that follow an undo, the Edit menu's actions, the status bar's texts and fields,
// and the window's own file and select bar commands.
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
    void UpdateMenu() override;
    QAction* UndoAction() override;
    QAction* RedoAction() override;
    QAction* ClipboardAction(int slot) override;
    void EnableAction(QAction* action, bool enabled) override;
    void UpdateUndoMenuLater() override;
    void ShowStatus(const QString& text) override;
    RClipboard* Clipboards() override;
    QString SizeText() override;
    QString PositionText() override;
    void ShowClipboardSlot() override;
    void ShowInsertMode() override;
    void InsertFile(int overwrite) override;
    void ActivateKey(const QString& key) override;
    void ShowSelectBar() override;
    void SetColumnModeChecked(bool on) override;

private:
    TFormZyqEd* fWindow;
};
