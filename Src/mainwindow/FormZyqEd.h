#pragma once

#include "FormZyqEdRoomSlots.h"
#include "RCommandLine.h"
#include "RDocumentFrameLink.h"
#include "RFileDrop.h"
#include "RFind.h"
#include "RList.h"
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
class RDockHeader;
class RCompileThread; // running templates and scripts
class RTemplateCache; // running templates and scripts
class RMainRepositoryFrame;
class RMainRepositoryDialogHost;
class RMainRepositoryHost;
class RMainStartPageHost;
class RMainWelcomeHost;
class RMainTutorialHost;
class TFormStartup;
class RChangeRecord;
class QMenu;
class QMouseEvent;
class QToolButton;
class RStatusBar;
class RMainStatusHost;
class RCompile;
class REditPage;
class RFile;
class RInterface;
class RCharSet;
class RMainViewHost; // view commands
class RMainCommandLineHost;
class RTabBar;
class TFormEdit;
class QStackedWidget;
class RAbstractNativeEventFilter;
class RProcess;      // opening documents
class RRecoveryHook; // opening documents
class RRecoveryManager;
class RMainPrintHost;
class RMainFindHost;
class RMainProjectHost;
class RMainEditHost;
class RMainToolsHost;
class RMainFormatHost;
class RMainThemeHost;
class RMainListMenus;
class RSyntaxMenuList;
class RThemeMenuList;
class RViewLists;
class RMainOptionsHost;
class RMainSyntaxDocuments;
class RSyntax; // new documents
class RClipboard;
class RFloatingDockWidget;
class RMainNavigationHost; // navigation history
class RMainHelpHost;       // Help menu
class RMainDriveHost;      // File > Open Drive
class RMainFileDropHost;   // files dropped from outside
class RMainWindowMenuHost; // the Window menu's documents
class RMainUpdateHost;     // update checks
class RTabWidget;
class RTabWidgetStack;
class RTextColor;
class TFormFileList;
class TFormModified;
class RMainTemplateHost;     // template commands
class RFindRanges;           // search commands
class RMainResultRelaysHost; // search commands
class RResultRelays;         // search commands
class RCharSet;
class RCustomMenuHost; // user menus
class TFormSelectBar;
class RMainCompareHost;
class RMainPanelHost; // tool panels
class RMainToolBarHost;
class RMainChangeHost;       // change detection
class RMainImportExportHost; // insert, import and export
class RStringList;
class RListInt;
class RHotkey;
class QTabBar;
class RProject;
class RMainWorkspaceLink; // workspace panels
class RWorkspaceCommands; // workspaces
class RMainWorkspaceHost; // workspaces
class RTheme;
struct RProjectRecord;
class RMainDebugHost;     // debugger commands
class RMainRunHost;       // running templates and scripts
class RMainBridgeLink;    // the bridge's window requests
class RMainChromeLink;    // the documents' chrome
class RBreakpointControl; // debugger commands
class RBreakpointManager; // debugger commands
class RBreakpoints;       // debugger commands

// The main window: tab groups in the middle, dock panels around them, the menus, toolbars and status bar. It lives
// inside the frameless TFormZyqEdWindow, is built once at start-up and completes the start-up on its first show.
// Main thread only.
class TFormZyqEd : public TFormZyqEdRoomSlots, public Ui_FormZyqEd, public RMainWindowLink, public RDocumentFrameLink
{
    Q_OBJECT

public:
    explicit TFormZyqEd(QWidget* parent);
    ~TFormZyqEd() override;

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

    // One command-line argument (RCommandLine); also serves forwarded arguments and the desktop's open requests.
    int ProcessCommandLine(const QString& argument) { return fCommandLine->Process(argument); }

    // Docks (the tab groups and floating windows are RMainTabGroups').
    void SetupDockingPanels();
    // The default dock layout: 0 all three groups, 1 to 3 the workspace, inspector or output group alone.
    void ResetDocks(int group);
    void ResetDockGroup(const QList<QDockWidget*>& docks, bool right, bool visible);
    // The first dock titled exactly so; titles are the keys by which docks are found.
    QDockWidget* FindDockWidget(const QString& title) const;
    // The docks sharing a tab bar with dock, and in current the one whose tab is in front there.
    QList<QDockWidget*> TabifiedDockWidgets(QDockWidget* dock, QDockWidget** current) const;
    // Shows a hidden dock or hides a visible one; with wholeGroup the docks tabbed with it follow.
    void ToggleDockVisible(QDockWidget* dock, bool checked, bool wholeGroup);
    void RefreshDockWidget(QDockWidget* dock);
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
    // The one way for menu updates to enable or disable a catalogue action.
    void SetActionEnabled(QAction* action, bool enabled);

