// The Debug commands and the window's side of a debugged run: starting, stepping, pausing and stopping it, the
// stops the interpreter thread reports, and the breakpoints of the sources.

#include "FormEdit.h"
#include "FormWatches.h"
#include "FormZyqEd.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RBreakpoints.h"
#include "RCompile.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RDebugHint.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RUndoStack.h"

#include <QMessageBox>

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

int TFormZyqEd::IsCompileStopped() const
{
    return IsCompileRunning() && fBreakpointControl && fBreakpointControl->IsBreakpointHit() ? 1 : 0;
}

RCompile* TFormZyqEd::GetDebugCompile(int onlyStopped) const
{
    RCompile* compile = fCompileThread ? fCompileThread->compile : nullptr;
    if (onlyStopped && !IsCompileStopped())
        return nullptr;
    return compile;
}

int TFormZyqEd::GetDebugFileKind() const
{
    const RCompile* compile = GetDebugCompile(0);
    return compile && compile->scriptMode != 0 ? 1 : 2;
}

void TFormZyqEd::RefreshDebugMenus()
{
    UpdateMenuDebug(0);
    UpdateMenuScripts(0);
    UpdateMenuTemplates(0);
    // The file bars' run buttons tell whether they start or continue.
    for (TFormEdit* edit : gEditList)
        edit->ApplyFileBarToolTips();
    UpdateAllFloatingFileBars();
}

void TFormZyqEd::ReapplyBreakpoints()
{
    if (!IsCompileRunning())
        return;
    if (RCompile* compile = GetDebugCompile(0))
        compile->ApplyBreakpoints(fBreakpointManager.get());
}

TFormEdit* TFormZyqEd::OpenDebugFile(const QString& fileName, int kind)
{
    if (TFormEdit* open = FindEditPtrFromFilename(fileName, 0))
        return open;
    // The templates that choose themselves for a file run on it; scripts do not.
    if (OpenFile(true, fileName, nullptr, false, kind, true, false) < 0)
        return nullptr;
    return FindEditPtrFromFilename(fileName, 0) ? gEdit : nullptr;
}

// ---- Continuing and stopping ----

int TFormZyqEd::CheckContinueExecution(int stepMode)
{
    if (!IsCompileStopped())
        return 0;
    fBreakpointControl->Step(stepMode);
    ContinueExecution(0);
    return 1;
}

void TFormZyqEd::ContinueExecution(int quiet)
{
    RCompile* compile = GetDebugCompile(0);
    if (TFormEdit* stopped = FindEditPtrFromFilename(fBreakpointControl->GetFileName(), 0)) {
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
    RefreshDebugPanels(nullptr);
    if (compile && compile->scriptMode == 0)
        if (TFormEdit* target = RCompileConnectBase::FindOpenDocument(compile->targetDocument))
            target->RecordIsAtLastLine();
    fDebugHint->ClearCache();
    R_ShowStatusMessage(QStringLiteral("Continuing..."));
    fBreakpointControl->Continue();
    RefreshDebugMenus();
}

int TFormZyqEd::DebugStartContinue(int stepMode)
{
    if (IsCompileStopped()) {
        fBreakpointControl->Step(stepMode);
        ContinueExecution(0);
        return 0;
    }
    if (IsCompileRunning() || !gEdit)
        return 0;
    if (gEdit->IsScript())
        RunScript(1, stepMode);
    else if (gEdit->IsTemplate())
        RunTemplate(1, stepMode);
    return 0;
}

void TFormZyqEd::on_ActionDebugContinue_triggered()
{
    DebugStartContinue(RBreakpointControl::kRun);
}

void TFormZyqEd::on_ActionDebugStepInto_triggered()
{
    DebugStartContinue(RBreakpointControl::kStepInto);
}

void TFormZyqEd::on_ActionDebugStepOver_triggered()
{
    if (!IsCompileStopped())
        return;
    fBreakpointControl->Step(RBreakpointControl::kStepOver);
    ContinueExecution(0);
}

void TFormZyqEd::on_ActionDebugStepOut_triggered()
{
    if (!IsCompileStopped())
        return;
    fBreakpointControl->Step(RBreakpointControl::kStepOut);
    ContinueExecution(0);
}

void TFormZyqEd::on_ActionDebugRunToCursor_triggered()
{
    if (gEdit) {
        fBreakpointManager->SetCursorLineBreakpoint(gEdit->GetFilename(), gEdit->GetCursorLine());
        ReapplyBreakpoints();
    }
    DebugStartContinue(RBreakpointControl::kRun);
}

void TFormZyqEd::on_ActionDebugPause_triggered()
{
    // The run stops at its next statement.
    fBreakpointControl->Step(RBreakpointControl::kStepInto);
}

void TFormZyqEd::on_ActionDebugStop_triggered()
{
    if (!IsCompileRunning())
        return;
    // The interpreter checks the request before every statement; a paused run is woken to see it.
    if (RProgress* progress = fCompileThread->GetProgress())
        progress->cancelState.store(1);
    if (IsCompileStopped()) {
        fBreakpointControl->Step(RBreakpointControl::kRun);
        ContinueExecution(1);
    }
}

void TFormZyqEd::on_ActionDebugPauseStop_triggered()
{
    if (IsCompileStopped() || !fDebugEnabled)
        on_ActionDebugStop_triggered();
    else
        on_ActionDebugPause_triggered();
}

void TFormZyqEd::on_ActionDebugEnable_triggered()
{
    const int checked = ActionDebugEnable->isChecked() ? 1 : 0;
    if (checked == fDebugEnabled)
        return;
    fDebugEnabled = checked;
    UpdateMenuDebug(0);
    for (TFormEdit* edit : gEditList)
        edit->SetDebugEnabled(fDebugEnabled);
    if (!fDebugEnabled && IsCompileStopped())
        on_ActionDebugStop_triggered();
}

// ---- Stops reported by the interpreter thread ----

void TFormZyqEd::On_BreakpointHit(const QString& fileName, int line)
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
                RefreshVariables();
            } else if (TFormEdit* target = RCompileConnectBase::FindOpenDocument(compile->targetDocument)) {
                compile->BuildAllVariableViews(1, gConfig ? gConfig->fShowLocals[0] : 0,
                                               gConfig ? gConfig->fShowLocals[1] : 0, 1);
                target->RefreshTemplateResults();
                target->RestoreIsAtLastLine();
                RefreshVariables();
            }
        }
        if (RCompile* compile = GetDebugCompile(1)) {
            RefreshDebugPanels(compile);
            if (FormWatches)
                FormWatches->SetDebugCompile(compile);
        }
        SelectFile(static_cast<REditPage*>(document), 0);
        document->SetDebugActiveLine(line);
        R_ShowStatusMessage(QStringLiteral("Stopped at line ") + QString::number(Rint64(line) + 1) + QLatin1Char('.'));
    }
    RefreshDebugMenus();
}

