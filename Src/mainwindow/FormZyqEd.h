#pragma once

#include "RList.h"
#include "RMainWindowLink.h"
#include "ui_FormZyqEd.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSet>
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

    // Command handlers (FormZyqEdActions.cpp). A catalogue action reaches its slot on_<name>_triggered by name; one
    // whose slot is not written yet stays disabled, whatever the menu updates ask.
    // The window's actions that lack their slot among the handlers, leaving out those marked with the dynamic
    // property "noSlot" (placeholders and entries driven from elsewhere).
    static QList<QAction*> FindActionsWithoutHandler(const QObject* window, const QMetaObject& handlers);
    void DisableActionsWithoutHandler();
    bool IsActionWithoutHandler(const QAction* action) const { return fActionsWithoutHandler.contains(action); }
    // The one way for menu updates to enable or disable a catalogue action.
    void SetActionEnabled(QAction* action, bool enabled);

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

public slots:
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
    // Catalogue actions that have no slot by name yet; filled once, right after the form is built.
    QSet<const QAction*> fActionsWithoutHandler;
};
