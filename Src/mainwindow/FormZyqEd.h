#pragma once

#include "RList.h"
#include "RMainWindowLink.h"
#include "ui_FormZyqEd.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <functional>

class QDockWidget;
class QMenu;
class QStackedWidget;
class RAbstractNativeEventFilter;
class RClipboard;
class RFloatingDockWidget;
class RNavigationHistory;
class RTabWidget;
class RTabWidgetStack;
class RTextColor;
// ---- Opening and new documents ----
class RFile;
class RInterface;
class RProcess;
class RRecoveryManager;
class RSyntaxMatch;
class TFormEdit;
// ---- end ----

// The main window: tab groups in the middle, dock panels around them, the menus, toolbars and status bar. It lives
// inside the frameless TFormZyqEdWindow, is built once at start-up and completes the start-up on its first show.
// Main thread only.
class TFormZyqEd : public QMainWindow, public Ui_FormZyqEd, public RMainWindowLink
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

    // Configuration hand-off.
    static void CreateConfig();
    // Reads the whole configuration at start-up and prepares the window; -1 when the user cancelled the read.
    int ReadStartupInfo();
    bool ReadConfig(bool& cancelled);
    void WriteConfig(int saveWorkspace);
    void ResetConfigurationFile();
    void ApplyOptions(int full);
    // The window's own block of the configuration file.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version);

    // A template or script run waits in the queue; without a window the event loop then runs until it ends.
    bool IsCompileQueued() const { return fCompileQueue.GetCount() > 0; }

    // One command-line argument; only the words that must act while the window is built are handled so far.
    int ProcessCommandLine(const QString& argument);
    // The words that must act before the configuration is read ("-resetdocks", "-resetall", "-nowarnings"), found
    // by their first letters ignoring case among the arguments after the program name.
    void ProcessEarlyOptions(const QStringList& arguments);

    // Tab groups, docks and floating tab-group windows.
    RTabWidget* AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active);
    RFloatingDockWidget* AddFloatingDockWidget(int x, int y, int width, int height);
    RFloatingDockWidget* GetFloatingDockWidget() const;
    void SetupDockingPanels();
    // The default dock layout: 0 all three groups, 1 to 3 the workspace, inspector or output group alone.
    void ResetDocks(int group);
    void ResetDockGroup(const QList<QDockWidget*>& docks, bool right, bool visible);
    // The frame window's geometry: what the user sees as the main window's place.
    QRect geometry() const;
    void setGeometry(const QRect& rect);

    // RMainWindowLink. Until the status bar has its fields, texts go to its message area as plain text.
    QObject* GetObject() override { return this; }
    QWidget* GetFrameWindow() override;
    void ShowStatusMessage(const QString& text, int hold) override;
    void ShowStatusWarning(const QString& text, int holdMs, int wait) override;
    void ShowStatusOverride(const QString& text) override;
    void ReplaceStatusMessage(const QString& text, int hold) override;
    void ClearStatusMessage() override;
    QString GetStatusMessage() override;
    bool GetHighlightStatusBar() override { return fStatusHighlighted; }
    void SaveFocus() override;
    void RestoreFocus(int again) override;
    bool IsProgressVisible() override { return fProgressVisible; }
    void On_UpdateProgressBar() override;
    void EnableTitleBarMasks(bool on) override;

    // Whether the program runs with administrator rights; tests replace the question.
    static std::function<bool()> fIsAdminUser;

    // Calls owned by later parts of the frame, declared here with their final signatures.
    void RunCommandLineParams();
    void CheckExtraParams();
    static int ReceiveLoadFileMessage(const QString& text);
    void ShowStartupPage();
    void ShowTitle();
    void RunScriptOnStartup();
    void CreateStatusBar();
    void UpdateMenus(int all);
    void ApplyTheme(int force);
    void ApplyFonts();
    void SaveAppWorkspace();
    void ReadRepository();
    void ApplyRecoveryOptions();
    void UpdateDockingPanelTabs();

    QRect fNormalGeometry;
    int fMaximized = 0;
    int fFullScreen = 0;
    int fResetLayout = 0;
    int fHexInsertMode = 0;
    int fTextInsertMode = 1;
    int fSynchronize = 0;
    int fSynchronizeTemplate = 0;
    int fDebugEnabled = 1;
    int fAppWorkspaceShown = 0;

    QTimer CheckChangeTimer;
    QTimer AppUpdateTimer;
    QTimer TemplateResultsUpdateTimer;
    QTimer UpdateTimer;
    QDateTime fLastUpdateCheck;

    RClipboard* fClipboard = nullptr;
    RNavigationHistory* fNavigationHistory = nullptr;
    RList fCompileQueue;
    RList fDockWidgets;         // QDockWidget*, in the order of the panel table
    RList fFloatingDockWidgets; // RFloatingDockWidget*
    QStackedWidget* fCentralStack = nullptr;
    RTabWidgetStack* fTabWidgetStack = nullptr;
    QMenu* fTabContextMenu = nullptr;
    QMenu* fBackgroundContextMenu = nullptr;
    QString fWorkspaceGroupTab;
    QString fInspectorGroupTab;
    QString fOutputGroupTab;
    // The popup menus of the status-bar fields; the recovery one holds the manage-recovery command.
    QMenu* fStatusMenus[8] = {};
    QMenu* fFloatingMenu = nullptr;
    RTextColor* fLastThemeColors[3] = {};
    RAbstractNativeEventFilter* fNativeEventFilter = nullptr;

    // Status message and progress fields.
    QString fStatusMessage;
    int fStatusHold = 0;
    QString fStatusOverride;
    bool fStatusHighlighted = false;
    bool fProgressVisible = false;
    int fProgressPercent = 0;

    // ---- Opening documents (FormZyqEdOpen.cpp) ----
    // The one road from a name (path, drive, "Process: name (id)", each optionally with "|{uuid}") to a document.
    // 0 or more: opened (the open or create result) or re-used; 200 already open and only brought forward; -1
    // nothing opened; -3 reverting an open file failed; -90 the shortcut question was cancelled.
    int OpenFile(bool select, QString fileName, RList* recoveryList = nullptr, bool readOnly = false,
                 int fileKind = 0, bool runTemplates = true, bool runScripts = true, RProcess* process = nullptr,
                 int stackIndex = -1, int groupIndex = -1, int duplicateMode = -1, int revertMode = -1,
                 int showErrors = 1, int linkMode = -1, TFormEdit** editOut = nullptr, int askToCreate = 0,
                 int addToRecent = 1, int appendTab = 0);
    // kind 0 file, 1 script, 2 template; folder empty for the remembered one. 0 when files were chosen, else -1.
    int OpenFileDialog(int kind, const QString& folder);
    // -1 cancelled, 0 not followed, 1 followed (name holds the target, target a second candidate).
    int DereferenceLnkFile(int linkMode, QString& name, QString& target);
    void ShowFile(const QString& name);
    void ClearRecentFiles();
    void UpdateRecentFile(const QString& name);
    void UpdateRecentFiles();
    void UpdateRecentProjects();
    // Processes have no file object on this platform: the unsupported message and -1.
    int OpenProcess(bool select, const QString& processName, int processID, const QString& fullName, bool readOnly,
                    bool runTemplates, bool runScripts, int writeableRange, int stackIndex, int groupIndex,
                    int duplicateMode, int revertMode, int showErrors, TFormEdit** editOut);
    // Calls into later parts: reloading from disk (-3 until change detection exists), the recovery dialog,
    // breakpoints and the templates and scripts bound to a file.
    int ReloadFile(RFile* file, int mode, int keepPosition);
    void ShowRecoveryDialog(RList* files);
    void LoadBreakpointsForFile(TFormEdit* window, int flags);
    int LoadTemplateForFile(TFormEdit* window, const QString& fileName);
    int LoadScriptForFile(TFormEdit* window, const QString& fileName);
    // The question with a check box the user may answer for good, arguments as the shared question dialog takes
    // them; returns the role of the button. Until that dialog exists it answers as a question closed without a
    // button does: the reject role, the check value untouched. Tests answer through it.
    using AskFunction = std::function<int(QMessageBox::Icon icon, const QString& text, const QString& checkText,
                                          int* check, const QString& label1, int role1, const QString& label2,
                                          int role2, const QString& label3, int role3, const QString& label4,
                                          int role4)>;
    static AskFunction fAsk;
    // Replays edits kept by crash recovery into files as they open; none until recovery exists.
    RRecoveryManager* fRecoveryManager = nullptr;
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
    // The syntax definitions detection chooses from, in list order (not owned); filled by the syntax subsystem.
    QList<RSyntaxMatch*> fSyntaxList;
    // ---- end of the new documents block ----

public slots:
    // ---- Opening and new document commands (FormZyqEdOpen.cpp, FormZyqEdNew.cpp) ----
    void on_ActionFileOpen_triggered();
    void On_ActionOpenRecent_triggered();
    void on_ActionFileNew_triggered();
    void On_ActionViewMenuNew_triggered();
    // ---- end of the opening and new document commands ----
    void On_InitializeApplicationFinished();
    void On_UpdateTimer_timeout();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The window's block in the middle of the configuration file, read and written while the window exists.
    void RegisterOptionBlock(bool on);
    void ShowStatusText(const QString& text, bool highlighted);
    // Window state of field 1 of the option block, before any toolbar moved.
    QByteArray fLastState;
    QPointer<QWidget> fSavedFocus;
};
