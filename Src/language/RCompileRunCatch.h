#pragma once

#include "EExitException.h"
#include "ERuntimeError.h"
#include "RMessages.h"

// Runs one phase of a run (compile, start, on-demand load) and turns whatever ends it into its result code: 0 when
// it returns, -2 after a run-time error (already shown where it was raised), exitResult after the exit built-ins,
// and -3 after any other exception, which onOther reports first. Nothing escapes: the callers are the boundary
// between the interpreter, which throws, and the rest of the program, which does not.
template <class Body, class Other> int R_RunCaught(Body&& body, int exitResult, Other&& onOther)
{
    try {
        body();
        return 0;
    } catch (const ERuntimeError&) {
        return -2;
    } catch (const EExitException&) {
        return exitResult;
    } catch (...) {
        // Out of memory included: the run's state stays as far as it got and the caller carries on.
        onOther();
        return -3;
    }
}

// What Compile and Start report for an exception that is not the interpreter's own, unless the run's owner gave a
// text of its own.
inline void R_ShowRunFailed(const QString& text = QString())
{
    R_ShowError(text.isEmpty() ? QStringLiteral("An error occurred executing a Script or Template.") : text);
}
