#pragma once

class RFindCommandsHost;

// The Search menu's find, replace and go-to commands on the host's active document; find and replace in files work
// without one. The window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RFindCommands
{
public:
    explicit RFindCommands(RFindCommandsHost& host) : fHost(host) {}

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

private:
    // Opens the find bar in one of TFormFindBar's modes.
    void ShowFindBar(int mode);
    void ReplaceAgain(int forward);
    // The replace commands refuse a read-only document; whether this one is.
    bool RefusesReplace();
    // Finds through the bar when a document is open.
    template <typename Step> void FindWith(Step step);

    RFindCommandsHost& fHost;
};
