#include "RDebugCommands.h"

#include "FormEdit.h"
#include "FormWatches.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RBreakpoints.h"
#include "RCompile.h"
#include "RCompileConnectBase.h"
#include "RConfig.h"
#include "RDebugCommandsHost.h"
#include "RDebugHint.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUndoStack.h"

namespace {

// How long the warning about a source edited during the run stays.
constexpr int kModifiedWarningMs = 2000;

bool ChangedSinceRunBegan(TFormEdit* document)
{
    RFile* file = document ? document->GetFile() : nullptr;
    return file && file->GetUndoStack() && file->GetUndoStack()->CheckChangedSinceTag();
}

bool IsSourceDocument(const TFormEdit* document)
{
    return document && (document->IsScript() || document->IsTemplate());
}

} // namespace

RDebugCommands::RDebugCommands(RDebugCommandsHost& host)
    : fHost(host), fBreakpointManager(std::make_unique<RBreakpointManager>()),
      fBreakpointControl(std::make_unique<RBreakpointControl>()), fDebugHint(std::make_unique<RDebugHint>())
{
}

RDebugCommands::~RDebugCommands() = default;

int RDebugCommands::IsCompileStopped() const
{
    return fHost.IsRunning() && fBreakpointControl->IsBreakpointHit() ? 1 : 0;
}

RCompile* RDebugCommands::GetDebugCompile(int onlyStopped) const
{
    if (onlyStopped && !IsCompileStopped())
        return nullptr;
    return fHost.CurrentRun();
}

int RDebugCommands::GetDebugFileKind() const
{
    const RCompile* compile = GetDebugCompile(0);
    return compile && compile->scriptMode != 0 ? 1 : 2;
}

void RDebugCommands::RefreshDebugMenus()
{
    fHost.UpdateRunMenus();
    // The file bars' run buttons tell whether they start or continue.
    for (TFormEdit* edit : gEditList)
        edit->ApplyFileBarToolTips();
    fHost.UpdateFloatingFileBars();
}

void RDebugCommands::ReapplyBreakpoints()
{
    if (!fHost.IsRunning())
        return;
    if (RCompile* compile = GetDebugCompile(0))
        compile->ApplyBreakpoints(fBreakpointManager.get());
}

TFormEdit* RDebugCommands::OpenDebugFile(const QString& fileName, int kind)
{
    if (TFormEdit* open = fHost.FindDocument(fileName))
        return open;
    // The templates that choose themselves for a file run on it; scripts do not.
    if (fHost.OpenFile(fileName, kind) < 0)
        return nullptr;
    return fHost.FindDocument(fileName) ? fHost.ActiveDocument() : nullptr;
}

int RDebugCommands::CheckContinueExecution(int stepMode)
{
    if (!IsCompileStopped())
        return 0;
    fBreakpointControl->Step(stepMode);
    ContinueExecution(0);
    return 1;
}

void RDebugCommands::ContinueExecution(int quiet)
{
    RCompile* compile = GetDebugCompile(0);
    if (TFormEdit* stopped = fHost.FindDocument(fBreakpointControl->GetFileName())) {
        stopped->SetDebugActiveLine(-1);
        const bool changed = ChangedSinceRunBegan(stopped);
        stopped->SetDebugIsModified(changed ? 1 : 0);
        ReapplyBreakpoints();
        if (changed && !quiet)
            R_ShowStatusWarning(
                QStringLiteral("Source has been modified. Debug line numbers may not match. Breakpoints disabled."),
                kModifiedWarningMs);
    }
    // The panels let go of the run before it goes on.
    if (FormWatches)
        FormWatches->SetDebugCompile(nullptr);
    if (compile)
        compile->SetCallStackIndex(-1);
    fHost.RefreshDebugPanels(nullptr);
    if (compile && compile->scriptMode == 0)
        if (TFormEdit* target = RCompileConnectBase::FindOpenDocument(compile->targetDocument))
            target->RecordIsAtLastLine();
    fDebugHint->ClearCache();
    R_ShowStatusMessage(QStringLiteral("Continuing..."));
    fBreakpointControl->Continue();
    RefreshDebugMenus();
}

int RDebugCommands::DebugStartContinue(int stepMode)
{
    if (CheckContinueExecution(stepMode))
        return 0;
    TFormEdit* current = fHost.ActiveDocument();
    if (fHost.IsRunning() || !current)
        return 0;
    if (current->IsScript())
        fHost.RunSource(1, stepMode);
    else if (current->IsTemplate())
        fHost.RunSource(2, stepMode);
    return 0;
}

void RDebugCommands::Continue()
{
    DebugStartContinue(RBreakpointControl::kRun);
}

void RDebugCommands::StepInto()
{
    DebugStartContinue(RBreakpointControl::kStepInto);
}

void RDebugCommands::StepOver()
{
    CheckContinueExecution(RBreakpointControl::kStepOver);
}

void RDebugCommands::StepOut()
{
    CheckContinueExecution(RBreakpointControl::kStepOut);
}

void RDebugCommands::RunToCursor()
{
    if (TFormEdit* current = fHost.ActiveDocument()) {
        fBreakpointManager->SetCursorLineBreakpoint(current->GetFilename(), current->GetCursorLine());
        ReapplyBreakpoints();
    }
    DebugStartContinue(RBreakpointControl::kRun);
}

void RDebugCommands::Pause()
{
    // The run stops at its next statement.
    fBreakpointControl->Step(RBreakpointControl::kStepInto);
}

