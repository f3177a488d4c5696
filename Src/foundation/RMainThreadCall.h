#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Carries calls from worker threads to the main thread: Run waits until the call has run there, so that the
// worker may read what it wrote (results captured by reference) as soon as Run returns; Post returns at once.
//
// A worker files the task in one queue guarded by a std::mutex (Run leaves it on the caller's stack and files a
// pointer), posts a wake-up call that carries nothing, and Run waits on a std::condition_variable; the main
// thread takes each task under the mutex, runs it, and marks a waited-for one done under the same mutex. All
// ordering between the threads thus goes through standard primitives, which race checkers see (Qt's own queue
// and semaphores may be built without their instrumentation). Tasks run in the order they were filed.
//
// Threads: Run and Post from any thread; on the main thread, or while no application exists, they run the task
// at once. A caller of Run must not hold a lock the main thread may need while it waits. RunPending only on the
// main thread.
class RMainThreadCall : public QObject
{
    Q_OBJECT

public:
    // Runs task() on the main thread and returns once it has returned. With a context, the task is skipped when
    // the context is destroyed before the main thread reaches it. Returns whether the task ran.
    template <class Task> static bool Run(QObject* context, Task&& task)
    {
        using Plain = std::remove_reference_t<Task>;
        Entry entry;
        entry.run = [](void* t) { (*static_cast<Plain*>(t))(); };
        entry.task = const_cast<void*>(static_cast<const void*>(std::addressof(task)));
        return Submit(context, entry);
    }

    // Runs task() on the main thread later (at once when called there). With a context, the task is dropped when
    // the context is destroyed before the main thread reaches it.
    static void Post(QObject* context, std::function<void()> task);

    // Main thread: runs every call waiting at this moment and returns how many it took (skipped ones too). A
    // main-thread loop that waits for a worker which may hand calls over keeps calling this instead of blocking.
    static int RunPending();

    // How many calls wait for the main thread now, from any thread.
    static int Pending();

    // True on the application's thread, and while no application exists.
    static bool InMainThread();

private:
    // The wake-up's target, invoked by name so that the queued event is made and freed inside Qt alone.
    Q_INVOKABLE void Wake();

    // One call of Run, on its caller's stack.
    struct Entry
    {
        void (*run)(void*) = nullptr;
        void* task = nullptr;
        bool ran = false;  // guarded by the queue's mutex
        bool done = false; // guarded by the queue's mutex
    };
    struct Job;
    struct Queue;

    RMainThreadCall() = default;
    // The wake-up calls' target; it lives on the thread that constructs static objects, where the application
    // must be made too.
    static RMainThreadCall* const sReceiver;
    static Queue& Calls();
    static bool Submit(QObject* context, Entry& entry);
    static void Enqueue(Job job);
};
