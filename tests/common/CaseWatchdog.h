#pragma once

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

// Ends the process when one test case runs longer than its limit, naming the case: a whole suite in one process
// then fails on a hung case as soon as ctest's per-case timeout would have, not at the suite's much longer one.
class CaseWatchdog : public ::testing::EmptyTestEventListener
{
public:
    explicit CaseWatchdog(std::chrono::seconds limit);
    ~CaseWatchdog() override;

    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

private:
    void Watch();

    const std::chrono::seconds fLimit;
    std::mutex fLock; // guards the three fields below
    std::condition_variable fChanged;
    std::string fRunning; // the case now running; empty between cases
    std::chrono::steady_clock::time_point fDeadline;
    bool fStop = false;
    std::thread fThread;
};
