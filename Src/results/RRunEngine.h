#pragma once

#include "RList.h"
#include "RRunControl.h"
#include "RTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class RCompile;
class RCompileThread;
class RDebugCommands;
class RRunEngineHost;
class RTemplateCache;
class RTemplateCommands;
class TFormEdit;

// Runs templates (kind 2), scripts (1) and calculations (3): the execution queue, the interpreter thread that
// takes its head, the run at once on the calling thread, and what follows a run's end (results, status, the
// documents and exit requests the run left). Main thread only: the interpreter thread reaches the windows
// through its bridge, whose receiver serves the requests here on the main thread.
class RRunEngine : public QObject, public RRunControl
{
    Q_OBJECT

public:
    RRunEngine(RRunEngineHost& host, RDebugCommands& debugger, RTemplateCommands& templates);
    // The owner calls EndExecution first, while the documents and panels still exist.
    ~RRunEngine() override;

    // The one entry point of every run. queued: append to the queue, else run at once on the calling thread.
    // start and size -1: the target's template offset (templates) or 0. The compile status (0 or more), or -1
    // bad arguments or already running, -2 a template without a target, -3/-4 the temporary copy failed, -4 an
    // internal error, else the compile error.
    int Execute(int kind, TFormEdit* target, const QString& sourceName, int stepMode, const QString& arguments,
                int clearOutput, int* result, int queued, Rint64 start, Rint64 size, Rint64 skippedLines);
    // End-of-run processing of a run that ended (on the thread, or at once).
    void ExecuteFinished(RCompile* compile);
    void CreateCompileThread();
    // Starts the head of the queue: 1 started, 0 nothing left.
    int StartCompileThread();
    int IsCompileRunning() const;
    // A run waits in the queue (or runs as its head).
    bool IsCompileQueued() const { return fCompileQueue.GetCount() > 0; }
    // The entry at index of the queue (null for a cancelled one).
    RCompile* GetQueuedCompile(int index) const;
    // Stops the running run and waits for its thread at most 3000 ms, serving its requests meanwhile: 0 nothing
    // runs or it ended, -1 it did not end in time (it keeps running).
    int ForceStopExecute() override;
    // Cancels one run: a waiting entry becomes null; the running one is stopped as above.
    int ForceStopExecute(RCompile* compile) override;
    // Queues the scripts marked to run at start-up, in list order: 0, or -1 at the first marked script whose name
    // does not expand (later ones do not run).
    int RunScriptOnStartup();
    // Runs the scripts marked to run at shut-down, one after the other: 0, or -1 when a marked script's name
    // could not be expanded (the others still run).
    int RunScriptOnShutdown() override;
    // Active templates, active scripts and run targets are the template commands' to follow.
    void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName) override;
    // Stops the thread and drops the queue and the cached runs before the window's parts go.
    void EndExecution();

    // "Script", "Template", "Calculator" for kinds 1 to 3, else empty.
    static QString GetCompileName(int kind);
    // Splits "(a, b\,c)" into trimmed texts: 0, or -1 after showing the error (the texts so far stay in out).
    static int ParseArguments(const QString& text, QStringList& out);

    RCompileThread* GetCompileThread() const { return fCompileThread.get(); }
    RTemplateCache* GetTemplateCache() const { return fTemplateCache.get(); }
    // A compile runs on this thread now: its messages are going to the output.
    int IsCompiling() const { return fCompiling; }

    // The run's calls on the Output panel; without the panel they do nothing.
    void ClearOutput();
    QString GetOutput();
    void StartOutput();

    // The partial-results refresh of a template run on the thread.
    QTimer TemplateResultsUpdateTimer;

public slots:
    void On_ExecuteStarted();
    void On_ExecuteFinished();
    void On_TemplateResultsUpdateTimer_timeout();

private:
    // 1 with the "already running" warning when compile waits or runs in the queue, else 0.
    int CheckCompileRunning(RCompile* compile, const QString& kindWord);
    // The document that holds the source: the target when it is the source, else the first view of the open
    // source file, else null.
    TFormEdit* FindSourceDocument(TFormEdit* target, const QString& sourceName);
    // The start-up scripts share the main interpreter, so each is queued once the one before has ended: true when
    // one was queued.
    bool QueueNextStartupScript();
    // The rest of the run's calls on the Output panel; the answers are 0 without the panel.
    void On_FlushOutput();
    void LogOutput(const QString& text);
    void SetLastOutputFilename(const QString& fileName, int isScript);
    int GetQuiet();
    int IsOutputWritten();
    int GetErrorLineShown();

    RRunEngineHost& fHost;
    RDebugCommands& fDebugger;
    RTemplateCommands& fTemplates;
    // RCompile*, borrowed from their documents (or the main script); the head is the one on the thread.
    RList fCompileQueue;
    std::unique_ptr<RCompileThread> fCompileThread;
    std::unique_ptr<RTemplateCache> fTemplateCache;
    // Scripts with neither a target nor an open source run in this interpreter.
    std::unique_ptr<RCompile> fMainScript;
    QStringList fStartupScripts;
    int fCompiling = 0;
    int fForceStopping = 0;
    bool fFinishDeferred = false;
};
