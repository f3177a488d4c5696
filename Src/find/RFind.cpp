// The find engine's object, its scan driver over windows of the range, and Find Next and Find All.

#include "RFind.h"

#include "FormEdit.h"
#include "RFile.h"
#include "RFindAppendHits.h"
#include "RFindFirstHit.h"
#include "RFindRanges.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUtilCore.h"
#include "RUtilText.h"

#include <algorithm>
#include <oniguruma.h>

RFind::RFind(QObject* parent) : QObject(parent)
{
    AllocateFindArray(512);
}

RFind::~RFind()
{
    FreeRegex();
}

int RFind::StartFind(TFormEdit* edit, const RFindOptions& options, const QString& value, const unsigned char* data,
                     int dataLength, int type, int byteOrder, int documentCharSet, Rint64 start, Rint64 size,
                     RFile* file)
{
    fByteOrder = byteOrder;
    fActivity = 0;
    fFindExecuted = 1;
    fWrapped = 0;
    fFindOptions = options;
    fEdit = edit;
    fFile = edit ? edit->GetFile() : file;
    fToleranceValue = R_ToNumber(options.fTolerance);
    // A scan reads each byte once. Disk files are read past the block cache (blocks already in memory are still
    // used): loading a file piece by piece into the cache costs many times the read and pushes out what the views
    // need. Slower sources keep the cache up to the big-file size.
    fUseBlockCache = fFile && !fFile->IsBigFile() && fFile->GetSourceKind() != RFile::kDiskFile ? 1 : 0;
    fSkipTableDirty = 1;
    CalculateSearchRange(start, size);
    CalculateFindBytes(type, value, data, dataLength, byteOrder, documentCharSet);
    fCharSet = CalculateFindCharSet(documentCharSet, fFindType);
    return 0;
}

int RFind::StartReplace(TFormEdit* edit, const RFindOptions& options, const QString& value, const unsigned char* data,
                        int dataLength, int type, const QString& replacement, const unsigned char* replaceData,
                        int replaceLength, int replaceType, int byteOrder, int documentCharSet, Rint64 start,
                        Rint64 size, RFile* file)
{
    StartFind(edit, options, value, data, dataLength, type, byteOrder, documentCharSet, start, size, file);
    fReplaceExecuted = 1;
    CalculateReplaceBytes(replaceType, replacement, replaceData, replaceLength, byteOrder, documentCharSet);
    return 0;
}

void RFind::CalculateSearchRange(Rint64 start, Rint64 size)
{
    if (size != 0 || !fEdit) {
        fRangeStart = start;
        fRangeSize = size;
    } else {
        fRangeStart = 0;
        fRangeSize = fEdit->GetDataSize();
    }
    if (fRangeStart == 0 && fEdit && fEdit->HasTextInterface() && fEdit->GetBOMSize() > 0) {
        fRangeStart = fEdit->GetBOMSize();
        fRangeSize = std::max<Rint64>(0, fRangeSize - fEdit->GetBOMSize());
    }
}

void RFind::EnsureSearchRangeValid()
{
    if (!fEdit)
        return;
    ClampSearchRange(fEdit->GetDataSize());
}

void RFind::ClampSearchRange(Rint64 dataSize)
{
    if (fRangeStart + fRangeSize > dataSize)
        fRangeSize = std::max<Rint64>(0, dataSize - fRangeStart);
}

int RFind::AreSearchStringsRequired(int forFiles) const
{
    if (fWildcardMode || fRegexMode)
        return 1;
    if (!IsFindTypeText(fFindType))
        return 0;
    if (fFindOptions.fMatchCase && !forFiles)
        return fEdit && fEdit->HasTextInterface() ? 1 : 0;
    return 1;
}

int RFind::AboutToDelete(TFormEdit* edit)
{
    fClosingEdit = edit;
    if (edit != fEdit)
        return 0;
    R_Sleep(1000);
    return edit == fEdit ? -1 : 0;
}

