#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>

// The plain values of the configuration file that only the configuration store and the layers above it read,
// with the defaults that stand in for fields an older file lacks. The settings that lower layers read are in
// RSettings; lists and histories are RConfig's. Copyable, so that a failed read can put every default back at
// once. Main thread only.
struct RConfigSettings
{
    // Header.
    int fCheckOnlyOne = 1; // a second start hands its command line to this instance
    int fHideSplash = 0;
    int fCustomScaling = 0;
    int fScreensScaled = 1;
    int fScaleFactors[4] = {100, 100, 100, 100};
    // 0 start page, 1 new file, 2 nothing, 3 and 4 reload the last workspace (see the options dialog).
    int fStartupAction = 3;
    int fStartPageTips = 1;
    int fStartPageRecent = 1;
    int fStartPageNews = 1;
    int fStartPageRepository = 1;
    int fLastTip = -1;
    int fFirstRun = 1;
    int fWelcomeAtStartup = 0;
    int fAskReplaceInFiles = 1;
    int fAskEditInspector = 1;
    int fAskEditDataFile = 1;
    int fAskSpare = 1;
    int fAskRepositoryStatus = 1;
    int fAskRepositoryRecord = 1;
    int fAskDuplicateShortcuts = 1;
    QString fNews;
    int fCheckUpdates = 1;
    int fUpdateDays = 5;
    int fUpdatePending = 0;
    int fHeaderSpare = 0;
    QDateTime fLastUpdateCheck;
    int fShowNewVersion = 1;
    QString fNewestVersion;
    QString fVersionShown;
    int fOpeningInterface = 0;
    int fCreatingInterface = 0;
    int fAutoInterface = 1;
    int fRememberInterface = 1;
    int fRememberCursor = 1;
    int fLinkFiles = 0;
    int fOldFileBar = 0;
    int fOldFileBarScripts = 0;
    int fFileBarAreas[3] = {11, 7, 49}; // text, hex, scripts and templates
    int fFileBarRun = 1;
    int fFileBarRepository = 1;
    int fFileBarDebug = 1;
    int fSplitPosition = 0;
    QString fLastDir; // the documents folder until a file dialog sets it
    QString fLastTemplateDir;
    QString fLastScriptDir;
    QString fLastDirs[4];
    QString fLastProjectDir;
    QString fLastProjectAddDir;
    QString fLastWorkspaceDir;
    QString fLastSettingsDir;
    int fLastDirKinds[10] = {0, 2, 0, 2, 1, 3, 1, 3, 1, 3};
    QString fLastSyntaxDir;
    int fTemplateGridFocus = 0;
    // Sources open beside the documents they run on, in the active tab group, until the user picks a floating group.
    int fTabGroupScriptTemplate = 0;
    int fTabGroupSyntax = 1;
    int fNextID = 100;
    // The folder the options dialog's program and syntax file choosers start in; kept for the session only.
    QString fLastProgramDir;
    int fCharSetsRecent = 1;
    int fNextSyntaxID = 1000;
    int fSyntaxHighlighting = 1;
    int fOpenDuplicate = 0;
    int fCreateFile = 0;
    int fTabGroupMain = 0;
    int fTabLocation = 0;
    int fRememberSelection = 1;
    int fRememberLastScript = 1;
    int fRememberLastTemplate = 1;
    int fRememberLastSyntax = 1;
    int fTabShowFileName = 1;
    int fForceReadOnly = 0;

    QString fLastProject;

    // Repository.
    int fCheckRepository = 1;
    int fRepositoryDays = 3;
    int fRepositoryAskInstall = 1;
    int fRepositoryTermsUse = 0;
    int fRepositoryTermsUpload = 0;
    QList<QString> fRepositoryIgnore;
    QList<QString> fRepositoryWatch;
    QString fSubmitEmail;
    QString fSubmitAuthor;
    QDateTime fLastRepositoryUpdate;
    int fRepositoryUpdated = 0;
    int fLatestRecord = -1;
    int fPreviousLatestRecord = -1;
    int fShowRepositoryDialog = 1;
    QDateTime fLastRepositoryCheck;
    QList<QString> fRepositoryConflicts;

