#pragma once

#include "RDocumentFindThread.h"
#include "RFind.h"
#include "RThread.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class RFindRanges;
class RTemplateView;
class TFormEdit;

// Runs one find, replace or find-in-files request on a worker thread, so the window stays responsive while large
// files are searched. Every document has one (made on first use); the find bar has one more for find in files.
//
// Threads: StartFind, StartReplace, StartFindInFiles, CancelFind, AboutToDelete and the accessors are called on the
// main thread; run executes the request on the worker. The work lock (fWorkHeld) is taken on the main thread when a
// request is prepared and given back by the worker once run has sent its end signal, so the request fields below
// are written only while the main thread holds it and read by run alone. A main-thread wait for it keeps running
// the worker's blocking main-thread calls (the document's upkeep after each replacement), or the two would wait on
// each other.
class RThreadFind : public RThread, public RDocumentFindThread
{
    Q_OBJECT

public:
    enum : int
    {
        kFindAll = 0,
        kFindNext = 1,
        kFindVariableName = 2,
        kFindVariableValue = 3,
        kFindVariableComment = 4,
        kReplaceAll = 5,
        kReplaceNext = 6,
        kFindInFiles = 7,
        kReplaceInFiles = 8
    };

    explicit RThreadFind(QObject* parent = nullptr);
    // Cancels and waits for a running request.
    ~RThreadFind() override;

    // Cancel a running request and wait for it, take the work lock and prepare the engine. The result of the
    // engine's preparation; start the thread afterwards. mirror, when given, is the engine later Find Next
    // commands use: it learns that a search ran and with what.
    int StartFind(int op, int direction, Rint64 position, Rint64 size, int incremental, RFind* mirror,
                  TFormEdit* document, const RFindOptions& options, const QString& value, const unsigned char* data,
                  int dataLength, int type, int byteOrder, int charSet, Rint64 rangeStart, Rint64 rangeSize,
                  int counting);
    int StartReplace(int op, int direction, Rint64 position, Rint64 size, RFind* mirror, TFormEdit* document,
                     const RFindOptions& options, const QString& value, const unsigned char* data, int dataLength,
                     int type, const QString& replacement, const unsigned char* replaceData, int replaceLength,
                     int replaceType, int byteOrder, int charSet, Rint64 rangeStart, Rint64 rangeSize);
    // After StartFind or StartReplace of kind 7 or 8: the list and the place (a folder or a special place).
    int StartFindInFiles(RFindRanges* results, const QString& directory, const QString& mask);

    int CancelFind(int wait, int showCancelled, int notify) override;
    RProgress* GetProgress() const override { return RThread::GetProgress(); }
    int AboutToDelete(TFormEdit* document) override;

    QString GetFindLastValue() const { return fEngine->GetLastFindText(); }
    int GetFindLastType() const { return fEngine->GetLastFindType(); }
    QString GetReplaceLastValue() const { return fEngine->GetLastReplaceText(); }
    int GetReplaceLastType() const { return fEngine->GetLastReplaceType(); }
    QString GetRegExCaptureInvalid() const { return fEngine->GetInvalidCapture(); }
    const RFindOptions& GetOptions() const { return fEngine->fFindOptions; }
    int GetFindExecuted() const { return fEngine->IsFindExecuted(); }
    int GetReplaceExecuted() const { return fEngine->IsReplaceExecuted(); }
    int FindSpecialFindPlace(const QString& text) const { return RFind::FindSpecialFindPlace(text); }
    RFind* GetEngine() const { return fEngine.get(); }
    int GetOperation() const { return fRequest.operation; }
    int GetIncremental() const { return fIncremental.load(); }
    int GetCounting() const { return fRequest.counting; }

signals:
    void onFindFinished(TFormEdit* edit, int op, int result, int incremental, int counting,
                        const QString& lastFindValue, Rint64 start, Rint64 size, Rint64 lastErrorReadPos);

protected:
    void run() override;

private:
    void TakeWorkLock();
    void GiveBackWorkLock();
    // One request as the main thread hands it over: written while it holds the work lock, then read by run alone.
    struct Request
    {
        int operation = 0;
        int direction = 0;
        Rint64 position = 0;
        Rint64 size = 0;
        TFormEdit* document = nullptr;
        // Find in files: the list, the folder or special place, and the file masks.
        RFindRanges* results = nullptr;
        QString directory;
        QString mask;
        // The list a document's Find All or Replace All fills, made on the main thread while the request is
        // prepared.
        RFindRanges* documentRanges = nullptr;
        RTemplateView* templateView = nullptr;
        int counting = 0;
    };

    // Waits for the last run to leave and marks a request pending; then the request is built and handed over.
    void Begin();
    static Request NewRequest(int op, int direction, Rint64 position, Rint64 size, TFormEdit* document);
    void HandOver(Request request);
    int RunRequest();

    // Guards fWorkHeld and fPending. A standard mutex rather than the toolkit's, so that the thread sanitizer sees
    // the hand-over.
    std::mutex fStateLock;
    std::condition_variable fStateChanged;
    bool fWorkHeld = false;
    // Prepared and not yet picked up by run. Picking up and dropping (a cancel of a request that was never started
    // gives its lock back) both happen under fStateLock, so a request is either run or dropped, never both.
    bool fPending = false;
    std::unique_ptr<RFind> fEngine;
    Request fRequest;
    // Written by a canceller while run may read it. fCancelled outlives the progress object's mark, which the first
    // progress a request starts clears.
    std::atomic<int> fNotifyCancelled{1};
    std::atomic<int> fCancelled{0};
    std::atomic<int> fIncremental{0};
};

// The find engine's maker of documents' find threads, for R_SetDocumentFindThreadMaker.
RDocumentFindThread* R_NewThreadFind(TFormEdit* document);
