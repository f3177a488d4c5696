#include "RRunEngine.h"

#include "FormEdit.h"
#include "RAppGlobals.h"
#include "RBreakpointControl.h"
#include "RCompile.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RDebugCommands.h"
#include "RFile.h"
#include "RMessages.h"
#include "ROutputPanelLink.h"
#include "RProgress.h"
#include "RRunEngineHost.h"
#include "RTemplateCache.h"
#include "RTemplateCommands.h"
#include "RUtilFile.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Deletes the temporary copy of an open source on every way out of Execute.
class RTempCopy
{
public:
    RTempCopy() = default;
    ~RTempCopy() { Remove(); }
    RTempCopy(const RTempCopy&) = delete;
    RTempCopy& operator=(const RTempCopy&) = delete;

    void Remove()
    {
        if (!name.isEmpty())
            R_DeleteFile(name);
        name.clear();
    }

    QString name;
};

// Pops the progress level Execute pushed, also when the compile throws.
class RProgressLevel
{
public:
    explicit RProgressLevel(RProgress* progress) : progress(progress) {}
    ~RProgressLevel() { Pop(); }
    RProgressLevel(const RProgressLevel&) = delete;
    RProgressLevel& operator=(const RProgressLevel&) = delete;

    void Pop()
    {
        if (progress)
            progress->PopProgress(false);
        progress = nullptr;
    }

private:
    RProgress* progress;
};

} // namespace

RRunEngine::RRunEngine(RRunEngineHost& host, RDebugCommands& debugger, RTemplateCommands& templates)
    : fHost(host), fDebugger(debugger), fTemplates(templates)
{
    connect(&TemplateResultsUpdateTimer, &QTimer::timeout, this, &RRunEngine::On_TemplateResultsUpdateTimer_timeout);
}

RRunEngine::~RRunEngine() = default;

QString RRunEngine::GetCompileName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Script");
    case 2:
        return QStringLiteral("Template");
    case 3:
        return QStringLiteral("Calculator");
    default:
        return QString();
    }
}

int RRunEngine::ParseArguments(const QString& text, QStringList& out)
{
    out.clear();
    if (text.isEmpty())
        return 0;
    const QString prefix = QStringLiteral("Invalid arguments '") + text + QStringLiteral("'. ");
    if (text.at(0) != QLatin1Char('(')) {
        R_ShowError(prefix + QStringLiteral("Missing '('."));
        return -1;
    }
    QString current;
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(',') || c == QLatin1Char(')')) {
            out << current.trimmed();
            current.clear();
            if (c == QLatin1Char(')'))
                return 0;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (next == QLatin1Char(',') || next == QLatin1Char('\\') || next == QLatin1Char('(') ||
                next == QLatin1Char(')')) {
                current += next;
                ++i;
                continue;
            }
            R_ShowError(prefix + QStringLiteral("Unsupported escape sequence '\\") + next + QStringLiteral("'."));
            return -1;
        }
        current += c;
    }
    R_ShowError(prefix +
                QStringLiteral("Missing closing ')'. Argument lists containing spaces should be enclosed by quotes."));
    return -1;
}

TFormEdit* RRunEngine::FindSourceDocument(TFormEdit* target, const QString& sourceName)
{
    if (target && target->GetFilename() == sourceName)
        return target;
    RFile* file = fHost.FindOpenFile(sourceName);
    if (!file)
        return nullptr;
    for (TFormEdit* edit : gEditList) {
        if (edit->GetFile() == file)
            return edit;
    }
    return nullptr;
}

int RRunEngine::CheckCompileRunning(RCompile* compile, const QString& kindWord)
{
    if (!compile || fCompileQueue.Find(compile) < 0)
        return 0;
    R_ShowStatusWarning(QStringLiteral("Could not execute ") + kindWord +
                        QStringLiteral(" because a template or script is already running."));
    return 1;
}

