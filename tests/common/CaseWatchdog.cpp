#include "CaseWatchdog.h"

#include <cstdio>
#include <cstdlib>

CaseWatchdog::CaseWatchdog(std::chrono::seconds limit) : fLimit(limit), fThread([this] { Watch(); }) {}

CaseWatchdog::~CaseWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fStop = true;
    }
    fChanged.notify_all();
    fThread.join();
}

void CaseWatchdog::OnTestStart(const ::testing::TestInfo& info)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fRunning = std::string(info.test_suite_name()) + '.' + info.name();
        fDeadline = std::chrono::steady_clock::now() + fLimit;
    }
    fChanged.notify_all();
}

void CaseWatchdog::OnTestEnd(const ::testing::TestInfo&)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fRunning.clear();
    }
    fChanged.notify_all();
}

void CaseWatchdog::Watch()
{
    std::unique_lock<std::mutex> lock(fLock);
    while (!fStop) {
        if (fRunning.empty()) {
            fChanged.wait(lock);
        } else if (fChanged.wait_until(lock, fDeadline) == std::cv_status::timeout &&
                   std::chrono::steady_clock::now() >= fDeadline && !fRunning.empty()) {
            std::fprintf(stderr, "\n%s: still running after %lld s, the limit of one case; stopping\n",
                         fRunning.c_str(), static_cast<long long>(fLimit.count()));
            std::fflush(stderr);
            std::abort();
        }
    }
}