    // Preferences.
    RColor fCustomColors[16] = {0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff,
                                0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff};
    int fRecentListSize = 16;
    int fPrefSpare3 = 0;
    int fRememberLastProject = 1;
    int fPasteMiddleClick = 1;
    int fCopyAsHexText = 0;
    int fPrefSpare9 = 10;
    int fBackup = 0;
    int fBackupSizeLimit = 0;
    QString fBackupDir;
    QString fBackupExtension = QStringLiteral("BAK");
    int fBackupNaming = 1;
    QString fTempDir;     // the default temporary folder unless the user chose one
    QString fRecoveryDir; // the default recovery folder unless the user chose one
    int fRecoveryOn = 1;
    int fRecoveryInterval = 5;
    int fRecoveryKeepSize = 1024;
    int fRecoveryKeepCount = 150;
    int fRecoverySize = 1024;
    int fRecoveryCount = 150;
    int fSyntaxCachePercentMode = 1;
    int fSyntaxCacheSize = 0;
    int fSyntaxCachePercent = 5;
    int fSyntaxBlockSize = 3;
    int fHighlightModified = 1;
    RTextColor fLegacyPairs[6] = {{0, 0xffffff},        {0x16bfa, -1}, {-1, 0xffd0d0},
                                  {0xffffff, 0xff9933}, {-3, -2},      {0, -2}};
    RColor fLegacyColors[4] = {0xfef0f0, 0xabff, -2, -4};
    int fSeparatorWidth = 3;
    int fSeparatorSpacing = 3;
    int fHighlightLine = 1;
    int fHighlightLineHex = 1;
    int fHighlightLineHexOverlay = 1;
    int fHighlightCurrentByte = 1;
    int fShadowCursor = 1;
    int fCaretStyle = 1;
    int fCaretHeight = 2;
    int fCaretInsert = 2;
    int fCaretOverwrite = 4;
    int fPrefSpare54 = 0;
    int fLineNumbersSpace = 1;
    RColor fLegacyColors2[4] = {0xa0ffff, 0xe0e0e0, -2, 0xe0e0e0};
    int fHighlightVariables = 1;
    int fHighlightStructs = 1;
    RColor fLegacyColor62 = 0x808080;
    int fAddressDigitsHex = 4;
    int fAddressDigitsText = 3;
    int fMinimizeAddressDigits = 0;
    int fVariableHints = 1;
    int fResizeCharArea = 1;
    RColor fLegacyColor69 = 0x909090;
    int fColonInAddress = 1;
    int fColonAfterAddress = 0;
    int fTypeSpecifiers = 0;
    int fMouseWheelLines = 3;
    int fAnimatedScrolling = 1;
    int fMinimizeHorizontalScrolling = 1;
    int fEditorShadow = 1;
    int fHomeAlwaysZero = 0;
    RTextColor fLegacyPair81 = {-1, 0xf0f0f0};
    RColor fLegacyColors82[2] = {0, 0xc0c0c0};
    RTextColor fLegacyPair84 = {-1, 0x80d8ee};
    int fAutoHideDelay = 30;
    int fAutoHideBars = 1;
    int fBarsAbove = 0;
    RTextColor fLegacyPair89 = {0xff8080, -1};
    int fHideEmptyFloatingGroups = 1;
    int fStartPageAllClosed = 1;
    int fKeepForLater = 0;
    int fWhitespaceLinefeeds = 1;
    int fLinefeedsDifferent = 0;
    int fWhitespaceChars[10] = {};
    RTextColor fLegacyPairs97[3] = {{-1, 0xe0ffe0}, {-1, 0xe0e0ff}, {-1, 0xc0ffff}};
    RColor fLegacyColors98[4] = {0x3030ff, 0xe0e0ff, 0x30ffff, 0xe0ffff};
    int fAlwaysInsert = 0;
    int fSelectAfterPaste = 1;
    int fWarnOnInsert = 1;
    int fDeleteInOverwrite = 1;
    QString fInsertDateFormat = QStringLiteral("h:mm AP M/d/yyyy");
    QString fInsertColorFormat = QStringLiteral("#RRGGBB");
    RColor fLastInsertedColor = 0;
    int fImportFormat = 0;
    int fExportFormat = 0;
    int fExportRange = 0;
    int fExportAddressMode = 0;
    QString fExportAddressText;
    int fExportLines[9] = {16, 8, 16, 16, 16, 16, 16, 48, 45};
    QString fImportByte = QStringLiteral("0");
    int fIntelHexAddressing = 0;
    int fPrefSpare128 = 0;
    int fIntelHexOnDrop = 1;
    int fMotorolaHexOnDrop = 1;
    int fMotorolaAddressing = 0;
    int fPrefSpare132 = 0;
    int fIntelStartingAddress = 1;
    int fMotorolaStartingAddress = 1;
    int fHexTextSpaces = 1;
    int fHexTextLinefeeds = 1;
    int fOutputScripts = 1;
    int fOutputTemplates = 0;
    int fShowLocals[2] = {0, 0};
    // The deny-for-every-template bits of the template permission word (RSettings::kPermissionGroups << 2).
    int fDefaultPermissions = 0;
    int fPersistentBreakpoints = 1;
    int fDebugHints = 1;
    int fShowEditAfterRun = 1;
    int fCompileErrorAction = 0;
    int fCustomInspector = 0;
    QString fInspectorTemplate = QStringLiteral("($TEMPLATE_REPOS_DIR)/Inspector.bt");
    int fWorkspaceFileOrder = 0;
    int fWorkspaceProjectOrder = 0;
    int fWorkspaceSections[6] = {1, 1, 1, 1, 1, 1};
    int fWorkspaceHeadersBold = 1;
    int fWorkspaceModifiedBold = 1;
    int fWorkspaceFavoriteIcons = 1;
    QFont fHexFont;
    QFont fTextFont;
    QFont fWorkspaceFont;
    QFont fInspectorFont;
    QFont fOutputFont;
    QFont fOutputPanelFont;
    QFont fTemplateResultsFont;
    QFont fApplicationFont;
    QFont fDockHeaderFont;
    int fLineSpacingText = 2;
    int fLineSpacingHex = 2;
    int fAllowIMEs = 0;

    // Not stored: a file from 15025 to 16005 was read, so the welcome dialog shows in its after-upgrade form.
    int fAfterUpgradeWelcome = 0;
};
