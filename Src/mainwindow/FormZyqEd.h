#pragma once

#include "FormZyqEdRoomSlots.h"
#include "RCommandLine.h"
#include "RDocumentFrameLink.h"
#include "RFileDrop.h"
#include "RFind.h"
#include "RList.h"
#include "RMainHosts.h"
#include "RMainWindowLink.h"
#include "RRunEngine.h"
#include "RWindowList.h"
#include "RWindowMenu.h"
#include "ui_FormZyqEd.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

class QDockWidget;
class QTabBar;
class RCompileWindowLink;
class REditorMenus;
class RCompileThread; // running templates and scripts
class QMenu;
class QMouseEvent;
class QToolButton;
class RStatusBar;
class RCompile;
class REditPage;
class RFile;
class RInterface;
class RTabBar;
class TFormEdit;
class QStackedWidget;
class RAbstractNativeEventFilter;
class RProcess;      // opening documents
class RRecoveryHook; // opening documents
class RRecoveryManager;
class RSyntaxMenuList;
class RThemeMenuList;
class RViewLists;
class RClipboard;
class RFloatingDockWidget;
class RTabWidget;
class RTabWidgetStack;
class TFormFileList;
class TFormModified;
class RFindRanges;     // search commands
class RResultRelays;   // search commands
class RCustomMenuHost; // user menus
class TFormSelectBar;
class RStringList;
class RListInt;
class QTabBar;
class RWorkspaceCommands; // workspaces
struct RProjectRecord;
class RBreakpoints; // debugger commands

// The main window: tab groups in the middle, dock panels around them, the menus, toolbars and status bar. It lives
// inside the frameless TFormZyqEdWindow, is built once at start-up and completes the start-up on its first show.
// Main thread only.
class TFormZyqEd : public TFormZyqEdRoomSlots, public Ui_FormZyqEd, public RMainWindowLink, public RDocumentFrameLink
{
    Q_OBJECT

public:
    explicit TFormZyqEd(QWidget* parent);
    ~TFormZyqEd() override;

private:
    // First of the members, so that the adapters outlive every room the window declares.
    RMainHosts fHosts;

public:
    // Completes start-up once the configuration has been read; runs once.
    void InitializeApplication();
    // The hide-splash start-up setting; 0 while there is no configuration yet.
    static int CheckNoSplashScreen();
    // Schedules a repaint of the widget and of everything below it.
    void UpdateRecursively(QWidget* widget);
    // Makes the action invisible and marks it with the status tip "1", which keeps it out of the command lists.
    static void HideAction(QAction* action);
    // The one way for menu updates to show or hide an entry: an action hidden for good stays hidden.
    static void SetActionVisible(QAction* action, bool visible);

    // Configuration hand-off.
    static void CreateConfig();
    // Reads the whole configuration at start-up and prepares the window; -1 when the user cancelled the read.
    int ReadStartupInfo();
    bool ReadConfig(bool& cancelled);
    // The built-in templates and scripts the configuration just read lacks; failures go to the status bar.
    void InstallPendingBuiltins();
    void WriteConfig(int saveWorkspace);
    void ResetConfigurationFile();
    void ApplyOptions(int full);
    // Runs the options dialog on a page (-1: the page shown last) and carries out what it asks for once closed:
    // the configuration written after OK, the theme put back after a cancelled colour edit, a file to open and a
    // restart. With a highlighter text the Highlights page starts a new rule for it (flags: bit 0 match case,
    // bit 1 whole word). The subgroup (an entry to select) waits for the pages whose lists it names.
    void ShowOptions(int page, const QString& subgroup = QString(), const QString& highlighter = QString(),
                     int highlighterFlags = 0);
    // The window's own block of the configuration file.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);

    // A template or script run waits in the queue; without a window the event loop then runs until it ends.
    bool IsCompileQueued() const { return fRunEngine && fRunEngine->IsCompileQueued(); }

    // A panel asks to hide itself; without a panel, Escape in the main or a floating window hides the Output
    // group or else the floating windows.
    void DoHideSubWindow(QWidget* widget);
    // The frame window's geometry: what the user sees as the main window's place.
    QRect geometry() const;
    void setGeometry(const QRect& rect);

    // RMainWindowLink (the status messages and the progress bar are in the status bar block below).
    QObject* GetObject() override { return this; }
    QWidget* GetFrameWindow() override;
    void EnableTitleBarMasks(bool on) override;

