// The Search menu's bars in the frame, the bookmarks the interpreter asks for, and the window's side of the result
// panels' relays; the menu's commands are RFindCommands'.

#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFindCommands.h"
#include "RMainResultRelaysHost.h"
#include "RResultRelays.h"
#include "RTabWidgetStack.h"

#include <QBoxLayout>
#include <QStackedWidget>

void TFormZyqEd::MakeResultRelays()
{
    fHosts.fResultRelaysHost = std::make_unique<RMainResultRelaysHost>(this);
    fResultRelays = std::make_unique<RResultRelays>(
        *fHosts.fResultRelaysHost,
        RResultRelays::Docks{DockOutput, DockOutputFind, DockOutputFindInFiles, DockOutputCompare, DockOutputHistogram,
                             DockOutputChecksum, DockOutputProcess, DockOutputDisasm});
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

// Documents closed while the window goes ask too, after the relays went.

RFindRanges* TFormZyqEd::GetFindInFileRanges(int index)
{
    return fResultRelays ? fResultRelays->GetFindInFileRanges(index) : nullptr;
}

void TFormZyqEd::RefreshFindResults()
{
    if (fResultRelays)
        emit fResultRelays->onUpdateOutputFindResults();
}

void TFormZyqEd::RefreshFindInFiles()
{
    if (fResultRelays)
        emit fResultRelays->onUpdateOutputFindInFilesResults();
}

void TFormZyqEd::RefreshCompare()
{
    if (fResultRelays)
        emit fResultRelays->onUpdateCompareResults();
}

void TFormZyqEd::RefreshBookmarks()
{
    if (fResultRelays)
        fResultRelays->UpdateInspectorBookmarks();
}
