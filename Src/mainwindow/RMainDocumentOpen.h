#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QMenu;
class RList;
class RProcess;
class TFormEdit;
class TFormZyqEd;

// The window's document opener: the one road from a name to a document, shortcuts, processes, the open dialog,
// the recent files' menus and the recovery dialogs of files as they open. The window owns it; documents, tab
// groups and the recovery manager stay the window's.
class RMainDocumentOpen
{
public:
    explicit RMainDocumentOpen(TFormZyqEd& window) : fWindow(window) {}

    // The one road from a name (path, drive, "Process: name (id)", each optionally with "|{uuid}") to a document.
    // 0 or more: opened (the open or create result) or re-used; 200 already open and only brought forward; -1
    // nothing opened; -3 reverting an open file failed; -90 the shortcut question was cancelled.
    int OpenFile(bool select, QString fileName, RList* recoveryList = nullptr, bool readOnly = false, int fileKind = 0,
                 bool runTemplates = true, bool runScripts = true, RProcess* process = nullptr, int stackIndex = -1,
                 int groupIndex = -1, int duplicateMode = -1, int revertMode = -1, int showErrors = 1,
                 int linkMode = -1, TFormEdit** editOut = nullptr, int askToCreate = 0, int addToRecent = 1,
                 int appendTab = 0);
    // kind 0 file, 1 script, 2 template; folder empty for the remembered one. 0 when files were chosen, else -1.
    int OpenFileDialog(int kind, const QString& folder = QString());
    // -1 cancelled, 0 not followed, 1 followed (name holds the target, target a second candidate).
    int DereferenceLnkFile(int linkMode, QString& name, QString& target);
    // Brings the file's first window forward, or opens it.
    void ShowFile(const QString& name);
    void ClearRecentFiles();
    // The workspace panel, the start page and the project panel list the recent files and projects again.
    static void UpdateRecentFile(const QString& name);
    static void UpdateRecentFiles();
    static void UpdateRecentProjects();
    // A full name that names one process ("Process: name (id)") opens only that process: the same id and name and,
    // when it was opened before, the same start time and at least the read-only state it had; else the process
    // is said to be no longer running (-1).
    int OpenProcess(bool select, const QString& processName, int processID, const QString& fullName, bool readOnly,
                    bool runTemplates, bool runScripts, int writeableRange, int stackIndex, int groupIndex,
                    int duplicateMode, int revertMode, int showErrors, TFormEdit** editOut);
    // A recent process or drive that is gone: says so with text, and offers to take the name off the recent files
    // when it is there.
    void ReportSourceGone(const QString& text, const QString& name);
    // The recovery dialog of files that opened with kept edits.
    void ShowRecoveryDialog(RList* files);
    // Modes 101 (all files), 102 (auto-recovery), 103 (kept changes); auto-recovery pauses while it shows.
    void ShowManageRecoveryDialog(int mode);
    // The Open Recent and Open Recent Projects menus, filled as they show; the entries carry their names as tool
    // tips for the window's entry slots.
    void FillRecentFilesMenu();
    void FillRecentProjectsMenu();

    // The question with a check box the user may answer for good, arguments as the shared question dialog takes
    // them; returns the role of the button. TFormAsk::MessageBox (R_MessageBox when there is no check box) unless
    // a test answers instead.
    using AskFunction =
        std::function<int(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                          const QString& label1, int role1, const QString& label2, int role2, const QString& label3,
                          int role3, const QString& label4, int role4)>;
    static AskFunction fAsk;

private:
    TFormZyqEd& fWindow;
};
