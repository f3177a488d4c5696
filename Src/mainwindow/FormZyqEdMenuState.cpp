// The enabled, checked, visible and text states of the File, Edit, Select, Search, Format, Project and Debug menus
// and of the clear-results actions, recomputed from the active document whenever what they show changes.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RBreakpointManager.h"
#include "RClipboard.h"
#include "RCompareRanges.h"
#include "RCompile.h"
#include "RCompileThread.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RNavigationCommands.h"
#include "RProject.h"
#include "RTableView.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <initializer_list>

namespace {

bool IsScriptOrTemplate(const TFormEdit* document)
{
    return document && (document->IsScript() || document->IsTemplate());
}

} // namespace

void TFormZyqEd::UpdateMenus(int rebuild)
{
    UpdateMenuFile(rebuild);
    UpdateMenuEdit();
    UpdateMenuSelect();
    UpdateMenuSearch();
    UpdateMenuView(rebuild);
    UpdateMenuFormat();
    UpdateMenuTemplates(rebuild);
    UpdateMenuScripts(rebuild);
    UpdateMenuDebug(rebuild);
    UpdateMenuProject(rebuild);
    UpdateMenuTools(rebuild);
    MainTabGroups()->UpdateMenuWindows(rebuild);
    // The web entries need the maker's web address.
    const bool web = !RHelpCommands::GetWebPage("").isEmpty();
    for (QAction* action :
         {ActionHelpSupportWeb, ActionHelpSupportEmail, ActionHelpSupportForum, ActionHelpGlimtrax, ActionHelpHomepage})
        SetActionEnabled(action, web);
}

void TFormZyqEd::UpdateMenusForPage(bool hadDocument)
{
    UpdateClearActions();
    // One document replacing another leaves the File, Select, Search, Project and Tools states as they are: none
    // of them reads more than whether a document is active.
    if (!hadDocument || !gEdit) {
        UpdateMenus(0);
        return;
    }
    UpdateMenuEdit();
    UpdateMenuView(0);
    UpdateMenuFormat();
    UpdateMenuDebug(0);
    MainTabGroups()->UpdateMenuWindows(0);
    UpdateMenuTemplates(0);
    UpdateMenuScripts(0);
}

void TFormZyqEd::UpdateMenuFile(int)
{
    const bool document = gEdit != nullptr;
    for (QAction* action : {ActionFileSave, ActionFileSaveAs, ActionFileSaveCopy, ActionFileSaveSelection,
                            ActionFileRevert, ActionFileRenameFile, ActionFileDeleteFile, ActionFileEmailFile,
                            ActionFileExportHex, ActionFilePrint, ActionFilePrintPreview, ActionFilePageSetup})
        SetActionEnabled(action, document);
    const bool pages = !gEditList.isEmpty();
    SetActionEnabled(ActionFileSaveAll, pages);
    SetActionEnabled(ActionFileCloseAll, pages);
    SetActionEnabled(ActionFileClose, gEditPage != nullptr);
}

void TFormZyqEd::UpdateMenuEdit()
{
    const bool document = gEdit != nullptr;
    for (QAction* action : {ActionEditPasteSpecial, ActionEditInsertFile, ActionEditInsertBytes, ActionEditInsertColor,
                            ActionEditInsertSymbol, ActionEditInsertDateTime, ActionEditInsertLine,
                            ActionEditOverwriteFile, ActionEditOverwriteBytes, ActionEditSetFileSize})
        SetActionEnabled(action, document);
    SetActionEnabled(ActionEditProperties, document && EditCommands()->HasPropertiesDialogs());
    RFile* file = document ? gEdit->GetFile() : nullptr;
    SetActionEnabled(ActionEditReadOnly, document);
    ActionEditReadOnly->setCheckable(true);
    ActionEditReadOnly->setChecked(file && file->IsReadOnly());
    SetActionEnabled(ActionEditKeepFileTime, document);
    ActionEditKeepFileTime->setCheckable(true);
    ActionEditKeepFileTime->setChecked(file && file->GetKeepTime());
    SetActionEnabled(ActionEditGoBack, NavigationCommands()->CanGoBack());
    SetActionEnabled(ActionEditGoForward, NavigationCommands()->CanGoForward());
    UpdateMenuEditCopy();
    UpdateMenuEditUndo();
    EditCommands()->UpdateClipboardChecks();
}

