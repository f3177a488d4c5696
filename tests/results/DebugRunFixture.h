#pragma once

#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "ThreadedRunFixture.h"

#include <functional>
#include <vector>

// Debug runs on the interpreter thread with the real controller; the test's main thread answers each stop as the
// main window does: it forgets the run-to-cursor breakpoint, re-applies, then steps or continues.

// Lines are 1-based here, as the user sees them.
inline const char kProgram[] = "int Twice(int a) {\n" // 1
                               "    int b = a;\n"     // 2
                               "    return b * 2;\n"  // 3
                               "}\n"                  // 4
                               "int x = 5;\n"         // 5
                               "x = Twice(x);\n"      // 6
                               "x = x + 1;\n"         // 7
                               "// a comment\n"       // 8
                               "x = x + 2;\n";        // 9

class DebugRunFixture : public ThreadedRunFixture
{
protected:
    using StopHandler = std::function<void(int line)>;

    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        window.onCall = [this] {
            if (window.calls.back().what != "breakpoint")
                return;
            // Written by the interpreter thread before it set the stopped flag and posted the stop; the flag's load
            // orders the read after the write.
            ASSERT_TRUE(driver.compile.breakStopped.load());
            const int line = driver.compile.breakLine + 1;
            stops.push_back(line);
            manager.ClearCursorLineBreakpoint();
            driver.compile.ApplyBreakpoints(&manager);
            if (onStop)
                onStop(line);
            const size_t next = stops.size() - 1;
            control.Step(next < modes.size() ? modes[next] : RBreakpointControl::kRun);
            control.Continue();
        };
    }

    void TearDown() override
    {
        // A hung run must not outlive the test.
        control.Continue();
    }

    RBreakpoints* FileBreakpoints() { return manager.GetBreakpointsForFile(driver.compile.fileName, 1); }

    // Compiles, sets the breakpoints (0-based), applies them and runs with the controller in the initial mode.
    void Debug(const QByteArray& source, const std::vector<Rint64>& breakpoints, int initialMode)
    {
        Compile(source);
        for (Rint64 line : breakpoints)
            FileBreakpoints()->SetBreakpoint(line);
        Start(initialMode);
    }

    void Start(int initialMode)
    {
        driver.compile.ApplyBreakpoints(&manager);
        control.Begin();
        if (initialMode != 0)
            control.Step(initialMode);
        driver.compile.SetBreakpointControl(&control);
        RunOnThread();
    }

    RBreakpointControl control;
    RBreakpointManager manager;
    std::vector<int> modes; // the answer to each stop in turn; then run
    std::vector<int> stops;
    StopHandler onStop;
};
