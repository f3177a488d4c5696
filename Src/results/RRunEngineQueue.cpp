#include "FormEdit.h"
#include "RAppGlobals.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RCompile.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RCompileWindowLink.h"
#include "RConfig.h"
#include "RDebugCommands.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRunEngine.h"
#include "RRunEngineHost.h"
#include "RScript.h"
#include "RTemplateCache.h"
#include "RTemplateCommands.h"

namespace {

// How long closing a document or ending the program waits for a run to stop.
constexpr int kRunForceStopMs = 3000;
// The partial-results refresh: first after the run started, then while it goes on.
constexpr int kRunFirstRefreshMs = 2000;
constexpr int kRunNextRefreshMs = 5000;

} // namespace

void RRunEngine::CreateCompileThread()
{
    if (fCompileThread)
        return;
    fCompileThread = std::make_unique<RCompileThread>();
    gCompileThread = fCompileThread.get();
    RCompileConnectBase* receiver = fCompileThread->GetReceiver();
    receiver->SetWindowLink(fHost.WindowLink());
    receiver->SetOutputPanel(fHost.OutputPanel());
    connect(fCompileThread.get(), &QThread::started, this, &RRunEngine::On_ExecuteStarted);
    connect(fCompileThread.get(), &QThread::finished, this, &RRunEngine::On_ExecuteFinished);
}

int RRunEngine::IsCompileRunning() const
{
    return fCompileThread && fCompileThread->isRunning() ? 1 : 0;
}

RCompile* RRunEngine::GetQueuedCompile(int index) const
{
    return index >= 0 && index < fCompileQueue.GetCount() ? static_cast<RCompile*>(fCompileQueue.Get(index)) : nullptr;
}

int RRunEngine::StartCompileThread()
{
    CreateCompileThread();
    while (fCompileQueue.GetCount() > 0) {
        auto* head = static_cast<RCompile*>(fCompileQueue.Get(0));
        if (!head) {
            fCompileQueue.Delete(0);
            continue;
        }
        if (head->scriptMode == 0) {
            // A workspace opening several documents with one sharing highlight template runs it once.
            RCompile* cached =
                head->workspaceLoad && fTemplateCache ? fTemplateCache->FindTemplate(head->fileName) : nullptr;
            if (cached) {
                TFormEdit* target = RCompileConnectBase::FindOpenDocument(head->targetDocument);
                fCompileQueue.Delete(0);
                if (target && target->GetTemplate() == head)
                    target->SwitchTemplate(cached); // the document deletes its own run
                else
                    delete head;
                continue;
            }
            TemplateResultsUpdateTimer.start(kRunFirstRefreshMs);
        }
        // Debugging is decided as the run starts: with it off the run cannot stop at all.
        if (fHost.IsDebugEnabled()) {
            if (!head->workspaceLoad)
                head->ApplyBreakpoints(fDebugger.GetBreakpointManager());
            head->SetBreakpointControl(fDebugger.GetBreakpointControl());
        } else {
            head->SetBreakpointControl(nullptr);
        }
        fCompileThread->compile = head;
        fCompileThread->ClearRunEnded();
        head->connect = fCompileThread->GetConnect();
        head->ShowStartupMessage();
        StartOutput();
        fCompileThread->start(QThread::InheritPriority);
        return 1;
    }
    return 0;
}

void RRunEngine::On_ExecuteStarted()
{
    fHost.UpdateRunMenus();
}

void RRunEngine::On_TemplateResultsUpdateTimer_timeout()
{
    if (fDebugger.IsCompileStopped())
        return;
    RCompile* current = fCompileThread ? fCompileThread->compile : nullptr;
    if (!current) {
        TemplateResultsUpdateTimer.stop();
        return;
    }
    if (current->scriptMode != 0)
        return;
    TemplateResultsUpdateTimer.setInterval(kRunNextRefreshMs);
    TFormEdit* target = RCompileConnectBase::FindOpenDocument(current->targetDocument);
    if (!target)
        return;
    // A run blocked in a built-in cannot stand still; its rows wait for the next tick rather than the window for
    // the run.
    if (!current->RefreshRunningVariableViews(gConfig ? gConfig->fShowLocals[0] : 0,
                                              gConfig ? gConfig->fShowLocals[1] : 0))
        return;
    target->RefreshTemplateResults();
}