    // Whether the program runs with administrator rights; tests replace the question.
    static std::function<bool()> fIsAdminUser;

    // The command line's files and options once the window runs (RCommandLine), files handed over by a second
    // process (FormZyqEdSingleInstance.cpp) and the window title (FormZyqEdTitle.cpp).
    void RunCommandLineParams() { fCommandLine->RunProgramArguments(); }
    void CheckExtraParams() { fCommandLine->RunQueued(); }
    static int ReceiveLoadFileMessage(const QString& text);
    void ShowTitle();

    // ---- Command line: RCommandLine carries the arguments out, RCommandLineSyntax reads a file argument, the
    // find room goes to and replaces, the tools room compares ----
    RCommandLine* CommandLine() const { return fCommandLine.get(); }
    void OpenFiles(const QStringList& names) { fCommandLine->OpenFiles(names); }
    void ReportFailedRunWithoutWindow() { fCommandLine->ReportFailedRunWithoutWindow(); }

private:
    std::unique_ptr<RMainCommandLineHost> fCommandLineHost;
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
    // The Open Drive command (RDriveCommands), for a delayed call.
    void On_ShowOpenDriveDialog() { fDriveCommands->OpenDrive(); }

private:
    std::unique_ptr<RMainDriveHost> fDriveHost;
    std::unique_ptr<RMainFileDropHost> fFileDropHost;
    std::unique_ptr<RFileDrop> fFileDrop;
    std::unique_ptr<RMainWindowMenuHost> fWindowMenuHost;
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

private:
    std::unique_ptr<RMainImportExportHost> fImportExportHost;

public:
    // ---- end of the insert, import and export block ----

    // ---- Profile and syntax of a new window (FormZyqEdNew.cpp) ----
    // Chooses and applies the display profile and view values of a window made by CreateEditWindow; returns the
    // profile (null when the configuration has none) and the syntax id in syntaxID (-1 for none).
    RInterface* SetupEditWindowInterface(TFormEdit* edit, int fileKind, bool isNewFile, int* syntaxID);
    // ---- end of the profile block ----

