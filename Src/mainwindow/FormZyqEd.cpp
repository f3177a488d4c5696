#include "FormZyqEd.h"

#include "FormAddBookmark.h"
#include "FormBeautifyOptions.h"
#include "FormEdit.h"
#include "FormExplorer.h"
#include "FormFileBarList.h"
#include "FormFileList.h"
#include "FormFindBar.h"
#include "FormFindStrings.h"
#include "FormGotoBar.h"
#include "FormModified.h"
#include "FormNewVersion.h"
#include "FormOpenDrive.h"
#include "FormOptions.h"
#include "FormPageSetup.h"
#include "FormProject.h"
#include "FormQuickWatch.h"
#include "FormRecovery.h"
#include "FormRepository.h"
#include "FormSelect.h"
#include "FormSelectBar.h"
#include "FormStartup.h"
#include "FormTutorial.h"
#include "FormWelcome.h"
#include "FormWindowList.h"
#include "FormZyqEdWindow.h"
#include "RAbstractNativeEventFilter.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RClipboard.h"
#include "RClipboardFactory.h"
#include "RColor.h"
#include "RCompile.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RConfigSections.h"
#include "RDataEngine.h"
#include "RDialogMnemonicGuard.h"
#include "REditZyq.h"
#include "REditorMenus.h"
#include "RExport.h"
#include "RFindRanges.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RImport.h"
#include "RImportExportFiles.h"
#include "RInstanceHandOver.h"
#include "RMainBridgeLink.h"
#include "RMainChangeHost.h"
#include "RMainChromeLink.h"
#include "RMainCommandLineHost.h"
#include "RMainCompareHost.h"
#include "RMainCustomMenuHost.h"
#include "RMainDebugHost.h"
#include "RMainDriveHost.h"
#include "RMainEditHost.h"
#include "RMainFileDropHost.h"
#include "RMainFindHost.h"
#include "RMainFormatHost.h"
#include "RMainGlobals.h"
#include "RMainHelpHost.h"
#include "RMainImportExportHost.h"
#include "RMainListMenus.h"
#include "RMainNavigationHost.h"
#include "RMainOptionsHost.h"
#include "RMainPanelHost.h"
#include "RMainPrintHost.h"
#include "RMainProjectHost.h"
#include "RMainPropertiesDialogs.h"
#include "RMainRepositoryDialogHost.h"
#include "RMainRepositoryFrame.h"
#include "RMainRepositoryHost.h"
#include "RMainResultFactory.h"
#include "RMainResultRelaysHost.h"
#include "RMainRunHost.h"
#include "RMainStartPageHost.h"
#include "RMainStatusHost.h"
#include "RMainSyntaxDocuments.h"
#include "RMainTabGroups.h"
#include "RMainTemplateHost.h"
#include "RMainThemeHost.h"
#include "RMainThreadBridge.h"
#include "RMainToolBarHost.h"
#include "RMainToolsHost.h"
#include "RMainTutorialHost.h"
#include "RMainUpdateHost.h"
#include "RMainViewHost.h"
#include "RMainWelcomeHost.h"
#include "RMainWindowMenuHost.h"
#include "RMainWorkspaceHost.h"
#include "RProgress.h"
#include "RRecoveryManager.h"
#include "RResultRelays.h"
#include "RScriptClipboard.h"
#include "RStatusBar.h"
#include "RSyntaxCache.h"
#include "RSyntaxMenuList.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTableView.h"
#include "RTemplateCache.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThemeMenuList.h"
#include "RTitleBarTabs.h"
#include "RToolBar.h"
#include "RToolBarList.h"
#include "RUtilCore.h"
#include "RViewLists.h"
#include "RWindowPlacement.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

std::function<bool()> TFormZyqEd::fIsAdminUser = [] { return R_IsAdminUser(); };