void RRunEngine::On_ExecuteFinished()
{
    // A stop in progress turns events; the end is processed once it has returned.
    if (fForceStopping) {
        fFinishDeferred = true;
        return;
    }
    if (!fCompileThread || fCompileThread->isRunning() || !fCompileThread->IsRunEnded())
        return;
    if (RCompile* current = fCompileThread->compile) {
        ExecuteFinished(current);
        if (fCompileThread)
            fCompileThread->compile = nullptr;
    }
    for (TFormEdit* edit : gEditList)
        edit->SetDebugIsModified(0);
    if (fCompileQueue.GetCount() > 0)
        fCompileQueue.Delete(0);
    if (!StartCompileThread() && !QueueNextStartupScript())
        fHost.QueueDrained();
    On_ExecuteStarted();
}

void RRunEngine::ExecuteFinished(RCompile* compile)
{
    const int kind = compile->scriptMode == 0 ? 2 : compile->calculatorRun ? 3 : 1;
    TFormEdit* target = RCompileConnectBase::FindOpenDocument(compile->targetDocument);
    TFormEdit* source = FindSourceDocument(target, compile->fileName);

    // The success line goes to the output only when the run wrote nothing there after its start line.
    if (compile->startResult != 0) {
        gErrorsOccurred = true;
        // The run has ended: "Executing..." must not stay as if it still ran.
        R_ClearStatusMessage();
        fHost.ReportFailedRun();
    } else {
        const QString message = GetCompileName(kind) + QStringLiteral(" executed successfully.");
        if (!IsOutputWritten())
            LogOutput(message + QLatin1Char('\n'));
        R_ShowStatusMessage(message);
    }

    // A calculation writes its result line into the calculator document it came from.
    if (kind == 3 && compile->startResult == 0 && source && source->IsCalculator())
        source->ShowCalculatorResult();

    // The run settled its documents' undo states itself when it ended.
    try {
        if (kind != 2) {
            compile->BuildAllVariableViews(1, 1, 0, 0);
            compile->ClearOpenNodes();
            if (!GetErrorLineShown()) {
                // "Show Target File after Running Script/Template" is on by default and not configurable yet.
                const bool showTarget = true;
                if (target && showTarget && source && gEdit == source) {
                    if (!target->InSameTabWidget(source))
                        target->MoveToFront(1);
                } else if (target) {
                    if (gEdit != target)
                        fHost.SelectDocument(target);
                } else if (source) {
                    fHost.SelectDocument(source);
                } else {
                    fHost.SelectDocument(nullptr);
                }
            }
            if (gEdit)
                fHost.CheckInterface(gEdit);
        } else if (target) {
            compile->BuildAllVariableViews(1, gConfig ? gConfig->fShowLocals[0] : 0,
                                           gConfig ? gConfig->fShowLocals[1] : 0, 1);
            compile->ClearOpenNodes();
            target->BuildTemplateRanges();
            target->On_InvalidateAll(1);
            target->RefreshTemplateResults();
            if (gConfig)
                gConfig->UpdateTemplatePermissions(compile->fileName, compile->permissions);
            const bool realtime = compile->highlightLineFunction >= 0 || compile->highlightBytesFunction >= 0;
            if (realtime && compile->instanceSharing) {
                if (!fTemplateCache)
                    fTemplateCache = std::make_unique<RTemplateCache>();
                fTemplateCache->UpdateCache(compile, gEditList);
            }
        }
    } catch (...) {
        R_ShowError(QStringLiteral("An internal error occurred executing a ") + GetCompileName(kind) +
                    QStringLiteral(". (2)"));
    }
    fHost.RefreshResultsPanels();

    if (compile->terminateRequest && !gShutdownStarted) {
        if (compile->terminateRequest == 2 && !gSafeMode)
            RunScriptOnShutdown();
        fHost.EndProgram(compile->terminateRequest != 2);
        return;
    }

    // Read before the close: the target's run goes with it.
    const bool closeTarget = compile->fileClosed != 0;
    const bool projectRequest = compile->projectOpened != 0;
    const QString projectName = compile->projectName;
    RCompileWindowLink* window = fHost.WindowLink();
    if (closeTarget && target && window)
        window->CloseFileRequest(target, true, false, true);
    if (projectRequest && window) {
        if (!projectName.isEmpty())
            window->ProjectOpen(projectName);
        else
            window->ProjectClose(1);
    }
}