    // ---- Tab groups: RMainTabGroups (TFormZyqEdRoomSlots) owns the groups and the floating windows ----
    // The user closes a floating window: its documents close with the usual questions (FormZyqEdClose.cpp).
    bool CloseFloatingDocuments(RFloatingDockWidget* floating);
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
public:
    // Makes a subsystem's panel with its dock as parent and stores it in the panel's global pointer. To add a
    // panel: register its maker under the dock's object name before the main window is built; the panels that
    // exist today are made by the window's own Create...Panel functions. A dock without a panel never shows.
    using DockPanelMaker = std::function<QWidget*(TFormZyqEd* window, QDockWidget* dock)>;
    static void RegisterDockPanel(const QString& dockName, DockPanelMaker maker);
    static void ClearDockPanelMakers();
    // Whether the dock holds a panel rather than the form's empty contents.
    static bool HasDockPanel(const QDockWidget* dock);
    void SetupDockWidget(QDockWidget* dock);
    int GetNumDockWidgets() const { return fDockWidgets.GetCount(); }
    QDockWidget* GetDockWidget(int index) const;
    // The dock whose title bar is that header, or null.
    QDockWidget* FindDockWidget(const RDockHeader* header) const;
    // Raises a visible dock, shows a hidden one with its tab group.
    void ShowDockWidget(QDockWidget* dock);
    // Shows or hides a whole group; groupTab is the title brought forward when showing, stored when hiding.
    void ShowHideAllDockWidgets(bool show, const QList<QDockWidget*>& docks, QString& groupTab);
    // The custom header of a docked dock; a floating one uses the platform's title bar.
    void UpdateDockingPanelTitle(QDockWidget* dock);
    void UpdateDockingPanelTabs(QTabBar* bar);
    void UpdateDockingPanelTabs(QDockWidget* dock);
    void UpdateDockingPanelTabs();
    // The resource icon of a dock tab's text, empty for a text without one.
    static QString DockTabIconName(const QString& text);

public slots:
    void On_DockPanelMoved(Qt::DockWidgetArea area);
    void On_DockPanelFloated(bool floating);
    void On_DockPanelHideAllClicked();
    void On_DockPanelHideClicked();
    void On_DockPanelFloatClicked();
    void On_DockPanelResetAllClicked();
    void on_ActionWindowsResetDocks_triggered() { On_DockPanelResetAllClicked(); }
    void on_ActionViewWorkspace_triggered(bool checked) { ToggleDockVisible(DockWorkspace, checked, false); }
    void on_ActionViewProject_triggered(bool checked) { ToggleDockVisible(DockProject, checked, false); }
    void on_ActionViewExplorer_triggered(bool checked) { ToggleDockVisible(DockExplorer, checked, false); }
    void on_ActionViewInspector_triggered(bool checked) { ToggleDockVisible(DockInspector, checked, false); }
    void on_ActionViewVariables_triggered(bool checked) { ToggleDockVisible(DockVariables, checked, false); }
    void on_ActionViewVisualize_triggered(bool checked) { ToggleDockVisible(DockVisualize, checked, false); }
    void on_ActionViewFunctions_triggered(bool checked) { ToggleDockVisible(DockFunctions, checked, false); }
    void on_ActionViewWatches_triggered(bool checked) { ToggleDockVisible(DockWatches, checked, false); }
    void on_ActionViewCallStack_triggered(bool checked) { ToggleDockVisible(DockCallStack, checked, false); }
    void on_ActionViewBreakpoints_triggered(bool checked) { ToggleDockVisible(DockBreakpoints, checked, false); }
    void on_ActionDebugViewWatches_triggered() { ShowDockWidget(DockWatches); }
    void on_ActionDebugViewCallStack_triggered() { ShowDockWidget(DockCallStack); }
    void on_ActionDebugViewBreakpoints_triggered() { ShowDockWidget(DockBreakpoints); }
    void on_ActionViewOutput_triggered(bool checked) { ToggleDockVisible(DockOutput, checked, false); }
    void on_ActionViewFindResults_triggered(bool checked) { ToggleDockVisible(DockOutputFind, checked, false); }
    void on_ActionViewFindInFiles_triggered(bool checked) { ToggleDockVisible(DockOutputFindInFiles, checked, false); }
    void on_ActionViewCompare_triggered(bool checked) { ToggleDockVisible(DockOutputCompare, checked, false); }
    void on_ActionViewHistogram_triggered(bool checked) { ToggleDockVisible(DockOutputHistogram, checked, false); }
    void on_ActionViewChecksum_triggered(bool checked) { ToggleDockVisible(DockOutputChecksum, checked, false); }
    void on_ActionViewProcess_triggered(bool checked) { ToggleDockVisible(DockOutputProcess, checked, false); }
    void on_ActionViewDisasm_triggered(bool checked) { ToggleDockVisible(DockOutputDisasm, checked, false); }
    void on_ActionViewWorkspaceAll_triggered();
    void on_ActionViewInspectorAll_triggered();
    void on_ActionViewOutputAll_triggered();
    void on_ActionFloatingAllowDocking_triggered() {}

private:
    // 1 workspace, 2 inspector, 3 output: the docks of the group in the order of the panel table.
    QList<QDockWidget*> DockGroup(int group) const;
    void HideDocksWithoutPanel();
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

    // ---- The editors' context menus and address clicks (FormZyqEdEditorMenus.cpp) ----
    // Kind 0 the data area, 1 the address column, 2 the ruler; any other kind does nothing. Each kind shows a
    // fresh copy of its master menu, which holds the window's own actions, so the copy shows their current state.
    void On_EditorContextMenu(const QPoint& globalPoint, int kind) override;
    void On_EditorAddressClicked(Rint64 line) override;
    void CreateEditorPopupMenu();
    void CreateAddressPopupMenu();
    void CreateRulerPopupMenu();
    // A new copy of the master for the active document; the caller owns it.
    QMenu* DuplicateEditorPopupMenu(QMenu* master);
    QMenu* DuplicateAddressPopupMenu(QMenu* master);
    QMenu* DuplicateRulerPopupMenu(QMenu* master);
    // The copy shown last of kind 0, 1 or 2; null before the first request of that kind.
    QMenu* GetShownPopupMenu(int kind) const { return kind >= 0 && kind < 3 ? fShownPopupMenus[kind].get() : nullptr; }

