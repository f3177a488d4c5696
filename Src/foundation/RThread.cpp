#include "RThread.h"

#include "RProgress.h"

RThread::RThread(QObject* parent) : QThread(parent), progress(std::make_unique<RProgress>(0))
{
    progress->ConnectToMainWindow();
    // The join inside the toolkit is invisible to the race checker: the end of each run, released on the worker
    // and acquired as the object goes, orders the run's last writes (to its progress object among them) before
    // the destruction.
    connect(
        this, &QThread::finished, this, [this] { fEnds.fetch_add(1, std::memory_order_release); },
        Qt::DirectConnection);
}

RThread::~RThread()
{
    fEnds.load(std::memory_order_acquire);
}
