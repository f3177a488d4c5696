#pragma once

#include "RTemplateCommandsHost.h"

class TFormZyqEd;

// The main window as the Templates and Scripts menus' commands see it: the current document, the open road, the
// run queue, the debugger's pause and the repository's offer.
class RMainTemplateHost : public RTemplateCommandsHost
{
public:
    explicit RMainTemplateHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    int ContinuePausedRun(int stepMode) override;
    int Execute(int kind, TFormEdit* target, const QString& sourceName, int stepMode) override;
    TFormEdit* FindDocument(const QString& fileName) override;
    bool IsFileOpen(const QString& fileName) override;
    void SelectDocument(TFormEdit* document) override;
    bool SelectFile(const QString& fileName) override;
    void ActivateDocument(TFormEdit* document) override;
    int OpenFile(bool select, const QString& fileName, int kind, bool runTemplates) override;
    void OpenFileAsFileOpen(const QString& fileName) override;
    int OpenFileDialog(int kind) override;
    TFormEdit* CreateFile(int kind) override;
    int AskOpenOrNew(const QString& text) override;
    void UpdateStatusBarSyntax() override;
    RCompile* CachedTemplate(const QString& fileName) override;
    int OfferRepositoryTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes,
                                 int count) override;

private:
    TFormZyqEd* fWindow;
};