int RFind::IsCaseInsensitive() const
{
    return !fFindOptions.fMatchCase && IsFindTypeText(fFindType);
}

void RFind::AllocateFindBuffer(Rint64 size)
{
    if (fBufferSize < size) {
        fBuffer.clear();
        fBuffer.shrink_to_fit();
        fBuffer.resize(size_t(size));
        fBufferSize = size;
    }
}

void RFind::FreeFindBuf()
{
    fBuffer.clear();
    fBuffer.shrink_to_fit();
    fBufferSize = 0;
}

void RFind::TakeFindColor()
{
    if (fFindOptions.fCustomColor)
        fFindColor = fFindOptions.fColor;
    else if (gTheme)
        fFindColor = gTheme->GetFindColor();
}

Rint64 RFind::ReadExpanded(const RFindScanWindow& window, const RFindScanWindow::Frame& frame, int wholeWord,
                           int* leading, int* trailing)
{
    const int w = CharWidth();
    const Rint64 before =
        (fWildcardMode ? fLeadingSpan : 0) + (wholeWord ? w : 0) + (fRegexMode ? fLookBehindLength : 0);
    const Rint64 after =
        (fWildcardMode ? fInnerSpan : 0) + (fRegexMode ? fRegexMatchMargin - fRegexCharWidth : 0) + (wholeWord ? w : 0);
    window.ClampMargins(frame, before, after, leading, trailing);
    const Rint64 wanted = *leading + frame.readSize + *trailing;
    const Rint64 got = fFile->ReadBytes(window.Position() - *leading, wanted, fBuffer.data(), fUseBlockCache);
    return got < wanted ? 0 : frame.readSize;
}

int RFind::UpdateFindRanges(RFindRanges* ranges, Rint64 start, Rint64 size, int direction, int wrapped, QString* text)
{
    const Rint64 n = ranges->GetCurNumRanges();
    if (n == 0) {
        fHitCounter = 0;
        fPendingSize = 0;
    }
    if (fFindOptions.fLimitOccurrences && n >= fFindOptions.fMaxOccurrences && !ranges->fCountOnly) {
        ranges->SetTooManyFound(1);
        return kTooMany;
    }
    int index = -1;
    if (direction > 0) {
        if (wrapped)
            index = fHitCounter++;
    } else if (!wrapped) {
        index = 0;
        ++fHitCounter;
    } else {
        index = fHitCounter;
    }
    ranges->AddRange(start, size, fFindColor, text, index);
    if (fPendingSize == 0) {
        fPendingStart = start;
        fPendingSize = std::max<Rint64>(size, 1);
    } else {
        const Rint64 end = std::max(fPendingStart + fPendingSize, start + size);
        fPendingStart = std::min(fPendingStart, start);
        fPendingSize = end - fPendingStart;
    }
    const Rint64 now = Rint64(R_GetTime());
    if (n == 0 || now - fLastUpdateTime > 1000) {
        emit FindRangesUpdated(fEdit, ranges, fPendingStart, fPendingSize);
        fLastUpdateTime = now;
        fPendingSize = 0;
    }
    return 0;
}

