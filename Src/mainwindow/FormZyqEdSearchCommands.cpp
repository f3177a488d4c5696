// The Search menu's bars in the frame, the bookmarks the interpreter asks for, and the relays that refresh the result
// panels; the menu's commands are RFindCommands'.

#include "FormAddBookmark.h"
#include "FormBookmarks.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputProcess.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFindRanges.h"
#include "RTabWidgetStack.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QStackedWidget>
#include <iterator>

void TFormZyqEd::ConnectSearchRelays()
{
    // Emitted off the main thread, the signals arrive queued.
    connect(this, &TFormZyqEd::onUpdateOutputFindResults, this, &TFormZyqEd::UpdateOutputFindResults);
    connect(this, &TFormZyqEd::onUpdateOutputFindInFilesResults, this, &TFormZyqEd::UpdateOutputFindInFilesResults);
    connect(this, &TFormZyqEd::onUpdateCompareResults, this, &TFormZyqEd::UpdateCompareResults);
}

// ---- The bars' place ----

void TFormZyqEd::ShowAppBar(QWidget* bar)
{
    if (!bar)
        return;
    if (fAppBar && fAppBar != bar)
        fAppBar->hide();
    fThemeCommands->ApplyThemeToAppBar(bar);
    fAppBar = bar;

    QWidget* container = fTabWidgetStack;
    if (gEdit) {
        if (RTabWidgetStack* stack = gEdit->GetTabWidgetStack())
            container = stack;
    } else if (fCentralStack && fCentralStack->currentIndex() == 1 && fCentralStack->currentWidget()) {
        container = fCentralStack->currentWidget();
    }
    if (container && container->layout()) {
        auto* box = qobject_cast<QBoxLayout*>(container->layout());
        if (box && gConfig && gConfig->fBarsAbove)
            box->insertWidget(0, bar);
        else
            container->layout()->addWidget(bar);
    }
    bar->show();
}

// ---- Result panels ----

void TFormZyqEd::On_ShowOutput(int index)
{
    QDockWidget* const docks[] = {DockOutput,          DockOutputFind,     DockOutputFindInFiles, DockOutputCompare,
                                  DockOutputHistogram, DockOutputChecksum, DockOutputProcess,     DockOutputDisasm};
    if (index < 0 || index >= int(std::size(docks)))
        return;
    ShowDockWidget(docks[index]);
}

void TFormZyqEd::UpdateOutputFindResults()
{
    if (FormOutputFind)
        FormOutputFind->RefreshIfVisible();
}

void TFormZyqEd::UpdateOutputFindInFilesResults()
{
    if (FormOutputFindInFiles)
        FormOutputFindInFiles->RefreshIfVisible();
}

void TFormZyqEd::UpdateCompareResults()
{
    if (FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
}

void TFormZyqEd::UpdateOutputFindPosition(Rint64 position)
{
    if (FormOutputFind)
        FormOutputFind->UpdateFindPositionIfVisible(position);
}

void TFormZyqEd::UpdateOutputComparePosition(Rint64 position)
{
    if (FormOutputCompare)
        FormOutputCompare->UpdateComparePositionIfVisible(position);
}

void TFormZyqEd::UpdateOutputProcessPosition(Rint64 position)
{
    if (FormOutputProcess)
        FormOutputProcess->UpdateProcessPositionIfVisible(position);
}

void TFormZyqEd::UpdateInspectorBookmarks()
{
    if (FormBookmarks)
        FormBookmarks->RefreshIfVisible();
}

RFindRanges* TFormZyqEd::GetFindInFileRanges(int index)
{
    return FormOutputFindInFiles ? FormOutputFindInFiles->GetFindInFilesRanges(index) : nullptr;
}

void TFormZyqEd::ClearFindInFileRanges(int index)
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