void TFormZyqEd::UpdateMenuEditCopy()
{
    const bool selection = gEdit && gEdit->GetSelSize() > 0;
    bool paste = false;
    if (gEdit) {
        const int slot = fClipboard ? fClipboard->GetCurrentSlot() : EditCommands()->ClipboardIndex();
        paste = slot == 0 || (fClipboard && fClipboard->GetSlotFile(slot) != nullptr);
    }
    for (QAction* action : {ActionEditCut, ActionEditDelete, ActionEditCopyAsHexText, MenuCopyAs->menuAction()})
        SetActionEnabled(action, selection);
    // A result table copies its cells without any document selection.
    const bool table = qobject_cast<RTableView*>(QApplication::focusWidget()) != nullptr;
    SetActionEnabled(ActionEditCopy, selection || table);
    for (QAction* action : {ActionEditPaste, ActionEditPasteFromHexText, MenuPasteFrom->menuAction()})
        SetActionEnabled(action, paste);
    for (QAction* action : {ActionEditCopyFilePath, ActionEditCopyPosition, ActionEditCopySize})
        SetActionEnabled(action, gEdit != nullptr);
}

void TFormZyqEd::UpdateMenuSelect()
{
    for (QAction* action :
         {ActionSelectAll, ActionSelectWord, ActionSelectLine, ActionSelectRange, ActionSelectExpand,
          ActionSelectReverse, ActionSelectGotoStart, ActionSelectGotoEnd, ActionSelectMarkStart, ActionSelectMarkEnd})
        SetActionEnabled(action, gEdit != nullptr);
}

void TFormZyqEd::UpdateMenuSearch()
{
    SetActionEnabled(ActionSearchFindInFiles, true);
    SetActionEnabled(ActionSearchReplaceInFiles, true);
    for (QAction* action : {ActionSearchFind, ActionSearchFindNext, ActionSearchFindPrevious, ActionSearchFindStrings,
                            ActionSearchReplace, ActionSearchReplaceNext, ActionSearchReplacePrevious, ActionSearchGoto,
                            ActionSearchGotoAgain, ActionSearchAddBookmark, ActionSearchToggleBookmark,
                            ActionSearchNextBookmark, ActionSearchPreviousBookmark, ActionSearchClearAllBookmarks,
                            ActionSearchJumpToTemplateVariable, ActionSearchNextSector, ActionSearchPreviousSector})
        SetActionEnabled(action, gEdit != nullptr);
}

void TFormZyqEd::UpdateMenuFormat()
{
    const bool document = gEdit != nullptr;
    const bool text = document && gEdit->GetInterface() && !gEdit->GetInterface()->IsHexInterface();
    for (QAction* action :
         {ActionFormatUppercase, ActionFormatLowercase, ActionFormatCapitalize, ActionFormatBeautify,
          ActionFormatBeautifyAgain, ActionFormatDuplicate, ActionFormatMoveLinesUp, ActionFormatMoveLinesDown})
        SetActionEnabled(action, document);
    for (QAction* action :
         {ActionFormatTabify, ActionFormatUntabify, ActionFormatComment, ActionFormatUncomment, ActionFormatIndent,
          ActionFormatUnindent, ActionFormatTrim, ActionFormatDeleteLine, ActionFormatDeleteBlankLines,
          ActionFormatDeleteLeftWord, ActionFormatDeleteRightWord, ActionFormatDeleteToEndOfLine})
        SetActionEnabled(action, text);
}

