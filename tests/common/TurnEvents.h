#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Handles this thread's pending events, or sleeps until the next one comes, at most ms: the step of a loop that
// waits for a condition. processEvents with a time limit returns at once when nothing is pending, so a loop of it
// keeps a core busy for the whole wait, taken from the threads, timers and programs it waits for.
inline void TurnEvents(int ms = 5)
{
    // Wakes the wait for conditions that no event announces (a flag another thread sets).
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
