#pragma once

#include "RThread.h"

#include <atomic>
#include <memory>

class RCompile;
class RCompileConnect;
class RCompileConnectBase;

// The interpreter thread: runs one template or script at a time on a 64 MiB stack, so that deep but legal
// templates end by the language's own depth checks, not by the machine stack. The interpreter reaches windows only
// through connect, whose receiver lives on the main thread.
//
// Threads: made, started and stopped on the main thread; compile is set before start and cleared after finished.
class RCompileThread : public RThread
{
    Q_OBJECT

public:
    static constexpr unsigned kStackSize = 64u * 1024u * 1024u;

    explicit RCompileThread(QObject* parent = nullptr);
    ~RCompileThread() override;

    RCompileConnectBase* GetReceiver() const { return base.get(); }
    RCompileConnect* GetConnect() const { return connect.get(); }

    // Main thread: cancels the run, answers its outstanding request as cancelled and waits for the thread to end,
    // carrying out its queued requests and blocking document calls meanwhile (any request it waits for from now
    // on is answered as cancelled too). True when the thread is not running any more.
    bool Stop(int timeoutMs = 30000);

    RCompile* compile = nullptr; // borrowed

    // Main thread, before start: clears the end mark. After finished: true once the run's last write is visible
    // here (the end is handed over through this atomic, which race checkers see, not only through the signal).
    void ClearRunEnded() { runEnded.store(false, std::memory_order_relaxed); }
    bool IsRunEnded() const { return runEnded.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    std::unique_ptr<RCompileConnectBase> base;
    std::unique_ptr<RCompileConnect> connect;
    std::atomic<bool> runEnded{false};
};
