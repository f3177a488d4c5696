#include "RBreakpointFiles.h"
#include "RBreakpointLines.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RNode.h"

#include <algorithm>
#include <climits>

void RCompile::ClearBreakpoints()
{
    for (_node* node = firstNode; node; node = node->next)
        if (R_NodeHasBreakpoint(node))
            R_SetNodeBreakpoint(node, false);
}

bool RCompile::ApplyBreakpointsForFile(RBreakpointLines* breakpoints, int fileIndex)
{
    if (!breakpoints)
        return false;
    bool marked = false;
    const int numLines = GetNumLines();
    // From the last breakpoint back, so that removing one leaves the indexes still to visit alone.
    for (int i = breakpoints->GetNumBreakpoints() - 1; i >= 0; --i) {
        const Rint64 wanted = breakpoints->GetBreakpointLine(i);
        _node* best = nullptr;
        int bestLine = INT_MAX;
        for (_node* node = firstNode; node; node = node->next) {
            if (!(node->line & kNodeStatementMark))
                continue;
            const int line = R_NodeLine(node);
            if (line < 1 || line > numLines)
                continue;
            const RLineMapEntry& entry = lineMap[size_t(line - 1)];
            if (entry.fileIndex != fileIndex || entry.line < wanted || entry.line >= bestLine)
                continue;
            // A statement that can never stop would swallow the breakpoint.
            if (IsNoStopStatement(node))
                continue;
            best = node;
            bestLine = entry.line;
        }
        if (!best) {
            breakpoints->RemoveBreakpoint(i);
            continue;
        }
        R_SetNodeBreakpoint(best, true);
        if (bestLine > wanted)
            breakpoints->MoveBreakpoint(i, bestLine);
        marked = true;
    }
    return marked;
}

bool RCompile::ApplyBreakpoints(RBreakpointFiles* files)
{
    ClearBreakpoints();
    if (!files)
        return false;
    bool marked = false;
    const int count = std::max<int>(1, int(includeFiles.size()));
    for (int i = 0; i < count; ++i) {
        const QString name = i == 0 ? fileName : includeFiles[size_t(i)].fileName;
        RBreakpointLines* lines = files->FindFileBreakpoints(name);
        if (lines && lines->GetNumBreakpoints() > 0 && !lines->IsDisabled())
            marked = ApplyBreakpointsForFile(lines, i) || marked;
        // The run-to-cursor breakpoint counts even in a file edited since the run began.
        RBreakpointLines* cursor = files->FindCursorLineBreakpoint(name);
        if (cursor && cursor->GetNumBreakpoints() > 0)
            marked = ApplyBreakpointsForFile(cursor, i) || marked;
    }
    return marked;
}

bool RCompile::IsNoStopStatement(const _node* node)
{
    auto noStop = [](const _node* n) {
        if (!R_IsRealNode(n))
            return false;
        switch (n->kind) {
        case NODE_TYPEDEF:
        case NODE_FUNCTION:
        case NODE_LINKED_FUNCTION:
            return true;
        case NODE_DECLARATION:
            return !R_IsRealNode(n->right);
        default:
            return false;
        }
    };
    return noStop(node) || (node && node->kind == NODE_STATEMENT && noStop(node->left));
}

void RCompile::BeginBreak(const QString& file, int line)
{
    breakFile = file;
    breakLine = line;
    breakStopped.store(1);
    if (connect)
        emit connect->onBreakpoint(file, line);
}

void RCompile::EndBreak()
{
    breakStopped.store(0);
    ClearCustomFunctionErrors();
}