int RRunEngine::Execute(int kind, TFormEdit* target, const QString& sourceName, int stepMode, const QString& arguments,
                        int clearOutput, int* result, int queued, Rint64 start, Rint64 size, Rint64 skippedLines)
{
    if (result)
        *result = 0;
    // A request while a run is paused continues that run.
    if (queued && fDebugger.CheckContinueExecution(stepMode))
        return 0;

    const QString kindWord = kind == 2 ? QStringLiteral("template") : QStringLiteral("script");
    // The thread that runs queued templates and scripts exists from the first run on.
    CreateCompileThread();

    QStringList argumentList;
    if (ParseArguments(arguments, argumentList) < 0)
        return -1;

    if (kind == 2 && !target) {
        R_ShowError(QStringLiteral("Could not run template because no file is currently open."));
        return -2;
    }
    // A queued run starts in the debugger's step mode; the thread gives it the controller when debugging is on.
    if (queued) {
        fDebugger.GetBreakpointControl()->Begin();
        if (stepMode != 0)
            fDebugger.GetBreakpointControl()->Step(stepMode);
    }

    // An open source runs with its edits, from a private copy.
    TFormEdit* source = FindSourceDocument(target, sourceName);
    RTempCopy copy;
    if (source) {
        const int saved = source->SaveToTempFile(1, &copy.name);
        if (saved < 0)
            return saved;
        if (target)
            source->SetFileTarget(target);
        source->TagUndoStack();
    }

    // A template runs in its target's own interpreter; a script in its source's, its target's or the main one.
    RCompile* compile = nullptr;
    int permissions = 0;
    if (kind == 2) {
        compile = target->CreateTemplate();
        fTemplates.ActivateTemplate(target, source, sourceName, 0);
        if (gConfig)
            permissions = gConfig->RetrieveTemplatePermissions(sourceName);
        if (start == -1)
            start = target->GetTemplateStart();
    } else {
        if (source)
            compile = source->CreateScript();
        else if (target)
            compile = target->CreateScript();
        else {
            if (!fMainScript)
                fMainScript = std::make_unique<RCompile>();
            compile = fMainScript.get();
        }
        if (target)
            fTemplates.ActivateScript(target, source, sourceName, 0);
        fHost.SaveFocus();
        if (start == -1)
            start = 0;
    }
    if (size == -1)
        size = kind == 2 ? target->GetTemplateLimitSize() : 0;

    // A run at once must not compile over a run that waits or runs either.
    if (CheckCompileRunning(compile, kindWord))
        return -1;
    if (compile->running) {
        R_ShowStatusWarning(QStringLiteral("Could not execute ") + kindWord +
                            QStringLiteral(" because a template or script is already running."));
        return -1;
    }

    // The status bar says how to stop the run.
    QString status = QStringLiteral("Executing ") + kindWord + QStringLiteral("...");
    const QString stopKey = fHost.StopKeyText();
    if (!stopKey.isEmpty())
        status += QStringLiteral(" (press ") + stopKey + QStringLiteral(" to cancel)");
    R_ShowStatusMessage(status);

    compile->startupMessage = QStringLiteral("Executing ") + kindWord + QStringLiteral(" '") + sourceName;
    if (target)
        compile->startupMessage += QStringLiteral("' on '") + target->GetFilename();
    compile->startupMessage += QStringLiteral("'...<br>");

    // A template's progress runs over its target's bytes.
    RProgressLevel progress(
        RProgress::StartProgress(kind == 2 && target->GetFile() ? target->GetFile()->GetSize() : 0, true, true, false));

    // A run still waiting or running keeps its output.
    if (clearOutput && fCompileQueue.IsEmpty())
        ClearOutput();
    SetLastOutputFilename(sourceName, kind != 2 ? 1 : 0);

    // Compiling: the output panel takes the compiler's messages from here on.
    fCompiling = 1;
    compile->connect = fCompileThread->GetConnect();
    StartOutput();

    // The types of the target's template, unless that template waits or runs now: a queued one is taken up by
    // the compile thread at any moment, and a run writes its types' cached sizes as it goes.
    RCompile* parentCompile = nullptr;
    if (kind != 2 && target && target->GetTemplate() && fCompileQueue.Find(target->GetTemplate()) < 0 &&
        !target->GetTemplate()->running)
        parentCompile = target->GetTemplate();
    int compiled = 0;
    try {
        compiled = compile->Compile(sourceName, kind != 2 ? 1 : 0, source ? copy.name : sourceName, target,
                                    parentCompile, target ? target->GetEndian() : 0, permissions, kind == 3 ? 1 : 0,
                                    argumentList, start, size, clearOutput, skippedLines);
    } catch (...) {
        R_ShowError(QStringLiteral("An internal error occurred executing a ") + GetCompileName(kind) +
                    QStringLiteral("."));
        compiled = -4;
    }

    // The compiler's messages are out before its result is judged.
    On_FlushOutput();
    fCompiling = 0;

    // A failed compile counts for the exit status; a template's results panel shows either way.
    if (compiled < 0) {
        gErrorsOccurred = true;
        // The run never started: "Executing..." must not stay as if it did.
        R_ClearStatusMessage();
        fHost.ReportFailedRun();
    }
    if (kind == 2)
        target->ShowTemplateResults();
    progress.Pop();
    copy.Remove();
    compile->workspaceLoad = GetQuiet();
    if (compiled < 0)
        return compiled;

    // A queued run waits for the compile thread; else it runs here, now, to its end.
    if (queued) {
        fCompileQueue.Add(compile);
        if (!IsCompileRunning() && fCompileQueue.GetCount() == 1)
            StartCompileThread();
        return compiled;
    }

    compile->connect = fCompileThread->GetConnect();
    compile->breakpointControl = nullptr;
    compile->ShowStartupMessage();
    StartOutput();
    On_ExecuteStarted();
    compile->Start();
    // The run's output is posted even from this thread; it lands before the end is processed.
    QCoreApplication::sendPostedEvents(fCompileThread->GetReceiver(), QEvent::MetaCall);
    // Its document may have closed through its own requests.
    const bool targetOpen = !target || gEditList.contains(target);
    int returnValue = 0;
    if (targetOpen) {
        compile->GetReturnValInteger(&returnValue);
        ExecuteFinished(compile);
    }
    if (result)
        *result = returnValue;
    return compiled;
}

