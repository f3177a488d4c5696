// Start-up once the window shows: the panels and docks take the configuration read, the theme, keys, toolbars
// and menus apply, the startup script runs.

#include "FormBookmarks.h"
#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormExplorer.h"
#include "FormFunctions.h"
#include "FormInspector.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormOutputProject.h"
#include "FormVariables.h"
#include "FormWatches.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RCache.h"
#include "RConfig.h"
#include "RDataEngine.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"
#include "RTemplateView.h"
#include "RToolBar.h"
#include "RToolBarList.h"
#include "RWindowPlacement.h"

#include <QDockWidget>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

int TFormZyqEd::CheckNoSplashScreen()
{
    return gConfig ? gConfig->fHideSplash : 0;
}

void TFormZyqEd::InitializeApplication()
{
    if (FormExplorer)
        FormExplorer->Initialize(0);
    if (FormWorkspace)
        FormWorkspace->Initialize(0);
    if (FormOutputProject)
        FormOutputProject->Initialize(0);
    if (!MainTabGroups()->GetFloatingDockWidget())
        MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);

    // The default layout: the floating group left of the frame's right edge, the side docks 200 pixels wide.
    RMainDocks* docks = MainDocks();
    if (fResetLayout) {
        docks->ResetDocks(0);
        if (RFloatingDockWidget* floating = MainTabGroups()->GetFloatingDockWidget()) {
            const QRect frame = geometry();
            QWidget* window = floating->Window();
            window->setGeometry(frame.right() - 400, frame.center().y() - 400, RFloatingDockWidget::fRecentWidth,
                                RFloatingDockWidget::fRecentHeight);
            R_CheckWindowOnScreen(window, false, nullptr);
        }
        // Each side group's width goes to its first dock with a panel: a dock without one stays hidden.
        QList<QDockWidget*> leads;
        for (int group : {1, 2}) {
            if (QDockWidget* lead = docks->GroupLead(group))
                leads << lead;
        }
        resizeDocks(leads, QList<int>(leads.size(), 200), Qt::Horizontal);
    }
    docks->HideDocksWithoutPanel();
    MainTabGroups()->AutoHideFloatingTabGroup();
    docks->UpdateDockingPanelTabs();

    // A starting size for the output panels; the docks' layout gives the final one.
    for (QWidget* panel :
         std::initializer_list<QWidget*>{FormOutput, FormOutputFind, FormOutputFindInFiles, FormOutputCompare,
                                         FormOutputHistogram, FormOutputChecksum, FormOutputProcess, FormOutputDisasm})
        if (panel)
            panel->resize(500, 100);

    // The panels' stored widths and the configured fonts, now that the configuration is read.
    if (FormOutput)
        FormOutput->Initialize();
    if (FormOutputChecksum)
        FormOutputChecksum->Initialize();
    if (FormOutputProcess) {
        FormOutputProcess->Initialize();
        FormOutputProcess->ApplyColors();
    }
    if (FormOutputCompare)
        FormOutputCompare->Initialize();
    if (FormOutputHistogram)
        FormOutputHistogram->Initialize();
    if (FormOutputFind) {
        FormOutputFind->Initialize();
        FormOutputFind->ApplyColors();
    }
    if (FormOutputFindInFiles) {
        FormOutputFindInFiles->Initialize();
        FormOutputFindInFiles->ApplyColors();
    }
    if (FormBookmarks)
        FormBookmarks->Initialize();
    if (FormOutputDisasm)
        FormOutputDisasm->Initialize();
    if (FormInspector)
        FormInspector->Initialize();
    if (FormVariables)
        FormVariables->Initialize();
    if (FormFunctions)
        FormFunctions->Initialize();
    if (FormWatches)
        FormWatches->Initialize();
    if (FormBreakpoints)
        FormBreakpoints->Initialize(gConfig->fInspectorFont);
    if (FormCallStack)
        FormCallStack->Initialize(gConfig->fInspectorFont);
    ToolsCommands()->ShowBaseConverterAtStart();

    // main turned updates off before the configuration was read.
    for (int i = 0; i < docks->GetNumDockWidgets(); ++i)
        docks->GetDockWidget(i)->setUpdatesEnabled(true);
    for (int i = 0; gToolBarList && i < gToolBarList->GetCount(); ++i) {
        auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i));
        if (bar->isFloating())
            bar->setUpdatesEnabled(true);
    }

    for (int i = 0; i < docks->GetNumDockWidgets(); ++i) {
        QDockWidget* dock = docks->GetDockWidget(i);
        if (dock->isFloating())
            R_CheckWindowPosition(dock);
    }

    // Swap files an earlier run left behind, and the cache limit of the settings read.
    if (gCache)
        gCache->DeleteSwapFiles();
    R_ApplyDataEngineSettings();

    // Theme and fonts reach every part of the window; then the menus, first with the user's keys, then the hints
    // that show those keys.
    fStatus->UpdateStatusBar();
    fThemeCommands->ApplyTheme(0);
    fThemeCommands->ApplyFonts();
    fThemeCommands->ApplyTitleBarHeight(nullptr);
    ApplyHotkeys();
    ApplyToolbars(1);
    ApplyCustomMenus(1);
    ApplySyntaxStyles();
    UpdateMenus(1);
    UpdateActionHints();
    UpdateClearActions();
    MainTabGroups()->On_UpdateTabsLocation();

    ApplyRecoveryOptions();

    gStartup = false;
    fStatus->UpdateStatusBar();
    if (!gSafeMode)
        fRunEngine->RunScriptOnStartup();

    // Asking creates the default folders when they are missing.
    if (gConfig) {
        gConfig->GetScriptDir(1);
        gConfig->GetTemplateDir(1);
    }

    QTimer::singleShot(0, this, &TFormZyqEd::On_InitializeApplicationFinished);
}

void TFormZyqEd::On_InitializeApplicationFinished()
{
    // The histogram panel initialises here once it exists.
}

void TFormZyqEd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (gStartup)
        InitializeApplication();
}
