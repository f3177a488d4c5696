#include "RMainToolsHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCharSet.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RResultRelays.h"
#include "RStatusBar.h"

#include <QAction>

TFormEdit* RMainToolsHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainToolsHost::DialogParent()
{
    QWidget* frame = fWindow->GetFrameWindow();
    return frame ? frame : fWindow;
}

void RMainToolsHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainToolsHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainToolsHost::UpdateMenu()
{
    fWindow->UpdateMenuTools(0);
}

void RMainToolsHost::ShowOutput(int index)
{
    fWindow->ResultRelays()->On_ShowOutput(index);
}

void RMainToolsHost::RefreshOutput(int index)
{
    fWindow->MainDocks()->Panels().RefreshOutput(index);
}

TFormEdit* RMainToolsHost::FindCalculator()
{
    return fWindow->FindCalculatorPtr();
}

bool RMainToolsHost::NewCalculatorDocument()
{
    return fWindow->MainDocumentNew()->CreateFile(3, false) != nullptr;
}

void RMainToolsHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), 0);
}

bool RMainToolsHost::BaseConverterChecked()
{
    return fWindow->ActionToolsBaseConverter->isChecked();
}

void RMainToolsHost::ShowInCharSet(TFormEdit* document, RCharSet* set, int endian)
{
    RInterface* profile = document->GetInterface();
    if (profile && profile->IsBasicTextInterface()) {
        if (RInterface* text = fWindow->MainDocumentNew()->FindInterfaceByType(0, set->fID)) {
            if (endian != -1)
                document->SetEndian(endian);
            fWindow->MainDocumentNew()->SetEditorInterface(document, text, endian, -1, -1, set->fID, -1);
            fWindow->UpdateMenuView(0);
        }
    } else {
        document->SetCharSetID(set->fID);
        if (endian != -1)
            document->SetEndian(endian);
        document->ApplyInterface(0);
        fWindow->UpdateMenuView(0);
    }
}

void RMainToolsHost::UpdateStatusBar()
{
    fWindow->Status()->UpdateStatusBar();
}