void TFormZyqEd::On_GotoLine(int line, const QString& fileName, int kind, int checkModified, int reason)
{
    TFormEdit* document = OpenDebugFile(fileName, kind);
    if (!document)
        return;
    document->GotoLine(Rint64(line) + 1, 0, 0, reason);
    SelectFile(static_cast<REditPage*>(document), 1);
    if (checkModified && ChangedSinceRunBegan(document))
        R_ShowStatusWarning(QStringLiteral("Source has been modified. Line numbers may not match."));
}

// ---- Breakpoints ----

RBreakpoints* TFormZyqEd::LoadBreakpointsForFile(TFormEdit* window, int create)
{
    if (!window)
        return nullptr;
    if (RBreakpoints* own = window->GetBreakpoints())
        return own;
    RBreakpoints* breakpoints = fBreakpointManager->GetBreakpointsForFile(window->GetFilename(), create);
    if (!breakpoints)
        return nullptr;
    window->SetBreakpoints(breakpoints);
    window->SetDebugEnabled(fDebugEnabled);
    return breakpoints;
}

void TFormZyqEd::On_BreakpointToggle(Rint64 line, int setOnly)
{
    if (!gEdit || !gEdit->HasTextInterface())
        return;
    RBreakpoints* breakpoints = LoadBreakpointsForFile(gEdit, 1);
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

void TFormZyqEd::On_BreakpointsModified()
{
    if (gEdit)
        gEdit->On_InvalidateAll(1);
    UpdateMenuDebug(0);
    RefreshBreakpoints();
    ReapplyBreakpoints();
}

void TFormZyqEd::On_EditorAddressClicked(Rint64 line)
{
    if (IsSourceDocument(gEdit))
        On_BreakpointToggle(line, 0);
}

void TFormZyqEd::on_ActionDebugBreakpoint_triggered()
{
    if (gEdit && gEdit->HasTextInterface())
        On_BreakpointToggle(gEdit->GetCursorLine(), 0);
}

void TFormZyqEd::on_ActionDebugDeleteAllBreakpoints_triggered()
{
    if (!fBreakpointManager->HaveBreakpoints())
        return;
    int check = 0;
    const int answer = fAsk(QMessageBox::Question, QStringLiteral("Do you want to delete breakpoints for all files?"),
                            QString(), &check, QStringLiteral("&Delete All"), QMessageBox::AcceptRole,
                            QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1, QString(), -1);
    if (answer != QMessageBox::AcceptRole)
        return;
    fBreakpointManager->ClearAllBreakpoints();
    On_BreakpointsModified();
    RestoreFocus(1);
    update();
}

// ---- The hover hint ----

QString TFormZyqEd::GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize)
{
    if (!document)
        return QString();
    return document->GetDebugHint(fDebugHint.get(), GetDebugCompile(1), position, selStart, selSize);
}