    // The master editor menu; a user menu named "Editor Right-Click Menu" refills it.
    QMenu* GetEditorPopupMenu() const { return fEditorPopupMenu.get(); }
    // The standard toolbar and dock menu with the toolbar customisation at its end.
    QMenu* createPopupMenu() override;

private:
    std::unique_ptr<QMenu> fEditorPopupMenu;
    std::unique_ptr<QMenu> fAddressPopupMenu;
    std::unique_ptr<QMenu> fRulerPopupMenu;
    std::unique_ptr<QMenu> fShownPopupMenus[3];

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

private:
    std::unique_ptr<RMainChangeHost> fChangeHost;

public:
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
    std::unique_ptr<RMainStatusHost> fStatusHost;
    std::unique_ptr<RStatusBar> fStatus;
    // ---- end of the status bar block ----

    // ---- View commands: the View menu's editor commands forward to RViewCommands (TFormZyqEdRoomSlots) ----
public:
    void ViewSetLeftArea(int type) { fViewCommands->SetLeftArea(type); }
    void ViewSetRightArea(int type) { fViewCommands->SetRightArea(type); }

public slots:
    // A dock panel was shown or hidden: the View menu's checks follow (not while the program starts).
    void On_DockPanelHidden(bool visible);

private:
    std::unique_ptr<RMainViewHost> fViewHost;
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
    std::unique_ptr<RMainListMenus> fListMenus;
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
    std::unique_ptr<RMainToolBarHost> fToolBarHost;
    // ---- end of the toolbars block ----

    // ---- Single-instance hand-over and activation (FormZyqEdSingleInstance.cpp) ----
public:
    // One argument of a second start, sent to the running instance: file names made full paths against this
    // process's folder, options as typed. 1 when the running instance answered, 0 when not; 1 for "-cwd:", which
    // only moves this process's folder. No window is needed. ReceiveLoadFileMessage (above) takes the other end.
    static int SendLoadFileMessage(const QString& argument);
    // A second start's hand-over: "-raise", then every argument after the program's name. False, after a line on
    // stderr, when the running instance does not answer: the caller then opens a window of its own, since this
    // process cannot become the running instance either.
    static bool HandOverCommandLine(const QStringList& arguments);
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
    RList fDockWidgets; // QDockWidget*, in the order of the panel table
    QStackedWidget* fCentralStack = nullptr;
    RTabWidgetStack* fTabWidgetStack = nullptr;
    QString fWorkspaceGroupTab;
    QString fInspectorGroupTab;
    QString fOutputGroupTab;
    // The popup menus of the status-bar fields (kMenuPosition...); the recovery one holds the manage-recovery
    // command.
    QMenu* fStatusMenus[kNumStatusMenus] = {};
    QMenu* fFloatingMenu = nullptr;
    RAbstractNativeEventFilter* fNativeEventFilter = nullptr;

