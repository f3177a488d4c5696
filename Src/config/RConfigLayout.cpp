// The configuration file's layout, written once for both directions (see RConfigStream).

#include "RConfig.h"
#include "RConfigStream.h"
#include "RNewFileOptions.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"

#include <algorithm>

namespace {

constexpr int kScaleFactorsKept = 4;
constexpr int kWhitespaceCharsKept = 10;

// A folder that follows the default is kept empty in memory (RSettings' convention) and stored as the default.
void DefaultedFolder(RConfigStream& io, QString& value, const QString& standard)
{
    QString stored = value.isEmpty() ? standard : value;
    io.String(stored);
    if (io.IsReading()) {
        QString bare = standard;
        if (bare.endsWith(QLatin1Char('/')))
            bare.chop(1);
        value = stored == standard || stored == bare ? QString() : stored;
    }
}

} // namespace

void RConfig::Head(RConfigStream& io)
{
    io.Int(fCheckOnlyOne);
    io.String(templateDir);
    io.String(scriptDir);
    io.Int(fHideSplash, 13);
    io.Int(fCustomScaling, 14013);
    io.Int(fScreensScaled, 14013);
    if (io.Has(14013)) {
        const int count = io.Count(kScaleFactorsKept, 4);
        for (int i = 0; i < count; ++i) {
            int factor = i < kScaleFactorsKept ? fScaleFactors[i] : 100;
            io.Int(factor);
            if (i < kScaleFactorsKept)
                fScaleFactors[i] = factor;
        }
    }
}

void RConfig::Header(RConfigStream& io)
{
    Head(io);
    io.Int(fStartupAction);
    io.Int(fStartPageTips);
    io.Int(fStartPageRecent);
    io.Int(fStartPageNews);
    io.Int(fStartPageRepository, 68);
    io.Int(fLastTip);
    io.Int(fFirstRun);
    io.Int(fWelcomeAtStartup);
    io.Int(fAskReplaceInFiles);
    io.Int(fAskEditInspector, 34);
    io.Int(fAskEditDataFile, 84);
    io.Int(fAskSpare, 44);
    io.Int(fAskRepositoryStatus, 71);
    io.Int(fAskRepositoryRecord, 73);
    io.Int(fAskDuplicateShortcuts, 13022);
    io.String(fNews);
    io.Int(fCheckUpdates);
    io.Int(fUpdateDays);
    io.Int(fUpdatePending, 77);
    io.Int(fHeaderSpare);
    io.Date(fLastUpdateCheck, 75);
    io.Int(fShowNewVersion, 60);
    io.String(fNewestVersion, 60);
    io.String(fVersionShown, 60);
    io.Int(fOpeningInterface);
    io.Int(fCreatingInterface);
    io.Int(fAutoInterface);
    io.Int(fRememberInterface);
    io.Int(fRememberCursor, 9000);
    io.Int(fLinkFiles, 11017);
    io.Int(fOldFileBar, 20);
    io.Int(fOldFileBarScripts, 20);
    for (int& areas : fFileBarAreas)
        io.Int(areas, 9005);
    io.Int(fFileBarRun, 11004);
    io.Int(fFileBarRepository, 11004);
    io.Int(fFileBarDebug, 11004);
    io.Int(fSplitPosition, 55);
    io.String(templateReposDir, 69);
    io.String(scriptReposDir, 69);
    io.String(syntaxDir, 15017);
    io.String(syntaxDLLDir, 15017);
    io.String(fLastDir);
    io.String(fLastTemplateDir);
    io.String(fLastScriptDir);
    for (QString& dir : fLastDirs)
        io.String(dir, 58);
    io.String(fLastProjectDir, 13005);
    io.String(fLastProjectAddDir, 13007);
    io.String(fLastWorkspaceDir, 13016);
    io.String(fLastSettingsDir, 13018);
    if (io.Has(58)) {
        const int kinds = io.Has(13005) ? 10 : 8;
        for (int i = 0; i < kinds; ++i)
            io.Int(fLastDirKinds[i]);
    }
    io.String(fLastSyntaxDir, 15020);
    io.Int(fTemplateGridFocus);
    io.Int(fTabGroupScriptTemplate);
    io.Int(fTabGroupSyntax, 15015);
    io.Int(fNextID);
    io.Int(nextCustomCharSetID, 9008);
    io.Int(fCharSetsRecent, 9008);
    io.Int(fNextSyntaxID, 15021);
    io.Int(fSyntaxHighlighting, 15030);
    io.Int(fOpenDuplicate, 13001);
    io.Int(fCreateFile, 13001);
    io.Int(fTabGroupMain, 13001);
    io.Int(fTabLocation, 13001);
    io.Int(fRememberSelection, 13001);
    io.Int(floatingTabGroupStyle, 17001);
    io.Int(fRememberLastScript, 13029);
    io.Int(fRememberLastTemplate, 13029);
    io.Int(fRememberLastSyntax, 15023);
    io.Int(tabTearOff, 13004);
    io.Int(tabTitleBar, 16000);
    io.Int(fTabShowFileName, 16000);
    io.Int(fForceReadOnly, 16007);

    if (io.IsReading()) {
        const int v = io.Version();
        if (v <= 11007)
            fOldFileBar = fOldFileBarScripts = 0;
        if (v <= 15025)
            fStartupAction = 3;
        if (v <= 15024)
            fFirstRun = 1;
        else if (v <= 16005)
            fAfterUpgradeWelcome = 1;
    }
}

