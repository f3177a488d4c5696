#include "FormAddBookmark.h"
#include "FormEdit.h"
#include "FormOutputFind.h"
#include "RFile.h"
#include "RFindPanelHost.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RTheme.h"

#include <vector>

namespace {

// The undo step the Edit menu names "Delete Lines".
constexpr int kUndoDeleteLines = 59;

// The bookmark dialog whose object carries the bookmark operations: the main window's, made on demand.
TFormAddBookmark* BookmarkDialog()
{
    if (RFindPanelHost* host = R_GetFindPanelHost())
        return host->AllocateBookmarkDialog();
    return FormAddBookmark;
}

// The hits' starts and sizes, copied so that the walk does not depend on the list while edits change it.
std::vector<RRangeRecord> CopyHits(const RFindRecord& record)
{
    const int count = record.fHits.GetCount();
    std::vector<RRangeRecord> hits;
    hits.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const RRangeRecord* hit = record.fHits.Get(i);
        hits.push_back({hit->start, hit->size, {}, nullptr});
    }
    return hits;
}

} // namespace

int TFormOutputFind::DeleteLines(int mode)
{
    TFormEdit* edit = gEdit;
    if (!edit)
        return -1;
    RLinefeeds* lines = edit->GetLinefeeds();
    RFile* file = edit->GetFile();
    if (!lines || !file || file->CheckReadOnly(1) || !file->CheckCanDeleteBytes(1))
        return -1;
    RFindRecord* record = GetCurrentFindRecord();
    if (!record)
        return -1;
    const std::vector<RRangeRecord> hits = CopyHits(*record);
    if (hits.empty()) {
        R_ShowStatusWarning(QStringLiteral("Could not delete lines. No matches were found."));
        return -1;
    }

    RFindRanges* ranges = GetFindRanges();
    edit->SaveSelection();
    if (ranges) {
        // The grid shows header rows only until the walk ends: a hit row could name a hit that is gone.
        ranges->fSuspendHitRows = 1;
        ranges->BuildFindViews();
        Refresh();
    }
    fDeferRefresh = true;
    edit->SetQueuedInvalidate(true);
    RProgress* progress = RProgress::StartProgress(Rint64(hits.size()));
    if (progress)
        progress->CancelEnabled(true);

    // The walk goes from the last hit to the first, so the hits still to handle never move. Everything from the
    // boundary (line, address) on is handled; in mode 1 the pending run [boundary, runEnd) waits to be deleted
    // so that neighbouring matched lines go in one deletion.
    Rint64 count = 0;
    Rint64 boundary = file->GetSize();
    Rint64 boundaryLine = lines->GetNumLines();
    // After a final linefeed the index lists an empty line at the end of the file: no line to delete or count.
    if (boundaryLine > 0 && lines->GetLineAddress(boundaryLine - 1) == boundary)
        --boundaryLine;
    Rint64 runEndLine = boundaryLine;
    Rint64 runEnd = boundary;
    bool cancelled = false;
    auto erase = [&](Rint64 from, Rint64 to, Rint64 lineCount) {
        if (to > from && file->DeleteBytes(from, to - from, 0) > 0)
            count += lineCount;
    };
    const Rint64 numLines = boundaryLine;
    const Rint64 fileSize = boundary;
    // The line holding a position and its start; the end of the file where the index has no line.
    auto lineAt = [&](Rint64 position, Rint64* line, Rint64* address) {
        *line = lines->GetLineNumber(position);
        *address = *line >= 0 ? lines->GetLineAddress(*line) : -1;
        if (*line < 0 || *address < 0) {
            *line = numLines;
            *address = fileSize;
        }
    };
    for (size_t i = hits.size(); i-- > 0;) {
        const Rint64 hitEnd = hits[i].start + hits[i].size;
        Rint64 first = 0;
        Rint64 firstAddress = 0;
        lineAt(hits[i].start, &first, &firstAddress);
        Rint64 end = 0;
        Rint64 endAddress = 0;
        lineAt(hitEnd, &end, &endAddress);
        if (endAddress < hitEnd && end < numLines) {
            endAddress += lines->GetLineWidth(end, nullptr);
            ++end;
        }
        if (end < boundaryLine) {
            if (mode == 0) {
                erase(endAddress, boundary, boundaryLine - end);
            } else {
                erase(boundary, runEnd, runEndLine - boundaryLine);
                runEndLine = end;
                runEnd = endAddress;
            }
        }
        if (progress) {
            progress->UpdateProgress(1);
            if (progress->cancelState.load() == 1) {
                cancelled = true;
                break;
            }
        }
        boundaryLine = first;
        boundary = firstAddress;
    }
    if (!cancelled) {
        if (mode == 0)
            erase(0, boundary, boundaryLine);
        else
            erase(boundary, runEnd, runEndLine - boundaryLine);
    }
    if (progress)
        progress->PopProgress();
    if (count > 0)
        file->MarkUndoEndRecord(kUndoDeleteLines);

    edit->SetQueuedInvalidate(false);
    fDeferRefresh = false;
    if (ranges) {
        ranges->fSuspendHitRows = 0;
        ranges->BuildFindViews();
    }
    Refresh();
    edit->RestoreSelection();
    R_ShowStatusMessage((cancelled ? QStringLiteral("Cancelled. ") : QString()) +
                        QStringLiteral("Deleted %1 lines.").arg(count));
    return 0;
}

void TFormOutputFind::on_ActionDeleteLinesWithMatches_triggered()
{
    DeleteLines(1);
}

void TFormOutputFind::on_ActionDeleteLinesWithoutMatches_triggered()
{
    DeleteLines(0);
}

void TFormOutputFind::on_ActionBookmarkAllMatches_triggered()
{
    TFormEdit* edit = gEdit;
    RFindRecord* record = GetCurrentFindRecord();
    if (!record || !edit)
        return;
    const std::vector<RRangeRecord> hits = CopyHits(*record);
    if (hits.empty()) {
        R_ShowStatusWarning(QStringLiteral("Could not add bookmarks. No matches were found."));
        return;
    }
    TFormAddBookmark* dialog = BookmarkDialog();
    if (!dialog)
        return;
    edit->SaveSelection();
    RProgress* progress = RProgress::StartProgress(Rint64(hits.size()));
    if (progress)
        progress->CancelEnabled(true);
    const RTextColor color = gTheme ? gTheme->GetBookmarkColor() : RTextColor(-1, -1);
    const int bigEndian = edit->GetEndian();
    Rint64 added = 0;
    bool cancelled = false;
    dialog->BeginBulkAdd(edit);
    for (const RRangeRecord& hit : hits) {
        dialog->AddBookmark(edit, hit.start, QString(), 0, hit.size, bigEndian, color.fore, color.back, 0);
        ++added;
        if (progress) {
            progress->UpdateProgress(1);
            if (progress->cancelState.load() == 1) {
                cancelled = true;
                break;
            }
        }
    }
    dialog->EndBulkAdd();
    if (progress)
        progress->PopProgress();
    edit->RestoreSelection();
    R_ShowStatusMessage((cancelled ? QStringLiteral("Cancelled. ") : QString()) +
                        QStringLiteral("Added %1 bookmarks.").arg(added));
}
