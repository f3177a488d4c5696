#pragma once

#include "RWorkspaceCommandsHost.h"

class TFormZyqEd;

// The main window as the workspace commands see it: its tab stacks, its documents and the panels that follow a
// rebuild.
class RMainWorkspaceHost : public RWorkspaceCommandsHost
{
public:
    explicit RMainWorkspaceHost(TFormZyqEd* window) : fWindow(window) {}

    RProject* Project() override;
    RTabWidgetStack* Stack(int index) override;
    int FloatingCount() override;
    void AddFloating(int count) override;
    REditPage* CurrentPage() override;
    void TidyStacks() override;
    RFile* DocumentFile(const QString& fileName) override;
    TFormEdit* FindDocument(const QString& fileName) override;
    void CloseAll(int ask) override;
    void CloseStartPage() override;
    int OpenEntry(const RWorkspaceFileEntry& entry, bool select, RList* recovery, TFormEdit** edit) override;
    void ShowRecoveryDialog(RList* recovery) override;
    void ShowUnopened(const QStringList& fileNames) override;
    int SyntaxId(const QString& name) override;
    void SyntaxChanged() override;
    int SetOutputQuiet(int quiet) override;
    void UpdateFileMenu() override;
    void WriteConfig() override;

private:
    TFormZyqEd* fWindow;
};