void RConfig::Histories(RConfigStream& io)
{
    io.History(fRecentFiles);
    if (io.IsReading() && io.Version() < 16016)
        fRecentFiles.SetMaxSize(128);
    if (io.Has(32))
        Block(io, RConfigBlock::InterfaceHistory);
    io.History(fRecentProjects);
    io.List(fFavorites);
    io.String(fLastProject, 13012);
}

void RConfig::List(RConfigStream& io, RConfigList list, int from)
{
    const RConfigListHandler& handler = fLists[size_t(list)];
    const bool registered = bool(handler.count);
    if (io.IsWriting()) {
        if (!io.Has(from))
            return;
        const int count = registered ? handler.count() : 0;
        io.Count(count, 0);
        for (int i = 0; i < count; ++i) {
            if (handler.write(io.File(), i, io.Version()) < 0)
                io.Fail();
        }
        io.Check();
        return;
    }
    if (registered)
        handler.clear();
    if (!io.Has(from) || io.Failed())
        return;
    const int count = io.Count(0, std::max(handler.minRecordBytes, 1));
    if (count > 0 && !registered)
        io.Fail();
    for (int i = 0; i < count && !io.Failed(); ++i) {
        if (handler.read(io.File(), io.Version()) < 0)
            io.Fail();
        io.Check();
    }
}

void RConfig::Block(RConfigStream& io, RConfigBlock block)
{
    const RConfigBlockHandler& handler = fBlocks[size_t(block)];
    if (io.IsReading() && io.Failed())
        return;
    if (io.IsWriting()) {
        if (handler.write && handler.write(io.File(), io.Version()) < 0)
            io.Fail();
    } else if (handler.read && handler.read(io.File(), io.Version()) < 0) {
        io.Fail();
    }
    io.Check();
}

bool RConfig::RecordLists(RConfigStream& io)
{
    const int v = io.Version();
    const bool reading = io.IsReading();
    List(io, RConfigList::Interfaces, 0);
    List(io, RConfigList::Templates, 0);
    List(io, RConfigList::TemplatePermissions, 45);
    List(io, RConfigList::Scripts, 0);
    List(io, RConfigList::Externals, 0);
    List(io, RConfigList::Converters, 0);
    List(io, RConfigList::Highlights, 0);
    if (reading && v <= 16007)
        RunHook(RConfigHook::CreateNew160DefaultHighlights, v);
    List(io, RConfigList::Syntaxes, 0);
    if (reading && v < 15002)
        RunHook(RConfigHook::CreateDefaultSyntaxes, v);
    if (reading && v < 17000)
        RunHook(RConfigHook::AddBeautifyModes, v);
    if (v >= 53 && v <= 8001)
        List(io, RConfigList::SyntaxStyles, 0);
    List(io, RConfigList::Hotkeys, 0);
    if (reading && v <= 9001)
        RunHook(RConfigHook::CreateDefaultHotkeys, v);
    List(io, RConfigList::ToolBars, 0);
    if (reading) {
        if (v < 10003)
            RunHook(RConfigHook::CreateNew100DefaultToolBars, v);
        if (v < 11006)
            RunHook(RConfigHook::CreateNew110DefaultToolBars, v);
        if (v <= 17006)
            RunHook(RConfigHook::CreateNew170DefaultToolBars, v);
    }
    List(io, RConfigList::CustomMenus, 50);
    if (reading && v <= 15032)
        RunHook(RConfigHook::RenameCustomMenuActions, v);
    List(io, RConfigList::NewFileTypes, 9002);
    if (reading && v < 9002)
        RunHook(RConfigHook::CreateDefaultNewFileOptions, v);
    if (reading && v <= 15025) {
        for (int i = 0; i < fNewFileOptions.GetCount(); ++i)
            static_cast<RNewFileOptions*>(fNewFileOptions.Get(i))->DeriveSyntaxFromKeyword();
    }
    List(io, RConfigList::CharSets, 9008);
    if (!reading || io.Failed())
        return true;
    if (v < 9008)
        CreateDefaultCharSets();
    // An empty list of profiles only counts once their owner keeps them.
    return ListCount(RConfigList::CharSets) > 0 &&
           (!IsRegistered(RConfigList::Interfaces) || ListCount(RConfigList::Interfaces) > 0);
}

