// The Watch panel in its dock with its options record, the editors' debug hints it answers, and the Quick Watch
// command.

#include "FormEdit.h"
#include "FormQuickWatch.h"
#include "FormWatches.h"
#include "FormZyqEd.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QDockWidget>

void TFormZyqEd::CreateWatchesPanel()
{
    FormWatches = new TFormWatches(DockWatches);
    DockWatches->setWidget(FormWatches);
    gConfig->RegisterBlock(
        RConfigBlock::FormWatches,
        {[](FILE* file, int version) { return TFormWatches::ReadOptions(file, version, FormWatches); },
         [](FILE* file, int version) { return TFormWatches::WriteOptions(file, version, FormWatches); }});
}

void TFormZyqEd::on_ActionDebugQuickWatch_triggered()
{
    if (!FormQuickWatch) {
        FormQuickWatch = new TFormQuickWatch(
            GetFrameWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        if (FormWatches)
            connect(FormQuickWatch, &TFormQuickWatch::OnWatchAdded, FormWatches, &TFormWatches::On_WatchAdded);
    }
    RCompile* run = DebugCommands()->GetDebugCompile(1);
    if (!run)
        return;
    const bool gridLines = gTheme && gTheme->fColors[RSlot::TableGridLinesFore].load() != gColorNone;
    FormQuickWatch->Setup(run, gTheme ? gTheme->BuildPaletteForTable() : FormQuickWatch->palette(),
                          gConfig ? QFont(gConfig->fInspectorFont) : FormQuickWatch->font(), gridLines ? 1 : 0);
    FormQuickWatch->exec();
}