    // Command handlers (FormZyqEdActions.cpp). ConnectCommands joins each catalogue action to its slot
    // on_<name>_triggered with a typed connection; an action whose slot is not written yet stays disabled, whatever
    // the menu updates ask.
    void ConnectCommands();
    // The window's direct child actions that are not among the handled ones, leaving out those marked with the
    // dynamic property "noSlot" (placeholders and entries driven from elsewhere).
    static QList<QAction*> FindActionsWithoutHandler(const QObject* window, const QSet<const QAction*>& handled);
    void DisableActionsWithoutHandler();
    bool IsActionWithoutHandler(const QAction* action) const { return fActionsWithoutHandler.contains(action); }
    // The joins of the slots written from tools/catalogue/commands.tsv (FormZyqEdRoomJoins.cpp, in the build tree).
    void ConnectRoomCommands();
    // The action of a command table row that names its own menu: a child of the window, as the catalogue's are,
    // appended to the menu.
    QAction* AddTableAction(const QString& name, const QString& text, QMenu* menu);
    // The one way for menu updates to enable or disable a catalogue action.
    void SetActionEnabled(QAction* action, bool enabled);

    // Whether the program runs with administrator rights; tests replace the question.
    static std::function<bool()> fIsAdminUser;

    // The window title (FormZyqEdTitle.cpp).
    void ShowTitle();

    // ---- Command line: RCommandLine carries the arguments out, RCommandLineSyntax reads a file argument, the
    // find room goes to and replaces, the tools room compares ----
    RCommandLine* CommandLine() const { return fCommandLine.get(); }

private:
    std::unique_ptr<RCommandLine> fCommandLine;

public:
    // ---- end of the command line block ----

    // --- command-line forward options ---
    // "-stress", "-import:", "-project:", "-finder:" and "-opendrive" (RCommandLine), files dropped from outside
    // (RFileDrop), the Open Drive command (RDriveCommands) and the Window menu's list of documents (RWindowMenu).
    // Main thread only.
    RFileDrop* FileDrop() const { return fFileDrop.get(); }

public slots:
    void on_ActionFileOpenProcess_triggered();

private:
    std::unique_ptr<RFileDrop> fFileDrop;
    std::unique_ptr<RWindowMenu> fWindowMenu;

protected:
    // Files dragged onto the main window itself.
    void dragEnterEvent(QDragEnterEvent* event) override { RFileDrop::DragEnter(event); }
    void dropEvent(QDropEvent* event) override { fFileDrop->Drop(event, nullptr); }

public:
    // --- end of command-line forward options ---

    // ---- Edit windows: creation, lookup and selection (FormZyqEdEditWindows.cpp) ----
    // fileKind: 0 file, 1 script, 2 template, 3 calculator. isNewFile: the file was just created empty. A stack
    // and group index of -1 leave the placement to the settings. Always makes a window.
    TFormEdit* CreateEditWindow(RFile* file, bool select, int fileKind = 0, bool isNewFile = false, int stackIndex = -1,
                                int groupIndex = -1, bool appendTab = false);
    // Puts a page that exists (the start page) into a group of the stack; position -1 is the end.
    void InsertEditWindow(RTabWidgetStack* stack, REditPage* page, bool select, int groupIndex, int position);
    // Makes the page current and brings menus, panels and title in line; 0 when nothing was done.
    int SelectFile(REditPage* page, int force);
    // Selects the first window of the open file of that name: 1, or 0 when it is not open or has no window.
    int SelectFile(const QString& name);
    // Picks the page to show after one went away; 0 when every group is empty.
    int SelectFirstVisibleWindow(REditPage* page, RTabWidget* group, int index);
    // Slot in gFileList of the open file of that name (an optional "|{uuid}" must match too), or -1.
    int FindFile(const QString& name, int purpose);
    RFile* FindFilePtr(const QString& name, int purpose);
    int FindEdit(const QString& caption);
    TFormEdit* FindEditPtr(const QString& caption);
    // The file's first window; "name:n" names its n-th window.
    TFormEdit* FindEditPtrFromFilename(const QString& name, int purpose);
    TFormEdit* FindEditPtrFromScript(RCompile* compile);
    TFormEdit* FindCalculatorPtr();
    void ApplyMaxLineLength();
    // The documents in order of last activation, most recent first.
    TFormEdit* GetEditOrder() const { return fEditOrder; }
    // ---- end of the edit windows block ----

    // ---- Insert, import and export of files: RImportExportCommands' (Src/tools), asking RMainImportExportHost ----
    // The bridge's requests forward there too; Print, Print Preview and Page Setup forward to RPrintCommands.
    int InsertFile(TFormEdit* window, const QString& fileName, Rint64 position, int overwrite)
    {
        return fImportExportCommands->InsertFile(window, fileName, position, overwrite);
    }
    // Virtual, as ProjectOpen, so that a test answers what the command line asks.
    virtual int ImportFile(const QString& fileName, int type, int showErrors, RDocumentLink** editOut)
    {
        return fImportExportCommands->ImportFile(fileName, type, showErrors, editOut);
    }
    int ExportFile(int format, const QString& fileName, RFile* file, TFormEdit* edit, Rint64 start, Rint64 size,
                   Rint64 address, int bytesPerRow, int writeWords, int hexSpaces, int hexLinefeeds)
    {
        return fImportExportCommands->ExportFile(format, fileName, file, edit, start, size, address, bytesPerRow,
                                                 writeWords, hexSpaces, hexLinefeeds);
    }

