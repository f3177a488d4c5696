#pragma once

#include "RDocumentChromeLink.h"

class TFormZyqEd;

// The documents' chrome as the main window answers it: profiles and syntax through the View and Format rooms,
// navigation through its room, calculator runs through the run engine, Save and Close through the window's own
// operations, commands from the window's catalogue. The window owns one and installs it at start-up.
// Main thread only.
class RMainChromeLink : public RDocumentChromeLink
{
public:
    explicit RMainChromeLink(TFormZyqEd* window) : fWindow(window) {}

    // Registers this link as the documents' and gives the file bar's list its command buttons; Uninstall takes both
    // back when they are still this link's.
    void Install();
    void Uninstall();

    void ApplyInterface(RInterface* profile) override;
    void ResizeAllMiniMaps(RInterface* profile) override;
    void ActivateSyntax(TFormEdit* document, const QString& name, int chosen) override;
    void RefreshSyntax(const QString& name) override;
    void UpdateAllFloatingFileBars() override;
    void JumpToNavigationItem(const QString& value) override;
    void EvaluateCalculator(TFormEdit* document) override;
    void RunCalculator(TFormEdit* document, const QString& targetName, Rint64 firstLine) override;
    int GetRunState() override;
    int IsDebugEnabled() const override;
    int SaveDocument(TFormEdit* document) override;
    bool CloseDocument(TFormEdit* document) override;
    QString GetSyntaxName(int id) const override;
    QAction* FindAction(const QString& objectName) override;

private:
    TFormZyqEd* fWindow;
};
