// The debugger's Call Stack and Breakpoints panels in their docks, their options records and their refreshes; the
// window's debugger calls go to RDebugCommands.

#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormWatches.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RDebugCommands.h"

#include <QDockWidget>

void TFormZyqEd::CreateDebugPanels()
{
    FormCallStack = new TFormCallStack(DockCallStack);
    DockCallStack->setWidget(FormCallStack);
    FormBreakpoints = new TFormBreakpoints(DockBreakpoints);
    DockBreakpoints->setWidget(FormBreakpoints);
    // A frame's line opens like a stop's: the debugger's go-to-line answers both.
    connect(FormCallStack, &TFormCallStack::onGotoLine, this,
            [this](int line, const QString& fileName, int kind, int checkModified, int reason) {
                DebugCommands()->On_GotoLine(line, fileName, kind, checkModified, reason);
            });
    connect(FormBreakpoints, &TFormBreakpoints::onBreakpointsModified, this,
            [this] { DebugCommands()->On_BreakpointsModified(); });
    connect(FormBreakpoints, &TFormBreakpoints::onBreakpointToggle, this,
            [this](Rint64 line, int setOnly) { DebugCommands()->On_BreakpointToggle(line, setOnly); });
    // Another frame chosen: the watches are evaluated again in its scope.
    if (FormWatches)
        connect(FormCallStack, &TFormCallStack::onCallStackActivated, FormWatches,
                &TFormWatches::On_CallStackActivated);
    gConfig->RegisterBlock(
        RConfigBlock::FormBreakpoints,
        {[](FILE* file, int version) { return TFormBreakpoints::ReadOptions(file, version, FormBreakpoints); },
         [](FILE* file, int version) { return TFormBreakpoints::WriteOptions(file, version, FormBreakpoints); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormCallStack,
        {[](FILE* file, int version) { return TFormCallStack::ReadOptions(file, version, FormCallStack); },
         [](FILE* file, int version) { return TFormCallStack::WriteOptions(file, version, FormCallStack); }});
}

void TFormZyqEd::RefreshDebugPanels(RCompile* stopped)
{
    if (FormCallStack)
        FormCallStack->SetCompile(stopped);
    if (FormBreakpoints)
        FormBreakpoints->RefreshIfVisible();
}

int TFormZyqEd::IsCompileStopped() const
{
    return DebugCommands()->IsCompileStopped();
}

void TFormZyqEd::On_EditorAddressClicked(Rint64 line)
{
    DebugCommands()->On_EditorAddressClicked(line);
}

QString TFormZyqEd::GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize)
{
    return DebugCommands()->GetDebugHint(document, position, selStart, selSize);
}