namespace {

// A room and its adapter to the window; the adapter is kept among the window's hosts.
template <class Room, class Host, class... Args>
std::unique_ptr<Room> WithHost(std::unique_ptr<Host>& host, TFormZyqEd* window, Args&&... args)
{
    host = std::make_unique<Host>(window);
    return std::make_unique<Room>(*host, std::forward<Args>(args)...);
}

} // namespace

TFormZyqEd::TFormZyqEd(QWidget* parent) : TFormZyqEdRoomSlots(parent)
{
    // The form, and the window as the foundation's main window from here on.
    setupUi(this);
    // Before anything else touches the catalogue: what has no handler yet is disabled once, here.
    ConnectCommands();
    DisableActionsWithoutHandler();
    FormZyqEd = this;
    // One cache of parsed syntax pieces for every document, kept for the whole process.
    if (!gSyntaxCache)
        gSyntaxCache = new RSyntaxCache();
    gSyntaxCache->CalculateMemLimit();
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    R_SetMainWindowLink(this);
    R_SetDocumentFrameLink(this);
    fMainTabGroups = std::make_unique<RMainTabGroups>(*this);
    R_SetTabHost(fMainTabGroups.get());
    fHosts.fSyntaxDocuments = std::make_unique<RMainSyntaxDocuments>(this);
    R_SetSyntaxDocuments(fHosts.fSyntaxDocuments.get());
    // The docks' manager; it gives the docks their panels once the rooms exist (below).
    fMainDocks = std::make_unique<RMainDocks>(*this);
    // Crash recovery: files tell the manager when they close, so it outlives every document.
    fRecoveryOwner = std::make_unique<RRecoveryManager>();
    fRecoveryManager = fRecoveryOwner.get();
    connect(fRecoveryOwner.get(), &RRecoveryManager::recoveryStateChanged, this, &TFormZyqEd::On_RecoveryStateChanged,
            Qt::QueuedConnection);
    connect(
        fRecoveryOwner.get(), &RRecoveryManager::autoRecoveryWritten, this,
        [this] { fWorkspaceCommands->AutoRecoveryWritten(); }, Qt::QueuedConnection);
    // The document opener and new documents, which every road that opens a file reaches.
    fMainDocumentOpen = std::make_unique<RMainDocumentOpen>(*this);
    fMainDocumentNew = std::make_unique<RMainDocumentNew>(*this);
    RToolsCommands::InstallExternalDocumentSource();
    fChangeDetection = WithHost<RChangeDetection>(fHosts.fChangeHost, this);
    fImportExportCommands = WithHost<RImportExportCommands>(fHosts.fImportExportHost, this);
    // Documents opened from here on show their results in the results layer's grid.
    RTemplateView::InstallGridFactory();
    RMainResultFactory::Install();
    RImport::Install();
    RExport::Install();
    // The grids ask before opening a huge array through this window's ask dialog.
    fHosts.fBridgeLink = std::make_unique<RMainBridgeLink>(this);
    RTemplateView::SetWindowLink(fHosts.fBridgeLink.get());

    // The theme exists before anything is painted; the configuration fills it when it is read.
    CreateConfig();
    if (!gTheme) {
        gTheme = new RTheme;
        R_InstallThemeLookups();
        R_RegisterThemeConfig(*gConfig);
    }
    RegisterOptionBlock(true);
    R_ToolBarLayouts().Register(*gConfig);
    // The results-grid options every document shares.
    TFormEdit::RegisterOptions(*gConfig);
    TFormAddBookmark::RegisterOptions(*gConfig);
    // The page setup's defaults come first, so that the configuration's block overwrites them.
    TFormPageSetup::InitializeOptions();
    gConfig->RegisterBlock(RConfigBlock::FormPageSetup, {&TFormPageSetup::ReadOptions, &TFormPageSetup::WriteOptions});
    // Saving, closing and exit.
    fMainSaveClose = std::make_unique<RMainSaveClose>(*this);
    fMainExit = std::make_unique<RMainExit>(*this, *fMainSaveClose);
    fHosts.fPrintHost = std::make_unique<RMainPrintHost>();
    fPrintCommands = std::make_unique<RPrintCommands>(*fHosts.fPrintHost);
    fFormatCommands = WithHost<RFormatCommands>(fHosts.fFormatHost, this);
    fEditCommands = WithHost<REditCommands>(fHosts.fEditHost, this);
    fSelectCommands = std::make_unique<RSelectCommands>(*fHosts.fEditHost);
    fFindCommands = WithHost<RFindCommands>(fHosts.fFindHost, this);
    MakeResultRelays();
    fViewCommands = WithHost<RViewCommands>(fHosts.fViewHost, this);
    fThemeCommands = WithHost<RThemeCommands>(fHosts.fThemeHost, this);
    MakeViewLists();
    fProjectCommands = WithHost<RProjectCommands>(fHosts.fProjectHost, this);
    fToolsCommands = WithHost<RToolsCommands>(fHosts.fToolsHost, this);
    fRepositoryCommands = WithHost<RRepositoryCommands>(fHosts.fRepositoryHost, this);
    fNavigationCommands = WithHost<RNavigationCommands>(fHosts.fNavigationHost, this);
    fHelpCommands = WithHost<RHelpCommands>(fHosts.fHelpHost, this);
    fDriveCommands = WithHost<RDriveCommands>(fHosts.fDriveHost, this);
    fFileDrop = WithHost<RFileDrop>(fHosts.fFileDropHost, this);
    fWindowMenu = WithHost<RWindowMenu>(fHosts.fWindowMenuHost, this, MenuWindow, ActionWindowsResetDocks,
                                        ActionWindowsMoreWindows);
    fUpdateCommands = WithHost<RUpdateCommands>(fHosts.fUpdateHost, this, *fRepositoryCommands);
    fStartPageCommands = WithHost<RStartPageCommands>(fHosts.fStartPageHost, this, *fRepositoryCommands);
    fEditCommands->SetPropertiesDialogs(std::make_unique<RMainPropertiesDialogs>(this));
    TFormPageSetup::SetHost(fHosts.fPrintHost.get());
    gConfig->RegisterHook(RConfigHook::ReadBookmarks, [](int) { gConfig->ReadBookmarksAtStartup(); });
    TFormFileList::RegisterOptions(*gConfig);
    TFormProject::RegisterOptions(*gConfig);
    TFormOpenDrive::RegisterOptions(*gConfig);
    TFormBeautifyOptions::RegisterOptions(*gConfig);
    TFormWindowList::RegisterOptions(*gConfig);
    TFormQuickWatch::RegisterOptions(*gConfig);
    gConfig->RegisterBlock(RConfigBlock::FormFileBarList,
                           {&TFormFileBarList::ReadOptions, &TFormFileBarList::WriteOptions});
    TFormFindStrings::RegisterOptions(*gConfig);
    TFormStartup::RegisterOptions(*gConfig);
    TFormStartup::SetHost(fHosts.fStartPageHost.get());
    fHosts.fWelcomeHost = std::make_unique<RMainWelcomeHost>(this);
    TFormWelcome::SetHost(fHosts.fWelcomeHost.get());
    fHosts.fTutorialHost = std::make_unique<RMainTutorialHost>(this);
    TFormTutorial::SetHost(fHosts.fTutorialHost.get());
    RTableView::fDecodeFindString = &RFindRanges::DecodeFindString;
    TFormModified::RegisterOptions(*gConfig);
    TFormGotoBar::RegisterOptions(*gConfig);
    TFormFindBar::RegisterOptions(*gConfig);
    TFormSelect::RegisterOptions(*gConfig);
    TFormSelectBar::RegisterOptions(*gConfig);
    TFormRecovery::RegisterOptions(*gConfig);
    RegisterOptionsDialog();
    // Remembered values whose dialogs are still to come, and with them their blocks: the project and project
    // folder options, the repository dialog's options, the beautify options, the open-process dialog's values,
    // the workspace panel's icon cache and the compile state kept between runs.
    RRecoveryManager::RegisterConfig(*gConfig);
    TFormRepository::RegisterOptions(*gConfig);
    fHosts.fRepositoryFrame = std::make_unique<RMainRepositoryFrame>(this);
    fHosts.fRepositoryDialogHost = std::make_unique<RMainRepositoryDialogHost>(this);
    RepositoryCommands()->CreateRepository(*fHosts.fRepositoryFrame, *fHosts.fRepositoryDialogHost);
    RepositoryCommands()->ReadRepository();
    connect(this, &TFormZyqEd::onShowTitle, this, &TFormZyqEd::On_ShowTitle);

    fClipboard = RClipboardFactory::NewClipboard(this);
    R_SetScriptClipboard(fClipboard);

    // These words must act before the configuration and the layout are read.
    fCommandLine = WithHost<RCommandLine>(fHosts.fCommandLineHost, this);
    fCommandLine->RunEarlyOptions(QCoreApplication::arguments());

    fNativeEventFilter = new RAbstractNativeEventFilter;
    qApp->installNativeEventFilter(fNativeEventFilter);
    // Escape reaches a running operation's cancel whichever widget has the focus.
    qApp->installEventFilter(this);
    // Edit > Copy also copies from a result table with the focus, so its state follows the focus into and out of
    // the tables (the Checksum grid's Ctrl+C is that command).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (qobject_cast<RTableView*>(old) || qobject_cast<RTableView*>(now))
            UpdateMenuEditCopy();
    });
    // Arguments of later starts and the desktop's file-open requests; they queue until start-up has finished.
    RApplication::SetLoadFileHook(&RInstanceHandOver::ReceiveLoadFileMessage);

    // The open-file list keeps its placeholder in slot 0.
    R_InitDataEngine();
    if (!gProjectList)
        gProjectList = new RList;

    fMaximized = 0;
    fFullScreen = 0;
    // Popup menus of the window's own have no parent: the window's QMenu children are the form's menus alone.
    for (QMenu*& menu : fStatusMenus)
        menu = new QMenu;
    fStatusMenus[kMenuRecovery]->addAction(ActionFileManageRecovery);
    fDebugEnabled = 1;
    fWorkspaceCommands = WithHost<RWorkspaceCommands>(fHosts.fWorkspaceHost, this);
    fDebugCommands = WithHost<RDebugCommands>(fHosts.fDebugHost, this);
    fHosts.fStatusHost = std::make_unique<RMainStatusHost>(this);
    fStatus = std::make_unique<RStatusBar>(statusBar(), *fHosts.fStatusHost);
    // Edits made on the interpreter thread, or under a byte lock held elsewhere, refresh Undo and Redo through this.
    connect(this, &TFormZyqEd::onEditorUpdate, this, &TFormZyqEd::On_EditorUpdate, Qt::QueuedConnection);

    setAcceptDrops(true);

    if (!gToolBarList)
        gToolBarList = new RList;
    gToolBarList->Clear();
    for (RToolBar* bar :
         {ToolBarFile, ToolBarEdit, ToolBarSearch, ToolBarPrint, ToolBarBookmarks, ToolBarRun, ToolBarView, ToolBarFont,
          ToolBarEndian, ToolBarTools, ToolBarScripts, ToolBarTemplates, ToolBarPause, ToolBarDebug, ToolBarNavigation})
        gToolBarList->Add(bar);
    fHosts.fToolBarHost = std::make_unique<RMainToolBarHost>(this);
    CreateToolBars();

    if (fIsAdminUser && fIsAdminUser()) {
        gIsAdminUser = true;
        ActionFileRestartAsAdmin->setEnabled(false);
        ActionFileRestartAsAdmin->setText(QStringLiteral("Restart as &Administrator... (Admin Active)"));
    }

    // The configuration may show them again.
    for (RToolBar* bar :
         {ToolBarPrint, ToolBarBookmarks, ToolBarScripts, ToolBarTemplates, ToolBarFont, ToolBarEndian, ToolBarDebug})
        bar->hide();

    // The editor menu exists before the configuration is read: the user menu of that name binds to it.
    fEditorMenus = std::make_unique<REditorMenus>(this);
    fEditorMenus->CreateEditorMenu();
    fCustomMenuHost = std::make_unique<RMainCustomMenuHost>(this);
    R_SetCustomMenuHost(fCustomMenuHost.get());

    // The main tab-group stack with its first group, its tabs drawn in the frame's title bar.
    fTabWidgetStack = new RTabWidgetStack(this);
    fTabWidgetStack->setObjectName(QStringLiteral("MainTabWidgetStack"));
    gTabWidgetStack = fTabWidgetStack;
    if (FormZyqEdWindow && FormZyqEdWindow->TitleBarTabs()) {
        fTabWidgetStack->fTitleBarTabs = FormZyqEdWindow->TitleBarTabs();
        FormZyqEdWindow->TitleBarTabs()->fTabWidgetStack = fTabWidgetStack;
    }
    gTabWidget = fMainTabGroups->AddTabWidget(fTabWidgetStack, fTabWidgetStack->GetNumTabWidgets(), false, true);

    fCentralStack = new QStackedWidget(this);
    fCentralStack->addWidget(fTabWidgetStack);
    setCentralWidget(fCentralStack);
    connect(fCentralStack, &QStackedWidget::currentChanged, fMainTabGroups.get(),
            &RMainTabGroups::On_CentralPageChanged);

    // Keys the form does not give or that differ per platform.
    ActionWindowsNextTab->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    ActionWindowsPreviousTab->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    ActionEditInsert->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionEditClipboard7->setShortcut(QKeySequence());
    ActionEditClipboard8->setShortcut(QKeySequence());
    ActionEditClipboard9->setShortcut(QKeySequence());
    ActionDebugStepOver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_7));
    ActionDebugStepInto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_8));
    ActionDebugStepOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    ActionDebugRunToCursor->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_9));
    ActionEditPropertiesHidden->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    ActionEditCopy->setShortcuts(QKeySequence::Copy);
    ActionEditPaste->setShortcuts(QKeySequence::Paste);
    ActionEditCut->setShortcuts(QKeySequence::Cut);

    HideAction(ActionWindowsMinimize);
    HideAction(ActionEditInsertSymbol);
    HideAction(ActionViewGotoDefinition);
    HideAction(ActionViewGotoDeclaration);

    // Their keys must work while no visible menu holds them.
    addActions({ActionEditInsert, ActionFormatDeleteLeftWord, ActionFormatDeleteRightWord, ActionViewFontHidden,
                ActionEditPropertiesHidden, ActionViewFileBarOld, ActionSelectGotoStart, ActionSelectGotoEnd,
                ActionDebugRunToCursor, ActionTemplateRunPopup, ActionTemplateRunOffset, ActionViewHighlightAdd});

    // Keys work in floating windows and docks too.
    for (QAction* action : findChildren<QAction*>())
        action->setShortcutContext(Qt::ApplicationShortcut);
    new RDialogMnemonicGuard(this);

    REditZyq::InitializeEditorHotkeys(this);

    HideAction(ActionFileEmailFile);
    HideAction(ActionViewFullScreen);
    ActionEditClipboardWindows->setText(QStringLiteral("&System Clipboard"));

    fFloatingMenu = new QMenu;
    fFloatingMenu->addAction(ActionFloatingAllowDocking);

    connect(&UpdateTimer, &QTimer::timeout, this, &TFormZyqEd::On_UpdateTimer_timeout);
    UpdateTimer.setSingleShot(true);
    // Runs only while a document remembers to always reload or ignore its changes on disk.
    connect(&CheckChangeTimer, &QTimer::timeout, this, [this] { fChangeDetection->On_CheckChangeTimer_timeout(); });

    // The Output panel holds the output of every run, also without a window.
    MainDocks()->SetupDockingPanels();
    ToolsCommands()->RegisterOperationDialogs(*gConfig);
    // A tab dropped outside every window arrives once its drag has ended.
    if (gApplication)
        connect(gApplication, &RApplication::tabTearOff, fMainTabGroups.get(), &RMainTabGroups::On_TabTearOff,
                Qt::QueuedConnection);
    fTemplateCommands = WithHost<RTemplateCommands>(fHosts.fTemplateHost, this);
    fHosts.fChromeLink = std::make_unique<RMainChromeLink>(this);
    fHosts.fChromeLink->Install();
    fMenuEntryPopups = std::make_unique<RMenuEntryPopups>(*fHosts.fTemplateHost);
    fMenuEntryPopups->Install(this, MenuTemplates, ActionMenuTemplateEdit, MenuScripts, ActionMenuScriptEdit);
    fRunEngine = WithHost<RRunEngine>(fHosts.fRunHost, this, *fDebugCommands, *fTemplateCommands);
    fRunControl = fRunEngine.get();

    // The box signals are connected once, on the bridge itself; making it here puts it on this thread.
    RMainThreadBridge::Instance();
    for (RProgress* progress : {gProgressMain, gProgressCompile}) {
        if (progress)
            progress->ConnectToMainWindow();
    }
}

