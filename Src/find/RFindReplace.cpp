// Replace Next and Replace All: the document changes as undoable edits, Replace All as one undo step.

#include "FormEdit.h"
#include "RFile.h"
#include "RFind.h"
#include "RFindRanges.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RUndoStack.h"
#include "RUtilCore.h"

#include <algorithm>
#include <mutex>

int RFind::ReplaceData(int undoMark, Rint64 position, Rint64& stopPosition, int direction, int matchLength,
                       int& newLength, RFindRanges* ranges, int* errorFlags)
{
    std::vector<unsigned char>& bytes = fCaptureReplace ? fExpandedReplace : fReplaceBytes;
    newLength = fCaptureReplace ? fExpandedLength : fReplaceLength;
    if ((fWildcardMode || fRegexMode) && fFindOptions.fPadWithZeros && newLength < matchLength) {
        if (bytes.size() < size_t(matchLength))
            bytes.resize(size_t(matchLength) + 256);
        std::fill(bytes.begin() + newLength, bytes.begin() + matchLength, 0);
        newLength = matchLength;
    }
    int lockId = 0;
    if (!fFile || fFile->IsReadOnly() || fFile->AreEditsLockedForOperation(&lockId))
        return kLocked;
    int undoType = kUndoReplaceChange;
    if (newLength == matchLength) {
        if (matchLength > 0 && fFile->ChangeBytes(position, matchLength, bytes.data(), 0, undoMark) <= 0)
            return kLocked;
    } else {
        if (!fFile->CanInsertBytes())
            return kSizeFixed;
        if (newLength > 0) {
            // Recorded as part of the replacement, so that its undo restores the matched bytes.
            if (matchLength > 0 && fFile->DeleteBytes(position, matchLength, 0) <= 0)
                return kLocked;
            if (fFile->InsertBytes(position, newLength, bytes.data(), 0, undoMark) <= 0)
                return kLocked;
            undoType = kUndoReplaceInsert;
        } else {
            if (ranges)
                ranges->fKeepEmptyHits = 1;
            const Rint64 deleted = fFile->DeleteBytes(position, matchLength, undoMark);
            if (ranges)
                ranges->fKeepEmptyHits = 0;
            if (deleted <= 0)
                return kLocked;
            undoType = kUndoReplaceDelete;
        }
        if (position < stopPosition)
            stopPosition += newLength - matchLength;
        fRangeSize += newLength - matchLength;
    }
    if (RUndoStack* undo = fFile->GetUndoStack()) {
        // A replacement may run on a script's thread; the Edit menu reads the step's type under the byte lock.
        std::lock_guard lock(fFile->GetByteLock());
        undo->SetUndoType(undoType);
    }
    if (ranges && UpdateFindRanges(ranges, position, newLength, direction, fWrapped) == kTooMany && errorFlags)
        *errorFlags |= 1;
    return 0;
}

int RFind::ReplaceNext(int direction, Rint64& position, Rint64& size)
{
    const Rint64 selection = position;
    const Rint64 selectionSize = size;
    Rint64 stopPosition = position;
    fWrapped = 0;
    int length = 0;
    int result = Find(direction, position, stopPosition, fRangeStart, fRangeSize, fWrapped, &length, nullptr, nullptr);
    if (result < 0) {
        FreeFindBuf();
        return result;
    }
    if (position != selection || length != selectionSize) {
        size = length;
        FreeFindBuf();
        return result;
    }
    int newLength = 0;
    result = ReplaceData(1, position, stopPosition, direction, length, newLength, nullptr, nullptr);
    if (result < 0) {
        FreeFindBuf();
        return result;
    }
    const Rint64 replaced = position;
    position = direction == 1 ? replaced + newLength : replaced - 1;
    const int wasWrapped = fWrapped;
    result = Find(direction, position, stopPosition, fRangeStart, fRangeSize, fWrapped, &length, nullptr, nullptr);
    FreeFindBuf();
    if (result < 0 || (direction == 1 && position == replaced && !wasWrapped && fWrapped)) {
        position = replaced;
        size = newLength;
        return kReplacedLast;
    }
    size = length;
    return result == kFoundWrapped || (fWrapped && !wasWrapped) ? kFoundWrapped : kReplacedFoundNext;
}