    // ---- Opening documents (FormZyqEdOpen.cpp) ----
    // The one road from a name (path, drive, "Process: name (id)", each optionally with "|{uuid}") to a document.
    // 0 or more: opened (the open or create result) or re-used; 200 already open and only brought forward; -1
    // nothing opened; -3 reverting an open file failed; -90 the shortcut question was cancelled.
    int OpenFile(bool select, QString fileName, RList* recoveryList = nullptr, bool readOnly = false, int fileKind = 0,
                 bool runTemplates = true, bool runScripts = true, RProcess* process = nullptr, int stackIndex = -1,
                 int groupIndex = -1, int duplicateMode = -1, int revertMode = -1, int showErrors = 1,
                 int linkMode = -1, TFormEdit** editOut = nullptr, int askToCreate = 0, int addToRecent = 1,
                 int appendTab = 0);
    // kind 0 file, 1 script, 2 template; folder empty for the remembered one. 0 when files were chosen, else -1.
    int OpenFileDialog(int kind, const QString& folder);
    // -1 cancelled, 0 not followed, 1 followed (name holds the target, target a second candidate).
    int DereferenceLnkFile(int linkMode, QString& name, QString& target);
    void ShowFile(const QString& name);
    void ClearRecentFiles();
    void UpdateRecentFile(const QString& name);
    void UpdateRecentFiles();
    void UpdateRecentProjects();
    // A full name that names one process ("Process: name (id)") opens only that process: the same id and name and,
    // when it was opened before, the same start time and at least the read-only state it had; else the process
    // is said to be no longer running (-1).
    int OpenProcess(bool select, const QString& processName, int processID, const QString& fullName, bool readOnly,
                    bool runTemplates, bool runScripts, int writeableRange, int stackIndex, int groupIndex,
                    int duplicateMode, int revertMode, int showErrors, TFormEdit** editOut);
    // A recent process or drive that is gone: says so with text, and offers to take the name off the recent files
    // when it is there.
    void ReportSourceGone(const QString& text, const QString& name);
    // The recovery dialog and breakpoints of a file that opens; the templates and scripts bound to it are found
    // in FormZyqEdTemplateChoice.cpp.
    void ShowRecoveryDialog(RList* files);
    // Modes 101 (all files), 102 (auto-recovery), 103 (kept changes); auto-recovery pauses while it shows.
    void ShowManageRecoveryDialog(int mode);
    // The document's breakpoint list, taken from the manager (created there with create); null when it has none.
    RBreakpoints* LoadBreakpointsForFile(TFormEdit* window, int create);
    int LoadTemplateForFile(TFormEdit* window, const QString& fileName);
    int LoadScriptForFile(TFormEdit* window, const QString& fileName);
    // The question with a check box the user may answer for good, arguments as the shared question dialog takes
    // them; returns the role of the button. TFormAsk::MessageBox (R_MessageBox when there is no check box) unless
    // a test answers instead.
    using AskFunction =
        std::function<int(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                          const QString& label1, int role1, const QString& label2, int role2, const QString& label3,
                          int role3, const QString& label4, int role4)>;
    static AskFunction fAsk;
    // Replays edits kept by crash recovery into files as they open; none until recovery exists.
    // The manager the document roads call; the program's own unless a test installs another.
    RRecoveryHook* fRecoveryManager = nullptr;
    std::unique_ptr<RRecoveryManager> fRecoveryOwner;
    // The window's side of the online repository's installs and dialog; RRepositoryCommands owns the repository.
    std::unique_ptr<RMainRepositoryFrame> fRepositoryFrame;
    std::unique_ptr<RMainRepositoryDialogHost> fRepositoryDialogHost;
    std::unique_ptr<RMainRepositoryHost> fRepositoryHost;
    std::unique_ptr<RMainStartPageHost> fStartPageHost;
    std::unique_ptr<RMainWelcomeHost> fWelcomeHost;
    // What the syntax definitions ask of the open documents.
    std::unique_ptr<RMainSyntaxDocuments> fSyntaxDocuments;
    std::unique_ptr<RMainPrintHost> fPrintHost;
    std::unique_ptr<RMainFormatHost> fFormatHost;
    std::unique_ptr<RMainFindHost> fFindHost;
    std::unique_ptr<RMainProjectHost> fProjectHost;
    std::unique_ptr<RMainToolsHost> fToolsHost;
    // The options dialog's way back to this window, and its remembered layout's block.
    std::unique_ptr<RMainOptionsHost> fOptionsHost;
    void RegisterOptionsDialog();
    // Pauses the writer, applies the interval, the cache limits and the folder of the configuration, resumes.
    void ApplyRecoveryOptions();
    void On_RecoveryStateChanged();
    // ---- end of the opening block ----

    // ---- New documents and file-type detection (FormZyqEdNew.cpp) ----
    // kind 0 Untitled, 1 script, 2 template, 3 calculator; the new window, null when the file could not be made.
    TFormEdit* CreateFile(int kind, bool runTemplates);
    int CreateFileWithInterface(const QString& profileName, bool runTemplates);
    void ActivateNewFile(const QString& typeName);
    QString GetUniqueFilename(const QString& pattern);
    // The bytes of the comment header put into a new script (kind 1) or template (kind 2); 0 for other kinds.
    int InsertHeader(RFile* file, int kind);
    static QByteArray GetHeaderText(int kind);
    static int CalculateFileTypeFromFilename(const QString& name);
    static QString GetFilter();
    static QString GetScriptFilter();
    static QString GetTemplateFilter();
    static QString GetSyntaxFilter();
    RInterface* AutoDetectInterface(RFile* file, int* endianOut, int* charSetOut);
    RInterface* FindInterfaceByType(int type, int charSet);
    // A syntax id, -1 for none.
    int AutoDetectSyntax(RFile* file, int charSet, int endian);
    // -1 in any value keeps what the profile gives; columnMode is not applied.
    void SetEditorInterface(TFormEdit* window, RInterface* profile, int endian, int wordWrap, int columnMode,
                            int charSet, int dataWidth);
    int ChangeFileInterface(TFormEdit* window, RInterface* profile, int clearLineIndex, int checkBOM);
    int ChangeFileInterface(TFormEdit* window, const QString& profileName, int clearLineIndex, int checkBOM);
    // A text window without a usable line index falls back to hex.
    void CheckValidInterface(TFormEdit* window);
    void SaveLastUsedInterface(TFormEdit* window);
    // ---- end of the new documents block ----

public slots:
    // ---- Opening and new document commands (FormZyqEdOpen.cpp, FormZyqEdNew.cpp) ----
    void on_ActionFileOpen_triggered();
    void on_ActionFileManageRecovery_triggered();
    void On_ActionOpenRecent_triggered();
    void on_ActionFileNew_triggered();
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

