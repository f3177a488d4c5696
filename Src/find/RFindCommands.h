#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QDockWidget;
class RConfig;
class RFind;
class RFindCommandsHost;
class TFormAddBookmark;
class TFormFindBar;
class TFormFindStrings;
class TFormGotoBar;

// The Search menu's commands on the host's active document; find and replace in files work without one. The
// window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RFindCommands
{
public:
    explicit RFindCommands(RFindCommandsHost& host);
    ~RFindCommands();

    void Find();
    void Replace();
    void FindInFiles();
    void ReplaceInFiles();
    void FindNext();
    void FindPrevious();
    // Replaces the next match as the bar last did; opens the replace bar when it has not replaced yet.
    void ReplaceNext();
    void ReplacePrevious();
    void Count();
    void ClearFindResults();
    void Goto();
    // Goes to the last address again; opens the bar when there is none.
    void GotoAgain();

    // The command line's "-goto:" and "-line:": the go-to bar's result, or -1 without a document or a go-to bar.
    int GotoFromCommandLine(const QString& value, bool isLine);
    // The command line's "-replace:": FIND ":" REPLACE with backslash sequences. The number of replacements (0
    // after a replace in every document), -1 without a value or a document, -2 without a separating colon, -3
    // after a backslash that starts no sequence, -4 when the engine failed (it has reported why).
    int ReplaceFromCommandLine(const QString& value);
    // Offers the manual after a bad replace value; returns code.
    static int ShowReplaceFromCommandLineUsage(int code);

    // The bookmark commands act at the selection, else at the cursor.
    void AddBookmark();
    void ToggleBookmark();
    void NextBookmark();
    void PreviousBookmark();
    // Asks first; the Bookmarks panel follows.
    void ClearAllBookmarks();
    // Moves the cursor to the previous (-1) or next (1) sector start.
    void JumpToSector(int direction);
    void JumpToMatchingBrace();
    void JumpToTemplateVariable();
    // Runs the Find Strings dialog and lists the strings it sets up in the find results panel.
    void FindStrings();

    // The bars and dialogs, made on first use with the host's parents; the find bar's requests to show an output
    // panel go to the host.
    TFormFindBar* FindBar();
    TFormGotoBar* GotoBar();
    TFormAddBookmark* BookmarkDialog();
    TFormFindStrings* FindStringsDialog();
    // The find object the find bar and the command line share.
    RFind* FindObject();

    // Start-up: puts the find results panels and the Bookmarks panel into their docks, which delete them with
    // themselves, and registers their option blocks; the bookmarks' entries reach the Search menu's commands.
    static void CreatePanels(QDockWidget* find, QDockWidget* findInFiles, QDockWidget* bookmarks, QAction* addBookmark,
                             QAction* clearAllBookmarks, RConfig& config);

private:
    // Opens the find bar in one of TFormFindBar's modes.
    void ShowFindBar(int mode);
    void ReplaceAgain(int forward);
    // The replace commands refuse a read-only document; whether this one is.
    bool RefusesReplace();
    // Finds through the bar when a document is open.
    template <typename Step> void FindWith(Step step);
    void GotoBookmark(int forward);

    RFindCommandsHost& fHost;
    std::unique_ptr<RFind> fFindObject;
    // The receiver of the bars' and scans' signals: their connections end with the commands.
    QObject fReceiver;
};