    // ---- end of the insert, import and export block ----

    // ---- Profile and syntax of a new window (FormZyqEdNew.cpp) ----
    // Chooses and applies the display profile and view values of a window made by CreateEditWindow; returns the
    // profile (null when the configuration has none) and the syntax id in syntaxID (-1 for none).
    RInterface* SetupEditWindowInterface(TFormEdit* edit, int fileKind, bool isNewFile, int* syntaxID);
    // ---- end of the profile block ----

    // ---- Tab groups: RMainTabGroups (TFormZyqEdRoomSlots) owns the groups and the floating windows ----
    // Hides the bar of find, go-to or file commands (FormZyqEdFocus.cpp).
    void HideAppBar();
    // RMainWindowLink's focus pair.
    void SaveFocus() override;
    void RestoreFocus(int again) override;
    QWidget* GetSavedFocus() const { return fSavedFocus; }
    // The bar of find, go-to or file commands shown above the tab groups, when one is showing.
    QPointer<QWidget> fAppBar;
    // ---- end of the tab groups block ----

    // ---- Dock panels (FormZyqEdDockPanels.cpp); the floating tab-group windows and tab drops are
    // RMainTabGroups'. Main thread only. ----
public slots:
    // The docks, their panels and the View menu's panel entries are RMainDocks' (MainDocks()).
    void on_ActionFloatingAllowDocking_triggered() {}
    // ---- end of the dock panels block ----

public:
    // ---- Document window link (FormZyqEdDocumentLink.cpp) ----
    void PushNavigationHistory(TFormEdit* document, Rint64 position, int reason) override;
    void UpdateNavigation(TFormEdit* document, int type, Rint64 position, Rint64 count) override;
    void RemoveNavigationHistory(TFormEdit* document) override;
    // The status-bar refreshes of the link forward to the status bar (FormZyqEdStatus.cpp).
    void UpdateStatusBarSize() override;
    void UpdateStatusBarPosition() override;
    void UpdateStatusBarEndian() override;
    void UpdateStatusBarCharSet() override;
    int GetSynchronizing(int kind) override;
    void SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode) override;
    void SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy) override;
    void UpdateAllTemplateResults(int rebuild, QWidget* source) override;
    int GetInsertMode() override;
    void SelectFile(TFormEdit* document) override;
    void UpdateInspector(TFormEdit* document, int endian) override;
    void UpdateOpenedList(TFormEdit* document, const QString& title) override;
    void ShowWindowTitle(TFormEdit* document, const QString& title) override;
    void UpdateBookmarkedFiles() override;
    void TriggerAutoRecovery(RFile* file) override;
    QString GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize) override;
    void RefreshBreakpoints() override;
    void RefreshVariables() override;
    int GetTemplateResultsChecked() override;
    void ApplyAllInterfaces() override;
    // ---- end of the document link block ----

    // ---- The editors' context menus (REditorMenus) and address clicks (FormZyqEdEditorMenus.cpp) ----
    void On_EditorContextMenu(const QPoint& globalPoint, int kind) override;
    void On_EditorAddressClicked(Rint64 line) override;
    REditorMenus* EditorMenus() const { return fEditorMenus.get(); }
    // The standard toolbar and dock menu with the toolbar customisation at its end.
    QMenu* createPopupMenu() override;

private:
    std::unique_ptr<REditorMenus> fEditorMenus;

public:
    // ---- end of the context menus block ----

    // ---- User menus (FormZyqEdUserMenus.cpp) ----
    // Rebuilds each user menu of the configuration whose entries changed and, with all, every customised or
    // user-made one; an untouched built-in menu keeps the content the window gave it. Last menu first.
    void ApplyCustomMenus(int all);
    // An action for a list-item entry of a user menu: its object name is the entry name, triggering runs the item.
    QAction* CreateCustomMenuAction(const QString& name);

private:
    std::unique_ptr<RCustomMenuHost> fCustomMenuHost;

public:
    // ---- end of the user menus block ----

    // --- change detection ---
    // Open files changed or deleted on disk, reloading and Delete File are RChangeDetection's (Src/document); the
    // window answers its questions through RMainChangeHost.