    // ---- Saving documents (FormZyqEdSave.cpp) ----
public:
    // Kinds of save; the titles of the save dialog follow this order.
    enum
    {
        kSave = 0,
        kSaveAs,
        kSaveCopy,
        kRenameFile,
        kSaveSelection
    };
    // Front: asks for a name when one is needed. 0 saved or nothing to save, -1 refused or cancelled.
    int SaveFile(TFormEdit* edit, int kind, Rint64 start, Rint64 size);
    // Central: every write goes through here. 0, -1 refused before writing, -2 same-name rename or no room
    // for the temporary file, -90 cancelled, else the engine's error code (already shown).
    int SaveFile(TFormEdit* edit, const QString& name, int kind, Rint64 start, Rint64 size);

public slots:
    void on_ActionFileSave_triggered();
    void on_ActionFileSaveAs_triggered();
    void on_ActionFileSaveCopy_triggered();
    void on_ActionFileSaveSelection_triggered();
    void on_ActionFileRenameFile_triggered();
    void on_ActionFileSaveAll_triggered();

private:
    void ShowSaveError(RFile* file, const QString& name, int result);
    // A save's own status line: plain, shown whatever hold is running.
    void ShowSaveStatus(const QString& text);

public:
    // Saves every changed document; stops at -1 and -90, else goes on and returns the first failure.
    int SaveAll();
    // ---- End of saving block ----

    // ---- Closing documents and ending the program (FormZyqEdClose.cpp, FormZyqEdExit.cpp) ----
public:
    // The close question of one document: 0 nothing to save or discarded, 1 saved, 201 kept for later, -1 cancelled
    // or not saved. Keeping is offered only with allowKeep and a recovery manager.
    int AskToSaveFile(TFormEdit* edit, int allowKeep);
    // The same for every modified document at once: 0 go on, -1 cancel.
    int AskToSaveFiles();
    // 1 kept, 0 the user chose to discard the changes, -1 failed or cancelled.
    int KeepChangesForLater(RFile* file);
    // Closes one page (unlink: undo byte sharing and close an insert source of the same name; autoStart: hide an
    // empty floating group when so configured): 1, or -1 when refused.
    int CloseFile(REditPage* page, bool unlink, bool ask, bool autoStart);
    // Closes every view of the file, the last first: 0, or -1 when the close of its last view was refused.
    int CloseFile(RFile* file, bool unlink, bool ask);
    // Takes the page's tab away and deletes a document view (the start page is kept).
    void CloseEditWindow(REditPage* page, int floatMode);
    // Closes every document view: 0, or -1 when the save questions were cancelled or a document is busy.
    int CloseAll(int ask);
    // True, with a status warning naming the action ("close", "save"...), when a save or another operation that
    // holds the file on the stack runs on the file (on any open file without one): such a file must not go, be
    // written again or be asked about until that operation has returned.
    bool RefuseWhileBusy(RFile* file, const QString& action);
    // When the window itself goes: deletes every document, and each file once no view holds it, without
    // questions, so that nothing of this window stays in the open-file list or points at a deleted view.
    void ReleaseDocuments();
    // The insert-source file of that name: 0 closed, -1 none open.
    int CloseInsertFile(const QString& name);
    int CloseUnusedInsertFiles();
    // Other documents forget a closing one: their run target and the document their runs worked on.
    void ClearEditReferences(TFormEdit* edit);
    // 1 when the program may end, 0 when the user cancelled.
    int PrepareToExit();
    // File > Exit or the window's close while a save writes: the save must end first, so the user is told and may
    // choose to exit once it has. True when a save was running (the exit is refused now). The restarts, which
    // cannot wait, refuse with a status warning (PrepareToExit).
    bool DeferExitWhileSaving();
    // Checks, while an exit waits for a save, whether the save has ended; then exits as File > Exit does.
    QTimer fExitAfterSave;
    // Writes what must survive and ends the event loop with gExitCode.
    void TerminateApplication();
    // The template and script runs; null while the execution side has not registered (then nothing runs).
    RRunControl* fRunControl = nullptr;

public slots:
    // A tab's close button; the sender is the tab bar.
    void On_CloseTab(int index);
    void on_ActionFileClose_triggered();
    void on_ActionFileCloseAll_triggered();
    void on_ActionFileCloseAllExceptThis_triggered();
    void on_ActionFileEmailFile_triggered();
    // Beside the saves, in FormZyqEdSave.cpp.
    void on_ActionFileRevert_triggered();
    void on_ActionFileExit_triggered();

protected:
    // Closing the frame window asks to save and ends the program; ignored while a main-thread progress runs.
    void closeEvent(QCloseEvent* event) override;
    // ---- End of closing block ----

