#include "RViewCommands.h"

#include "FormEdit.h"
#include "RInterface.h"
#include "RViewCommandsHost.h"

bool RViewCommands::SetStatusField(int RInterface::*field, int value)
{
    TFormEdit* document = fHost.ActiveDocument();
    RInterface* profile = document ? document->GetInterface() : nullptr;
    if (!profile)
        return false;
    profile->*field = value;
    fHost.UpdateStatus(RViewCommandsHost::kStatusAll);
    fHost.UpdateViewMenu(0);
    return true;
}

void RViewCommands::SetStatusPosition(int format)
{
    if (SetStatusField(&RInterface::fStatusPos, format))
        fHost.ReturnFocus();
}

void RViewCommands::SetStatusSize(int format)
{
    if (SetStatusField(&RInterface::fStatusSize, format))
        fHost.ReturnFocus();
}

void RViewCommands::SetStatusSelection(int format)
{
    if (SetStatusField(&RInterface::fStatusSelection, format))
        fHost.ReturnFocus();
}

void RViewCommands::SetStatusValue(int format)
{
    if (SetStatusField(&RInterface::fStatusValue, format))
        fHost.ReturnFocus();
}

void RViewCommands::SetStatusSizeCommas(bool checked)
{
    SetStatusField(&RInterface::fStatusSizeCommas, checked ? 1 : 0);
}