void TFormZyqEd::UpdateMenuProject(int)
{
    const bool project = gProject != nullptr;
    for (QAction* action : {ActionProjectSave, ActionProjectSaveAs, ActionProjectClose, MenuProjectAdd->menuAction(),
                            ActionProjectAddExistingFiles, ActionProjectAddExistingFolder, ActionProjectAddNewFolder,
                            ActionProjectAddOpenFiles, ActionProjectOptions})
        SetActionEnabled(action, project);
    SetActionEnabled(ActionProjectAddCurrentFile, project && gEdit != nullptr);
    SetActionEnabled(ActionProjectRefresh, project && gProject->fHasLiveFolders);
}

void TFormZyqEd::UpdateMenuDebug(int)
{
    const bool enabled = fDebugEnabled != 0;
    const bool running = IsCompileRunning() != 0;
    const bool stopped = IsCompileStopped() != 0;
    const bool source = IsScriptOrTemplate(gEdit);
    const bool idle = !running && source;
    const RCompile* current = GetCompileThread() ? GetCompileThread()->compile : nullptr;

    ActionDebugEnable->setCheckable(true);
    ActionDebugEnable->setChecked(enabled);
    ActionDebugEnable->setIcon(QIcon(enabled ? QStringLiteral(":/Icons/resources/debug_on_20.png")
                                             : QStringLiteral(":/Icons/resources/debug_off_20.png")));
    SetActionEnabled(ActionDebugContinue, enabled && (stopped || idle));
    UpdateActionText(ActionDebugContinue, running ? QStringLiteral("&Continue") : QStringLiteral("St&art Debugging"));
    SetActionEnabled(ActionDebugPause, enabled && running && !stopped);
    SetActionEnabled(ActionDebugPauseStop, running);
    const int stopIcon = stopped || !enabled ? 1 : 0;
    if (stopIcon != fPauseIconStop) {
        fPauseIconStop = stopIcon;
        ActionDebugPauseStop->setIcon(QIcon(stopIcon ? QStringLiteral(":/Icons/resources/stop_20.png")
                                                     : QStringLiteral(":/Icons/resources/pause_20.png")));
    }
    SetActionEnabled(ActionDebugStop, running);
    QString stopText = QStringLiteral("&Stop Script/Template");
    if (running)
        stopText =
            current && current->scriptMode == 1 ? QStringLiteral("&Stop Script") : QStringLiteral("&Stop Template");
    UpdateActionText(ActionDebugStop, stopText);
    SetActionEnabled(ActionDebugRunToCursor, enabled && source);
    for (QAction* action : {ActionDebugStepOver, ActionDebugStepOut, ActionDebugQuickWatch})
        SetActionEnabled(action, enabled && stopped);
    SetActionEnabled(ActionDebugStepInto, enabled && (stopped || idle));
    SetActionEnabled(ActionDebugBreakpoint, source);
    SetActionEnabled(ActionDebugViewBreakpoints, source);
    SetActionEnabled(ActionDebugDeleteAllBreakpoints, DebugCommands()->GetBreakpointManager()->HaveBreakpoints());
    SetActionEnabled(ActionDebugViewWatches, enabled);
    SetActionEnabled(ActionDebugViewCallStack, enabled);
}

void TFormZyqEd::UpdateClearActions()
{
    RFindRanges* found = gEdit ? gEdit->GetFindRanges() : nullptr;
    const bool hits = found && found->GetTotalFindResults() > 0;
    SetActionVisible(ActionSearchFindClear, hits);
    if (hits) {
        const QString text =
            found->fReplaceResults ? QStringLiteral("Clear Replace Results") : QStringLiteral("Clear Find Results");
        if (ActionSearchFindClear->text() != text)
            ActionSearchFindClear->setText(text);
    }
    const RCompareRanges* compare = gEdit ? gEdit->GetCompare() : nullptr;
    const bool compared = compare && compare->GetNumRecords() > 0;
    SetActionVisible(ActionToolsCompareClear, compared);
    for (QAction* action : {ActionToolsCompareNextDifference, ActionToolsComparePreviousDifference,
                            ActionToolsCompareMergeLeft, ActionToolsCompareMergeRight})
        SetActionEnabled(action, compared);
    SetActionVisible(ActionViewHighlightClear, gEdit && gEdit->GetNumFileHighlights() > 0);
}