    // ---- Restarts and start-up scripts (FormZyqEdRestart.cpp) ----
public:
    // Starts the program again for a restart code (kRestart...): "-wait", "-resetall" for a reset, "-opendrive"
    // for a drive that needs administrator rights, elevated through pkexec for both administrator codes. A failed
    // start is reported; the caller ends the program all the same.
    void RestartApplication(int code);
    // Queues the scripts marked to run at start-up on the interpreter thread, in list order: 0, or -1 at the first
    // marked script whose name does not expand (later ones do not run).
    int RunScriptOnStartup() { return fRunEngine->RunScriptOnStartup(); }

public slots:
    void on_ActionFileRestartAsAdmin_triggered();
    // What a file's open error calls when the user chose to restart with administrator rights.
    void On_RestartAsAdmin();
    // ---- End of restart block ----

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
    std::unique_ptr<RMainWorkspaceHost> fWorkspaceHost;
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
    std::unique_ptr<RMainBridgeLink> fBridgeLink;
    std::unique_ptr<RMainChromeLink> fChromeLink;
    std::unique_ptr<RMainRunHost> fRunHost;
    std::unique_ptr<RRunEngine> fRunEngine;
    // ---- end of the running block ----

    // ---- Choosing templates and scripts for a file: RTemplateCommands' work, FormZyqEdTemplateChoice.cpp holds
    // the entry points ----
public:
    // LoadTemplateForFile and LoadScriptForFile are declared with the opening block; the repository's offer for a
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
    void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName)
    {
        TemplateCommands()->UpdateActiveScriptTemplate(oldName, newName);
    }

public slots:
    // Configured entries of the Templates and Scripts menus; the sender's tool tip names the record.
    void On_ActionMenuTemplate_triggered();
    void On_ActionMenuScript_triggered();
    // The pressed() signals of the toolbars' chooser buttons.
    void On_ButtonTemplateChoose_clicked();
    void On_ButtonScriptChoose_clicked();

private:
    std::unique_ptr<RMainTemplateHost> fTemplateHost;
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

public slots:
    // The Search menu's commands forward to RFindCommands (TFormZyqEdRoomSlots); showing the Bookmarks dock is the
    // frame's.
    void on_ActionViewBookmarks_triggered(bool checked) { ToggleDockVisible(DockBookmarks, checked, false); }

private:
    void MakeResultRelays();
    std::unique_ptr<RMainResultRelaysHost> fResultRelaysHost;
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

private:
    // What the Edit and Select menus' commands reach the window through.
    std::unique_ptr<RMainEditHost> fEditHost;
    // --- end of edit commands ---

    // ---- Tool panels in their docks (FormZyqEdToolPanels.cpp) ----
