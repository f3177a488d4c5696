#pragma once

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

// The request queue of a work-queue thread: each item at most once, the newest last and served first. An item is
// marked current under the queue's mutex when it is taken, so Remove waits for an item taken but not yet started.
// Standard primitives: ThreadSanitizer follows them through every wait.
template <class T> class RWorkQueue
{
public:
    // Queues item as the newest; true when the thread must be started (no run is serving the queue).
    bool Push(T* item)
    {
        std::lock_guard lock(fMutex);
        auto found = std::find(fItems.begin(), fItems.end(), item);
        if (found == fItems.end()) {
            fItems.push_back(item);
        } else if (found + 1 != fItems.end()) {
            fItems.erase(found);
            fItems.push_back(item);
        }
        const bool begin = !fServing;
        fServing = true;
        return begin;
    }
    // Drops item from the queue and waits while it is being processed; an item removed while processed is not put
    // back by Take.
    void Remove(T* item)
    {
        std::unique_lock lock(fMutex);
        fItems.erase(std::remove(fItems.begin(), fItems.end(), item), fItems.end());
        if (fCurrent == item)
            fCurrentRemoved = true;
        fIdle.wait(lock, [&] { return fCurrent != item; });
    }
    // The newest item, now current; null when the queue is empty, which ends the run (checked under the mutex, so
    // that a request queued after it starts a new run). With again, the item processed last goes back as the oldest,
    // unless it was removed or queued anew meanwhile: decided under the mutex, so that Remove never races it.
    T* Take(bool again = false)
    {
        std::lock_guard lock(fMutex);
        if (again && fCurrent && !fCurrentRemoved && std::find(fItems.begin(), fItems.end(), fCurrent) == fItems.end())
            fItems.insert(fItems.begin(), fCurrent);
        fCurrent = nullptr;
        fCurrentRemoved = false;
        fIdle.notify_all();
        if (fItems.empty()) {
            fServing = false;
            return nullptr;
        }
        fCurrent = fItems.back();
        fItems.pop_back();
        return fCurrent;
    }
    // Blocks until no run serves the queue.
    void WaitIdle()
    {
        std::unique_lock lock(fMutex);
        fIdle.wait(lock, [this] { return !fServing; });
    }
    bool Contains(T* item)
    {
        std::lock_guard lock(fMutex);
        return fCurrent == item || std::find(fItems.begin(), fItems.end(), item) != fItems.end();
    }

private:
    std::mutex fMutex;
    std::condition_variable fIdle;
    std::vector<T*> fItems;
    T* fCurrent = nullptr;
    bool fCurrentRemoved = false;
    bool fServing = false;
};

// A work-queue thread: Queue makes an item the newest request and starts the thread when no run serves the queue;
// the run processes the newest item until the queue is empty, and a later request starts it again. Unqueue drops an
// item and waits while it is being processed.
template <class T> class RWorkQueueThread : public QThread
{
public:
    ~RWorkQueueThread() override { WaitIdle(); }
    void Queue(T* item)
    {
        if (fQueue.Push(item)) {
            // A run that has just found the queue empty may still be ending; start ignores a running thread.
            wait();
            start();
        }
    }
    void Unqueue(T* item) { fQueue.Remove(item); }
    // Blocks until the queue is empty and no item is processed (tests, benchmarks).
    void WaitIdle()
    {
        fQueue.WaitIdle();
        wait();
    }
    bool IsQueued(T* item) { return fQueue.Contains(item); }

protected:
    virtual void Process(T* item) = 0;
    // Called by Process: the item is not done and goes back as the oldest request, behind every newer one.
    void Again() { fAgain = true; }
    void run() override
    {
        bool again = false;
        while (T* item = fQueue.Take(again)) {
            fAgain = false;
            Process(item);
            again = fAgain;
        }
    }

private:
    RWorkQueue<T> fQueue;
    // Set by Again during Process; this thread only.
    bool fAgain = false;
};
