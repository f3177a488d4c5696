#pragma once

#include "RTypes.h"

#include <QObject>
#include <array>

class QDockWidget;
class RFindRanges;
class RResultRelaysHost;

// The result panels follow a document whose results moved: the find, find in files, compare and Bookmarks panels
// refresh, the cursor's row is marked in the find, compare and process panels, and the output docks are shown by
// number. Main thread only, except the three refresh signals, which may be emitted from any thread and then arrive
// queued.
class RResultRelays : public QObject
{
    Q_OBJECT

public:
    // The output docks in RPanelHost's numbering: 0 output, 1 find, 2 find in files, 3 compare, 4 histogram,
    // 5 checksum, 6 process, 7 disassembly.
    using Docks = std::array<QDockWidget*, 8>;

    RResultRelays(RResultRelaysHost& host, const Docks& docks);

    void UpdateOutputFindResults();
    void UpdateOutputFindInFilesResults();
    void UpdateCompareResults();
    void UpdateOutputFindPosition(Rint64 position);
    void UpdateOutputComparePosition(Rint64 position);
    void UpdateOutputProcessPosition(Rint64 position);
    void UpdateInspectorBookmarks();
    // 0 the Find in Files panel's results list, 1 its second list; null without the panel.
    RFindRanges* GetFindInFileRanges(int index);
    // Stops a running find in files and empties the list; for the results list, the documents' marks go too.
    void ClearFindInFileRanges(int index);
    // Shows and raises the output dock of that number; any other number does nothing.
    void On_ShowOutput(int index);

signals:
    void onUpdateOutputFindResults();
    void onUpdateOutputFindInFilesResults();
    void onUpdateCompareResults();

private:
    RResultRelaysHost& fHost;
    Docks fDocks;
};