RCompileWindowLink* TFormZyqEd::BridgeLink() const
{
    return fHosts.fBridgeLink.get();
}

TFormZyqEd::~TFormZyqEd()
{
    RApplication::SetLoadFileHook(nullptr);
    TFormExplorer::fShowFile = nullptr;
    MainDocks()->Panels().Unhook();
    if (TFormPageSetup::GetHost() == fHosts.fPrintHost.get())
        TFormPageSetup::SetHost(nullptr);
    if (TFormOptions::GetHost() == fHosts.fOptionsHost.get())
        TFormOptions::SetHost(nullptr);
    TFormRepository::SetInstalledRecordViewer(nullptr);
    if (R_GetSyntaxDocuments() == fHosts.fSyntaxDocuments.get())
        R_SetSyntaxDocuments(nullptr);
    // The focus moves while the children go; the menus are no longer there to follow it.
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Runs end while everything they may ask for still exists.
    if (fRunEngine)
        fRunEngine->EndExecution();
    // The start page outlives its tab (it may have no parent) and the notice is this window's child.
    delete FormStartup;
    delete FormNewVersion;
    FormNewVersion = nullptr;
    if (TFormStartup::GetHost() == fHosts.fStartPageHost.get())
        TFormStartup::SetHost(nullptr);
    // The wizard is the frame's child and clears its pointer as it goes; it must not outlive its host.
    delete FormWelcome;
    if (TFormWelcome::GetHost() == fHosts.fWelcomeHost.get())
        TFormWelcome::SetHost(nullptr);
    if (TFormTutorial::GetHost() == fHosts.fTutorialHost.get())
        TFormTutorial::SetHost(nullptr);
    // Before the window's side of its installs and dialog goes.
    RepositoryCommands()->DestroyRepository();
    if (R_GetMainWindowLink() == this)
        R_SetMainWindowLink(nullptr);
    if (R_GetCustomMenuHost() == fCustomMenuHost.get())
        R_SetCustomMenuHost(nullptr);
    // The configuration may outlive the window: its user menus must not keep menus that go with it.
    if (gConfig) {
        for (const auto& menu : gConfig->fCustomMenus)
            if (menu->menu && (menu->menu == fEditorMenus->EditorMenu() || menu->menu->parent() == this))
                menu->menu = nullptr;
    }
    RTemplateView::SetWindowLink(nullptr);
    // The documents go before the window's other children and must not call back into it; their files go with
    // them, as a closed document's do.
    if (R_GetDocumentFrameLink() == this)
        R_SetDocumentFrameLink(nullptr);
    if (fHosts.fChromeLink)
        fHosts.fChromeLink->Uninstall();
    if (R_GetTabHost() == fMainTabGroups.get())
        R_SetTabHost(nullptr);
    fMainSaveClose->ReleaseDocuments();
    // With the documents gone nothing asks the window's factory for results any more.
    RMainResultFactory::Uninstall();
    RImport::Uninstall();
    RExport::Uninstall();
    fRecoveryManager = nullptr;
    fRecoveryOwner.reset();
    gEdit = nullptr;
    gEditPage = nullptr;
    gFile = nullptr;
    fEditOrder = nullptr;
    if (gConfig)
        RegisterOptionBlock(false);
    if (fNativeEventFilter && qApp)
        qApp->removeNativeEventFilter(fNativeEventFilter);
    if (qApp)
        qApp->removeEventFilter(this);
    delete fNativeEventFilter;
    fNativeEventFilter = nullptr;
    if (R_GetScriptClipboard() == fClipboard)
        R_SetScriptClipboard(nullptr);
    delete fClipboard;
    fClipboard = nullptr;
    for (QMenu*& menu : fStatusMenus) {
        delete menu;
        menu = nullptr;
    }
    delete fCharSetConvertMenu;
    fCharSetConvertMenu = nullptr;
    delete fFloatingMenu;
    fFloatingMenu = nullptr;
    fMainTabGroups->ReleaseWindows();
    if (gTabWidgetStack == fTabWidgetStack) {
        gTabWidgetStack = nullptr;
        gTabWidget = nullptr;
    }
    if (gToolBarList)
        gToolBarList->Clear();
    if (FormZyqEd == this)
        FormZyqEd = nullptr;
}

