#include "RMainImportExportHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RImport.h"

TFormEdit* RMainImportExportHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainImportExportHost::DialogParent()
{
    return fWindow;
}

void RMainImportExportHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainImportExportHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

RMainWindowLink& RMainImportExportHost::WindowLink()
{
    return *fWindow;
}

RFile* RMainImportExportHost::FindOpenFile(const QString& name, int purpose)
{
    return fWindow->FindFilePtr(name, purpose);
}

QString RMainImportExportHost::FreeDocumentName(const QString& name)
{
    return fWindow->FindFile(name, RFile::kDocument) >= 0 ? fWindow->MainDocumentNew()->GetUniqueFilename(name) : name;
}

TFormEdit* RMainImportExportHost::ShowNewDocument(RFile* file)
{
    return fWindow->CreateEditWindow(file, true, 0, false, -1, -1, false);
}

void RMainImportExportHost::CheckValidInterface(TFormEdit* view)
{
    fWindow->MainDocumentNew()->CheckValidInterface(view);
}

void RMainImportExportHost::UpdateUndoMenu()
{
    fWindow->UpdateMenuEditUndo();
}

int RMainImportExportHost::MatchImportType(const QString& fileName)
{
    return RImport::MatchImportType(fileName);
}
