#include "RCompileConnect.h"

#include <QCoreApplication>
#include <QThread>

RCompileConnect::RCompileConnect(QObject* parent) : QObject(parent) {}

void RCompileConnect::WaitForSlot()
{
    std::unique_lock<std::mutex> lock(mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        // The slot ran directly inside the emit; its FinishSlot must not satisfy a later wait.
        pending = 0;
        return;
    }
    finished.wait(lock, [this] { return pending > 0; });
    --pending;
}

void RCompileConnect::FinishSlot()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++pending;
    }
    finished.notify_all();
}
