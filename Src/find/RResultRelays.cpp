#include "RResultRelays.h"

#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RResultRelaysHost.h"

RResultRelays::RResultRelays(RResultRelaysHost& host, const Docks& docks) : fHost(host), fDocks(docks)
{
    // This object lives on the main thread: a signal emitted on another one arrives queued.
    connect(this, &RResultRelays::onUpdateOutputFindResults, this, &RResultRelays::UpdateOutputFindResults);
    connect(this, &RResultRelays::onUpdateOutputFindInFilesResults, this,
            &RResultRelays::UpdateOutputFindInFilesResults);
    connect(this, &RResultRelays::onUpdateCompareResults, this, &RResultRelays::UpdateCompareResults);
}

void RResultRelays::UpdateOutputFindResults()
{
    if (FormOutputFind)
        FormOutputFind->RefreshIfVisible();
}

void RResultRelays::UpdateOutputFindInFilesResults()
{
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->RefreshIfVisible();
}

void RResultRelays::UpdateCompareResults()
{
    fHost.RefreshCompare();
}

void RResultRelays::UpdateOutputFindPosition(Rint64 position)
{
    if (FormOutputFind)
        FormOutputFind->UpdateFindPositionIfVisible(position);
}

void RResultRelays::UpdateOutputComparePosition(Rint64 position)
{
    fHost.MarkComparePosition(position);
}

void RResultRelays::UpdateOutputProcessPosition(Rint64 position)
{
    fHost.MarkProcessPosition(position);
}

void RResultRelays::UpdateInspectorBookmarks()
{
    if (FormBookmarks)
        FormBookmarks->RefreshIfVisible();
}

RFindRanges* RResultRelays::GetFindInFileRanges(int index)
{
    return FormOutputFindInFiles ? FormOutputFindInFiles->GetFindInFilesRanges(index) : nullptr;
}

void RResultRelays::ClearFindInFileRanges(int index)
{
    if (FormFindBar)
        FormFindBar->CancelFindInFiles();
    if (RFindRanges* ranges = GetFindInFileRanges(index))
        ranges->Clear();
    if (index == 0) {
        for (TFormEdit* edit : gEditList)
            edit->ClearFindInFilesRanges();
    }
}

void RResultRelays::On_ShowOutput(int index)
{
    if (index < 0 || index >= int(fDocks.size()) || !fDocks[size_t(index)])
        return;
    fHost.ShowDock(fDocks[size_t(index)]);
}