public:
    int CheckForChange(RFile* file, int force) override { return fChangeDetection->CheckForChange(file, force); }
    int CheckForDelete(RFile* file) override { return fChangeDetection->CheckForDelete(file); }
    // The modified-files dialog, made on first use as a child of the frame window.
    TFormModified* AllocateModifiedDialog();

    // --- end of change detection ---

public:
    // ---- Status bar: RStatusBar on the window's status bar, asking RMainStatusHost ----
    // The popup menus of the fields, made by the constructor in this order.
    enum
    {
        kMenuPosition = 0,
        kMenuValue,
        kMenuSize,
        kMenuOffset,
        kMenuInterfaces,
        kMenuLinefeeds,
        kMenuCharSets,
        kMenuRecovery,
        kNumStatusMenus
    };
    RStatusBar* Status() const { return fStatus.get(); }
    // The frame links' status calls forward to it (FormZyqEdStatus.cpp).
    void UpdateStatusBarValue() override;
    void UpdateStatusBarInterface() override;
    void UpdateStatusBarSyntax() override;
    void UpdateStatusBarLinefeeds() override;
    void UpdateStatusBarTabs() override;
    void UpdateStatusBarInsert() override;
    void ShowStatusMessage(const QString& text, int hold) override;
    void ShowStatusWarning(const QString& text, int holdMs, int respectHold) override;
    void ShowStatusOverride(const QString& text) override;
    void ReplaceStatusMessage(const QString& text, int hold) override;
    void ClearStatusMessage() override;
    QString GetStatusMessage() override;
    bool GetHighlightStatusBar() override;
    bool IsProgressVisible() override;
    void On_UpdateProgressBar() override;
    // The whole View menu for the active document's profile (FormZyqEdViewState.cpp).
    void UpdateMenuView(int rebuild) override;
    // The Edit As and Character Set fields' menus (FormZyqEdViewLists.cpp).
    void On_StatusBar_InterfacesAboutToShow();
    void On_StatusBar_CharSetsAboutToShow();

    // "&Convert to" of the character-set menu, made on its first show; parentless like the field menus.
    QMenu* fCharSetConvertMenu = nullptr;

private:
    std::unique_ptr<RStatusBar> fStatus;
    // ---- end of the status bar block ----

    // ---- View commands: the View menu's editor commands forward to RViewCommands (TFormZyqEdRoomSlots) ----
public:
    void ViewSetLeftArea(int type) { fViewCommands->SetLeftArea(type); }
    void ViewSetRightArea(int type) { fViewCommands->SetRightArea(type); }

    // ---- end of the View commands ----

    // ---- View commands: profiles, character sets, highlights and syntax (FormZyqEdViewLists.cpp) ----
public slots:
    // The entries of the View menu's lists and of the status bar's menus: the entry's text names the item.
    void On_ActionViewMenuInterface_triggered();
    void On_ActionViewMenuCharSet_triggered();
    // The status bar's "Convert to" entries: the document's bytes move into the named set.
    void On_ActionViewMenuCharSetConvert_triggered();
    void On_ActionViewMenuHighlight_triggered();
    void On_ActionViewMenuSyntax_triggered();
    // ---- end of the profiles block ----

    // ---- View menu lists: RViewLists (Src/document), RSyntaxMenuList (Src/syntax) and RThemeMenuList (Src/look),
    // written through RMainListMenus (FormZyqEdViewLists.cpp) ----
public:
    RViewLists* ViewLists() const { return fViewLists.get(); }
    RSyntaxMenuList* SyntaxMenuList() const { return fSyntaxMenuList.get(); }
    RThemeMenuList* ThemeMenuList() const { return fThemeMenuList.get(); }

public slots:
    // An entry of the older themes' list: its place in the list names the theme.
    void On_ActionViewThemeOlder_triggered();

private:
    // The lists over the form's menus.
    void MakeViewLists();
    std::unique_ptr<RViewLists> fViewLists;
    std::unique_ptr<RSyntaxMenuList> fSyntaxMenuList;
    std::unique_ptr<RThemeMenuList> fThemeMenuList;
    // ---- end of the View menu lists block ----

    // ---- Toolbars: the built-in toolbars' contents, user toolbars and the Tool Bars list (FormZyqEdToolbars.cpp) ----
public:
    // The built-in toolbars' contents, with the drop-down and chooser buttons that are tool buttons.
    void CreateToolBars();
    // A button for a toolbar entry: one of the seven special buttons by name, or a plain button that runs a list
    // item (connectSpecial 1) or does nothing (0). The caller adds it.
    QToolButton* CreateToolbarButton(const QString& name, int connectSpecial);
    // Empty user toolbars, so that the saved window state finds them.
    void CreateCustomToolbars();
    // Carries out the layouts: deleted ones go, changed ones are rebuilt, and with all every user or customised
    // toolbar; an untouched built-in toolbar keeps its contents.
    void ApplyToolbars(int all);
    void ApplyThemeToMenuBar();
    void ApplyThemeToToolButtons();
    void UpdateMenuViewToolBars(int rebuild);
    // The drop-down menu of the toolbar's open button.
    QMenu* GetOpenFileMenu();

