#pragma once

// Every stored value of the configuration set to a distinct non-default value, and their comparison. Kept in step
// with RConfigSettings by hand; a value added there and not here is caught by the byte comparison of the round trip.

#include "RConfigSettings.h"
#include "RSettings.h"

#include <QFont>
#include <gtest/gtest.h>

// Distinct small values; none equals a default of the file, which are all below 2 or well known.
inline int Next(int& n)
{
    return 1000 + n++;
}

inline QFont TestFont(int n)
{
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(6 + n % 20);
    font.setBold(n % 2 == 0);
    return font;
}

inline void FillConfigSettings(RConfigSettings& s, int n)
{
    s.fCheckOnlyOne = Next(n);
    s.fHideSplash = Next(n);
    s.fCustomScaling = Next(n);
    s.fScreensScaled = Next(n);
    for (int i = 0; i < 4; ++i)
        s.fScaleFactors[i] = Next(n);
    s.fStartupAction = Next(n);
    s.fStartPageTips = Next(n);
    s.fStartPageRecent = Next(n);
    s.fStartPageNews = Next(n);
    s.fStartPageRepository = Next(n);
    s.fLastTip = Next(n);
    s.fFirstRun = Next(n);
    s.fWelcomeAtStartup = Next(n);
    s.fAskReplaceInFiles = Next(n);
    s.fAskEditInspector = Next(n);
    s.fAskEditDataFile = Next(n);
    s.fAskSpare = Next(n);
    s.fAskRepositoryStatus = Next(n);
    s.fAskRepositoryRecord = Next(n);
    s.fAskDuplicateShortcuts = Next(n);
    s.fNews = QStringLiteral("v%1").arg(Next(n));
    s.fCheckUpdates = Next(n);
    s.fUpdateDays = Next(n);
    s.fUpdatePending = Next(n);
    s.fHeaderSpare = Next(n);
    s.fLastUpdateCheck = QDateTime::fromMSecsSinceEpoch(1600000000000LL + Next(n));
    s.fShowNewVersion = Next(n);
    s.fNewestVersion = QStringLiteral("v%1").arg(Next(n));
    s.fVersionShown = QStringLiteral("v%1").arg(Next(n));
    s.fOpeningInterface = Next(n);
    s.fCreatingInterface = Next(n);
    s.fAutoInterface = Next(n);
    s.fRememberInterface = Next(n);
    s.fRememberCursor = Next(n);
    s.fLinkFiles = Next(n);
    s.fOldFileBar = Next(n);
    s.fOldFileBarScripts = Next(n);
    for (int i = 0; i < 3; ++i)
        s.fFileBarAreas[i] = Next(n);
    s.fFileBarRun = Next(n);
    s.fFileBarRepository = Next(n);
    s.fFileBarDebug = Next(n);
    s.fSplitPosition = Next(n);
    s.fLastDir = QStringLiteral("v%1").arg(Next(n));
    s.fLastTemplateDir = QStringLiteral("v%1").arg(Next(n));
    s.fLastScriptDir = QStringLiteral("v%1").arg(Next(n));
    for (int i = 0; i < 4; ++i)
        s.fLastDirs[i] = QStringLiteral("v%1").arg(Next(n));
    s.fLastProjectDir = QStringLiteral("v%1").arg(Next(n));
    s.fLastProjectAddDir = QStringLiteral("v%1").arg(Next(n));
    s.fLastWorkspaceDir = QStringLiteral("v%1").arg(Next(n));
    s.fLastSettingsDir = QStringLiteral("v%1").arg(Next(n));
    for (int i = 0; i < 10; ++i)
        s.fLastDirKinds[i] = Next(n);
    s.fLastSyntaxDir = QStringLiteral("v%1").arg(Next(n));
    s.fTemplateGridFocus = Next(n);
    s.fTabGroupScriptTemplate = Next(n);
    s.fTabGroupSyntax = Next(n);
    s.fNextID = Next(n);
    s.fCharSetsRecent = Next(n);
    s.fNextSyntaxID = Next(n);
    s.fSyntaxHighlighting = Next(n);
    s.fOpenDuplicate = Next(n);
    s.fCreateFile = Next(n);
    s.fTabGroupMain = Next(n);
    s.fTabLocation = Next(n);
    s.fRememberSelection = Next(n);
    s.fRememberLastScript = Next(n);
    s.fRememberLastTemplate = Next(n);
    s.fRememberLastSyntax = Next(n);
    s.fTabShowFileName = Next(n);
    s.fForceReadOnly = Next(n);
    s.fLastProject = QStringLiteral("v%1").arg(Next(n));
    s.fCheckRepository = Next(n);
    s.fRepositoryDays = Next(n);
    s.fRepositoryAskInstall = Next(n);
    s.fRepositoryTermsUse = Next(n);
    s.fRepositoryTermsUpload = Next(n);
    s.fRepositoryIgnore = QList<QString>{QStringLiteral("a%1").arg(Next(n)), QStringLiteral("b%1").arg(Next(n))};
    s.fRepositoryWatch = QList<QString>{QStringLiteral("a%1").arg(Next(n)), QStringLiteral("b%1").arg(Next(n))};
    s.fSubmitEmail = QStringLiteral("v%1").arg(Next(n));
    s.fSubmitAuthor = QStringLiteral("v%1").arg(Next(n));
    s.fLastRepositoryUpdate = QDateTime::fromMSecsSinceEpoch(1600000000000LL + Next(n));
    s.fRepositoryUpdated = Next(n);
    s.fLatestRecord = Next(n);
    s.fPreviousLatestRecord = Next(n);
    s.fShowRepositoryDialog = Next(n);
    s.fLastRepositoryCheck = QDateTime::fromMSecsSinceEpoch(1600000000000LL + Next(n));
    s.fRepositoryConflicts = QList<QString>{QStringLiteral("a%1").arg(Next(n)), QStringLiteral("b%1").arg(Next(n))};
    s.fRecentListSize = Next(n);
    s.fPrefSpare3 = Next(n);
    s.fRememberLastProject = Next(n);
    s.fPasteMiddleClick = Next(n);
    s.fCopyAsHexText = Next(n);
    s.fPrefSpare9 = Next(n);
    s.fBackup = Next(n);
    s.fBackupSizeLimit = Next(n);
    s.fBackupDir = QStringLiteral("v%1").arg(Next(n));
    s.fBackupExtension = QStringLiteral("v%1").arg(Next(n));
    s.fBackupNaming = Next(n);
    s.fTempDir = QStringLiteral("v%1").arg(Next(n));
    s.fRecoveryDir = QStringLiteral("v%1").arg(Next(n));
    s.fRecoveryOn = Next(n);
    s.fRecoveryInterval = Next(n);
    s.fRecoveryKeepSize = Next(n);
    s.fRecoveryKeepCount = Next(n);
    s.fRecoverySize = Next(n);
    s.fRecoveryCount = Next(n);
    s.fSyntaxCachePercentMode = Next(n);
    s.fSyntaxCacheSize = Next(n);
    s.fSyntaxCachePercent = Next(n);
    s.fSyntaxBlockSize = Next(n);
    s.fHighlightModified = Next(n);
    for (int i = 0; i < 4; ++i)
        s.fLegacyColors[i] = Next(n);
    s.fSeparatorWidth = Next(n);
    s.fSeparatorSpacing = Next(n);
    s.fHighlightLine = Next(n);
    s.fHighlightLineHex = Next(n);
    s.fHighlightLineHexOverlay = Next(n);
    s.fHighlightCurrentByte = Next(n);
    s.fShadowCursor = Next(n);
    s.fCaretStyle = Next(n);
    s.fCaretHeight = Next(n);
    s.fCaretInsert = Next(n);
    s.fCaretOverwrite = Next(n);
    s.fPrefSpare54 = Next(n);
    s.fLineNumbersSpace = Next(n);
    for (int i = 0; i < 4; ++i)
        s.fLegacyColors2[i] = Next(n);
    s.fHighlightVariables = Next(n);
    s.fHighlightStructs = Next(n);
    s.fLegacyColor62 = Next(n);
    s.fAddressDigitsHex = Next(n);
    s.fAddressDigitsText = Next(n);
    s.fMinimizeAddressDigits = Next(n);
    s.fVariableHints = Next(n);
    s.fResizeCharArea = Next(n);
    s.fLegacyColor69 = Next(n);
    s.fColonInAddress = Next(n);
    s.fColonAfterAddress = Next(n);
    s.fTypeSpecifiers = Next(n);
    s.fMouseWheelLines = Next(n);
    s.fAnimatedScrolling = Next(n);
    s.fMinimizeHorizontalScrolling = Next(n);
    s.fEditorShadow = Next(n);
    s.fHomeAlwaysZero = Next(n);
    s.fLegacyPair81 = RTextColor(Next(n), Next(n));
    for (int i = 0; i < 2; ++i)
        s.fLegacyColors82[i] = Next(n);
    s.fLegacyPair84 = RTextColor(Next(n), Next(n));
    s.fAutoHideDelay = Next(n);
    s.fAutoHideBars = Next(n);
    s.fBarsAbove = Next(n);
    s.fLegacyPair89 = RTextColor(Next(n), Next(n));
    s.fHideEmptyFloatingGroups = Next(n);
    s.fStartPageAllClosed = Next(n);
    s.fKeepForLater = Next(n);
    s.fWhitespaceLinefeeds = Next(n);
    s.fLinefeedsDifferent = Next(n);
    for (int i = 0; i < 10; ++i)
        s.fWhitespaceChars[i] = Next(n);
    for (int i = 0; i < 3; ++i)
        s.fLegacyPairs97[i] = RTextColor(Next(n), Next(n));
    for (int i = 0; i < 4; ++i)
        s.fLegacyColors98[i] = Next(n);
    s.fAlwaysInsert = Next(n);
    s.fSelectAfterPaste = Next(n);
    s.fWarnOnInsert = Next(n);
    s.fDeleteInOverwrite = Next(n);
    s.fInsertDateFormat = QStringLiteral("v%1").arg(Next(n));
    s.fInsertColorFormat = QStringLiteral("v%1").arg(Next(n));
    s.fLastInsertedColor = Next(n);
    s.fImportFormat = Next(n);
    s.fExportFormat = Next(n);
    s.fExportRange = Next(n);
    s.fExportAddressMode = Next(n);
    s.fExportAddressText = QStringLiteral("v%1").arg(Next(n));
    for (int i = 0; i < 9; ++i)
        s.fExportLines[i] = Next(n);
    s.fImportByte = QStringLiteral("v%1").arg(Next(n));
    s.fIntelHexAddressing = Next(n);
    s.fPrefSpare128 = Next(n);
    s.fIntelHexOnDrop = Next(n);
    s.fMotorolaHexOnDrop = Next(n);
    s.fMotorolaAddressing = Next(n);
    s.fPrefSpare132 = Next(n);
    s.fIntelStartingAddress = Next(n);
    s.fMotorolaStartingAddress = Next(n);
    s.fHexTextSpaces = Next(n);
    s.fHexTextLinefeeds = Next(n);
    s.fOutputScripts = Next(n);
    s.fOutputTemplates = Next(n);
    for (int i = 0; i < 2; ++i)
        s.fShowLocals[i] = Next(n);
    s.fDefaultPermissions = Next(n);
    s.fPersistentBreakpoints = Next(n);
    s.fDebugHints = Next(n);
    s.fShowEditAfterRun = Next(n);
    s.fCompileErrorAction = Next(n);
    s.fCustomInspector = Next(n);
    s.fInspectorTemplate = QStringLiteral("v%1").arg(Next(n));
    s.fWorkspaceFileOrder = Next(n);
    s.fWorkspaceProjectOrder = Next(n);
    for (int i = 0; i < 6; ++i)
        s.fWorkspaceSections[i] = Next(n);
    s.fWorkspaceHeadersBold = Next(n);
    s.fWorkspaceModifiedBold = Next(n);
    s.fWorkspaceFavoriteIcons = Next(n);
    s.fHexFont = TestFont(Next(n));
    s.fTextFont = TestFont(Next(n));
    s.fWorkspaceFont = TestFont(Next(n));
    s.fInspectorFont = TestFont(Next(n));
    s.fOutputFont = TestFont(Next(n));
    s.fOutputPanelFont = TestFont(Next(n));
    s.fTemplateResultsFont = TestFont(Next(n));
    s.fApplicationFont = TestFont(Next(n));
    s.fDockHeaderFont = TestFont(Next(n));
    s.fLineSpacingText = Next(n);
    s.fLineSpacingHex = Next(n);
    s.fAllowIMEs = Next(n);
}