void RRunEngine::ClearOutput()
{
    if (ROutputPanelLink* panel = fHost.OutputPanel())
        panel->ClearOutput();
}

QString RRunEngine::GetOutput()
{
    ROutputPanelLink* panel = fHost.OutputPanel();
    return panel ? panel->GetOutput() : QString();
}

void RRunEngine::StartOutput()
{
    if (ROutputPanelLink* panel = fHost.OutputPanel())
        panel->StartOutput();
}

void RRunEngine::On_FlushOutput()
{
    if (ROutputPanelLink* panel = fHost.OutputPanel())
        panel->On_FlushOutput();
}

void RRunEngine::LogOutput(const QString& text)
{
    if (ROutputPanelLink* panel = fHost.OutputPanel())
        panel->LogOutput(text);
}

void RRunEngine::SetLastOutputFilename(const QString& fileName, int isScript)
{
    if (ROutputPanelLink* panel = fHost.OutputPanel())
        panel->SetLastOutputFilename(fileName, isScript);
}

int RRunEngine::GetQuiet()
{
    ROutputPanelLink* panel = fHost.OutputPanel();
    return panel ? panel->GetQuiet() : 0;
}

int RRunEngine::IsOutputWritten()
{
    ROutputPanelLink* panel = fHost.OutputPanel();
    return panel ? panel->IsOutputWritten() : 0;
}

int RRunEngine::GetErrorLineShown()
{
    ROutputPanelLink* panel = fHost.OutputPanel();
    return panel ? panel->GetErrorLineShown() : 0;
}
