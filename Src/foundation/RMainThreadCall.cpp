#include "RMainThreadCall.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

// A filed call: either a waiting caller's entry or a posted task of its own.
struct RMainThreadCall::Job
{
    Entry* waiter = nullptr;
    std::function<void()> task;
    QPointer<QObject> context;
    bool hasContext = false;
};

struct RMainThreadCall::Queue
{
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<Job> jobs;
};

bool RMainThreadCall::InMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

RMainThreadCall::Queue& RMainThreadCall::Calls()
{
    static Queue queue;
    return queue;
}

// Made while static objects are constructed, on the main thread, before any worker can post to it: a receiver made
// lazily by a worker would reach the main thread through Qt's queue alone. Never destroyed.
RMainThreadCall* const RMainThreadCall::sReceiver = new RMainThreadCall;

void RMainThreadCall::Enqueue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(Calls().mutex);
        Calls().jobs.push_back(std::move(job));
    }
    // The wake-up only says "look at the queue"; RunPending may already have taken the job by then.
    QMetaObject::invokeMethod(sReceiver, "Wake", Qt::QueuedConnection);
}

bool RMainThreadCall::Submit(QObject* context, Entry& entry)
{
    if (InMainThread()) {
        entry.run(entry.task);
        return true;
    }
    Job job;
    job.waiter = &entry;
    job.context = context;
    job.hasContext = context != nullptr;
    Enqueue(std::move(job));
    std::unique_lock<std::mutex> lock(Calls().mutex);
    Calls().finished.wait(lock, [&entry] { return entry.done; });
    return entry.ran;
}

void RMainThreadCall::Post(QObject* context, std::function<void()> task)
{
    if (InMainThread()) {
        task();
        return;
    }
    Job job;
    job.task = std::move(task);
    job.context = context;
    job.hasContext = context != nullptr;
    Enqueue(std::move(job));
}

int RMainThreadCall::RunPending()
{
    Queue& queue = Calls();
    int count = 0;
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.jobs.empty())
                return count;
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
        }
        ++count;
        const bool alive = !job.hasContext || job.context;
        if (!job.waiter) {
            if (alive)
                job.task();
            continue;
        }
        // Marks the entry done even if the task throws, so that its caller never waits forever. Once done is set
        // and the lock released, the entry may be gone.
        struct Finish
        {
            Queue& queue;
            Entry* entry;
            bool ran;
            ~Finish()
            {
                {
                    std::lock_guard<std::mutex> lock(queue.mutex);
                    entry->ran = ran;
                    entry->done = true;
                }
                queue.finished.notify_all();
            }
        } finish{queue, job.waiter, alive};
        if (alive)
            job.waiter->run(job.waiter->task);
    }
}

int RMainThreadCall::Pending()
{
    std::lock_guard<std::mutex> lock(Calls().mutex);
    return int(Calls().jobs.size());
}

void RMainThreadCall::Wake()
{
    RunPending();
}
