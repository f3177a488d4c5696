#include "FormInspector.h"
#include "FormOutputProject.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RBreakpointManager.h"
#include "RConfig.h"
#include "RConfigSections.h"
#include "RConfigStartup.h"
#include "RFloatingDockWidget.h"
#include "RGrammarTrust.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RRecoveryManager.h"
#include "RRepository.h"
#include "RSettingsStream.h"
#include "RSyntaxCache.h"
#include "RToolBar.h"
#include "RUtilFile.h"
#include "RWindowPlacement.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"

#include <QFileInfo>
#include <QLayout>
#include <QTimer>
#include <memory>

namespace {

// Version gates of the option block.
constexpr int kFullScreenAfter = 15012;
constexpr int kStateAfter = 13005;
constexpr int kResetLayoutUpTo = 10003;
constexpr int kNoNavigationBarUpTo = 17004;
constexpr int kTextInsertAfter = 15;
constexpr int kBreakpointsAfter = 10005;
constexpr int kWorkspaceAfter = 37;
constexpr int kDebugEnabledAfter = 10009;
// Long enough to be read before the first status message of the user's own work replaces it.
constexpr int kBuiltinErrorHoldMs = 10000;

} // namespace

void TFormZyqEd::CreateConfig()
{
    ::CreateConfig();
}

void TFormZyqEd::RegisterOptionBlock(bool on)
{
    if (!on) {
        gConfig->RegisterBlock(RConfigBlock::FormZyqEd, {});
        return;
    }
    gConfig->RegisterBlock(RConfigBlock::FormZyqEd,
                           {[this](FILE* file, int version) { return ReadOptions(file, version); },
                            [this](FILE* file, int version) { return WriteOptions(file, version); }});
}

int TFormZyqEd::ReadStartupInfo()
{
    CreateConfig();
    bool cancelled = false;
    if (gResetAll) {
        ResetConfigurationFile();
        fResetLayout = 1;
    } else if (!ReadConfig(cancelled) || gResetDocks) {
        fResetLayout = 1;
    }

    if (fResetLayout) {
        if (layout()) {
            layout()->invalidate();
            layout()->activate();
        }
        if (FormZyqEdWindow) {
            FormZyqEdWindow->resize(980, 680);
            R_SetWindowCentered(FormZyqEdWindow);
        }
    }

    // Before any document can load a grammar: a configuration from elsewhere may name a folder of libraries.
    if (!cancelled) {
        RGrammarTrust::SetStoreFile(QFileInfo(gConfig->fConfigFilename).absolutePath() +
                                    QStringLiteral("/TrustedGrammars.txt"));
        RGrammarTrust::CheckConfiguredFolder(gConfig->GetSyntaxDLLDir(1), !gNoInterface);
    }

    if (!MainTabGroups()->GetFloatingDockWidget())
        MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    // The built-in templates and scripts that a fresh or older configuration lacks, once the start goes on with a
    // window: a cancelled start, or a run without one, writes no file it was not asked to.
    if (!cancelled && !gNoInterface)
        InstallPendingBuiltins();
    // The flags follow the template and script lists and the ignore list just read.
    if (gRepository)
        gRepository->CalculateFlags();
    return cancelled ? -1 : 0;
}

void TFormZyqEd::InstallPendingBuiltins()
{
    if (!gRepository) {
        gConfig->InstallPendingBuiltins();
        return;
    }
    // Nothing may stop the start on a box: what failed is said in the status bar once the window is up.
    const QStringList errors = gRepository->CollectErrors([] { gConfig->InstallPendingBuiltins(); });
    if (errors.isEmpty())
        return;
    QString text = QStringLiteral("Error: ") + errors.first();
    if (errors.size() > 1)
        text += QStringLiteral(" (") + QString::number(errors.size()) + QStringLiteral(" errors)");
    QTimer::singleShot(0, this, [text] { R_ShowStatusWarning(text, kBuiltinErrorHoldMs); });
}