int RFind::Find(int direction, Rint64& position, Rint64 stopPosition, Rint64 rangeStart, Rint64 rangeSize, int& wrapped,
                int* matchLength, RFindRanges* ranges, RProgress* progress)
{
    const int caseInsensitive = IsCaseInsensitive();
    const int wholeWord = fFindOptions.fWholeWord && IsFindTypeText(fFindType) ? fWholeWordFlags : 0;
    const bool floating = fToleranceValue > 0 && (fFindType == kTypeFloat || fFindType == kTypeDouble);
    const int s = fRegexMode ? fRegexCharWidth : 1;
    const bool forwards = direction == 1;
    fWindowSize = std::max(0x10000, 3 * fFindLength);
    RFindScanWindow window(forwards, fFindOptions.fWrap != 0, rangeStart, rangeSize, fFindLength, fWindowSize, s);
    window.Start(position, stopPosition, wrapped);
    position = window.Position();
    if (fFindLength <= 0 || rangeSize < fFindLength || !fFile)
        return kNotFound;
    fRegexSearchError = 0;
    if ((fSkipTableDirty || fSkipTableDirection != (forwards ? 1 : -1)) && !fWildcardMode && !fRegexMode)
        BuildSkipTable(forwards ? 1 : -1);

    Rint64 bufferSize = Rint64(fWindowSize) + 6 + 2 * CharWidth();
    if (fWildcardMode)
        bufferSize += fLeadingSpan + fInnerSpan;
    if (fRegexMode)
        bufferSize += Rint64(fRegexMatchMargin) - fRegexCharWidth + fLookBehindLength;
    AllocateFindBuffer(bufferSize);

    RProgress* ownProgress = nullptr;
    if (!progress && fActivity == 0) {
        ownProgress = RProgress::StartProgress(rangeSize, true, true, fProgressAcrossThreads);
        progress = ownProgress;
    }
    struct PopOnExit
    {
        RProgress* progress;
        ~PopOnExit()
        {
            if (progress)
                progress->PopProgress();
        }
    } popOnExit{ownProgress};
    // Every way out leaves the caller's position and wrap where the window stands.
    struct Report
    {
        const RFindScanWindow& window;
        Rint64& position;
        int& wrapped;
        ~Report()
        {
            position = window.Position();
            wrapped = window.Wrapped();
        }
    };

    const bool margins = fWildcardMode || fRegexMode || wholeWord;
    RFindScanWindow::Frame frame;
    const Report report{window, position, wrapped};
    // A results list takes every hit; without one the scan ends at the first.
    RFindFirstHit firstHit;
    RFindAppendHits appendHits(*this, ranges, window);
    RFindSink& sink = ranges ? static_cast<RFindSink&>(appendHits) : firstHit;
    for (;;) {
        if (!window.Next(&frame))
            return kNotFound;
        const Rint64 at = window.Position();
        int leading = 0;
        int trailing = 0;
        Rint64 got = 0;
        if (margins)
            got = ReadExpanded(window, frame, wholeWord, &leading, &trailing);
        else
            got = fFile->ReadBytes(at, frame.readSize, fBuffer.data(), fUseBlockCache) < frame.readSize
                      ? 0
                      : frame.readSize;
        if (got <= 0) {
            if (at + frame.readSize > fFile->GetSize()) {
                window.MoveTo(window.Stop());
                return kNotFound;
            }
            fLastReadError = at;
            return kReadError;
        }

        MatchWindow match;
        match.first = frame.first;
        match.last = frame.last;
        match.direction = forwards ? 1 : -1;
        match.readSize = int(frame.readSize);
        match.leading = leading;
        match.trailing = trailing;
        match.position = at;
        match.caseInsensitive = caseInsensitive;
        match.wholeWordFlags = wholeWord;
        match.length = fFindLength;
        int offset = -1;
        if (fWildcardMode)
            offset = FindWildcards(match, sink);
        else if (fRegexMode)
            offset = FindRegEx(match, sink);
        else if (wholeWord || caseInsensitive)
            offset = FindChar(match, sink);
        else if (floating)
            offset = FindFloat(match, sink);
        else
            offset = FindNormal(match, sink);
        if (offset == kTooMany || offset == kRegexFailed)
            return offset;
        if (offset >= 0) {
            window.MoveTo(at + offset);
            if (matchLength)
                *matchLength = match.length;
            return window.WrappedHere() ? kFoundWrapped : kFound;
        }

        window.Advance(frame, match.overshoot);
        if (progress) {
            progress->UpdateProgress(std::max<Rint64>(0, frame.readSize - fFindLength));
            if (progress->ProgressCancelled())
                return kCancelled;
        }
        fFile->CheckQueuedInvalidate();
        if (fActivity >= 2)
            ShowFindInFilesFilename(fFilesSeen, 0);
        if (window.AtStop())
            return kNotFound;
    }
}