public slots:
    // Runs the list item named by the sending button or action.
    void On_ButtonToolbarSpecial_triggered(bool checked);
    void on_MenuToolBars_aboutToShow();
    void On_ActionViewMenuToolBar_triggered();

private:
    std::unique_ptr<QMenu> fOpenFileMenu;
    // ---- end of the toolbars block ----

    // ---- Activation and input while busy (FormZyqEdSingleInstance.cpp; the hand-over is RInstanceHandOver) ----
public:
    // The application became active or inactive: queued arguments run on activation; documents' files are let go
    // while in the background.
    void AppActivate();
    void AppDeactivate();
    // Restores the frame window from the task bar and raises it.
    void BringToFront();
    // Installed on the application: input goes nowhere while a main-thread operation runs (Escape cancels it when
    // it may be cancelled); the application's activation; status tips that are markers, not help.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Input that reaches its widget while an operation owns the window: keys to a document being saved (its
    // lock refuses them with a warning) and the pointer on the progress bar's Cancel.
    bool PassesWhileBusy(QEvent* event) const;
    // A press on a tab's close button (or a middle press on a tab) that the busy window swallows still says why
    // the document stays open, as Ctrl+W does.
    void RefuseTabCloseWhileBusy(QObject* watched, const QMouseEvent* event);
    // ---- end of the single-instance block ----

protected:
    void keyPressEvent(QKeyEvent* event) override;

public:
    QRect fNormalGeometry;
    int fMaximized = 0;
    int fFullScreen = 0;
    int fResetLayout = 0;
    int fSynchronize = 0;
    int fSynchronizeTemplate = 0;
    int fDebugEnabled = 1;

    QTimer CheckChangeTimer;
    QTimer UpdateTimer;

    RClipboard* fClipboard = nullptr;
    QStackedWidget* fCentralStack = nullptr;
    RTabWidgetStack* fTabWidgetStack = nullptr;
    // The popup menus of the status-bar fields (kMenuPosition...); the recovery one holds the manage-recovery
    // command.
    QMenu* fStatusMenus[kNumStatusMenus] = {};
    QMenu* fFloatingMenu = nullptr;
    RAbstractNativeEventFilter* fNativeEventFilter = nullptr;

    // ---- Opening documents: RMainDocumentOpen (the window's document opener, MainDocumentOpen()) ----
    // Replays edits kept by crash recovery into files as they open; none until recovery exists.
    // The manager the document roads call; the program's own unless a test installs another.
    RRecoveryHook* fRecoveryManager = nullptr;
    std::unique_ptr<RRecoveryManager> fRecoveryOwner;
    // The options dialog's way back to this window, and its remembered layout's block.
    void RegisterOptionsDialog();
    // Pauses the writer, applies the interval, the cache limits and the folder of the configuration, resumes.
    void ApplyRecoveryOptions();
    void On_RecoveryStateChanged();
    // ---- end of the opening block ----

public slots:
    // ---- Opening and new document commands: RMainDocumentOpen's and RMainDocumentNew's (FormZyqEdOpen.cpp) ----
    // An entry of Open Recent (its tool tip holds the name) or of View > New (its text names the type).
    void On_ActionOpenRecent_triggered();
    void On_ActionViewMenuNew_triggered();
    // ---- end of the opening and new document commands ----
    void On_InitializeApplicationFinished();
    void On_UpdateTimer_timeout();

    // ---- Tab group slots (the focus repairs: FormZyqEdFocus.cpp) ----
    // The Window menu's list of documents (RWindowMenu).
    void on_MenuWindow_triggered(QAction* action) { fWindowMenu->Choose(action); }
    void on_MenuWindow_aboutToShow() { fWindowMenu->Fill(); }
    void On_FormFileListSelect(const QString& name);
    void On_EnsureFileFocused();
    void On_EnsureCurrentFileFocused();
    // ---- end of the tab group slots ----

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The window's block in the middle of the configuration file, read and written while the window exists.
    void RegisterOptionBlock(bool on);
    // Window state of field 1 of the option block, before any toolbar moved.
    QByteArray fLastState;
    QPointer<QWidget> fSavedFocus;
    // Head of the documents' activation order (TFormEdit keeps the links).
    TFormEdit* fEditOrder = nullptr;

    // ---- Window title, tab hover hint and the file-list dialog (FormZyqEdTitle.cpp) ----
