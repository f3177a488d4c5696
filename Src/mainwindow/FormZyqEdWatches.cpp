// The Quick Watch command, whose watches join the Watch panel (RMainToolPanels makes it).

#include "FormEdit.h"
#include "FormQuickWatch.h"
#include "FormWatches.h"
#include "FormZyqEd.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"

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
