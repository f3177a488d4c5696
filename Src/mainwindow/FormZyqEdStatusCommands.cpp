// View > Status Bar: the format codes of the Position, Size, Selection and Value fields.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RInterface.h"
#include "RMainGlobals.h"

void TFormZyqEd::ViewSetStatusPos(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusPos = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusSize(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSize = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusSelection(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSelection = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::ViewSetStatusValue(int format)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusValue = format;
    UpdateStatusBar();
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewStatusSizeCommas_triggered(bool checked)
{
    RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    if (!profile)
        return;
    profile->fStatusSizeCommas = checked ? 1 : 0;
    UpdateStatusBar();
    UpdateMenuView(0);
}