void RFind::SetLastFind(const QString& text, int type)
{
    fFindExecuted = 1;
    fFindText = text;
    fFindType = type;
}

void RFind::TakeLastValues(const RFind& prepared, bool replace)
{
    SetLastFind(prepared.fFindText, prepared.fFindType);
    if (!replace)
        return;
    fReplaceExecuted = 1;
    fReplaceText = prepared.fReplaceText;
    fReplaceType = prepared.fReplaceType;
}

int RFind::FindNext(int direction, Rint64& position, Rint64& size)
{
    fWrapped = 0;
    const Rint64 startPosition = position;
    const Rint64 startSize = size;
    const int s = fRegexMode ? fRegexCharWidth : 1;
    int length = 0;
    int result = Find(direction, position, startPosition, fRangeStart, fRangeSize, fWrapped, &length, nullptr, nullptr);
    if (result >= 0 && position == startPosition && length == startSize) {
        position = startPosition + (direction == 1 ? s : -s);
        result = Find(direction, position, startPosition, fRangeStart, fRangeSize, fWrapped, &length, nullptr, nullptr);
        if (result == kNotFound || (result >= 0 && position == startPosition)) {
            position = startPosition;
            size = startSize;
            FreeFindBuf();
            return fFindOptions.fWrap ? kFoundWrapped : kOnlySelection;
        }
    }
    if (result >= 0)
        size = length;
    FreeFindBuf();
    return result;
}

int RFind::FindAll(RFindRanges* ranges, Rint64 startPosition)
{
    if (!ranges)
        return kNotFound;
    fActivity = 0;
    fLastUpdateTime = Rint64(R_GetTime());
    if (ranges->fReplaceResults) {
        ranges->Clear();
        ranges->fReplaceResults = 0;
    }
    TakeFindColor();
    if (!fFindOptions.fMultipleRanges)
        ranges->Clear();
    ranges->AddFindRecord(0, fFile ? fFile->GetName() : QString(), fFindText,
                          fEdit ? fEdit->GetDataSize() : (fFile ? fFile->GetSize() : 0), AreSearchStringsRequired(0),
                          QString(), 0, fCharSet, fByteOrder, fFindType);
    if (fFindOptions.fMultipleRanges)
        ranges->BuildFindViews();
    startPosition = std::max(startPosition, fRangeStart);
    fWrapped = 0;
    fHitCounter = 0;
    fPendingSize = 0;
    const int result = Find(fFindOptions.fDirection, startPosition, startPosition, fRangeStart, fRangeSize, fWrapped,
                            nullptr, ranges, nullptr);
    if (fPendingSize > 0) {
        emit FindRangesUpdated(fEdit, ranges, fPendingStart, fPendingSize);
        fPendingSize = 0;
    }
    FreeFindBuf();
    if (result == kTooMany || result == kReadError || result == kRegexFailed) {
        ranges->BuildFindViews();
        return result;
    }
    const bool hits = ranges->fCountOnly ? ranges->fCountCurrent > 0 : ranges->GetCurNumRanges() > 0;
    if (hits) {
        ranges->BuildFindViews();
        return result == kCancelled ? kCancelled : kFound;
    }
    ranges->DeleteFindRecord(0);
    ranges->BuildFindViews();
    return result == kCancelled ? kCancelled : kNotFound;
}

void RFind::FreeRegex()
{
    if (fRegex) {
        onig_free(fRegex);
        fRegex = nullptr;
    }
    if (fMatchParam) {
        onig_free_match_param(fMatchParam);
        fMatchParam = nullptr;
    }
    if (fRegion) {
        onig_region_free(fRegion, 1);
        fRegion = nullptr;
    }
}
