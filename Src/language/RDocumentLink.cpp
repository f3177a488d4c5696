#include "RDocumentLink.h"

#include "RFile.h"
#include "RMessages.h"
#include "RUndoRecord.h"
#include "RUndoStack.h"

#include <utility>

namespace {

RDocumentListProvider sProvider = nullptr;
RActiveDocumentProvider sActiveProvider = nullptr;

} // namespace

RDocumentListProvider R_SetDocumentListProvider(RDocumentListProvider provider)
{
    return std::exchange(sProvider, provider);
}

std::vector<RDocumentLink*> R_GetOpenDocuments()
{
    return sProvider ? sProvider() : std::vector<RDocumentLink*>();
}

RActiveDocumentProvider R_SetActiveDocumentProvider(RActiveDocumentProvider provider)
{
    return std::exchange(sActiveProvider, provider);
}

RDocumentLink* R_GetActiveDocument()
{
    return sActiveProvider ? sActiveProvider() : nullptr;
}

Ruint64 R_GetUndoPosition(const RFile* file)
{
    const RUndoStack* stack = file ? file->GetUndoStack() : nullptr;
    const RUndoRecord* newest = stack ? stack->GetUndoList() : nullptr;
    return newest ? newest->serial : 0;
}

bool R_CloseRunUndoStep(RFile* file, Ruint64 saved)
{
    if (!file || !file->GetUndoStack() || R_GetUndoPosition(file) == saved)
        return false;
    // The run recorded its edits as parts of one operation; this ends the operation and sets the modified flag.
    file->MarkUndoEndRecord(-1);
    R_ShowStatusMessage(QStringLiteral("File was modified by script."));
    return true;
}
