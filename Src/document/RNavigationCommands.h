#pragma once

#include "RNavigationHistory.h"

#include <QPair>

class QString;
class QToolButton;
class RNavigationCommandsHost;
class TFormEdit;

// Go Back, Go Forward and the Back button's list of places. The history itself (what is kept, what combines) is
// RNavigationHistory; here the places the documents report are recorded, jumped to, and the two commands' states
// kept. The window's command slots forward here (tools/catalogue/commands.tsv). Main thread only.
class RNavigationCommands
{
public:
    // The directions of a jump: back, forward, or an entry chosen from the list.
    enum : int
    {
        kBack = -1,
        kChosen = 0,
        kForward = 1
    };
    static constexpr int kMaximumEntries = 256;

    explicit RNavigationCommands(RNavigationCommandsHost& host) : fHost(host), fHistory(kMaximumEntries) {}
    RNavigationCommands(const RNavigationCommands&) = delete;
    RNavigationCommands& operator=(const RNavigationCommands&) = delete;

    RNavigationHistory* History() { return &fHistory; }
    bool CanGoBack() const { return fHistory.CanGoBack(); }
    bool CanGoForward() const { return fHistory.CanGoForward(); }

    // Go Back (kBack) and Go Forward (kForward); nothing where the history cannot move that way.
    void Go(int direction);
    // Goes to the entry's place. 1 after the jump; 0 when no document for it was found or could be opened again.
    int JumpTo(int direction, const RNavigationHistoryEntry& entry);
    // The drop-down of every entry, newest first, under the button (the Back button or a stand-in).
    void ShowList(QToolButton* button);
    // A line of the drop-down: "Nav:" and its place in the list, 0 the newest.
    void JumpToItem(const QString& value);

    // What the documents report: a place jumped to or from, an edit that moves places, a view that closes.
    void Push(TFormEdit* document, Rint64 position, int reason);
    void Update(TFormEdit* document, int type, Rint64 position, Rint64 count);
    void Remove(TFormEdit* document);

private:
    QPair<bool, bool> Moves() const { return {fHistory.CanGoBack(), fHistory.CanGoForward()}; }
    // Refreshes the Edit menu when the answers differ from those before.
    void RefreshMenu(QPair<bool, bool> before);

    RNavigationCommandsHost& fHost;
    RNavigationHistory fHistory;
    // Set while a jump through the history runs: the moves it makes are not new places.
    int fJumping = 0;
};