inline void ExpectSameConfigSettings(const RConfigSettings& s, const RConfigSettings& t)
{
    EXPECT_EQ(s.fCheckOnlyOne, t.fCheckOnlyOne) << "fCheckOnlyOne";
    EXPECT_EQ(s.fHideSplash, t.fHideSplash) << "fHideSplash";
    EXPECT_EQ(s.fCustomScaling, t.fCustomScaling) << "fCustomScaling";
    EXPECT_EQ(s.fScreensScaled, t.fScreensScaled) << "fScreensScaled";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.fScaleFactors[i], t.fScaleFactors[i]) << "fScaleFactors[" << i << "]";
    EXPECT_EQ(s.fStartupAction, t.fStartupAction) << "fStartupAction";
    EXPECT_EQ(s.fStartPageTips, t.fStartPageTips) << "fStartPageTips";
    EXPECT_EQ(s.fStartPageRecent, t.fStartPageRecent) << "fStartPageRecent";
    EXPECT_EQ(s.fStartPageNews, t.fStartPageNews) << "fStartPageNews";
    EXPECT_EQ(s.fStartPageRepository, t.fStartPageRepository) << "fStartPageRepository";
    EXPECT_EQ(s.fLastTip, t.fLastTip) << "fLastTip";
    EXPECT_EQ(s.fFirstRun, t.fFirstRun) << "fFirstRun";
    EXPECT_EQ(s.fWelcomeAtStartup, t.fWelcomeAtStartup) << "fWelcomeAtStartup";
    EXPECT_EQ(s.fAskReplaceInFiles, t.fAskReplaceInFiles) << "fAskReplaceInFiles";
    EXPECT_EQ(s.fAskEditInspector, t.fAskEditInspector) << "fAskEditInspector";
    EXPECT_EQ(s.fAskEditDataFile, t.fAskEditDataFile) << "fAskEditDataFile";
    EXPECT_EQ(s.fAskSpare, t.fAskSpare) << "fAskSpare";
    EXPECT_EQ(s.fAskRepositoryStatus, t.fAskRepositoryStatus) << "fAskRepositoryStatus";
    EXPECT_EQ(s.fAskRepositoryRecord, t.fAskRepositoryRecord) << "fAskRepositoryRecord";
    EXPECT_EQ(s.fAskDuplicateShortcuts, t.fAskDuplicateShortcuts) << "fAskDuplicateShortcuts";
    EXPECT_EQ(s.fNews, t.fNews) << "fNews";
    EXPECT_EQ(s.fCheckUpdates, t.fCheckUpdates) << "fCheckUpdates";
    EXPECT_EQ(s.fUpdateDays, t.fUpdateDays) << "fUpdateDays";
    EXPECT_EQ(s.fUpdatePending, t.fUpdatePending) << "fUpdatePending";
    EXPECT_EQ(s.fHeaderSpare, t.fHeaderSpare) << "fHeaderSpare";
    EXPECT_EQ(s.fLastUpdateCheck, t.fLastUpdateCheck) << "fLastUpdateCheck";
    EXPECT_EQ(s.fShowNewVersion, t.fShowNewVersion) << "fShowNewVersion";
    EXPECT_EQ(s.fNewestVersion, t.fNewestVersion) << "fNewestVersion";
    EXPECT_EQ(s.fVersionShown, t.fVersionShown) << "fVersionShown";
    EXPECT_EQ(s.fOpeningInterface, t.fOpeningInterface) << "fOpeningInterface";
    EXPECT_EQ(s.fCreatingInterface, t.fCreatingInterface) << "fCreatingInterface";
    EXPECT_EQ(s.fAutoInterface, t.fAutoInterface) << "fAutoInterface";
    EXPECT_EQ(s.fRememberInterface, t.fRememberInterface) << "fRememberInterface";
    EXPECT_EQ(s.fRememberCursor, t.fRememberCursor) << "fRememberCursor";
    EXPECT_EQ(s.fLinkFiles, t.fLinkFiles) << "fLinkFiles";
    EXPECT_EQ(s.fOldFileBar, t.fOldFileBar) << "fOldFileBar";
    EXPECT_EQ(s.fOldFileBarScripts, t.fOldFileBarScripts) << "fOldFileBarScripts";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.fFileBarAreas[i], t.fFileBarAreas[i]) << "fFileBarAreas[" << i << "]";
    EXPECT_EQ(s.fFileBarRun, t.fFileBarRun) << "fFileBarRun";
    EXPECT_EQ(s.fFileBarRepository, t.fFileBarRepository) << "fFileBarRepository";
    EXPECT_EQ(s.fFileBarDebug, t.fFileBarDebug) << "fFileBarDebug";
    EXPECT_EQ(s.fSplitPosition, t.fSplitPosition) << "fSplitPosition";
    EXPECT_EQ(s.fLastDir, t.fLastDir) << "fLastDir";
    EXPECT_EQ(s.fLastTemplateDir, t.fLastTemplateDir) << "fLastTemplateDir";
    EXPECT_EQ(s.fLastScriptDir, t.fLastScriptDir) << "fLastScriptDir";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.fLastDirs[i], t.fLastDirs[i]) << "fLastDirs[" << i << "]";
    EXPECT_EQ(s.fLastProjectDir, t.fLastProjectDir) << "fLastProjectDir";
    EXPECT_EQ(s.fLastProjectAddDir, t.fLastProjectAddDir) << "fLastProjectAddDir";
    EXPECT_EQ(s.fLastWorkspaceDir, t.fLastWorkspaceDir) << "fLastWorkspaceDir";
    EXPECT_EQ(s.fLastSettingsDir, t.fLastSettingsDir) << "fLastSettingsDir";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.fLastDirKinds[i], t.fLastDirKinds[i]) << "fLastDirKinds[" << i << "]";
    EXPECT_EQ(s.fLastSyntaxDir, t.fLastSyntaxDir) << "fLastSyntaxDir";
    EXPECT_EQ(s.fTemplateGridFocus, t.fTemplateGridFocus) << "fTemplateGridFocus";
    EXPECT_EQ(s.fTabGroupScriptTemplate, t.fTabGroupScriptTemplate) << "fTabGroupScriptTemplate";
    EXPECT_EQ(s.fTabGroupSyntax, t.fTabGroupSyntax) << "fTabGroupSyntax";
    EXPECT_EQ(s.fNextID, t.fNextID) << "fNextID";
    EXPECT_EQ(s.fCharSetsRecent, t.fCharSetsRecent) << "fCharSetsRecent";
    EXPECT_EQ(s.fNextSyntaxID, t.fNextSyntaxID) << "fNextSyntaxID";
    EXPECT_EQ(s.fSyntaxHighlighting, t.fSyntaxHighlighting) << "fSyntaxHighlighting";
    EXPECT_EQ(s.fOpenDuplicate, t.fOpenDuplicate) << "fOpenDuplicate";
    EXPECT_EQ(s.fCreateFile, t.fCreateFile) << "fCreateFile";
    EXPECT_EQ(s.fTabGroupMain, t.fTabGroupMain) << "fTabGroupMain";
    EXPECT_EQ(s.fTabLocation, t.fTabLocation) << "fTabLocation";
    EXPECT_EQ(s.fRememberSelection, t.fRememberSelection) << "fRememberSelection";
    EXPECT_EQ(s.fRememberLastScript, t.fRememberLastScript) << "fRememberLastScript";
    EXPECT_EQ(s.fRememberLastTemplate, t.fRememberLastTemplate) << "fRememberLastTemplate";
    EXPECT_EQ(s.fRememberLastSyntax, t.fRememberLastSyntax) << "fRememberLastSyntax";
    EXPECT_EQ(s.fTabShowFileName, t.fTabShowFileName) << "fTabShowFileName";
    EXPECT_EQ(s.fForceReadOnly, t.fForceReadOnly) << "fForceReadOnly";
    EXPECT_EQ(s.fLastProject, t.fLastProject) << "fLastProject";
    EXPECT_EQ(s.fCheckRepository, t.fCheckRepository) << "fCheckRepository";
    EXPECT_EQ(s.fRepositoryDays, t.fRepositoryDays) << "fRepositoryDays";
    EXPECT_EQ(s.fRepositoryAskInstall, t.fRepositoryAskInstall) << "fRepositoryAskInstall";
    EXPECT_EQ(s.fRepositoryTermsUse, t.fRepositoryTermsUse) << "fRepositoryTermsUse";
    EXPECT_EQ(s.fRepositoryTermsUpload, t.fRepositoryTermsUpload) << "fRepositoryTermsUpload";
    EXPECT_EQ(s.fRepositoryIgnore, t.fRepositoryIgnore) << "fRepositoryIgnore";
    EXPECT_EQ(s.fRepositoryWatch, t.fRepositoryWatch) << "fRepositoryWatch";
    EXPECT_EQ(s.fSubmitEmail, t.fSubmitEmail) << "fSubmitEmail";
    EXPECT_EQ(s.fSubmitAuthor, t.fSubmitAuthor) << "fSubmitAuthor";
    EXPECT_EQ(s.fLastRepositoryUpdate, t.fLastRepositoryUpdate) << "fLastRepositoryUpdate";
    EXPECT_EQ(s.fRepositoryUpdated, t.fRepositoryUpdated) << "fRepositoryUpdated";
    EXPECT_EQ(s.fLatestRecord, t.fLatestRecord) << "fLatestRecord";
    EXPECT_EQ(s.fPreviousLatestRecord, t.fPreviousLatestRecord) << "fPreviousLatestRecord";
    EXPECT_EQ(s.fShowRepositoryDialog, t.fShowRepositoryDialog) << "fShowRepositoryDialog";
    EXPECT_EQ(s.fLastRepositoryCheck, t.fLastRepositoryCheck) << "fLastRepositoryCheck";
    EXPECT_EQ(s.fRepositoryConflicts, t.fRepositoryConflicts) << "fRepositoryConflicts";
    EXPECT_EQ(s.fRecentListSize, t.fRecentListSize) << "fRecentListSize";
    EXPECT_EQ(s.fPrefSpare3, t.fPrefSpare3) << "fPrefSpare3";
    EXPECT_EQ(s.fRememberLastProject, t.fRememberLastProject) << "fRememberLastProject";
    EXPECT_EQ(s.fPasteMiddleClick, t.fPasteMiddleClick) << "fPasteMiddleClick";
    EXPECT_EQ(s.fCopyAsHexText, t.fCopyAsHexText) << "fCopyAsHexText";
    EXPECT_EQ(s.fPrefSpare9, t.fPrefSpare9) << "fPrefSpare9";
    EXPECT_EQ(s.fBackup, t.fBackup) << "fBackup";
    EXPECT_EQ(s.fBackupSizeLimit, t.fBackupSizeLimit) << "fBackupSizeLimit";
    EXPECT_EQ(s.fBackupDir, t.fBackupDir) << "fBackupDir";
    EXPECT_EQ(s.fBackupExtension, t.fBackupExtension) << "fBackupExtension";
    EXPECT_EQ(s.fBackupNaming, t.fBackupNaming) << "fBackupNaming";
    EXPECT_EQ(s.fTempDir, t.fTempDir) << "fTempDir";
    EXPECT_EQ(s.fRecoveryDir, t.fRecoveryDir) << "fRecoveryDir";
    EXPECT_EQ(s.fRecoveryOn, t.fRecoveryOn) << "fRecoveryOn";
    EXPECT_EQ(s.fRecoveryInterval, t.fRecoveryInterval) << "fRecoveryInterval";
    EXPECT_EQ(s.fRecoveryKeepSize, t.fRecoveryKeepSize) << "fRecoveryKeepSize";
    EXPECT_EQ(s.fRecoveryKeepCount, t.fRecoveryKeepCount) << "fRecoveryKeepCount";
    EXPECT_EQ(s.fRecoverySize, t.fRecoverySize) << "fRecoverySize";
    EXPECT_EQ(s.fRecoveryCount, t.fRecoveryCount) << "fRecoveryCount";
    EXPECT_EQ(s.fSyntaxCachePercentMode, t.fSyntaxCachePercentMode) << "fSyntaxCachePercentMode";
    EXPECT_EQ(s.fSyntaxCacheSize, t.fSyntaxCacheSize) << "fSyntaxCacheSize";
    EXPECT_EQ(s.fSyntaxCachePercent, t.fSyntaxCachePercent) << "fSyntaxCachePercent";
    EXPECT_EQ(s.fSyntaxBlockSize, t.fSyntaxBlockSize) << "fSyntaxBlockSize";
    EXPECT_EQ(s.fHighlightModified, t.fHighlightModified) << "fHighlightModified";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.fLegacyColors[i], t.fLegacyColors[i]) << "fLegacyColors[" << i << "]";
    EXPECT_EQ(s.fSeparatorWidth, t.fSeparatorWidth) << "fSeparatorWidth";
    EXPECT_EQ(s.fSeparatorSpacing, t.fSeparatorSpacing) << "fSeparatorSpacing";
    EXPECT_EQ(s.fHighlightLine, t.fHighlightLine) << "fHighlightLine";
    EXPECT_EQ(s.fHighlightLineHex, t.fHighlightLineHex) << "fHighlightLineHex";
    EXPECT_EQ(s.fHighlightLineHexOverlay, t.fHighlightLineHexOverlay) << "fHighlightLineHexOverlay";
    EXPECT_EQ(s.fHighlightCurrentByte, t.fHighlightCurrentByte) << "fHighlightCurrentByte";
    EXPECT_EQ(s.fShadowCursor, t.fShadowCursor) << "fShadowCursor";
    EXPECT_EQ(s.fCaretStyle, t.fCaretStyle) << "fCaretStyle";
    EXPECT_EQ(s.fCaretHeight, t.fCaretHeight) << "fCaretHeight";
    EXPECT_EQ(s.fCaretInsert, t.fCaretInsert) << "fCaretInsert";
    EXPECT_EQ(s.fCaretOverwrite, t.fCaretOverwrite) << "fCaretOverwrite";
    EXPECT_EQ(s.fPrefSpare54, t.fPrefSpare54) << "fPrefSpare54";
    EXPECT_EQ(s.fLineNumbersSpace, t.fLineNumbersSpace) << "fLineNumbersSpace";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.fLegacyColors2[i], t.fLegacyColors2[i]) << "fLegacyColors2[" << i << "]";
    EXPECT_EQ(s.fHighlightVariables, t.fHighlightVariables) << "fHighlightVariables";
    EXPECT_EQ(s.fHighlightStructs, t.fHighlightStructs) << "fHighlightStructs";
    EXPECT_EQ(s.fLegacyColor62, t.fLegacyColor62) << "fLegacyColor62";
    EXPECT_EQ(s.fAddressDigitsHex, t.fAddressDigitsHex) << "fAddressDigitsHex";
    EXPECT_EQ(s.fAddressDigitsText, t.fAddressDigitsText) << "fAddressDigitsText";
    EXPECT_EQ(s.fMinimizeAddressDigits, t.fMinimizeAddressDigits) << "fMinimizeAddressDigits";
    EXPECT_EQ(s.fVariableHints, t.fVariableHints) << "fVariableHints";
    EXPECT_EQ(s.fResizeCharArea, t.fResizeCharArea) << "fResizeCharArea";
    EXPECT_EQ(s.fLegacyColor69, t.fLegacyColor69) << "fLegacyColor69";
    EXPECT_EQ(s.fColonInAddress, t.fColonInAddress) << "fColonInAddress";
    EXPECT_EQ(s.fColonAfterAddress, t.fColonAfterAddress) << "fColonAfterAddress";
    EXPECT_EQ(s.fTypeSpecifiers, t.fTypeSpecifiers) << "fTypeSpecifiers";
    EXPECT_EQ(s.fMouseWheelLines, t.fMouseWheelLines) << "fMouseWheelLines";
    EXPECT_EQ(s.fAnimatedScrolling, t.fAnimatedScrolling) << "fAnimatedScrolling";
    EXPECT_EQ(s.fMinimizeHorizontalScrolling, t.fMinimizeHorizontalScrolling) << "fMinimizeHorizontalScrolling";
    EXPECT_EQ(s.fEditorShadow, t.fEditorShadow) << "fEditorShadow";
    EXPECT_EQ(s.fHomeAlwaysZero, t.fHomeAlwaysZero) << "fHomeAlwaysZero";
    EXPECT_EQ(s.fLegacyPair81, t.fLegacyPair81) << "fLegacyPair81";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(s.fLegacyColors82[i], t.fLegacyColors82[i]) << "fLegacyColors82[" << i << "]";
    EXPECT_EQ(s.fLegacyPair84, t.fLegacyPair84) << "fLegacyPair84";
    EXPECT_EQ(s.fAutoHideDelay, t.fAutoHideDelay) << "fAutoHideDelay";
    EXPECT_EQ(s.fAutoHideBars, t.fAutoHideBars) << "fAutoHideBars";
    EXPECT_EQ(s.fBarsAbove, t.fBarsAbove) << "fBarsAbove";
    EXPECT_EQ(s.fLegacyPair89, t.fLegacyPair89) << "fLegacyPair89";
    EXPECT_EQ(s.fHideEmptyFloatingGroups, t.fHideEmptyFloatingGroups) << "fHideEmptyFloatingGroups";
    EXPECT_EQ(s.fStartPageAllClosed, t.fStartPageAllClosed) << "fStartPageAllClosed";
    EXPECT_EQ(s.fKeepForLater, t.fKeepForLater) << "fKeepForLater";
    EXPECT_EQ(s.fWhitespaceLinefeeds, t.fWhitespaceLinefeeds) << "fWhitespaceLinefeeds";
    EXPECT_EQ(s.fLinefeedsDifferent, t.fLinefeedsDifferent) << "fLinefeedsDifferent";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.fWhitespaceChars[i], t.fWhitespaceChars[i]) << "fWhitespaceChars[" << i << "]";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.fLegacyPairs97[i], t.fLegacyPairs97[i]) << "fLegacyPairs97[" << i << "]";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.fLegacyColors98[i], t.fLegacyColors98[i]) << "fLegacyColors98[" << i << "]";
    EXPECT_EQ(s.fAlwaysInsert, t.fAlwaysInsert) << "fAlwaysInsert";
    EXPECT_EQ(s.fSelectAfterPaste, t.fSelectAfterPaste) << "fSelectAfterPaste";
    EXPECT_EQ(s.fWarnOnInsert, t.fWarnOnInsert) << "fWarnOnInsert";
    EXPECT_EQ(s.fDeleteInOverwrite, t.fDeleteInOverwrite) << "fDeleteInOverwrite";
    EXPECT_EQ(s.fInsertDateFormat, t.fInsertDateFormat) << "fInsertDateFormat";
    EXPECT_EQ(s.fInsertColorFormat, t.fInsertColorFormat) << "fInsertColorFormat";
    EXPECT_EQ(s.fLastInsertedColor, t.fLastInsertedColor) << "fLastInsertedColor";
    EXPECT_EQ(s.fImportFormat, t.fImportFormat) << "fImportFormat";
    EXPECT_EQ(s.fExportFormat, t.fExportFormat) << "fExportFormat";
    EXPECT_EQ(s.fExportRange, t.fExportRange) << "fExportRange";
    EXPECT_EQ(s.fExportAddressMode, t.fExportAddressMode) << "fExportAddressMode";
    EXPECT_EQ(s.fExportAddressText, t.fExportAddressText) << "fExportAddressText";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(s.fExportLines[i], t.fExportLines[i]) << "fExportLines[" << i << "]";
    EXPECT_EQ(s.fImportByte, t.fImportByte) << "fImportByte";
    EXPECT_EQ(s.fIntelHexAddressing, t.fIntelHexAddressing) << "fIntelHexAddressing";
    EXPECT_EQ(s.fPrefSpare128, t.fPrefSpare128) << "fPrefSpare128";
    EXPECT_EQ(s.fIntelHexOnDrop, t.fIntelHexOnDrop) << "fIntelHexOnDrop";
    EXPECT_EQ(s.fMotorolaHexOnDrop, t.fMotorolaHexOnDrop) << "fMotorolaHexOnDrop";
    EXPECT_EQ(s.fMotorolaAddressing, t.fMotorolaAddressing) << "fMotorolaAddressing";
    EXPECT_EQ(s.fPrefSpare132, t.fPrefSpare132) << "fPrefSpare132";
    EXPECT_EQ(s.fIntelStartingAddress, t.fIntelStartingAddress) << "fIntelStartingAddress";
    EXPECT_EQ(s.fMotorolaStartingAddress, t.fMotorolaStartingAddress) << "fMotorolaStartingAddress";
    EXPECT_EQ(s.fHexTextSpaces, t.fHexTextSpaces) << "fHexTextSpaces";
    EXPECT_EQ(s.fHexTextLinefeeds, t.fHexTextLinefeeds) << "fHexTextLinefeeds";
    EXPECT_EQ(s.fOutputScripts, t.fOutputScripts) << "fOutputScripts";
    EXPECT_EQ(s.fOutputTemplates, t.fOutputTemplates) << "fOutputTemplates";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(s.fShowLocals[i], t.fShowLocals[i]) << "fShowLocals[" << i << "]";
    EXPECT_EQ(s.fDefaultPermissions, t.fDefaultPermissions) << "fDefaultPermissions";
    EXPECT_EQ(s.fPersistentBreakpoints, t.fPersistentBreakpoints) << "fPersistentBreakpoints";
    EXPECT_EQ(s.fDebugHints, t.fDebugHints) << "fDebugHints";
    EXPECT_EQ(s.fShowEditAfterRun, t.fShowEditAfterRun) << "fShowEditAfterRun";
    EXPECT_EQ(s.fCompileErrorAction, t.fCompileErrorAction) << "fCompileErrorAction";
    EXPECT_EQ(s.fCustomInspector, t.fCustomInspector) << "fCustomInspector";
    EXPECT_EQ(s.fInspectorTemplate, t.fInspectorTemplate) << "fInspectorTemplate";
    EXPECT_EQ(s.fWorkspaceFileOrder, t.fWorkspaceFileOrder) << "fWorkspaceFileOrder";
    EXPECT_EQ(s.fWorkspaceProjectOrder, t.fWorkspaceProjectOrder) << "fWorkspaceProjectOrder";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.fWorkspaceSections[i], t.fWorkspaceSections[i]) << "fWorkspaceSections[" << i << "]";
    EXPECT_EQ(s.fWorkspaceHeadersBold, t.fWorkspaceHeadersBold) << "fWorkspaceHeadersBold";
    EXPECT_EQ(s.fWorkspaceModifiedBold, t.fWorkspaceModifiedBold) << "fWorkspaceModifiedBold";
    EXPECT_EQ(s.fWorkspaceFavoriteIcons, t.fWorkspaceFavoriteIcons) << "fWorkspaceFavoriteIcons";
    EXPECT_EQ(s.fHexFont.toString(), t.fHexFont.toString()) << "fHexFont";
    EXPECT_EQ(s.fTextFont.toString(), t.fTextFont.toString()) << "fTextFont";
    EXPECT_EQ(s.fWorkspaceFont.toString(), t.fWorkspaceFont.toString()) << "fWorkspaceFont";
    EXPECT_EQ(s.fInspectorFont.toString(), t.fInspectorFont.toString()) << "fInspectorFont";
    EXPECT_EQ(s.fOutputFont.toString(), t.fOutputFont.toString()) << "fOutputFont";
    EXPECT_EQ(s.fOutputPanelFont.toString(), t.fOutputPanelFont.toString()) << "fOutputPanelFont";
    EXPECT_EQ(s.fTemplateResultsFont.toString(), t.fTemplateResultsFont.toString()) << "fTemplateResultsFont";
    EXPECT_EQ(s.fApplicationFont.toString(), t.fApplicationFont.toString()) << "fApplicationFont";
    EXPECT_EQ(s.fDockHeaderFont.toString(), t.fDockHeaderFont.toString()) << "fDockHeaderFont";
    EXPECT_EQ(s.fLineSpacingText, t.fLineSpacingText) << "fLineSpacingText";
    EXPECT_EQ(s.fLineSpacingHex, t.fLineSpacingHex) << "fLineSpacingHex";
    EXPECT_EQ(s.fAllowIMEs, t.fAllowIMEs) << "fAllowIMEs";
}

