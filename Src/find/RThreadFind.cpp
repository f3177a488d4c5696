#include "RThreadFind.h"

#include "FormEdit.h"
#include "FormVariables.h"
#include "RFindRanges.h"
#include "RMainThreadCall.h"
#include "RProgress.h"
#include "RTemplateGrid.h"
#include "RTemplateView.h"

#include <chrono>

RThreadFind::RThreadFind(QObject* parent) : RThread(parent), fEngine(std::make_unique<RFind>())
{
    fEngine->SetProgressAcrossThreads(1);
}

RThreadFind::~RThreadFind()
{
    CancelFind(1, 0, 0);
    wait();
}

void RThreadFind::TakeWorkLock()
{
    std::unique_lock<std::mutex> lock(fStateLock);
    if (!RMainThreadCall::InMainThread()) {
        fStateChanged.wait(lock, [this] { return !fWorkHeld; });
        fWorkHeld = true;
        return;
    }
    // The worker may be inside a blocking main-thread call: run those while waiting.
    while (!fStateChanged.wait_for(lock, std::chrono::milliseconds(5), [this] { return !fWorkHeld; })) {
        lock.unlock();
        RMainThreadCall::RunPending();
        lock.lock();
    }
    fWorkHeld = true;
}

void RThreadFind::GiveBackWorkLock()
{
    std::lock_guard<std::mutex> lock(fStateLock);
    fWorkHeld = false;
    fStateChanged.notify_all();
}

void RThreadFind::Begin()
{
    // A request that has just given the lock back may still be leaving run.
    wait();
    // The mark of the request just cancelled must not end this one.
    GetProgress()->cancelState = 0;
    fCancelled = 0;
    {
        std::lock_guard<std::mutex> lock(fStateLock);
        fPending = true;
    }
    fNotifyCancelled = 1;
}

RThreadFind::Request RThreadFind::NewRequest(int op, int direction, Rint64 position, Rint64 size, TFormEdit* document)
{
    Request request;
    request.operation = op;
    request.direction = direction;
    request.position = position;
    request.size = size;
    request.document = document;
    return request;
}

void RThreadFind::HandOver(Request request)
{
    // Find in files names its list and place after the engine is prepared (StartFindInFiles).
    request.results = fRequest.results;
    request.directory = fRequest.directory;
    request.mask = fRequest.mask;
    fRequest = std::move(request);
}

int RThreadFind::StartFind(int op, int direction, Rint64 position, Rint64 size, int incremental, RFind* mirror,
                           TFormEdit* document, const RFindOptions& options, const QString& value,
                           const unsigned char* data, int dataLength, int type, int byteOrder, int charSet,
                           Rint64 rangeStart, Rint64 rangeSize, int counting)
{
    CancelFind(1, 0, 1);
    TakeWorkLock();
    GetProgress()->statusBar = incremental ? 0 : 1;
    Begin();
    Request request = NewRequest(op, direction, position, size, document);
    request.counting = counting;
    fIncremental = incremental;
    const int result =
        fEngine->StartFind(document, options, value, data, dataLength, type, byteOrder, charSet, rangeStart, rangeSize);
    if (document && op == kFindAll) {
        request.documentRanges = counting ? document->CreateFindCountRanges() : document->CreateFindRanges();
        request.documentRanges->fResultsShown = 0;
        request.documentRanges->fCountOnly = counting;
    }
    if (document && op >= kFindVariableName && op <= kFindVariableComment) {
        // The search runs in the grid that shows the results: the document's own, else the Variables panel's.
        if (FormVariables && document == gEdit &&
            FormVariables->DetermineWhichTemplateGrid(0) == TFormVariables::kPanelGrid)
            request.templateView = FormVariables->GetGrid();
        else if (document->GetGrid())
            request.templateView = dynamic_cast<RTemplateView*>(document->GetGrid()->GetView());
    }
    HandOver(std::move(request));
    if (mirror)
        mirror->TakeLastValues(*fEngine, false);
    return result;
}

