#include "FormZyqEd.h"

#include <QAction>
#include <QMenu>

QList<QAction*> TFormZyqEd::FindActionsWithoutHandler(const QObject* window, const QSet<const QAction*>& handled)
{
    QList<QAction*> missing;
    for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QString name = action->objectName();
        if (name.isEmpty() || action->property("noSlot").toBool())
            continue;
        if (!handled.contains(action))
            missing.append(action);
    }
    return missing;
}

void TFormZyqEd::ConnectCommands()
{
    // Typed, so that a handler renamed or removed stops the build instead of leaving its command dead.
    const auto join = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        fHandledActions.insert(action);
    };
    join(ActionFileOpenDrive, &TFormZyqEd::on_ActionFileOpenDrive_triggered);
    join(ActionFileDeleteFile, &TFormZyqEd::on_ActionFileDeleteFile_triggered);
    join(ActionViewWordWrap, &TFormZyqEd::on_ActionViewWordWrap_triggered);
    join(ActionViewFileBarOld, &TFormZyqEd::on_ActionViewFileBarOld_triggered);
    join(ActionWindowsMoreWindows, &TFormZyqEd::on_ActionWindowsMoreWindows_triggered);
    join(ActionHelpTopics, &TFormZyqEd::on_ActionHelpTopics_triggered);
    join(ActionViewStatusPosHex, &TFormZyqEd::on_ActionViewStatusPosHex_triggered);
    join(ActionViewStatusPosDec, &TFormZyqEd::on_ActionViewStatusPosDec_triggered);
    join(ActionViewStatusPosBoth, &TFormZyqEd::on_ActionViewStatusPosBoth_triggered);
    join(ActionViewStatusPosOctal, &TFormZyqEd::on_ActionViewStatusPosOctal_triggered);
    join(ActionViewStatusPosLine, &TFormZyqEd::on_ActionViewStatusPosLine_triggered);
    join(ActionViewStatusPosSectorHex, &TFormZyqEd::on_ActionViewStatusPosSectorHex_triggered);
    join(ActionViewStatusPosSectorDecimal, &TFormZyqEd::on_ActionViewStatusPosSectorDecimal_triggered);
    join(ActionViewStatusPosShortHex, &TFormZyqEd::on_ActionViewStatusPosShortHex_triggered);
    join(ActionViewStatusPosShortDecimal, &TFormZyqEd::on_ActionViewStatusPosShortDecimal_triggered);
    join(ActionViewStatusSizeHex, &TFormZyqEd::on_ActionViewStatusSizeHex_triggered);
    join(ActionViewStatusSizeDec, &TFormZyqEd::on_ActionViewStatusSizeDec_triggered);
    join(ActionViewStatusSizeBoth, &TFormZyqEd::on_ActionViewStatusSizeBoth_triggered);
    join(ActionViewStatusSizeOctal, &TFormZyqEd::on_ActionViewStatusSizeOctal_triggered);
    join(ActionViewStatusSizeLine, &TFormZyqEd::on_ActionViewStatusSizeLine_triggered);
    join(ActionViewStatusSizeSectorHex, &TFormZyqEd::on_ActionViewStatusSizeSectorHex_triggered);
    join(ActionViewStatusSizeSectorDecimal, &TFormZyqEd::on_ActionViewStatusSizeSectorDecimal_triggered);
    join(ActionViewStatusSizeShortHex, &TFormZyqEd::on_ActionViewStatusSizeShortHex_triggered);
    join(ActionViewStatusSizeShortDecimal, &TFormZyqEd::on_ActionViewStatusSizeShortDecimal_triggered);
    join(ActionViewStatusSelectionHex, &TFormZyqEd::on_ActionViewStatusSelectionHex_triggered);
    join(ActionViewStatusSelectionDec, &TFormZyqEd::on_ActionViewStatusSelectionDec_triggered);
    join(ActionViewStatusSelectionBoth, &TFormZyqEd::on_ActionViewStatusSelectionBoth_triggered);
    join(ActionViewStatusSelectionOctal, &TFormZyqEd::on_ActionViewStatusSelectionOctal_triggered);
    join(ActionViewStatusSelectionLine, &TFormZyqEd::on_ActionViewStatusSelectionLine_triggered);
    join(ActionViewStatusSelectionSectorHex, &TFormZyqEd::on_ActionViewStatusSelectionSectorHex_triggered);
    join(ActionViewStatusSelectionSectorDecimal, &TFormZyqEd::on_ActionViewStatusSelectionSectorDecimal_triggered);
    join(ActionViewStatusSelectionShortHex, &TFormZyqEd::on_ActionViewStatusSelectionShortHex_triggered);
    join(ActionViewStatusSelectionShortDecimal, &TFormZyqEd::on_ActionViewStatusSelectionShortDecimal_triggered);
    join(ActionViewStatusValueHex, &TFormZyqEd::on_ActionViewStatusValueHex_triggered);
    join(ActionViewStatusValueDecimal, &TFormZyqEd::on_ActionViewStatusValueDecimal_triggered);
    join(ActionViewStatusValueBoth, &TFormZyqEd::on_ActionViewStatusValueBoth_triggered);
    join(ActionViewStatusValueBinary, &TFormZyqEd::on_ActionViewStatusValueBinary_triggered);
    join(ActionViewStatusValueNone, &TFormZyqEd::on_ActionViewStatusValueNone_triggered);
    join(ActionViewStatusSizeCommas, &TFormZyqEd::on_ActionViewStatusSizeCommas_triggered);
    join(ActionFileOpen, &TFormZyqEd::on_ActionFileOpen_triggered);
    join(ActionFileManageRecovery, &TFormZyqEd::on_ActionFileManageRecovery_triggered);
    join(ActionFileNew, &TFormZyqEd::on_ActionFileNew_triggered);
    join(ActionWindowsNextTab, &TFormZyqEd::on_ActionWindowsNextTab_triggered);
    join(ActionWindowsPreviousTab, &TFormZyqEd::on_ActionWindowsPreviousTab_triggered);
    join(ActionWindowsNextTabGroup, &TFormZyqEd::on_ActionWindowsNextTabGroup_triggered);
    join(ActionWindowsPreviousTabGroup, &TFormZyqEd::on_ActionWindowsPreviousTabGroup_triggered);
    join(ActionWindowsHorizontalTabGroup, &TFormZyqEd::on_ActionWindowsHorizontalTabGroup_triggered);
    join(ActionWindowsVerticalTabGroup, &TFormZyqEd::on_ActionWindowsVerticalTabGroup_triggered);
    join(ActionWindowsMainGroup, &TFormZyqEd::on_ActionWindowsMainGroup_triggered);
    join(ActionWindowsMergeAll, &TFormZyqEd::on_ActionWindowsMergeAll_triggered);
    join(ActionFileSave, &TFormZyqEd::on_ActionFileSave_triggered);
    join(ActionFileSaveAs, &TFormZyqEd::on_ActionFileSaveAs_triggered);
    join(ActionFileSaveCopy, &TFormZyqEd::on_ActionFileSaveCopy_triggered);
    join(ActionFileSaveSelection, &TFormZyqEd::on_ActionFileSaveSelection_triggered);
    join(ActionFileRenameFile, &TFormZyqEd::on_ActionFileRenameFile_triggered);
    join(ActionFileSaveAll, &TFormZyqEd::on_ActionFileSaveAll_triggered);
    join(ActionFileClose, &TFormZyqEd::on_ActionFileClose_triggered);
    join(ActionFileCloseAll, &TFormZyqEd::on_ActionFileCloseAll_triggered);
    join(ActionFileCloseAllExceptThis, &TFormZyqEd::on_ActionFileCloseAllExceptThis_triggered);
    join(ActionFileEmailFile, &TFormZyqEd::on_ActionFileEmailFile_triggered);
    join(ActionFileRevert, &TFormZyqEd::on_ActionFileRevert_triggered);
    join(ActionFileExit, &TFormZyqEd::on_ActionFileExit_triggered);
    join(ActionTemplateRun, &TFormZyqEd::on_ActionTemplateRun_triggered);
    join(ActionScriptRun, &TFormZyqEd::on_ActionScriptRun_triggered);
    join(ActionTemplateRunPopup, &TFormZyqEd::on_ActionTemplateRunPopup_triggered);
    join(ActionTemplateRunOffset, &TFormZyqEd::on_ActionTemplateRunOffset_triggered);
    join(ActionTemplateChangeOffset, &TFormZyqEd::on_ActionTemplateChangeOffset_triggered);
    join(ActionTemplateClearOffset, &TFormZyqEd::on_ActionTemplateClearOffset_triggered);
    join(ActionFileOpenRunTemplate, &TFormZyqEd::on_ActionFileOpenRunTemplate_triggered);
    join(ActionFileOpenRunScript, &TFormZyqEd::on_ActionFileOpenRunScript_triggered);
    join(ActionTemplateOpen, &TFormZyqEd::on_ActionTemplateOpen_triggered);
    join(ActionScriptOpen, &TFormZyqEd::on_ActionScriptOpen_triggered);
    join(ActionTemplateNew, &TFormZyqEd::on_ActionTemplateNew_triggered);
    join(ActionScriptNew, &TFormZyqEd::on_ActionScriptNew_triggered);
    join(ActionTemplateEdit, &TFormZyqEd::on_ActionTemplateEdit_triggered);
    join(ActionScriptEdit, &TFormZyqEd::on_ActionScriptEdit_triggered);
    join(ActionSearchFind, &TFormZyqEd::on_ActionSearchFind_triggered);
    join(ActionToolsCheckSum, &TFormZyqEd::on_ActionToolsCheckSum_triggered);
    join(ActionToolsCalculator, &TFormZyqEd::on_ActionToolsCalculator_triggered);
    join(ActionToolsBaseConverter, &TFormZyqEd::on_ActionToolsBaseConverter_triggered);
    join(ActionToolsConvert, &TFormZyqEd::on_ActionToolsConvert_triggered);
    join(ActionToolsEditConverters, &TFormZyqEd::on_ActionToolsEditConverters_triggered);
    join(ActionEditInsertSymbol, &TFormZyqEd::on_ActionEditInsertSymbol_triggered);
    join(ActionSearchReplace, &TFormZyqEd::on_ActionSearchReplace_triggered);
    join(ActionSearchFindInFiles, &TFormZyqEd::on_ActionSearchFindInFiles_triggered);
    join(ActionSearchReplaceInFiles, &TFormZyqEd::on_ActionSearchReplaceInFiles_triggered);
    join(ActionSearchFindNext, &TFormZyqEd::on_ActionSearchFindNext_triggered);
    join(ActionSearchFindPrevious, &TFormZyqEd::on_ActionSearchFindPrevious_triggered);
    join(ActionSearchReplaceNext, &TFormZyqEd::on_ActionSearchReplaceNext_triggered);
    join(ActionSearchReplacePrevious, &TFormZyqEd::on_ActionSearchReplacePrevious_triggered);
    join(ActionSearchCount, &TFormZyqEd::on_ActionSearchCount_triggered);
    join(ActionSearchFindClear, &TFormZyqEd::on_ActionSearchFindClear_triggered);
    join(ActionSearchGoto, &TFormZyqEd::on_ActionSearchGoto_triggered);
    join(ActionSearchGotoAgain, &TFormZyqEd::on_ActionSearchGotoAgain_triggered);
    join(ActionSearchAddBookmark, &TFormZyqEd::on_ActionSearchAddBookmark_triggered);
    join(ActionSearchToggleBookmark, &TFormZyqEd::on_ActionSearchToggleBookmark_triggered);
    join(ActionSearchNextBookmark, &TFormZyqEd::on_ActionSearchNextBookmark_triggered);
    join(ActionSearchPreviousBookmark, &TFormZyqEd::on_ActionSearchPreviousBookmark_triggered);
    join(ActionSearchClearAllBookmarks, &TFormZyqEd::on_ActionSearchClearAllBookmarks_triggered);
    join(ActionViewBookmarks, &TFormZyqEd::on_ActionViewBookmarks_triggered);
    join(ActionSearchJumpToTemplateVariable, &TFormZyqEd::on_ActionSearchJumpToTemplateVariable_triggered);
    join(ActionSearchPreviousSector, &TFormZyqEd::on_ActionSearchPreviousSector_triggered);
    join(ActionSearchNextSector, &TFormZyqEd::on_ActionSearchNextSector_triggered);
    join(ActionSearchJumpToMatchingBrace, &TFormZyqEd::on_ActionSearchJumpToMatchingBrace_triggered);
    join(ActionSearchFindStrings, &TFormZyqEd::on_ActionSearchFindStrings_triggered);
    join(ActionEditUndo, &TFormZyqEd::on_ActionEditUndo_triggered);
    join(ActionEditRedo, &TFormZyqEd::on_ActionEditRedo_triggered);
    join(ActionEditCut, &TFormZyqEd::on_ActionEditCut_triggered);
    join(ActionEditCopy, &TFormZyqEd::on_ActionEditCopy_triggered);
    join(ActionEditPaste, &TFormZyqEd::on_ActionEditPaste_triggered);
    join(ActionEditPasteSpecial, &TFormZyqEd::on_ActionEditPasteSpecial_triggered);
    join(ActionSelectAll, &TFormZyqEd::on_ActionSelectAll_triggered);
    join(ActionSelectWord, &TFormZyqEd::on_ActionSelectWord_triggered);
    join(ActionSelectLine, &TFormZyqEd::on_ActionSelectLine_triggered);
    join(ActionSelectRange, &TFormZyqEd::on_ActionSelectRange_triggered);
    join(ActionSelectExpand, &TFormZyqEd::on_ActionSelectExpand_triggered);
    join(ActionSelectReverse, &TFormZyqEd::on_ActionSelectReverse_triggered);
    join(ActionSelectMarkStart, &TFormZyqEd::on_ActionSelectMarkStart_triggered);
    join(ActionSelectMarkEnd, &TFormZyqEd::on_ActionSelectMarkEnd_triggered);
    join(ActionSelectGotoStart, &TFormZyqEd::on_ActionSelectGotoStart_triggered);
    join(ActionSelectGotoEnd, &TFormZyqEd::on_ActionSelectGotoEnd_triggered);
    join(ActionSelectMoveForward, &TFormZyqEd::on_ActionSelectMoveForward_triggered);
    join(ActionSelectMoveBack, &TFormZyqEd::on_ActionSelectMoveBack_triggered);
    join(ActionEditDelete, &TFormZyqEd::on_ActionEditDelete_triggered);
    join(ActionEditInsertBytes, &TFormZyqEd::on_ActionEditInsertBytes_triggered);
    join(ActionEditOverwriteBytes, &TFormZyqEd::on_ActionEditOverwriteBytes_triggered);
    join(ActionEditSetFileSize, &TFormZyqEd::on_ActionEditSetFileSize_triggered);
    join(ActionEditInsertDateTime, &TFormZyqEd::on_ActionEditInsertDateTime_triggered);
    join(ActionEditInsertColor, &TFormZyqEd::on_ActionEditInsertColor_triggered);
    join(ActionEditClipboardClear, &TFormZyqEd::on_ActionEditClipboardClear_triggered);
    join(ActionEditCopyFilePath, &TFormZyqEd::on_ActionEditCopyFilePath_triggered);
    join(ActionEditCopySize, &TFormZyqEd::on_ActionEditCopySize_triggered);
    join(ActionEditCopyPosition, &TFormZyqEd::on_ActionEditCopyPosition_triggered);
    join(ActionEditInsert, &TFormZyqEd::on_ActionEditInsert_triggered);
    join(ActionEditCopyAsHexText, &TFormZyqEd::on_ActionEditCopyAsHexText_triggered);
    join(ActionEditCopyAsDecText, &TFormZyqEd::on_ActionEditCopyAsDecText_triggered);
    join(ActionEditCopyAsBinaryText, &TFormZyqEd::on_ActionEditCopyAsBinaryText_triggered);
    join(ActionEditCopyAsCCode, &TFormZyqEd::on_ActionEditCopyAsCCode_triggered);
    join(ActionEditCopyAsJavaCode, &TFormZyqEd::on_ActionEditCopyAsJavaCode_triggered);
    join(ActionEditCopyAsPythonCode, &TFormZyqEd::on_ActionEditCopyAsPythonCode_triggered);
    join(ActionEditCopyAsIntel8, &TFormZyqEd::on_ActionEditCopyAsIntel8_triggered);
    join(ActionEditCopyAsIntel16, &TFormZyqEd::on_ActionEditCopyAsIntel16_triggered);
    join(ActionEditCopyAsIntel32, &TFormZyqEd::on_ActionEditCopyAsIntel32_triggered);
    join(ActionEditCopyAsS19, &TFormZyqEd::on_ActionEditCopyAsS19_triggered);
    join(ActionEditCopyAsS28, &TFormZyqEd::on_ActionEditCopyAsS28_triggered);
    join(ActionEditCopyAsS37, &TFormZyqEd::on_ActionEditCopyAsS37_triggered);
    join(ActionEditCopyAsTextArea, &TFormZyqEd::on_ActionEditCopyAsTextArea_triggered);
    join(ActionEditCopyAsHtml, &TFormZyqEd::on_ActionEditCopyAsHtml_triggered);
    join(ActionEditCopyAsRtf, &TFormZyqEd::on_ActionEditCopyAsRtf_triggered);
    join(ActionEditCopyAsBase64, &TFormZyqEd::on_ActionEditCopyAsBase64_triggered);
    join(ActionEditCopyAsUuencode, &TFormZyqEd::on_ActionEditCopyAsUuencode_triggered);
    join(ActionEditPasteFromHexText, &TFormZyqEd::on_ActionEditPasteFromHexText_triggered);
    join(ActionEditPasteFromDecText, &TFormZyqEd::on_ActionEditPasteFromDecText_triggered);
    join(ActionEditPasteFromBinaryText, &TFormZyqEd::on_ActionEditPasteFromBinaryText_triggered);
    join(ActionEditPasteFromSourceCode, &TFormZyqEd::on_ActionEditPasteFromSourceCode_triggered);
    join(ActionEditPasteFromIntel, &TFormZyqEd::on_ActionEditPasteFromIntel_triggered);
    join(ActionEditPasteFromMotorola, &TFormZyqEd::on_ActionEditPasteFromMotorola_triggered);
    join(ActionEditPasteFromBase64, &TFormZyqEd::on_ActionEditPasteFromBase64_triggered);
    join(ActionEditPasteFromUuencode, &TFormZyqEd::on_ActionEditPasteFromUuencode_triggered);
    join(ActionEditClipboardWindows, &TFormZyqEd::on_ActionEditClipboardWindows_triggered);
    join(ActionEditClipboard1, &TFormZyqEd::on_ActionEditClipboard1_triggered);
    join(ActionEditClipboard2, &TFormZyqEd::on_ActionEditClipboard2_triggered);
    join(ActionEditClipboard3, &TFormZyqEd::on_ActionEditClipboard3_triggered);
    join(ActionEditClipboard4, &TFormZyqEd::on_ActionEditClipboard4_triggered);
    join(ActionEditClipboard5, &TFormZyqEd::on_ActionEditClipboard5_triggered);
    join(ActionEditClipboard6, &TFormZyqEd::on_ActionEditClipboard6_triggered);
    join(ActionEditClipboard7, &TFormZyqEd::on_ActionEditClipboard7_triggered);
    join(ActionEditClipboard8, &TFormZyqEd::on_ActionEditClipboard8_triggered);
    join(ActionEditClipboard9, &TFormZyqEd::on_ActionEditClipboard9_triggered);
    join(ActionViewFontHidden, &TFormZyqEd::on_ActionViewFontHidden_triggered);
    join(ActionEditPropertiesHidden, &TFormZyqEd::on_ActionEditPropertiesHidden_triggered);
    join(ActionEditReadOnly, &TFormZyqEd::on_ActionEditReadOnly_triggered);
    join(ActionEditKeepFileTime, &TFormZyqEd::on_ActionEditKeepFileTime_triggered);
    join(ActionEditProperties, &TFormZyqEd::on_ActionEditProperties_triggered);
    connect(MenuWindow, &QMenu::triggered, this, &TFormZyqEd::on_MenuWindow_triggered);
    connect(MenuWindow, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuWindow_aboutToShow);
    connect(MenuOpenRecent, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuOpenRecent_aboutToShow);
    connect(MenuOpenRecentProjects, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuOpenRecentProjects_aboutToShow);
    connect(MenuViewFloatingTabs, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuViewFloatingTabs_aboutToShow);
}

void TFormZyqEd::DisableActionsWithoutHandler()
{
    // A disabled entry shows the command is coming; an enabled one that does nothing would look broken.
    fActionsWithoutHandler.clear();
    for (QAction* action : FindActionsWithoutHandler(this, fHandledActions)) {
        action->setEnabled(false);
        fActionsWithoutHandler.insert(action);
    }
}

void TFormZyqEd::SetActionEnabled(QAction* action, bool enabled)
{
    if (!action)
        return;
    action->setEnabled(enabled && !fActionsWithoutHandler.contains(action));
}
