#include "RMainToolsHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"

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
    fWindow->On_ShowOutput(index);
}

void RMainToolsHost::RefreshOutput(int index)
{
    fWindow->On_RefreshOutput(index, 0);
}

TFormEdit* RMainToolsHost::FindCalculator()
{
    return fWindow->FindCalculatorPtr();
}

bool RMainToolsHost::NewCalculatorDocument()
{
    return fWindow->CreateFile(3, false) != nullptr;
}

void RMainToolsHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), 0);
}

bool RMainToolsHost::BaseConverterChecked()
{
    return fWindow->ActionToolsBaseConverter->isChecked();
}