bool TFormZyqEd::ReadConfig(bool& cancelled)
{
    cancelled = false;
    CreateConfig();
    if (gConfig->DidLastReadFail()) {
        const int role = R_MessageBox(
            QMessageBox::Question,
            QStringLiteral("Zyq Editor may have crashed trying to start up and this may indicate a corrupted "
                           "configuration file. Would you like to reset the configuration file, or continue and try to "
                           "load the current configuration file?"),
            QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Continue"), QMessageBox::RejectRole,
            QString(), -1, QString(), -1);
        if (role == QMessageBox::AcceptRole) {
            ResetConfigurationFile();
            return false;
        }
    }
    return gConfig->Read(cancelled);
}

void TFormZyqEd::ResetConfigurationFile()
{
    CreateConfig();
    gConfig->CreateDefaults();
    // The old file stays beside the new one, under the first free ".old" number.
    const QString name = gConfig->fConfigFilename;
    if (R_FileExists(name)) {
        const QString aside = R_GetUniqueLocalFilename(name + QStringLiteral(".old"), 1);
        if (!aside.isEmpty())
            R_RenameFile(name, aside);
    }
    // An earlier release's file must not be read in place of the defaults.
    gConfig->fAltConfigFilenames.clear();
    gConfig->DeleteLockFile();
}

void TFormZyqEd::WriteConfig(int saveWorkspace)
{
    if (gNoInterface || !gConfig)
        return;
    if (saveWorkspace)
        WorkspaceCommands()->SaveAppWorkspace();
    // An imported settings file has replaced the configuration and waits for the restart: every write until the
    // process ends (the exit's, the one after the event loop) would put the old settings back.
    if (gRestart != kRestartKeepConfig)
        gConfig->Write();
    gConfig->WriteBookmarks();
}

void TFormZyqEd::ApplyOptions(int full)
{
    UpdateMenus(1);
    fThemeCommands->ApplyFonts();
    fThemeCommands->ApplyTitleBarHeight(nullptr);
    fThemeCommands->ApplyTheme(0);
    if (FormInspector)
        FormInspector->RefreshIfVisible();
    RestoreFocus(1);
    ApplyMaxLineLength();
    if (gSyntaxCache)
        gSyntaxCache->CalculateMemLimit();
    ShowTitle();
    // The tab bars move once the dialog's closing has settled the layout.
    QTimer::singleShot(0, MainTabGroups(), &RMainTabGroups::On_UpdateTabsLocation);
    MainTabGroups()->ResizeTabBars();
    MainTabGroups()->ApplyFloatingTabGroupAlwaysOnTop();
    ApplyRecoveryOptions();
    if (FormWorkspace) {
        FormWorkspace->ApplyOptions();
        // The favourite icons follow "Show Favorite Icons".
        FormWorkspace->UpdateFavorites();
        FormWorkspace->UpdateBookmarks();
    }
    if (FormOutputProject)
        FormOutputProject->ApplyOptions();
    if (full) {
        RMainDocumentOpen::UpdateRecentFiles();
        RMainDocumentOpen::UpdateRecentProjects();
        RefreshBookmarks();
    }
    if (gRepository)
        gRepository->CalculateFlags();
}

