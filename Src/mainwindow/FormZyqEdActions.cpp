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

void TFormZyqEd::MarkHandled(const QAction* action)
{
    if (fHandledActions.contains(action))
        qFatal("%s is joined to its command twice", qPrintable(action->objectName()));
    fHandledActions.insert(action);
}

void TFormZyqEd::ConnectCommands()
{
    // Typed, so that a handler renamed or removed stops the build instead of leaving its command dead.
    const auto join = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        MarkHandled(action);
    };
    join(ActionFileOpenDrive, &TFormZyqEd::on_ActionFileOpenDrive_triggered);
    join(ActionFileOpenProcess, &TFormZyqEd::on_ActionFileOpenProcess_triggered);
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
    join(ActionViewFullScreen, &TFormZyqEd::on_ActionViewFullScreen_triggered);
    join(ActionWindowsMinimize, &TFormZyqEd::on_ActionWindowsMinimize_triggered);
    join(ActionWindowsSplitWindow, &TFormZyqEd::on_ActionWindowsSplitWindow_triggered);
    join(ActionWindowsSynchronize, &TFormZyqEd::on_ActionWindowsSynchronize_triggered);
    join(ActionWindowsSynchronizeTemplate, &TFormZyqEd::on_ActionWindowsSynchronizeTemplate_triggered);
    join(ActionViewThemeDark1, &TFormZyqEd::on_ActionViewThemeDark1_triggered);
    join(ActionViewThemeDark2, &TFormZyqEd::on_ActionViewThemeDark2_triggered);
    join(ActionViewThemeLight1, &TFormZyqEd::on_ActionViewThemeLight1_triggered);
    join(ActionViewThemeLight2, &TFormZyqEd::on_ActionViewThemeLight2_triggered);
    join(ActionViewThemeCustom, &TFormZyqEd::on_ActionViewThemeCustom_triggered);
    join(ActionViewThemeCustomize, &TFormZyqEd::on_ActionViewThemeCustomize_triggered);
    join(ActionFileRestartAsAdmin, &TFormZyqEd::on_ActionFileRestartAsAdmin_triggered);
    join(ActionWindowsDuplicateWindow, &TFormZyqEd::on_ActionWindowsDuplicateWindow_triggered);
    join(ActionHelpSupportWeb, &TFormZyqEd::on_ActionHelpSupportWeb_triggered);
    join(ActionHelpSupportEmail, &TFormZyqEd::on_ActionHelpSupportEmail_triggered);
    join(ActionHelpSupportForum, &TFormZyqEd::on_ActionHelpSupportForum_triggered);
    join(ActionHelpGlimtrax, &TFormZyqEd::on_ActionHelpGlimtrax_triggered);
    join(ActionHelpHomepage, &TFormZyqEd::on_ActionHelpHomepage_triggered);
    join(ActionHelpReleaseNotes, &TFormZyqEd::on_ActionHelpReleaseNotes_triggered);
    join(ActionHelpAbout, &TFormZyqEd::on_ActionHelpAbout_triggered);
    join(ActionHelpCheckNewVersion, &TFormZyqEd::on_ActionHelpCheckNewVersion_triggered);
    join(ActionHelpTutorial, &TFormZyqEd::on_ActionHelpTutorial_triggered);
    join(ActionHelpTutorialWriting, &TFormZyqEd::on_ActionHelpTutorialWriting_triggered);
    join(ActionHelpTutorialRepository, &TFormZyqEd::on_ActionHelpTutorialRepository_triggered);
    join(ActionViewStartupPage, &TFormZyqEd::on_ActionViewStartupPage_triggered);
    join(ActionViewWelcomePage, &TFormZyqEd::on_ActionViewWelcomePage_triggered);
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
    join(ActionToolsOptions, &TFormZyqEd::on_ActionToolsOptions_triggered);
    join(ActionSearchAddBookmark, &TFormZyqEd::on_ActionSearchAddBookmark_triggered);
    join(ActionSearchToggleBookmark, &TFormZyqEd::on_ActionSearchToggleBookmark_triggered);
    join(ActionSearchNextBookmark, &TFormZyqEd::on_ActionSearchNextBookmark_triggered);
    join(ActionSearchPreviousBookmark, &TFormZyqEd::on_ActionSearchPreviousBookmark_triggered);
    join(ActionSearchClearAllBookmarks, &TFormZyqEd::on_ActionSearchClearAllBookmarks_triggered);
    join(ActionViewBookmarks, &TFormZyqEd::on_ActionViewBookmarks_triggered);
    join(ActionViewWorkspace, &TFormZyqEd::on_ActionViewWorkspace_triggered);
    join(ActionViewProject, &TFormZyqEd::on_ActionViewProject_triggered);
    join(ActionViewExplorer, &TFormZyqEd::on_ActionViewExplorer_triggered);
    join(ActionViewInspector, &TFormZyqEd::on_ActionViewInspector_triggered);
    join(ActionViewVariables, &TFormZyqEd::on_ActionViewVariables_triggered);
    join(ActionViewVisualize, &TFormZyqEd::on_ActionViewVisualize_triggered);
    join(ActionViewFunctions, &TFormZyqEd::on_ActionViewFunctions_triggered);
    join(ActionViewWatches, &TFormZyqEd::on_ActionViewWatches_triggered);
    join(ActionViewCallStack, &TFormZyqEd::on_ActionViewCallStack_triggered);
    join(ActionViewBreakpoints, &TFormZyqEd::on_ActionViewBreakpoints_triggered);
    join(ActionDebugViewCallStack, &TFormZyqEd::on_ActionDebugViewCallStack_triggered);
    join(ActionDebugViewBreakpoints, &TFormZyqEd::on_ActionDebugViewBreakpoints_triggered);
    join(ActionViewOutput, &TFormZyqEd::on_ActionViewOutput_triggered);
    join(ActionViewFindResults, &TFormZyqEd::on_ActionViewFindResults_triggered);
    join(ActionViewFindInFiles, &TFormZyqEd::on_ActionViewFindInFiles_triggered);
    join(ActionViewCompare, &TFormZyqEd::on_ActionViewCompare_triggered);
    join(ActionViewHistogram, &TFormZyqEd::on_ActionViewHistogram_triggered);
    join(ActionViewChecksum, &TFormZyqEd::on_ActionViewChecksum_triggered);
    join(ActionViewProcess, &TFormZyqEd::on_ActionViewProcess_triggered);
    join(ActionViewDisasm, &TFormZyqEd::on_ActionViewDisasm_triggered);
    join(ActionViewWorkspaceAll, &TFormZyqEd::on_ActionViewWorkspaceAll_triggered);
    join(ActionViewInspectorAll, &TFormZyqEd::on_ActionViewInspectorAll_triggered);
    join(ActionViewOutputAll, &TFormZyqEd::on_ActionViewOutputAll_triggered);
    join(ActionViewFloatingAll, &TFormZyqEd::on_ActionViewFloatingAll_triggered);
    join(ActionWindowsResetDocks, &TFormZyqEd::on_ActionWindowsResetDocks_triggered);
    join(ActionWindowsFloatingTabGroup, &TFormZyqEd::on_ActionWindowsFloatingTabGroup_triggered);
    join(ActionWindowsFloatingTabGroupNew, &TFormZyqEd::on_ActionWindowsFloatingTabGroupNew_triggered);
    join(ActionFloatingAllowDocking, &TFormZyqEd::on_ActionFloatingAllowDocking_triggered);
    join(ActionSearchJumpToTemplateVariable, &TFormZyqEd::on_ActionSearchJumpToTemplateVariable_triggered);
    join(ActionSearchPreviousSector, &TFormZyqEd::on_ActionSearchPreviousSector_triggered);
    join(ActionSearchNextSector, &TFormZyqEd::on_ActionSearchNextSector_triggered);
    join(ActionSearchJumpToMatchingBrace, &TFormZyqEd::on_ActionSearchJumpToMatchingBrace_triggered);
    join(ActionSearchFindStrings, &TFormZyqEd::on_ActionSearchFindStrings_triggered);
    ConnectRoomCommands();
    join(ActionViewGotoDefinition, &TFormZyqEd::on_ActionViewGotoDefinition_triggered);
    join(ActionViewGotoDeclaration, &TFormZyqEd::on_ActionViewGotoDeclaration_triggered);
    join(ActionFileImportHex, &TFormZyqEd::on_ActionFileImportHex_triggered);
    join(ActionFileExportHex, &TFormZyqEd::on_ActionFileExportHex_triggered);
    join(ActionViewFontHidden, &TFormZyqEd::on_ActionViewFontHidden_triggered);
    join(ActionViewAddressesHex, &TFormZyqEd::on_ActionViewAddressesHex_triggered);
    join(ActionViewAddressesDecimal, &TFormZyqEd::on_ActionViewAddressesDecimal_triggered);
    join(ActionViewAddressesOctal, &TFormZyqEd::on_ActionViewAddressesOctal_triggered);
    join(ActionViewAddressesLineNumber, &TFormZyqEd::on_ActionViewAddressesLineNumber_triggered);
    join(ActionViewAddressesSectorHex, &TFormZyqEd::on_ActionViewAddressesSectorHex_triggered);
    join(ActionViewAddressesSectorDecimal, &TFormZyqEd::on_ActionViewAddressesSectorDecimal_triggered);
    join(ActionViewAddressesNone, &TFormZyqEd::on_ActionViewAddressesNone_triggered);
    join(ActionViewAddressesShortHex, &TFormZyqEd::on_ActionViewAddressesShortHex_triggered);
    join(ActionViewAddressesShortDecimal, &TFormZyqEd::on_ActionViewAddressesShortDecimal_triggered);
    join(ActionViewAddressesShow, &TFormZyqEd::on_ActionViewAddressesShow_triggered);
    join(ActionViewWidthFixedAuto, &TFormZyqEd::on_ActionViewWidthFixedAuto_triggered);
    join(ActionViewWidth4, &TFormZyqEd::on_ActionViewWidth4_triggered);
    join(ActionViewWidth8, &TFormZyqEd::on_ActionViewWidth8_triggered);
    join(ActionViewWidth12, &TFormZyqEd::on_ActionViewWidth12_triggered);
    join(ActionViewWidth16, &TFormZyqEd::on_ActionViewWidth16_triggered);
    join(ActionViewWidth20, &TFormZyqEd::on_ActionViewWidth20_triggered);
    join(ActionViewWidthCustom, &TFormZyqEd::on_ActionViewWidthCustom_triggered);
    join(ActionViewWidthDefault, &TFormZyqEd::on_ActionViewWidthDefault_triggered);
    join(ActionViewLeftAreaHex, &TFormZyqEd::on_ActionViewLeftAreaHex_triggered);
    join(ActionViewLeftAreaChar, &TFormZyqEd::on_ActionViewLeftAreaChar_triggered);
    join(ActionViewLeftAreaOctal, &TFormZyqEd::on_ActionViewLeftAreaOctal_triggered);
    join(ActionViewLeftAreaBinary, &TFormZyqEd::on_ActionViewLeftAreaBinary_triggered);
    join(ActionViewLeftAreaDecimal, &TFormZyqEd::on_ActionViewLeftAreaDecimal_triggered);
    join(ActionViewRightAreaHex, &TFormZyqEd::on_ActionViewRightAreaHex_triggered);
    join(ActionViewRightAreaChar, &TFormZyqEd::on_ActionViewRightAreaChar_triggered);
    join(ActionViewRightAreaOctal, &TFormZyqEd::on_ActionViewRightAreaOctal_triggered);
    join(ActionViewRightAreaBinary, &TFormZyqEd::on_ActionViewRightAreaBinary_triggered);
    join(ActionViewRightAreaDecimal, &TFormZyqEd::on_ActionViewRightAreaDecimal_triggered);
    join(ActionViewRightAreaHide, &TFormZyqEd::on_ActionViewRightAreaHide_triggered);
    join(ActionViewGroupByByte, &TFormZyqEd::on_ActionViewGroupByByte_triggered);
    join(ActionViewGroupByShort, &TFormZyqEd::on_ActionViewGroupByShort_triggered);
    join(ActionViewGroupByInt, &TFormZyqEd::on_ActionViewGroupByInt_triggered);
    join(ActionViewGroupByQuad, &TFormZyqEd::on_ActionViewGroupByQuad_triggered);
    join(ActionViewGroupByCustom, &TFormZyqEd::on_ActionViewGroupByCustom_triggered);
    join(ActionViewDivisionNone, &TFormZyqEd::on_ActionViewDivisionNone_triggered);
    join(ActionViewDivision1, &TFormZyqEd::on_ActionViewDivision1_triggered);
    join(ActionViewDivision2, &TFormZyqEd::on_ActionViewDivision2_triggered);
    join(ActionViewDivision4, &TFormZyqEd::on_ActionViewDivision4_triggered);
    join(ActionViewDivision8, &TFormZyqEd::on_ActionViewDivision8_triggered);
    join(ActionViewDivisionCustom, &TFormZyqEd::on_ActionViewDivisionCustom_triggered);
    join(ActionViewDivisionSetOffset, &TFormZyqEd::on_ActionViewDivisionSetOffset_triggered);
    join(ActionViewSectorLinesShow, &TFormZyqEd::on_ActionViewSectorLinesShow_triggered);
    join(ActionViewSectorLinesSetSize, &TFormZyqEd::on_ActionViewSectorLinesSetSize_triggered);
    join(ActionViewSectorLinesSetOffset, &TFormZyqEd::on_ActionViewSectorLinesSetOffset_triggered);
    join(ActionViewEndianLittle, &TFormZyqEd::on_ActionViewEndianLittle_triggered);
    join(ActionViewEndianBig, &TFormZyqEd::on_ActionViewEndianBig_triggered);
    join(ActionViewEndianToggle, &TFormZyqEd::on_ActionViewEndianToggle_triggered);
    join(ActionViewRulerShow, &TFormZyqEd::on_ActionViewRulerShow_triggered);
    join(ActionViewRulerShowLabels, &TFormZyqEd::on_ActionViewRulerShowLabels_triggered);
    join(ActionViewRulerShowArrows, &TFormZyqEd::on_ActionViewRulerShowArrows_triggered);
    join(ActionViewRulerHex, &TFormZyqEd::on_ActionViewRulerHex_triggered);
    join(ActionViewRulerDecimal, &TFormZyqEd::on_ActionViewRulerDecimal_triggered);
    join(ActionViewStartingAddress, &TFormZyqEd::on_ActionViewStartingAddress_triggered);
    join(ActionViewClearStartingAddress, &TFormZyqEd::on_ActionViewClearStartingAddress_triggered);
    join(ActionViewTabs1, &TFormZyqEd::on_ActionViewTabs1_triggered);
    join(ActionViewTabs2, &TFormZyqEd::on_ActionViewTabs2_triggered);
    join(ActionViewTabs3, &TFormZyqEd::on_ActionViewTabs3_triggered);
    join(ActionViewTabs4, &TFormZyqEd::on_ActionViewTabs4_triggered);
    join(ActionViewTabs8, &TFormZyqEd::on_ActionViewTabs8_triggered);
    join(ActionViewTabsCustom, &TFormZyqEd::on_ActionViewTabsCustom_triggered);
    join(ActionViewTabsIndent1, &TFormZyqEd::on_ActionViewTabsIndent1_triggered);
    join(ActionViewTabsIndent2, &TFormZyqEd::on_ActionViewTabsIndent2_triggered);
    join(ActionViewTabsIndent3, &TFormZyqEd::on_ActionViewTabsIndent3_triggered);
    join(ActionViewTabsIndent4, &TFormZyqEd::on_ActionViewTabsIndent4_triggered);
    join(ActionViewTabsIndent8, &TFormZyqEd::on_ActionViewTabsIndent8_triggered);
    join(ActionViewTabsIndentCustom, &TFormZyqEd::on_ActionViewTabsIndentCustom_triggered);
    join(ActionViewTabsInsertTabs, &TFormZyqEd::on_ActionViewTabsInsertTabs_triggered);
    join(ActionViewTabsInsertSpaces, &TFormZyqEd::on_ActionViewTabsInsertSpaces_triggered);
    join(ActionViewAutoIndent, &TFormZyqEd::on_ActionViewAutoIndent_triggered);
    join(ActionViewWhitespace, &TFormZyqEd::on_ActionViewWhitespace_triggered);
    join(ActionViewWordWrapAuto, &TFormZyqEd::on_ActionViewWordWrapAuto_triggered);
    join(ActionViewWordWrapOn, &TFormZyqEd::on_ActionViewWordWrapOn_triggered);
    join(ActionViewWordWrapOff, &TFormZyqEd::on_ActionViewWordWrapOff_triggered);
    join(ActionViewWordWrapWords, &TFormZyqEd::on_ActionViewWordWrapWords_triggered);
    join(ActionViewWordWrapLetters, &TFormZyqEd::on_ActionViewWordWrapLetters_triggered);
    join(ActionViewWordWrapWindow, &TFormZyqEd::on_ActionViewWordWrapWindow_triggered);
    join(ActionViewWordWrapCol80, &TFormZyqEd::on_ActionViewWordWrapCol80_triggered);
    join(ActionViewWordWrapCustomCol, &TFormZyqEd::on_ActionViewWordWrapCustomCol_triggered);
    join(ActionViewShowWrapLine, &TFormZyqEd::on_ActionViewShowWrapLine_triggered);
    join(ActionViewMatchBraces, &TFormZyqEd::on_ActionViewMatchBraces_triggered);
    join(ActionViewSyntaxLines, &TFormZyqEd::on_ActionViewSyntaxLines_triggered);
    join(ActionViewFontDefault, &TFormZyqEd::on_ActionViewFontDefault_triggered);
    join(ActionViewFont, &TFormZyqEd::on_ActionViewFont_triggered);
    join(ActionViewFontLineSpacing, &TFormZyqEd::on_ActionViewFontLineSpacing_triggered);
    join(ActionViewFontEnlarge, &TFormZyqEd::on_ActionViewFontEnlarge_triggered);
    join(ActionViewFontShrink, &TFormZyqEd::on_ActionViewFontShrink_triggered);
    join(ActionViewFontResetSize, &TFormZyqEd::on_ActionViewFontResetSize_triggered);
    join(ActionViewFontReset, &TFormZyqEd::on_ActionViewFontReset_triggered);
    join(ActionViewFileBarRun, &TFormZyqEd::on_ActionViewFileBarRun_triggered);
    join(ActionViewFileBarRepository, &TFormZyqEd::on_ActionViewFileBarRepository_triggered);
    join(ActionViewFileBarDebug, &TFormZyqEd::on_ActionViewFileBarDebug_triggered);
    join(ActionDebugContinue, &TFormZyqEd::on_ActionDebugContinue_triggered);
    join(ActionDebugStepInto, &TFormZyqEd::on_ActionDebugStepInto_triggered);
    join(ActionDebugStepOver, &TFormZyqEd::on_ActionDebugStepOver_triggered);
    join(ActionDebugStepOut, &TFormZyqEd::on_ActionDebugStepOut_triggered);
    join(ActionDebugRunToCursor, &TFormZyqEd::on_ActionDebugRunToCursor_triggered);
    join(ActionDebugPause, &TFormZyqEd::on_ActionDebugPause_triggered);
    join(ActionDebugStop, &TFormZyqEd::on_ActionDebugStop_triggered);
    join(ActionDebugPauseStop, &TFormZyqEd::on_ActionDebugPauseStop_triggered);
    join(ActionDebugEnable, &TFormZyqEd::on_ActionDebugEnable_triggered);
    join(ActionDebugBreakpoint, &TFormZyqEd::on_ActionDebugBreakpoint_triggered);
    join(ActionDebugDeleteAllBreakpoints, &TFormZyqEd::on_ActionDebugDeleteAllBreakpoints_triggered);
    join(ActionViewInterfacesToggleHex, &TFormZyqEd::on_ActionViewInterfacesToggleHex_triggered);
    join(ActionViewInterfacesCustom, &TFormZyqEd::on_ActionViewInterfacesCustom_triggered);
    join(ActionViewCharSetDefault, &TFormZyqEd::on_ActionViewCharSetDefault_triggered);
    join(ActionViewCharSetMore, &TFormZyqEd::on_ActionViewCharSetMore_triggered);
    join(ActionViewSwapLittleHexBytes, &TFormZyqEd::on_ActionViewSwapLittleHexBytes_triggered);
    join(ActionViewHighlightAuto, &TFormZyqEd::on_ActionViewHighlightAuto_triggered);
    join(ActionViewHighlightMatchCase, &TFormZyqEd::on_ActionViewHighlightMatchCase_triggered);
    join(ActionViewHighlightWholeWord, &TFormZyqEd::on_ActionViewHighlightWholeWord_triggered);
    join(ActionViewHighlightClear, &TFormZyqEd::on_ActionViewHighlightClear_triggered);
    join(ActionViewHighlightEdit, &TFormZyqEd::on_ActionViewHighlightEdit_triggered);
    join(ActionTemplateEditList, &TFormZyqEd::on_ActionTemplateEditList_triggered);
    join(ActionViewSyntaxTemplatesList, &TFormZyqEd::on_ActionViewSyntaxTemplatesList_triggered);
    join(ActionViewSyntaxList, &TFormZyqEd::on_ActionViewSyntaxList_triggered);
    join(ActionScriptEditList, &TFormZyqEd::on_ActionScriptEditList_triggered);
    join(ActionViewInterfacesEdit, &TFormZyqEd::on_ActionViewInterfacesEdit_triggered);
    join(ActionViewCharSetCustomize, &TFormZyqEd::on_ActionViewCharSetCustomize_triggered);
    join(ActionCustomizeToolBar, &TFormZyqEd::on_ActionCustomizeToolBar_triggered);
    join(ActionCustomizeEditorMenu, &TFormZyqEd::on_ActionCustomizeEditorMenu_triggered);
    join(ActionHelpHotkeyList, &TFormZyqEd::on_ActionHelpHotkeyList_triggered);
    join(ActionViewHighlightAdd, &TFormZyqEd::on_ActionViewHighlightAdd_triggered);
    join(ActionViewSyntaxNone, &TFormZyqEd::on_ActionViewSyntaxNone_triggered);
    join(ActionViewSyntaxCurrent, &TFormZyqEd::on_ActionViewSyntaxCurrent_triggered);
    join(ActionViewSyntaxRun, &TFormZyqEd::on_ActionViewSyntaxRun_triggered);
    join(ActionViewSyntaxEdit, &TFormZyqEd::on_ActionViewSyntaxEdit_triggered);
    join(ActionViewSyntaxTree, &TFormZyqEd::on_ActionViewSyntaxTree_triggered);
    join(ActionViewMiniMapShow, &TFormZyqEd::on_ActionViewMiniMapShow_triggered);
    join(ActionViewMiniMapOptions, &TFormZyqEd::on_ActionViewMiniMapOptions_triggered);
    join(ActionViewTemplate, &TFormZyqEd::on_ActionViewTemplate_triggered);
    join(ActionDebugQuickWatch, &TFormZyqEd::on_ActionDebugQuickWatch_triggered);
    join(ActionViewRefresh, &TFormZyqEd::on_ActionViewRefresh_triggered);
    join(ActionDebugViewWatches, &TFormZyqEd::on_ActionDebugViewWatches_triggered);
    join(ActionMenuTemplateEdit, &TFormZyqEd::on_ActionMenuTemplateEdit_triggered);
    join(ActionMenuScriptEdit, &TFormZyqEd::on_ActionMenuScriptEdit_triggered);
    connect(MenuView, &QMenu::aboutToShow, this, &TFormZyqEd::on_MenuView_aboutToShow);
    ConnectMenuEntryPopups();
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
