#pragma once

#include "RNavigationHistoryEntry.h"

#include <QList>
#include <functional>

// The back-and-forward list of places the user jumped to, across all documents. Jumps close together (same
// position, same line, or a burst of the same reason within 499 ms) combine into one entry. Main thread only.
class RNavigationHistory
{
public:
    explicit RNavigationHistory(int maximum);

    // Milliseconds since the epoch; null restores the wall clock. For tests.
    void SetClock(std::function<Rint64()> clock);

    void Push(REditDocument* editor, Rint64 position, int reason, int templateRow = -1, int templateView = 0,
              const QString& templateText = QString());
    bool ShouldCombine(const RNavigationHistoryEntry& current, const RNavigationHistoryEntry& added) const;

    bool CanGoBack() const { return currentIndex > 0; }
    bool CanGoForward() const { return currentIndex >= 0 && currentIndex < GetNumEntries() - 1; }
    RNavigationHistoryEntry GoBack();
    RNavigationHistoryEntry GoForward();
    RNavigationHistoryEntry GetCurrent() const;
    int GetNumEntries() const { return int(fEntries.size()); }
    // Null outside the list; valid until the list changes.
    RNavigationHistoryEntry* GetEntry(int index);
    void Clear();

    // Detaches the entries of a closing view: they keep its file name and their last text.
    void UnlinkNavigationFile(REditDocument* editor);
    // Follows an edit of the view's file: type 1 count bytes deleted at position, 2 inserted, 3 changed in place.
    void UpdateNavigation(REditDocument* editor, int type, Rint64 position, Rint64 count);

    QString ToString(const RNavigationHistoryEntry* entry, bool withFileName, REditDocument* unused = nullptr) const;
    static QString ReasonToString(int reason);
    static QString ReadHexLine(REditDocument* editor, Rint64 position);
    static QString ReadTextLine(REditDocument* editor, Rint64 position, Rint64 line);

    // Public: the drop-down of entries sets it directly before jumping to GetCurrent.
    int currentIndex = -1;

private:
    Rint64 Now() const;

    QList<RNavigationHistoryEntry> fEntries; // oldest first
    int fMaximum;
    std::function<Rint64()> fClock;
};
