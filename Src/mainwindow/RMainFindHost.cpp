#include "RMainFindHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"
#include "RResultRelays.h"

TFormEdit* RMainFindHost::ActiveDocument()
{
    return gEdit;
}

QWidget* RMainFindHost::BarParent()
{
    return fWindow;
}

QWidget* RMainFindHost::DialogParent()
{
    return FormZyqEdWindow;
}

void RMainFindHost::ShowBar(QWidget* bar)
{
    fWindow->ShowAppBar(bar);
}

void RMainFindHost::HideBar()
{
    fWindow->HideAppBar();
}

void RMainFindHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainFindHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainFindHost::FocusDocument()
{
    fWindow->On_EnsureCurrentFileFocused();
}

void RMainFindHost::ShowOutput(int index)
{
    fWindow->ResultRelays()->On_ShowOutput(index);
}
