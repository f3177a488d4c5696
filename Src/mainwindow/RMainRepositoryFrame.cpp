#include "RMainRepositoryFrame.h"

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RFile.h"
#include "RMainGlobals.h"

RFile* RMainRepositoryFrame::FindFilePtr(const QString& path)
{
    return fWindow->FindFilePtr(path, RFile::kDocument);
}

void RMainRepositoryFrame::ReloadFile(RFile* file)
{
    // The user chose to overwrite: no discard question.
    fWindow->ChangeDetection()->ReloadFile(file, 1, 1);
}

void RMainRepositoryFrame::CloseFile(RFile* file)
{
    fWindow->MainSaveClose()->CloseFile(file, true, false);
}

void RMainRepositoryFrame::UpdateAllRepositoryIDs()
{
    fWindow->UpdateAllRepositoryIDs();
}

QWidget* RMainRepositoryFrame::GetDialogParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(fWindow);
}