void TFormZyqEd::HideAction(QAction* action)
{
    if (!action)
        return;
    action->setVisible(false);
    action->setStatusTip(QStringLiteral("1"));
}

void TFormZyqEd::SetActionVisible(QAction* action, bool visible)
{
    if (!action)
        return;
    // Aliases carry the same mark but no update shows or hides them.
    action->setVisible(visible && action->statusTip() != QLatin1String("1"));
}

QRect TFormZyqEd::geometry() const
{
    return FormZyqEdWindow ? FormZyqEdWindow->geometry() : QMainWindow::geometry();
}

void TFormZyqEd::setGeometry(const QRect& rect)
{
    if (FormZyqEdWindow) {
        // The main window first, so that the frame's layout starts from the new size.
        resize(rect.size());
        FormZyqEdWindow->setGeometry(rect);
    } else {
        QMainWindow::setGeometry(rect);
    }
}

void TFormZyqEd::On_UpdateTimer_timeout()
{
    UpdateRecursively(this);
}

void TFormZyqEd::UpdateRecursively(QWidget* widget)
{
    if (!widget)
        return;
    widget->update();
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        UpdateRecursively(child);
}

QWidget* TFormZyqEd::GetFrameWindow()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : window();
}

void TFormZyqEd::EnableTitleBarMasks(bool on)
{
    if (FormZyqEdWindow && FormZyqEdWindow->TitleBarTabs())
        FormZyqEdWindow->TitleBarTabs()->EnableTitleBarMasks(on ? 1 : 0);
    for (int i = 0; i < MainTabGroups()->GetNumFloatingDockWidgets(); ++i) {
        RFloatingDockWidget* floating = MainTabGroups()->GetFloatingDockWidget(i);
        if (floating->Window() && floating->Window()->TitleBarTabs())
            floating->Window()->TitleBarTabs()->EnableTitleBarMasks(on ? 1 : 0);
    }
}
