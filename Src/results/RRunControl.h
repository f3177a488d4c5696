#pragma once

#include <QString>

class RCompile;

// What closing, saving and exiting ask of the template and script runs: the run engine answers, and tests put in
// doubles that record. While none is given nothing runs, so there is nothing to stop or re-point. Main thread only.
class RRunControl
{
public:
    virtual ~RRunControl() = default;

    // Stops the running template or script and waits for its thread: 0 when nothing runs or it ended, -1 when it
    // did not end in time.
    virtual int ForceStopExecute() = 0;
    // Takes compile out of the queue, stopping it when it is the one running; 0, or -1 when it could not be stopped.
    virtual int ForceStopExecute(RCompile* compile) = 0;
    // A file took a new name: active templates, active scripts and run targets that named it follow.
    virtual void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName) = 0;
    // Runs the scripts marked to run at shut-down: 0, or -1 when a marked script's name could not be expanded.
    virtual int RunScriptOnShutdown() = 0;
};
