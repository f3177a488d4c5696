#pragma once

#include "RViewCommandsHost.h"

class TFormZyqEd;

// The main window as the View menu's editor commands see it: the current document, the dialogs and the focus around
// them, the View and Format menus, the status bar, the profiles' checks, and the panels that follow a document's
// addresses, byte order and fonts.
class RMainViewHost : public RViewCommandsHost
{
public:
    explicit RMainViewHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    void UpdateViewMenu(int rebuild) override;
    void UpdateMenuPart(MenuParts part) override;
    void UpdateCharSetList(int rebuild) override;
    void UpdateStatus(StatusFields fields) override;
    void ApplyProfile(RInterface* profile, int invalidate) override;
    void CheckProfile(TFormEdit* document) override;
    RInterface* FirstProfileOfKind(int kind) override;
    void HideFloatingFileBar() override;
    bool AskNumber(const QString& title, const QString& prompt, Rint64 initial, Rint64 lowest, Rint64 highest,
                   Rint64* value) override;
    TFormSelect* StartingAddressDialog() override;
    void StartingAddressChanged() override;
    void ByteOrderChanged(TFormEdit* document) override;
    TFormMiniMapOptions* MiniMapOptionsDialog() override;
    bool ResultsGridFocused() override;
    void ApplyResultsFonts() override;

private:
    TFormZyqEd* fWindow;
};