public:
    // ShowTitle (declared above) recomposes the title from the current document, portable mode and the project.
    // Refreshes every open document's repository id.
    void UpdateAllRepositoryIDs();
    // The file-list dialog, made on first use as a child of the frame window.
    TFormFileList* AllocateFileListDialog();

signals:
    // The current document's caption changed.
    void onShowTitle();

public slots:
    void On_ShowTitle();
    // A document tab bar's hovered tab, -1 when the pointer left the tabs: the file name as the status override.
    void On_TabBarHovered(int index);
    // ---- End of window title block ----

    // ---- Saving, closing and exit: RMainSaveClose (MainSaveClose()) saves and closes the documents, RMainExit
    // (MainExit()) ends and restarts the program; the File menu's commands are theirs ----
    // The closer takes closed documents out of the activation order.
    friend class RMainSaveClose;

public:
    // The template and script runs; null while the execution side has not registered (then nothing runs).
    RRunControl* fRunControl = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override { MainExit()->CloseEvent(event); }
    // ---- End of the saving, closing and exit block ----

    // ---- Workspaces: RWorkspaceCommands (Src/projects) stores and rebuilds the window's layouts and keeps the
    // program's own; RMainWorkspaceHost is the window as it sees it ----
public:
    RWorkspaceCommands* WorkspaceCommands() const { return fWorkspaceCommands.get(); }
    // The start-up sequence after the window is shown: the previous run's layout comes back when the start-up
    // action restores open files, unless in safe mode, without a window, or when an open project brings a
    // workspace of its own.
    void ShowStartupPage();

public slots:
    // An entry of Open Recent Projects: its tool tip holds the full name.
    void On_ActionOpenRecentProject_triggered()
    {
        if (auto* action = qobject_cast<QAction*>(sender()))
            ProjectCommands()->Open(action->toolTip());
    }

private:
    std::unique_ptr<RWorkspaceCommands> fWorkspaceCommands;
    // ---- End of workspace block ----

    // ---- Projects: RProjectCommands (Src/projects, ProjectCommands()) does the work; the Project menu's slots
    // forward to it (TFormZyqEdRoomSlots). Opening and closing as the interpreter asks (RMainBridgeLink), which the
    // command line and dropped files open through too; a test answers the open itself ----
public:
    virtual int ProjectOpen(const QString& fileName) { return ProjectCommands()->Open(fileName); }
    int ProjectClose(int reloadAppWorkspace) { return ProjectCommands()->Close(reloadAppWorkspace); }
    // ---- End of project block ----

    // ---- Running templates and scripts: RRunEngine (Src/results) does the work ----
    // Main thread only. The interpreter thread reaches the window through its bridge, whose receiver asks
    // RMainBridgeLink on the main thread; the documents' chrome asks RMainChromeLink.
public:
    // The engine exists from the window's construction on; before it, nothing runs.
    RRunEngine* RunEngine() const { return fRunEngine.get(); }
    int IsCompileRunning() const { return fRunEngine ? fRunEngine->IsCompileRunning() : 0; }
    RCompileThread* GetCompileThread() const { return fRunEngine ? fRunEngine->GetCompileThread() : nullptr; }

    // Every document places its floating buttons again (after a setting or run-state change).
    void UpdateAllFloatingFileBars();
    // Whether the thread's run is paused at a breakpoint: 1 or 0.
    int IsCompileStopped() const;
    // Everything that shows addresses follows a changed starting address.
    void ApplyStartingAddress();
    // The bridge's window requests; the receivers and the results grids hold it from the window's construction on.
    RCompileWindowLink* BridgeLink() const;

private:
    std::unique_ptr<RRunEngine> fRunEngine;
    // ---- end of the running block ----

    // ---- Choosing templates and scripts for a file: RTemplateCommands' work, FormZyqEdTemplateChoice.cpp holds
    // the entry points ----
public:
    // The document opener asks RTemplateCommands what an opening file matches; the repository's offer for a
    // file nothing matched, its dialog and update checks are RRepositoryCommands' (RepositoryCommands()).

    // The menus that follow runs and the template and script lists, each with the rebuild flag.
    void UpdateMenuTemplates(int rebuild);
    void UpdateMenuScripts(int rebuild);
    void UpdateMenuDebug(int rebuild);
    // ---- end of the choosing block ----

    // --- template commands: RTemplateCommands (TFormZyqEdRoomSlots) does the work. Main thread only. ---