Rint64 RFind::ReplaceAll(RFindRanges* ranges, Rint64& position, Rint64& size, int keepResults, int* errorFlags)
{
    const int activity = fActivity;
    fWrapped = 0;
    Rint64 stopPosition = position;
    RLinefeeds* lines = fEdit ? fEdit->GetLinefeeds() : nullptr;
    if (fFile)
        fFile->SetQueuedInvalidate(true);
    bool recordAdded = false;
    if (ranges && !keepResults) {
        ranges->Clear();
        ranges->fReplaceResults = 1;
        TakeFindColor();
        ranges->AddFindRecord(0, fFile ? fFile->GetName() : QString(), fFindText, fFile ? fFile->GetSize() : 0,
                              AreSearchStringsRequired(0), fReplaceText, 0, fCharSet, fByteOrder, fFindType);
        recordAdded = true;
        if (fEdit) {
            fEdit->SetDirty(true);
            emit fEdit->onInvalidateAll(0);
        }
    }
    fActivity = 1;
    fLastUpdateTime = Rint64(R_GetTime());
    RProgress* progress = RProgress::StartProgress(fRangeSize, true, true, fProgressAcrossThreads);
    Rint64 baseline = progress ? progress->position.load() : 0;

    Rint64 count = 0;
    bool failed = false;
    position = std::max(position, fRangeStart);
    stopPosition = std::max(stopPosition, fRangeStart);
    int length = 0;
    int newLength = 0;
    int result = Find(fFindOptions.fDirection, position, stopPosition, fRangeStart, fRangeSize, fWrapped, &length,
                      nullptr, progress);
    const bool forwards = fFindOptions.fDirection == 1;
    while (result >= 0) {
        newLength = 0;
        if (length > 0 || fReplaceLength > 0 || (fCaptureReplace && fExpandedLength > 0)) {
            if (ReplaceData(0, position, stopPosition, fFindOptions.fDirection, length, newLength, ranges, errorFlags) <
                0) {
                failed = true;
                break;
            }
            ++count;
        }
        if (progress) {
            const Rint64 moved = progress->position.load() - baseline;
            const Rint64 covered = forwards ? length + newLength : 1;
            if (covered - moved > 0)
                progress->UpdateProgress(covered - moved);
            if (progress->ProgressCancelled()) {
                result = kCancelled;
                size = newLength;
                break;
            }
        }
        size = newLength;
        const Rint64 replaced = position;
        if (!forwards)
            position = replaced - 1;
        else
            // After an empty match the next search starts one character on, or the same empty match (a "$"
            // before the text just inserted) would be found again for ever.
            position = replaced + newLength + (length == 0 ? (fRegexMode ? fRegexCharWidth : 1) : 0);
        if (forwards && fRegexHasDollar && fRegexMode && lines) {
            Rint64 breakStart = 0;
            int breakWidth = 0;
            if (lines->GetEndOfLine(position, &breakStart, &breakWidth) >= 0 && breakWidth > 0 &&
                position >= breakStart && position < breakStart + breakWidth)
                position = breakStart + breakWidth;
        }
        if (progress)
            baseline = progress->position.load();
        if ((forwards && fWrapped && position >= stopPosition) || (!forwards && fWrapped && position <= stopPosition)) {
            position = replaced;
            break;
        }
        result = Find(fFindOptions.fDirection, position, stopPosition, fRangeStart, fRangeSize, fWrapped, &length,
                      nullptr, progress);
        if (result < 0) {
            if (result == kNotFound)
                position = replaced;
            break;
        }
    }

    if (progress)
        progress->PopProgress();
    fActivity = activity;
    if (count > 0 && fFile)
        fFile->MarkUndoEndRecord(-1);
    if (fFile)
        fFile->SetQueuedInvalidate(false);
    if (recordAdded)
        ranges->BuildFindViews();
    FreeFindBuf();
    if (failed)
        return kNotFound;
    if (count > 0)
        return count;
    return result;
}
