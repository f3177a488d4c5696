#include "RThreadWorker.h"

#include "FormEdit.h"
#include "RProgress.h"
#include "RSort.h"

namespace {

QPointer<QObject> sFinishedReceiver;
RThreadWorker::FinishedHandler sFinishedHandler = nullptr;

} // namespace

void RThreadWorker::SetFinishedReceiver(QObject* receiver, FinishedHandler handler)
{
    sFinishedReceiver = receiver;
    sFinishedHandler = receiver ? handler : nullptr;
}

RThreadWorker::RThreadWorker(TFormEdit* document) : fDocument(document) {}

RThreadWorker::~RThreadWorker() = default;

void RThreadWorker::Cancel()
{
    if (RProgress* progress = GetProgress())
        progress->cancelState.store(1);
}

void RThreadWorker::StartSort(const TSortOptions& options)
{
    fKind = kKindSort;
    fSort = std::make_unique<RSort>(fDocument, options);
    if (QObject* receiver = sFinishedReceiver.data()) {
        const FinishedHandler handler = sFinishedHandler;
        connect(
            fSort.get(), &RSort::onSortFinished, receiver,
            [receiver, handler](int kind, int result) {
                if (handler)
                    handler(receiver, kind, result);
            },
            Qt::QueuedConnection);
    }
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start(QThread::InheritPriority);
}

void RThreadWorker::run()
{
    if (fKind == kKindSort && fSort)
        fSort->Sort(0, 0, 0);
    // Last touch of the document: after this the main thread may close it.
    fDocument->RemoveWorkerThread(this);
}