public:
    int RunTemplate(int fromSource, int stepMode) override
    {
        return TemplateCommands()->RunTemplate(fromSource, stepMode);
    }
    int RunScript(int fromSource, int stepMode) override { return TemplateCommands()->RunScript(fromSource, stepMode); }
    void ActivateTemplate(TFormEdit* target, TFormEdit* templateWindow, const QString& fileName, int chosen) override
    {
        TemplateCommands()->ActivateTemplate(target, templateWindow, fileName, chosen);
    }
    void ActivateScript(TFormEdit* target, TFormEdit* scriptWindow, const QString& fileName, int chosen) override
    {
        TemplateCommands()->ActivateScript(target, scriptWindow, fileName, chosen);
    }

public slots:
    // Configured entries of the Templates and Scripts menus; the sender's tool tip names the record.
    void On_ActionMenuTemplate_triggered();
    void On_ActionMenuScript_triggered();
    // The pressed() signals of the toolbars' chooser buttons.
    void On_ButtonTemplateChoose_clicked();
    void On_ButtonScriptChoose_clicked();
    // --- end of template commands ---
    // --- search commands ---
    // The Search menu's bars (FormZyqEdSearchCommands.cpp); the commands are RFindCommands', the result panels
    // follow through RResultRelays. Main thread only.
public:
    TFormSelectBar* AllocateSelectBar();
    // Shows a bar above or below the editors of the active document's stack (the start page, or the main stack,
    // without one); the bar shown before is hidden. It stays the current bar while hidden.
    void ShowAppBar(QWidget* bar);
    RResultRelays* ResultRelays() const { return fResultRelays.get(); }
    // RDocumentFrameLink: a document's results moved after an edit; from any thread.
    RFindRanges* GetFindInFileRanges(int index) override;
    void RefreshFindResults() override;
    void RefreshFindInFiles() override;
    void RefreshCompare() override;
    void RefreshBookmarks() override;

private:
    void MakeResultRelays();
    std::unique_ptr<RResultRelays> fResultRelays;
    // --- end of search commands ---
    // --- edit commands ---
    // The Edit menu's state and work are REditCommands'; what the document and script links ask of the window
    // forwards there.
public:
    int GetProfileInsertMode(int textProfile) override { return EditCommands()->InsertMode(textProfile ? 0 : 1); }
    void SetClipboardIndex(int index) { EditCommands()->SetClipboard(index); }
    // Any thread: off the main thread the room asks again through onEditorUpdate, which arrives queued.
    void UpdateMenuEditUndo() override { EditCommands()->UpdateUndoMenu(); }
    bool QueuesMenuEditUndo() const override { return true; }
    RClipboard* GetClipboard() override { return fClipboard; }

signals:
    void onEditorUpdate();

public slots:
    void On_EditorUpdate() { UpdateMenuEditUndo(); }
    // The Format menu's slots forward to RFormatCommands, the Edit and Select menus' to REditCommands and
    // RSelectCommands (TFormZyqEdRoomSlots).
    // Go to Definition and Declaration (FormZyqEdSelectCommands.cpp).
    void on_ActionViewGotoDefinition_triggered();
    void on_ActionViewGotoDeclaration_triggered();

    // ---- Small frame commands; the menu entries' edit pop-ups are RMenuEntryPopups' (TFormZyqEdRoomSlots) ----
public slots:
    // Kept for the user's shortcuts and toolbars that name it; the window repaints itself.
    void on_ActionViewRefresh_triggered() {}
    // A mini map switched off through a document's own options pop-up changes no menu.
    void on_MenuView_aboutToShow() { UpdateMenuView(0); }

public:
    // The results header's offset buttons.
    void TemplateChangeOffset() override { on_ActionTemplateChangeOffset_triggered(); }
    void TemplateClearOffset() override { on_ActionTemplateClearOffset_triggered(); }
    // ---- end of the small frame commands block ----
    // --- end of edit commands ---

    // ---- Tool panels in their docks: RMainToolPanels, owned by RMainDocks ----
public:
    int IsDebugEnabled() const { return fDebugEnabled; }

    // Makes the compare dialog once, with its connections to the output panels.
    void AllocateCompareDialog() { fToolsCommands->AllocateCompareDialog(); }

public slots:
    void on_ActionDebugQuickWatch_triggered();
    // The Tools menu's commands but Options forward to RToolsCommands (TFormZyqEdRoomSlots).
    void on_ActionToolsOptions_triggered();

    // ---- end of the tool panels block ----

    // ---- Menu state (FormZyqEdMenuState.cpp) ----
    // The menus are pushed: each update runs when the state it shows changes, never as a menu opens. The integer
    // of UpdateMenus is the rebuild flag (1 also refills the lists inside the menus). Main thread only, except
    // UpdateMenuEditUndo (declared with the edit commands).