void RDebugCommands::Stop()
{
    if (!fHost.IsRunning())
        return;
    // The interpreter checks the request before every statement; a paused run is woken to see it.
    if (RProgress* progress = fHost.RunProgress())
        progress->cancelState.store(1);
    if (IsCompileStopped()) {
        fBreakpointControl->Step(RBreakpointControl::kRun);
        ContinueExecution(1);
    }
}

void RDebugCommands::PauseStop()
{
    if (IsCompileStopped() || !fHost.IsDebugEnabled())
        Stop();
    else
        Pause();
}

void RDebugCommands::Enable(bool checked)
{
    const int enabled = checked ? 1 : 0;
    if (enabled == fHost.IsDebugEnabled())
        return;
    fHost.SetDebugEnabled(enabled);
    fHost.UpdateDebugMenu();
    for (TFormEdit* edit : gEditList)
        edit->SetDebugEnabled(enabled);
    if (!enabled && IsCompileStopped())
        Stop();
}

void RDebugCommands::On_BreakpointHit(const QString& fileName, int line)
{
    fDebugHint->ClearCache();
    TFormEdit* document = OpenDebugFile(fileName, GetDebugFileKind());
    if (document) {
        if (fBreakpointManager->HaveCursorLineBreakpoint()) {
            fBreakpointManager->ClearCursorLineBreakpoint();
            ReapplyBreakpoints();
        }
        if (RCompile* compile = GetDebugCompile(0)) {
            if (compile->scriptMode != 0) {
                compile->BuildAllVariableViews(1, 1, 1, 1);
                fHost.RefreshVariables();
            } else if (TFormEdit* target = RCompileConnectBase::FindOpenDocument(compile->targetDocument)) {
                compile->BuildAllVariableViews(1, gConfig ? gConfig->fShowLocals[0] : 0,
                                               gConfig ? gConfig->fShowLocals[1] : 0, 1);
                target->RefreshTemplateResults();
                target->RestoreIsAtLastLine();
                fHost.RefreshVariables();
            }
        }
        if (RCompile* compile = GetDebugCompile(1)) {
            fHost.RefreshDebugPanels(compile);
            if (FormWatches)
                FormWatches->SetDebugCompile(compile);
        }
        fHost.SelectDocument(document, 0);
        document->SetDebugActiveLine(line);
        R_ShowStatusMessage(QStringLiteral("Stopped at line ") + QString::number(Rint64(line) + 1) + QLatin1Char('.'));
    }
    RefreshDebugMenus();
}

void RDebugCommands::On_GotoLine(int line, const QString& fileName, int kind, int checkModified, int reason)
{
    TFormEdit* document = OpenDebugFile(fileName, kind);
    if (!document)
        return;
    document->GotoLine(Rint64(line) + 1, 0, 0, reason);
    fHost.SelectDocument(document, 1);
    if (checkModified && ChangedSinceRunBegan(document))
        R_ShowStatusWarning(QStringLiteral("Source has been modified. Line numbers may not match."));
}

RBreakpoints* RDebugCommands::LoadBreakpointsForFile(TFormEdit* window, int create)
{
    if (!window)
        return nullptr;
    if (RBreakpoints* own = window->GetBreakpoints())
        return own;
    RBreakpoints* breakpoints = fBreakpointManager->GetBreakpointsForFile(window->GetFilename(), create);
    if (!breakpoints)
        return nullptr;
    window->SetBreakpoints(breakpoints);
    window->SetDebugEnabled(fHost.IsDebugEnabled());
    return breakpoints;
}

void RDebugCommands::On_BreakpointToggle(Rint64 line, int setOnly)
{
    TFormEdit* current = fHost.ActiveDocument();
    if (!current || !current->HasTextInterface())
        return;
    RBreakpoints* breakpoints = LoadBreakpointsForFile(current, 1);
    if (!breakpoints)
        return;
    const QString number = QString::number(line + 1);
    if (!breakpoints->HasBreakpoint(line)) {
        breakpoints->SetBreakpoint(line);
        R_ShowStatusMessage(QStringLiteral("Created breakpoint at line ") + number);
    } else if (!setOnly) {
        breakpoints->ClearBreakpoint(line);
        R_ShowStatusMessage(QStringLiteral("Deleted breakpoint at line ") + number);
    }
    On_BreakpointsModified();
}

void RDebugCommands::On_BreakpointsModified()
{
    if (TFormEdit* current = fHost.ActiveDocument())
        current->On_InvalidateAll(1);
    fHost.UpdateDebugMenu();
    fHost.RefreshBreakpoints();
    ReapplyBreakpoints();
}

void RDebugCommands::On_EditorAddressClicked(Rint64 line)
{
    if (IsSourceDocument(fHost.ActiveDocument()))
        On_BreakpointToggle(line, 0);
}

void RDebugCommands::ToggleBreakpointAtCursor()
{
    TFormEdit* current = fHost.ActiveDocument();
    if (current && current->HasTextInterface())
        On_BreakpointToggle(current->GetCursorLine(), 0);
}

void RDebugCommands::DeleteAllBreakpoints()
{
    if (!fBreakpointManager->HaveBreakpoints() || !fHost.AskDeleteAllBreakpoints())
        return;
    fBreakpointManager->ClearAllBreakpoints();
    On_BreakpointsModified();
    fHost.ReturnFocus();
}

QString RDebugCommands::GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize)
{
    if (!document)
        return QString();
    return document->GetDebugHint(fDebugHint.get(), GetDebugCompile(1), position, selStart, selSize);
}