int RThreadFind::StartReplace(int op, int direction, Rint64 position, Rint64 size, RFind* mirror, TFormEdit* document,
                              const RFindOptions& options, const QString& value, const unsigned char* data,
                              int dataLength, int type, const QString& replacement, const unsigned char* replaceData,
                              int replaceLength, int replaceType, int byteOrder, int charSet, Rint64 rangeStart,
                              Rint64 rangeSize)
{
    CancelFind(1, 0, 1);
    TakeWorkLock();
    GetProgress()->statusBar = 1;
    Begin();
    Request request = NewRequest(op, direction, position, size, document);
    fIncremental = 0;
    const int result = fEngine->StartReplace(document, options, value, data, dataLength, type, replacement, replaceData,
                                             replaceLength, replaceType, byteOrder, charSet, rangeStart, rangeSize);
    if (document && op == kReplaceAll && options.fShowAllReplacements) {
        request.documentRanges = document->CreateFindRanges();
        request.documentRanges->fResultsShown = 0;
    }
    HandOver(std::move(request));
    if (mirror)
        mirror->TakeLastValues(*fEngine, true);
    return result;
}

int RThreadFind::StartFindInFiles(RFindRanges* results, const QString& directory, const QString& mask)
{
    if (results)
        results->fResultsShown = 0;
    fRequest.results = results;
    fRequest.directory = directory;
    fRequest.mask = mask;
    return 0;
}

int RThreadFind::CancelFind(int wait, int showCancelled, int notify)
{
    RProgress* progress = GetProgress();
    fCancelled = 1;
    progress->cancelState = 1;
    progress->showCancelledMessage = showCancelled;
    fNotifyCancelled = notify;
    {
        // A request that was prepared and never started would hold the lock for ever: drop it. One that was
        // started runs (and, cancelled, ends at once); run picks it up under the same lock.
        std::lock_guard<std::mutex> lock(fStateLock);
        if (fPending && !isRunning()) {
            fPending = false;
            fWorkHeld = false;
            fStateChanged.notify_all();
        }
    }
    if (wait) {
        TakeWorkLock();
        progress->showCancelledMessage = 1;
        GiveBackWorkLock();
    }
    return 0;
}

int RThreadFind::AboutToDelete(TFormEdit* document)
{
    return fEngine->AboutToDelete(document);
}

int RThreadFind::RunRequest()
{
    RFind& engine = *fEngine;
    Request& request = fRequest;
    switch (request.operation) {
    case kFindAll:
        return request.documentRanges ? engine.FindAll(request.documentRanges, request.position) : RFind::kNotFound;
    case kFindNext:
        return engine.FindNext(request.direction, request.position, request.size);
    case kFindVariableName:
    case kFindVariableValue:
    case kFindVariableComment: {
        if (!request.templateView)
            return RFind::kNotFound;
        RTemplateSearchOptions options;
        options.matchCase = engine.fFindOptions.fMatchCase;
        options.wholeWord = engine.fFindOptions.fWholeWord;
        options.wrap = engine.fFindOptions.fWrap;
        const int kind = RFind::kTypeName + request.operation - kFindVariableName;
        const int result = request.templateView->FindVariable(kind, engine.GetLastFindText(), &options,
                                                              request.direction, 0, request.counting);
        return result == RFind::kOnlySelection && !request.counting ? RFind::kFoundWrapped : result;
    }
    case kReplaceAll: {
        const Rint64 replaced = engine.ReplaceAll(request.documentRanges, request.position, request.size, 0, nullptr);
        return int(std::clamp<Rint64>(replaced, INT_MIN, INT_MAX));
    }
    case kReplaceNext:
        return engine.ReplaceNext(request.direction, request.position, request.size);
    case kFindInFiles:
    case kReplaceInFiles:
        return request.results ? engine.FindInFiles(request.results, request.directory, request.mask,
                                                    request.operation == kReplaceInFiles)
                               : RFind::kNotFound;
    default:
        return 0;
    }
}

void RThreadFind::run()
{
    {
        std::lock_guard<std::mutex> lock(fStateLock);
        // Dropped by a cancel before it was started: its lock is already given back.
        if (!fPending)
            return;
        fPending = false;
    }
    RProgress* progress = GetProgress();
    // The request's own progress: the engine's nest inside it, so a cancel that came before they start stays.
    progress->PushProgress(0, true, true, true);
    if (fCancelled.load())
        progress->cancelState = 1;
    const int result = RunRequest();
    progress->PopProgress();
    if (!(fCancelled.load() && !fNotifyCancelled.load()))
        emit onFindFinished(fRequest.document, fRequest.operation, result, fIncremental.load(), fRequest.counting,
                            fEngine->GetLastFindText(), fRequest.position, fRequest.size, fEngine->GetLastReadError());
    fIncremental = 0;
    // Last: the next request may rewrite the request the end signal was made of.
    GiveBackWorkLock();
}

RDocumentFindThread* R_NewThreadFind(TFormEdit* document)
{
    (void)document;
    return new RThreadFind();
}
