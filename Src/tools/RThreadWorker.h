#pragma once

#include "RDocumentWorker.h"
#include "RThread.h"

#include <QPointer>
#include <memory>

class RSort;
class TFormEdit;

// The worker thread that runs a sort for one document window so that the window stays responsive. Made on the
// main thread by the document (through the result factory), it leaves the document's list on its own thread when
// its run ends and is deleted on the main thread once the thread has finished; its job goes with it.
class RThreadWorker : public RThread, public RDocumentWorker
{
    Q_OBJECT

public:
    explicit RThreadWorker(TFormEdit* document);
    ~RThreadWorker() override;

    int GetKind() const override { return fKind; }
    void Cancel() override;
    RProgress* GetProgress() const override { return RThread::GetProgress(); }
    void StartSort(const TSortOptions& options) override;

    RSort* GetSort() const { return fSort.get(); }

    // Main thread, at start-up: where every sort's end is reported, queued onto receiver's thread. A null receiver
    // removes it.
    using FinishedHandler = void (*)(QObject* receiver, int kind, int result);
    static void SetFinishedReceiver(QObject* receiver, FinishedHandler handler);

protected:
    void run() override;

private:
    TFormEdit* fDocument;
    int fKind = kKindNone;
    std::unique_ptr<RSort> fSort;
};
