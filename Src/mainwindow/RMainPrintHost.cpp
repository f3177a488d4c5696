#include "RMainPrintHost.h"

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"

QWidget* RMainPrintHost::Window()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(FormZyqEd);
}

QRect RMainPrintHost::WindowGeometry()
{
    return FormZyqEd ? FormZyqEd->geometry() : QRect();
}

void RMainPrintHost::FixCursor()
{
    if (FormZyqEd)
        FormZyqEd->FixCursor();
}

void RMainPrintHost::SaveFocus()
{
    if (FormZyqEd)
        FormZyqEd->SaveFocus();
}

void RMainPrintHost::ReturnFocus()
{
    if (FormZyqEd)
        FormZyqEd->RestoreFocus(1);
}
