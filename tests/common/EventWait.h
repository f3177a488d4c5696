#pragma once

#include "TurnEvents.h"

#include <QElapsedTimer>
#include <functional>

// Runs the event loop until done() holds or ms pass: whether it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        TurnEvents();
    }
    return true;
}