public:
    void UpdateMenus(int rebuild);
    void UpdateMenuFile(int rebuild);
    void UpdateMenuEdit();
    // Cut, copy, paste and their sub-menus; the document's selection changes reach it through the frame link.
    void UpdateMenuEditCopy() override;
    void UpdateMenuSelect();
    void UpdateMenuSearch();
    void UpdateMenuFormat();
    void UpdateMenuProject(int rebuild);
    // The three clear-results actions and the compare navigation.
    void UpdateClearActions();
    // A page became current: the refresh it calls for, given whether a document was active before.
    void UpdateMenusForPage(bool hadDocument);
    // For tests: the actions whose handlers come later follow their rules instead of staying disabled.
    void ForgetActionsWithoutHandler() { fActionsWithoutHandler.clear(); }

private:
    // Whether ActionDebugPauseStop shows the stop icon; -1 before the first update.
    int fPauseIconStop = -1;
    // ---- end of the menu state block ----

    // ---- Dynamic menus (FormZyqEdDynamicMenus.cpp) ----
public:
    using MenuSlot = void (TFormZyqEd::*)();
    // Fills the range of the menu from start up to the next separator (or the end) with the first count names,
    // reusing the plain entries already there. A null slot or receiver leaves the entries unconnected and, since a
    // handler is missing, disabled. Optional per-name lists: shortcut records (null items clear the keys), visible
    // flags and categories (each category a sub-menu, rebuilt on every fill). Entries are owned by owner.
    static void FillMenu(QMenu* menu, int start, const RStringList* names, TFormZyqEd* receiver, MenuSlot slot,
                         int count, const RList* hotkeys, bool numbered, const RListInt* visible, int checkable,
                         const char* icon, const RStringList* categories, int convertAmpersands,
                         QObject* owner = nullptr);
    // Keeps action at index of the menu when show is set, takes it out from there otherwise.
    static void FillMenuSingleAction(QMenu* menu, int index, QAction* action, int show);
    void UpdateMenuTools(int rebuild);

public slots:
    // A Tools entry of an external program: its text is the program's name.
    void On_ActionViewMenuExternal_triggered();
    // ---- end of the dynamic menus block ----

    // ---- Shortcuts and action texts (FormZyqEdShortcuts.cpp) ----
public:
    // The user's keys (records of kind -1) replace the catalogue's on the actions they name.
    void ApplyHotkeys();
    // One record (or null) per name, in the names' order, of that kind.
    void MatchHotkeys(const RStringList* names, RList* result, int kind) const;
    // Tool tip "Text (Key)": the key part is rebuilt, so a second call changes nothing.
    static void UpdateActionHint(QAction* action);
    void UpdateActionHints();
    // Renames an action keeping its hint; nothing when the text is already that.
    static void UpdateActionText(QAction* action, const QString& text);
    // Triggers the first action of the window whose first key is the given one.
    void ActivateAction(const QString& key);
    // Marks every syntax definition for restyling from the theme.
    void ApplySyntaxStyles();

public slots:
    void on_ActionViewFontHidden_triggered();
    // ---- end of the shortcuts block ----

    // ---- Frame geometry, full screen and synchronised scrolling (FormZyqEdGeometry.cpp) ----
public:
    QSize minimumSizeHint() const override;
    // Resets the frame's cursor a moment later (a closing print preview leaves its own behind).
    void FixCursor();
    // The compare panel turns it off while it moves both compared documents itself.
    void SetSynchronize(int on) { fSynchronize = on; }
    // Stores the frame's geometry while it is neither maximized nor full screen.
    void KeepNormalGeometry();
    // The whole window repaints this long after the last of a burst of resizes.
    static constexpr int kResizeRepaintMs = 50;

public slots:
    void on_ActionViewFullScreen_triggered();
    void on_ActionWindowsMinimize_triggered();
    void on_ActionWindowsSplitWindow_triggered();
    void on_ActionWindowsSynchronize_triggered();
    void on_ActionWindowsSynchronizeTemplate_triggered();
    // The title-bar button: a double click exits as File > Exit does; a right click does nothing.
    void On_TitleBarButtonDoubleClicked();
    void On_TitleBarButtonRightClicked(const QPoint& point);
    void On_FixCursor();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // ---- end of the geometry block ----

    // ---- Project trees (FormZyqEdWindowCommands.cpp) ----
public:
    void UpdateProject();
    void UpdateProjectNode(RProjectRecord* record);
    // ---- end of the window commands block ----

private:
    // Catalogue actions that have no slot by name yet; filled once, right after the form is built.
    QSet<const QAction*> fActionsWithoutHandler;
    QSet<const QAction*> fHandledActions;
    // Notes an action joined to its handler; one joined by hand and by the room table would run twice.
    void MarkHandled(const QAction* action);
};
