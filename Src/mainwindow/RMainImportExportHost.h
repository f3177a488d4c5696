#pragma once

#include "RImportExportHost.h"

class TFormZyqEd;

// The main window as Insert File, Import and Export see it: the current document, the dialogs' parent and focus,
// its open files and names, the new document an import makes, and the menus an insert changes.
class RMainImportExportHost : public RImportExportHost
{
public:
    explicit RMainImportExportHost(TFormZyqEd* window) : fWindow(window) {}

    TFormEdit* ActiveDocument() override;
    QWidget* DialogParent() override;
    void SaveFocus() override;
    void ReturnFocus() override;
    RMainWindowLink& WindowLink() override;
    RFile* FindOpenFile(const QString& name, int purpose) override;
    QString FreeDocumentName(const QString& name) override;
    TFormEdit* ShowNewDocument(RFile* file) override;
    void CheckValidInterface(TFormEdit* view) override;
    void UpdateUndoMenu() override;
    int MatchImportType(const QString& fileName) override;

private:
    TFormZyqEd* fWindow;
};
