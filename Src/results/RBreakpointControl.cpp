#include "RBreakpointControl.h"

#include "RCompile.h"
#include "RNode.h"

void RBreakpointControl::Begin()
{
    fStepMode.store(kRun);
    fDepth.store(0);
    fLastLine.store(-1);
}

int RBreakpointControl::Step(int mode)
{
    // Step Out waits for the current function to return: one level up.
    fDepth.store(mode == kStepOut ? 1 : 0);
    fStepMode.store(mode);
    return 0;
}

void RBreakpointControl::Break(const QString& fileName, int line)
{
    std::unique_lock lock(fMutex);
    fFileName = fileName;
    fLine = line;
    // Continue clears the flag under the same mutex, so one sent before this wait began is not lost.
    fCondition.wait(lock, [this] { return fHit.load() != 1; });
    fHit.store(0);
}

void RBreakpointControl::Continue()
{
    std::lock_guard lock(fMutex);
    fHit.store(0);
    fCondition.notify_one();
}

QString RBreakpointControl::GetFileName() const
{
    std::lock_guard lock(fMutex);
    return fFileName;
}

int RBreakpointControl::GetLine() const
{
    std::lock_guard lock(fMutex);
    return fLine;
}

void RBreakpointControl::CheckBreakpoint(RCompile* compile, const _node* node, int errorMode)
{
    if (!compile || !node)
        return;
    const int internalLine = R_NodeLine(node);
    if (errorMode == 0) {
        // Two statements on one line stop once.
        if (internalLine == fLastLine.load(std::memory_order_relaxed))
            return;
        const int mode = fStepMode.load(std::memory_order_relaxed);
        if (!R_NodeHasBreakpoint(node) && fDepth.load(std::memory_order_relaxed) > 0 &&
            (mode == kStepOver || mode == kStepOut))
            return;
        if (RCompile::IsNoStopStatement(node))
            return;
    }
    QString file = compile->fileName;
    const int line = compile->CalculateBaseLineNumber(internalLine, &file);
    {
        // The place first: the main thread may ask for it as soon as the hit flag shows.
        std::lock_guard lock(fMutex);
        fFileName = file;
        fLine = line;
    }
    fHit.store(1);
    fLastLine.store(internalLine, std::memory_order_relaxed);
    compile->BeginBreak(file, line);
    Break(file, line);
    compile->EndBreak();
}