void RConfig::LaterHistories(RConfigStream& io)
{
    io.History(fFindHistory);
    io.History(fReplaceHistory);
    io.History(fGotoHistory);
    io.History(fSelectStartHistory);
    io.History(fSelectSizeHistory);
    io.History(fFindInFilesDirHistory);
    io.History(fFindInFilesTypeHistory);
    for (RHistoryList& history : fSortHistories)
        io.History(history, 17004);
}

void RConfig::RepositoryBlock(RConfigStream& io)
{
    io.String(dateFormat, 8019);
    io.String(timeFormat, 8019);
    io.Int(hexDisplayFormat, 16013);
    if (io.IsReading())
        numberFormatOption = hexDisplayFormat;
    io.Int(fCheckRepository, 66);
    io.Int(fRepositoryDays, 66);
    io.Int(fRepositoryAskInstall, 66);
    io.Int(fRepositoryTermsUse, 66);
    io.Int(fRepositoryTermsUpload, 66);
    io.Strings(fRepositoryIgnore, 65);
    io.Strings(fRepositoryWatch, 65);
    io.String(fSubmitEmail, 65);
    io.String(fSubmitAuthor, 65);
    io.Date(fLastRepositoryUpdate, 67);
    io.Int(fRepositoryUpdated, 78);
    io.Int(fLatestRecord, 78);
    io.Int(fPreviousLatestRecord, 78);
    io.Int(fShowRepositoryDialog, 78);
    io.Date(fLastRepositoryCheck, 79);
    io.Strings(fRepositoryConflicts, 81);
}

void RConfig::OptionBlocks(RConfigStream& io)
{
    for (int b = int(RConfigBlock::FormZyqEd); b <= int(RConfigBlock::UpdatedBuiltinFiles); ++b) {
        const auto late = std::find_if(std::begin(kLateBlocks), std::end(kLateBlocks),
                                       [b](const LateBlock& l) { return int(l.block) == b; });
        if (late == std::end(kLateBlocks) || io.Has(late->from))
            Block(io, RConfigBlock(b));
    }
}