// The settings that lower layers read, all away from their defaults.
inline void FillFacade(RSettings& s)
{
    s.hexDisplayFormat = 2;
    s.numberFormatOption = 2;
    s.lowercaseHex = 1;
    s.dateFormat = QStringLiteral("yyyy-MM-dd");
    s.timeFormat = QStringLiteral("HH.mm");
    s.floatingTabGroupStyle = 2;
    s.tabTearOff = 0;
    s.tabTitleBar = 0;
    s.templateDir = QStringLiteral("/t/templates/");
    s.scriptDir = QStringLiteral("/t/scripts/");
    s.templateReposDir = QStringLiteral("/t/trepo/");
    s.scriptReposDir = QStringLiteral("/t/srepo/");
    s.syntaxDir = QStringLiteral("/t/syntax/");
    s.syntaxDLLDir = QStringLiteral("/t/dll/");
    s.includeDirs = QStringLiteral("/inc \"/with blank\"");
    s.showCompileWarnings = 0;
    s.compileWarningMask = 0x15;
    s.unoptimizedArraysCollapsible = 0;
    s.nextCustomCharSetID = 1234;
    s.swapDir = QStringLiteral("/t/swap");
    s.memPercentMode = 0;
    s.memMegabytes = 640;
    s.memPercent = 40;
    s.runMemoryMegabytes = 96;
    s.undoRecordLimit = 777;
    s.clipboardLimitOn = 0;
    s.clipboardLimit = 5000000000LL;
    s.clipboardLeaveLargeOnExit = 1;
    s.maxLineLength = 4000;
    s.defaultLinefeeds[0] = 2;
    s.defaultLinefeeds[1] = 6;
    s.defaultLinefeeds[2] = 9;
}

