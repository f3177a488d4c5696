#pragma once

// A twin's step (a command, a popup, a refresh) may leave work queued on its event loop; what the test reads of the
// twin afterwards must come after that work.

#include "EventsCaughtUp.h"
#include "ProgramUnderX.h"

namespace realwindow {

// Turns this process's events until what was queued so far (zero timers, posted refreshes and layouts) has run;
// false when the loop did not get there in the step's time.
inline bool TwinCaughtUp()
{
    return EventsCaughtUp(kStepMs);
}

} // namespace realwindow