public:
    // Hands the tool, find, bookmark and Explorer panels their docks (their rooms make them) and registers the
    // window as their host.
    void CreateToolPanels();
    // The Workspace panel in DockWorkspace and the Project tab in DockProject, with their options blocks, the
    // window as the trees' link and the window list's row icons (FormZyqEdWorkspacePanels.cpp).
    void CreateWorkspacePanels();
    // Puts the disassembly panel into its dock and registers its and the Disassembler dialog's options
    // (FormZyqEdDisasm.cpp).
    void CreateDisasmPanel();
    // Puts the Inspector, Variables and Functions panels into their docks and registers their options
    // (FormZyqEdResultsPanels.cpp).
    void CreateResultsPanels();
    // Puts the Watch panel into its dock and registers its options (FormZyqEdWatches.cpp).
    void CreateWatchesPanel();
    // The three refresh after another document became active, a run ended, or an undo or redo.
    void RefreshResultsPanels();
    // Puts the Call Stack and Breakpoints panels into their docks, joins their signals and registers their options
    // (FormZyqEdDebugPanels.cpp).
    void CreateDebugPanels();
    // A debugged run stopped (the run) or goes on (null): the call stack shows the stopped run's frames or lets go
    // of it, the breakpoints panel reads its document again. Call with null before the run resumes or is freed.
    void RefreshDebugPanels(RCompile* stopped);
    // Refreshes the output panel of that number (see On_ShowOutput) when it is visible; the second number has no
    // effect.
    void On_RefreshOutput(int index, int unused = 0);
    // The result panels that show the active document, after another document became active.
    void RefreshDocumentPanels();
    int IsDebugEnabled() const { return fDebugEnabled; }

    // Retitles the dock widget when its title differs, its custom title bar with it.
    void RenameDockWidget(QWidget* widget, const QString& text);

    // Makes the compare dialog once, with its connections to the output panels.
    void AllocateCompareDialog() { fToolsCommands->AllocateCompareDialog(); }

public slots:
    void on_ActionDebugQuickWatch_triggered();
    // The Tools menu's commands but Options forward to RToolsCommands (TFormZyqEdRoomSlots).
    void on_ActionToolsOptions_triggered();

private:
    std::unique_ptr<RMainPanelHost> fPanelHost;
    std::unique_ptr<RMainWorkspaceLink> fWorkspaceLink;
    std::unique_ptr<RMainCompareHost> fCompareHost;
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

    // ---- View menu state (FormZyqEdViewState.cpp) ----
public:
    // The dock-panel entries of the View menu follow their panels' visibility.
    void UpdateMenuViewWindows(int rebuild);
    // ---- end of the View menu state block ----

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
    void on_MenuOpenRecent_aboutToShow();
    void on_MenuOpenRecentProjects_aboutToShow();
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

    // ---- Navigation history: RNavigationCommands (TFormZyqEdRoomSlots) does the work. Main thread only. ----
private:
    std::unique_ptr<RMainNavigationHost> fNavigationHost;
    // ---- end of the navigation block ----

    // ---- Themes, fonts and title bars: RThemeCommands (TFormZyqEdRoomSlots) ----
private:
    std::unique_ptr<RMainThemeHost> fThemeHost;
    // ---- end of the themes block ----

    // ---- Project trees (FormZyqEdWindowCommands.cpp) ----
public:
    void UpdateProject();
    void UpdateProjectNode(RProjectRecord* record);
    // ---- end of the window commands block ----

    // ---- Debugger commands: RDebugCommands (TFormZyqEdRoomSlots) does the work. Main thread only. ----
public:
    RBreakpointManager* GetBreakpointManager() const { return DebugCommands()->GetBreakpointManager(); }
    RBreakpointControl* GetBreakpointControl() const { return DebugCommands()->GetBreakpointControl(); }
    RCompile* GetDebugCompile(int onlyStopped) const { return DebugCommands()->GetDebugCompile(onlyStopped); }
    void On_BreakpointToggle(Rint64 line, int setOnly) { DebugCommands()->On_BreakpointToggle(line, setOnly); }

private:
    std::unique_ptr<RMainDebugHost> fDebugHost;
    // ---- end of the debugger block ----

    // ---- Start page, welcome wizard and tutorials: RStartPageCommands; the Help menu: RHelpCommands; update
    // checks: RUpdateCommands (TFormZyqEdRoomSlots). The start-up sequence is FormZyqEdStartPage.cpp. ----
private:
    std::unique_ptr<RMainTutorialHost> fTutorialHost;
    std::unique_ptr<RMainHelpHost> fHelpHost;
    std::unique_ptr<RMainUpdateHost> fUpdateHost;
    // ---- end of the start page block ----

private:
    // Catalogue actions that have no slot by name yet; filled once, right after the form is built.
    QSet<const QAction*> fActionsWithoutHandler;
    QSet<const QAction*> fHandledActions;
    // Notes an action joined to its handler; one joined by hand and by the room table would run twice.
    void MarkHandled(const QAction* action);
};