inline void ExpectSameFacade(const RSettings& a, const RSettings& b)
{
    EXPECT_EQ(a.hexDisplayFormat, b.hexDisplayFormat);
    EXPECT_EQ(a.numberFormatOption, b.numberFormatOption);
    EXPECT_EQ(a.lowercaseHex, b.lowercaseHex);
    EXPECT_EQ(a.dateFormat, b.dateFormat);
    EXPECT_EQ(a.timeFormat, b.timeFormat);
    EXPECT_EQ(a.floatingTabGroupStyle, b.floatingTabGroupStyle);
    EXPECT_EQ(a.tabTearOff, b.tabTearOff);
    EXPECT_EQ(a.tabTitleBar, b.tabTitleBar);
    EXPECT_EQ(a.templateDir, b.templateDir);
    EXPECT_EQ(a.scriptDir, b.scriptDir);
    EXPECT_EQ(a.templateReposDir, b.templateReposDir);
    EXPECT_EQ(a.scriptReposDir, b.scriptReposDir);
    EXPECT_EQ(a.syntaxDir, b.syntaxDir);
    EXPECT_EQ(a.syntaxDLLDir, b.syntaxDLLDir);
    EXPECT_EQ(a.includeDirs, b.includeDirs);
    EXPECT_EQ(a.showCompileWarnings, b.showCompileWarnings);
    EXPECT_EQ(a.compileWarningMask, b.compileWarningMask);
    EXPECT_EQ(a.unoptimizedArraysCollapsible, b.unoptimizedArraysCollapsible);
    EXPECT_EQ(a.nextCustomCharSetID, b.nextCustomCharSetID);
    EXPECT_EQ(a.swapDir, b.swapDir);
    EXPECT_EQ(a.memPercentMode, b.memPercentMode);
    EXPECT_EQ(a.memMegabytes, b.memMegabytes);
    EXPECT_EQ(a.memPercent, b.memPercent);
    EXPECT_EQ(a.runMemoryMegabytes, b.runMemoryMegabytes);
    EXPECT_EQ(a.undoRecordLimit, b.undoRecordLimit);
    EXPECT_EQ(a.clipboardLimitOn, b.clipboardLimitOn);
    EXPECT_EQ(a.clipboardLimit, b.clipboardLimit);
    EXPECT_EQ(a.clipboardLeaveLargeOnExit, b.clipboardLeaveLargeOnExit);
    EXPECT_EQ(a.maxLineLength, b.maxLineLength);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.defaultLinefeeds[i], b.defaultLinefeeds[i]);
    }
}