void RConfig::Preferences(RConfigStream& io)
{
    const int v = io.Version();
    const bool reading = io.IsReading();
    if (io.Has(87)) {
        for (RColor& color : fCustomColors)
            io.Color(color);
    } else {
        // Older colour chooser colours, dropped.
        io.SkipColors(16, 0xffffff);
    }
    io.Int(fRecentListSize);
    io.Int(fPrefSpare3);
    io.Int(fRememberLastProject);
    io.Int(clipboardLeaveLargeOnExit);
    io.Int(fPasteMiddleClick, 13027);
    io.Int(fCopyAsHexText, 16024);
    io.Int(runMemoryMegabytes);
    io.Int(fPrefSpare9);
    io.Int(fBackup);
    io.Int(fBackupSizeLimit);
    io.String(fBackupDir);
    io.String(fBackupExtension);
    io.Int(fBackupNaming);
    io.Int(memPercentMode);
    io.Int(memMegabytes);
    io.Int(memPercent);
    DefaultedFolder(io, swapDir, RStandardPaths::GetDefaultTempDir(1, 0));
    io.String(fTempDir);
    if (reading && v < 17009) {
        // The default temporary folder of older releases becomes today's.
        const QString old = RStandardPaths::GetDefaultTempDir(1, 1);
        if (fTempDir == old)
            fTempDir = RStandardPaths::GetDefaultTempDir(1, 0);
        if (swapDir == old)
            swapDir.clear();
    }
    io.String(fRecoveryDir, 17009);
    if (reading && v >= 17009 && v <= 17012)
        RunHook(RConfigHook::UpgradeRecoveryDirectory, v);
    io.Int(fRecoveryOn, 17010);
    io.Int(fRecoveryInterval, 17010);
    io.Int(fRecoveryKeepSize, 17010);
    io.Int(fRecoveryKeepCount, 17010);
    io.Int(fRecoverySize, 17010);
    io.Int(fRecoveryCount, 17010);
    io.Int(fSyntaxCachePercentMode, 15032);
    io.Int(fSyntaxCacheSize, 15032);
    io.Int(fSyntaxCachePercent, 15032);
    io.Int(fSyntaxBlockSize, 15032);
    io.Int(fHighlightModified);
    for (RTextColor& pair : fLegacyPairs)
        io.Pair(pair);
    if (reading && v <= 82 && fLegacyPairs[3].back == RColor(0xf67745))
        fLegacyPairs[3].back = 0xff9933;
    for (RColor& color : fLegacyColors)
        io.Color(color);
    io.Int(fSeparatorWidth);
    if (reading && v < 87)
        fSeparatorWidth = 3;
    io.Int(fSeparatorSpacing, 87);
    io.Int(fHighlightLine);
    io.Int(fHighlightLineHex, 14003);
    io.Int(fHighlightLineHexOverlay, 14003);
    io.Int(fHighlightCurrentByte);
    io.Int(fShadowCursor);
    io.Int(fCaretStyle, 14000);
    io.Int(fCaretHeight, 14000);
    io.Int(fCaretInsert, 14000);
    io.Int(fCaretOverwrite, 14000);
    io.Int(lowercaseHex, 14007);
    io.Int(fPrefSpare54, 14007);
    io.Int(fLineNumbersSpace, 15010);
    for (RColor& color : fLegacyColors2)
        io.Color(color);
    if (reading && v < 82 && fLegacyColors2[2] == -5)
        fLegacyColors2[2] = -2;
    io.Int(fHighlightVariables);
    io.Int(fHighlightStructs, 14008);
    io.Color(fLegacyColor62);
    io.Int(fAddressDigitsHex);
    io.Int(fAddressDigitsText, 16015);
    io.Int(fMinimizeAddressDigits, 14011);
    io.Int(fVariableHints);
    io.Int(fResizeCharArea, 13028);
    io.String(includeDirs);
    io.Color(fLegacyColor69);
    io.Int(fColonInAddress);
    io.Int(fColonAfterAddress, 13026);
    io.Int(fTypeSpecifiers, 14012);
    io.Int(fMouseWheelLines);
    if (reading && v < 15008 && fMouseWheelLines == 2)
        fMouseWheelLines = 3;
    io.Int(fAnimatedScrolling, 15009);
    io.Int(fMinimizeHorizontalScrolling, 15009);
    io.Int(fEditorShadow, 11009);
    io.Int(fHomeAlwaysZero);
    for (int& kind : defaultLinefeeds)
        io.Int(kind);
    io.Pair(fLegacyPair81, 13);
    for (RColor& color : fLegacyColors82)
        io.Color(color, 13);
    io.Pair(fLegacyPair84, 43);
    io.Int(fAutoHideDelay, 43);
    io.Int(maxLineLength, 43);
    io.Int(fAutoHideBars, 46);
    io.Int(fBarsAbove, 17002);
    io.Pair(fLegacyPair89, 51);
    io.Int(fHideEmptyFloatingGroups, 59);
    io.Int(fStartPageAllClosed, 59);
    io.Int(fKeepForLater, 17008);
    io.Int(fWhitespaceLinefeeds, 10002);
    io.Int(fLinefeedsDifferent, 10002);
    if (io.Has(10002)) {
        const int count = io.Count(kWhitespaceCharsKept, 4);
        for (int i = 0; i < count; ++i) {
            int code = i < kWhitespaceCharsKept ? fWhitespaceChars[i] : 0;
            io.Int(code);
            if (i < kWhitespaceCharsKept)
                fWhitespaceChars[i] = code;
        }
        if (reading && v <= 16002 && fWhitespaceChars[9] == 11182)
            fWhitespaceChars[9] = 10136;
    }
    io.Pair(fLegacyPairs97[0]);
    io.Color(fLegacyColors98[0]);
    io.Color(fLegacyColors98[1]);
    io.Pair(fLegacyPairs97[1]);
    io.Color(fLegacyColors98[2]);
    io.Color(fLegacyColors98[3]);
    io.Pair(fLegacyPairs97[2]);
    io.Int(fAlwaysInsert);
    io.Int(fSelectAfterPaste);
    io.Int(fWarnOnInsert);
    io.Int(fDeleteInOverwrite, 48);
    io.Int(undoRecordLimit);
    io.String(fInsertDateFormat);
    io.String(fInsertColorFormat, 16);
    io.Color(fLastInsertedColor);
    io.Int(fImportFormat);
    io.Int(fExportFormat);
    io.Int(fExportRange);
    io.Int(fExportAddressMode);
    io.String(fExportAddressText);
    for (int& lines : fExportLines)
        io.Int(lines);
    io.String(fImportByte);
    io.Int(fIntelHexAddressing);
    io.Int(fPrefSpare128);
    io.Int(fIntelHexOnDrop, 47);
    io.Int(fMotorolaHexOnDrop, 47);
    io.Int(fMotorolaAddressing, 9010);
    io.Int(fPrefSpare132, 9010);
    io.Int(fIntelStartingAddress, 13025);
    io.Int(fMotorolaStartingAddress, 13025);
    io.Int(fHexTextSpaces, 16012);
    io.Int(fHexTextLinefeeds, 16012);
    io.Int(showCompileWarnings);
    io.Int(compileWarningMask, 10015);
    io.Int(fOutputScripts);
    io.Int(fOutputTemplates, 85);
    for (int& show : fShowLocals)
        io.Int(show);
    // Files up to 16 end here: every later field comes from a later version.
    io.Int(fDefaultPermissions, 45);
    if (reading && v <= 9002) {
        if (fDefaultPermissions == 1)
            fDefaultPermissions = 64;
        else if (fDefaultPermissions == 2)
            fDefaultPermissions = 68;
    }
    io.Int(fPersistentBreakpoints, 10006);
    io.Int(fDebugHints, 10009);
    io.Int(fShowEditAfterRun, 11013);
    io.Int(unoptimizedArraysCollapsible, 13020);
    io.Int(fCompileErrorAction, 10014);
    io.Int(fCustomInspector, 33);
    io.String(fInspectorTemplate, 33);
    io.Int(fWorkspaceFileOrder, 37);
    io.Int(fWorkspaceProjectOrder, 13008);
    for (int& section : fWorkspaceSections)
        io.Int(section, 13009);
    io.Int(fWorkspaceHeadersBold, 13009);
    io.Int(fWorkspaceModifiedBold, 13009);
    io.Int(fWorkspaceFavoriteIcons, 13017);
    io.Font(fHexFont, 17);
    io.Font(fTextFont, 17);
    if (io.Has(17) && !io.Has(8000)) {
        // Five fonts of early releases, dropped for the built-in ones.
        for (int i = 0; i < 5; ++i)
            io.SkipFont(fTextFont);
        if (reading)
            RunHook(RConfigHook::CreateDefaultFonts, v);
    }
    io.Font(fWorkspaceFont, 8000);
    io.Font(fInspectorFont, 8000);
    io.Font(fOutputFont, 8000);
    io.Font(fOutputPanelFont, 8000);
    io.Font(fTemplateResultsFont, 8000);
    if (reading && v >= 8000 && v <= 11007)
        RunHook(RConfigHook::CreateDefaultFonts, v);
    io.Font(fApplicationFont, 11011);
    io.Font(fDockHeaderFont, 11011);
    if (reading && v <= 16001)
        RunHook(RConfigHook::SetBaseFonts, v);
    io.Int(fLineSpacingText, 14015);
    io.Int(fLineSpacingHex, 14015);
    io.Int(clipboardLimitOn, 12008);
    io.Int64(clipboardLimit, 12008);
    io.Int(fAllowIMEs, 12008);
}

void RConfig::WritePreferences(FILE* file)
{
    RConfigStream io(file, false, kVersion);
    Preferences(io);
}

void RConfig::ReadPreferences(FILE* file, int version)
{
    RConfigStream io(file, true, version);
    Preferences(io);
}

bool RConfig::WriteLayout(FILE* file, int version)
{
    RConfigStream io(file, false, version);
    if (!R_WriteTag("%CFG", version, file))
        io.Fail();
    Header(io);
    Histories(io);
    RecordLists(io);
    LaterHistories(io);
    RepositoryBlock(io);
    OptionBlocks(io);
    Block(io, RConfigBlock::Theme);
    Block(io, RConfigBlock::Docking);
    Preferences(io);
    if (!R_WriteTag("%CFE", kEndVersion, file))
        io.Fail();
    return io.Check() && std::fflush(file) == 0;
}
