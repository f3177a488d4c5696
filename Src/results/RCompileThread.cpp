#include "RCompileThread.h"

#include "RCompile.h"
#include "RCompileConnect.h"
#include "RCompileConnectBase.h"
#include "RProgress.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

RCompileThread::RCompileThread(QObject* parent)
    : RThread(parent), base(std::make_unique<RCompileConnectBase>()),
      connect(std::make_unique<RCompileConnect>(base.get(), this))
{
    base->connect = connect.get();
    setStackSize(kStackSize);
}

RCompileThread::~RCompileThread()
{
    Stop();
    wait();
}

void RCompileThread::run()
{
    if (compile)
        compile->Start();
    runEnded.store(true, std::memory_order_release);
}

bool RCompileThread::Stop(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (isRunning()) {
        // Stored again each time: a run that starts its progress meanwhile resets the state.
        if (RProgress* progress = GetProgress())
            progress->cancelState.store(1);
        connect->CancelPending();
        if (deadline.hasExpired())
            break;
        // The run may wait on a document call carried over to this thread; waiting without turning events would
        // deadlock.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        wait(QDeadlineTimer(1));
    }
    return !isRunning();
}