int TFormZyqEd::ReadOptions(FILE* file, int version)
{
    // 1-4: window state, maximized, full screen, geometry.
    unsigned char* data = nullptr;
    int length = 0;
    bool ok = R_ReadBytes(&data, &length, file) == 1;
    const std::unique_ptr<unsigned char[]> owned(data);
    const QByteArray state =
        length > 0 && data ? QByteArray(reinterpret_cast<const char*>(data), length) : QByteArray();
    ok = ok && R_ReadInt(&fMaximized, file);
    if (version > kFullScreenAfter)
        ok = ok && R_ReadInt(&fFullScreen, file);
    QRect saved;
    R_ReadRect(&saved, file);
    if (!ok || std::feof(file) || std::ferror(file))
        return -1;

    QWidget* frame = FormZyqEdWindow;
    if (!gResetDocks && frame) {
        if (fMaximized) {
            // The window maximizes on the screen where it was; the saved rectangle is its normal place.
            frame->move(saved.topLeft());
            fNormalGeometry = saved;
        } else {
            setGeometry(saved);
        }
        R_CheckWindowPosition(frame);
    }

    // The saved state places user toolbars too, so they must exist first.
    CreateCustomToolbars();
    if (gResetDocks)
        fResetLayout = 1;
    else if (version > kStateAfter)
        restoreState(state, 0);
    else
        fResetLayout = 1;

    // Older layouts never had the navigation bar; without this it would land in its default place.
    if (version <= kResetLayoutUpTo)
        fResetLayout = 1;
    else if (version <= kNoNavigationBarUpTo)
        insertToolBar(ToolBarView, ToolBarNavigation);

    ok = R_ReadInt(&EditCommands()->StoredInsertMode(1), file);
    if (version > kTextInsertAfter)
        ok = ok && R_ReadInt(&EditCommands()->StoredInsertMode(0), file);
    int floatingDocking = 1;
    ok = ok && R_ReadInt(&floatingDocking, file);
    // A count the rest of the block cannot hold is damage, refused before anything is allocated for it.
    if (ok && version > kBreakpointsAfter && DebugCommands()->GetBreakpointManager()->Read(file, version) != 0)
        return -1;
    if (version > kWorkspaceAfter) {
        int hasWorkspace = 0;
        ok = ok && R_ReadInt(&hasWorkspace, file);
        if (ok && hasWorkspace == 1 && WorkspaceCommands()->GetAppWorkspace()->Read(file, version) != 0)
            return -1;
    }
    if (version > kDebugEnabledAfter)
        ok = ok && R_ReadInt(&fDebugEnabled, file);
    return ok ? 0 : -1;
}

int TFormZyqEd::WriteOptions(FILE* file, int version)
{
    Q_UNUSED(version);
    QWidget* frame = FormZyqEdWindow;
    const bool maximized = frame && frame->isMaximized();
    const bool fullScreen = frame && frame->isFullScreen();
    const bool minimized = frame && frame->isMinimized();
    const QByteArray state = saveState(0);
    bool ok = R_WriteBytes(state.constData(), int(state.size()), file) == 1;
    ok = ok && R_WriteInt(maximized ? 1 : 0, file);
    ok = ok && R_WriteInt(fullScreen ? 1 : 0, file);
    const QRect rect =
        (maximized || fullScreen || minimized) && fNormalGeometry.isValid() ? fNormalGeometry : geometry();
    ok = ok && R_WriteRect(rect, file);
    ok = ok && R_WriteInt(EditCommands()->InsertMode(1), file);
    ok = ok && R_WriteInt(EditCommands()->InsertMode(0), file);
    RFloatingDockWidget* floating = MainTabGroups()->GetFloatingDockWidget();
    R_DockWriteStatus(file, floating, 0);
    // Breakpoints come back at the next start only when they are persistent.
    if (gConfig && gConfig->fPersistentBreakpoints)
        ok = ok && DebugCommands()->GetBreakpointManager()->Write(file, version) == 0;
    else
        ok = ok && R_WriteInt(0, file);
    // The open files travel to the next run only when the start-up action reopens them.
    const bool keepWorkspace = gConfig && (gConfig->fStartupAction == 3 || gConfig->fStartupAction == 4);
    ok = ok && R_WriteInt(keepWorkspace ? 1 : 0, file);
    if (keepWorkspace)
        ok = ok && WorkspaceCommands()->GetAppWorkspace()->Write(file) == 0;
    ok = ok && R_WriteInt(fDebugEnabled, file);
    return ok && !std::ferror(file) ? 0 : -1;
}

void TFormZyqEd::ApplyRecoveryOptions()
{
    RRecoveryManager* manager = fRecoveryOwner.get();
    if (!manager || !gConfig)
        return;
    manager->PauseAutoRecovery();
    manager->SetInterval(gConfig->fRecoveryOn ? gConfig->fRecoveryInterval : 0);
    constexpr Rint64 kMiB = 1048576;
    manager->SetCacheSize(Rint64(gConfig->fRecoveryKeepSize) * kMiB, Rint64(gConfig->fRecoverySize) * kMiB,
                          gConfig->fRecoveryKeepCount, gConfig->fRecoveryCount);
    manager->ReadDirectory(gConfig->GetRecoveryDir(1));
    manager->UnpauseAutoRecovery();
}