int RRunEngine::ForceStopExecute()
{
    if (!fCompileThread)
        return 0;
    bool ended = true;
    if (fCompileThread->isRunning()) {
        // A paused run is woken to see the cancel request.
        fDebugger.Stop();
        ++fForceStopping;
        ended = fCompileThread->Stop(kRunForceStopMs);
        --fForceStopping;
    }
    // A run that ended is not processed any further: its document or the program is going. Its last writes are
    // seen here before the caller deletes it.
    if (ended) {
        (void)fCompileThread->IsRunEnded();
        fCompileThread->compile = nullptr;
    }
    if (fForceStopping == 0 && fFinishDeferred) {
        fFinishDeferred = false;
        QMetaObject::invokeMethod(this, &RRunEngine::On_ExecuteFinished, Qt::QueuedConnection);
    }
    return ended ? 0 : -1;
}

namespace {

// The expanded names of the marked scripts in list order, up to the first that does not expand: false then.
bool CollectMarkedScripts(bool shutdown, QStringList& names)
{
    for (int i = 0; gConfig && i < gConfig->fScripts.GetCount(); ++i) {
        auto* script = static_cast<RScript*>(gConfig->fScripts.Get(i));
        if (!(shutdown ? script->runOnShutdown : script->runOnStartup))
            continue;
        const QString name = script->GetFullFilename();
        if (name.isEmpty())
            return false;
        names << name;
    }
    return true;
}

} // namespace

int RRunEngine::RunScriptOnStartup()
{
    QStringList names;
    const bool complete = CollectMarkedScripts(false, names);
    // They run one after the other on the interpreter thread once start-up has finished.
    fStartupScripts += names;
    if (!IsCompileQueued() && !IsCompileRunning())
        QueueNextStartupScript();
    return complete ? 0 : -1;
}

bool RRunEngine::QueueNextStartupScript()
{
    while (!fStartupScripts.isEmpty()) {
        const QString name = fStartupScripts.takeFirst();
        if (Execute(1, gEdit, name, 0, QString(), 0, nullptr, 1, -1, -1, 0) >= 0)
            return true;
    }
    return false;
}

int RRunEngine::RunScriptOnShutdown()
{
    QStringList names;
    gShutdownStarted = true;
    const bool complete = CollectMarkedScripts(true, names);
    // At once, so each script has ended before the next and before the program goes.
    for (const QString& name : names)
        Execute(1, nullptr, name, 0, QString(), 0, nullptr, 0, -1, -1, 0);
    gShutdownStarted = false;
    return complete ? 0 : -1;
}

void RRunEngine::UpdateActiveScriptTemplate(const QString& oldName, const QString& newName)
{
    fTemplates.UpdateActiveScriptTemplate(oldName, newName);
}

int RRunEngine::ForceStopExecute(RCompile* compile)
{
    if (!compile)
        return 0;
    for (int i = fCompileQueue.GetCount() - 1; i >= 0; --i) {
        if (fCompileQueue.Get(i) != compile)
            continue;
        if (i == 0)
            return ForceStopExecute();
        fCompileQueue.Set(i, nullptr);
    }
    return 0;
}

void RRunEngine::EndExecution()
{
    TemplateResultsUpdateTimer.stop();
    if (fCompileThread) {
        // Requests still on their way find no window any more and answer their failure values; the end of the run
        // is not processed.
        disconnect(fCompileThread.get(), nullptr, this, nullptr);
        fCompileThread->GetReceiver()->SetWindowLink(nullptr);
        fCompileThread->GetReceiver()->SetOutputPanel(nullptr);
        // A paused run is woken after the cancel request, so that it ends at its next statement.
        if (fCompileThread->isRunning()) {
            if (RProgress* progress = fCompileThread->GetProgress())
                progress->cancelState.store(1);
            if (fDebugger.GetBreakpointControl())
                fDebugger.GetBreakpointControl()->Continue();
        }
        ++fForceStopping;
        fCompileThread->Stop();
        --fForceStopping;
        fFinishDeferred = false;
        fCompileThread->compile = nullptr;
    }
    fCompileQueue.Clear();
    // Documents borrow cached runs; they let go before the cache goes.
    if (fTemplateCache) {
        for (TFormEdit* edit : gEditList)
            if (edit->GetTemplate() && edit->GetTemplate()->cached)
                edit->ClearTemplate();
    }
    fTemplateCache.reset();
    fMainScript.reset();
    if (gCompileThread == fCompileThread.get())
        gCompileThread = nullptr;
    fCompileThread.reset();
}
