#pragma once

// Shared by the bridge and input-dialog suites: a fake output panel and main window that record what reaches
// them and on which thread, an interpreter thread that runs a test body, and a seam that answers the bridge's
// dialogs without a modal loop.

#include "FormInput.h"
#include "FormInputRadio.h"
#include "RCompileConnect.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RCompileWindowLink.h"
#include "ROutputPanelLink.h"
#include "ROutputText.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

inline bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// One call that reached a fake, main thread only.
struct FakeCall
{
    std::string what;
    bool onMainThread;
};

class FakeBridgePanel : public ROutputPanelLink
{
public:
    void On_ShowErrorLine(int, int, const QString&, int cancelled, int, int line, int, int, int* result, int) override
    {
        Record("error");
        errorLines.push_back(line);
        errorCancelled.push_back(cancelled);
        if (result)
            *result = 0;
    }
    void ClearOutput() override
    {
        Record("clear");
        shown.clear();
        pending.clear();
    }
    void On_FlushOutput() override
    {
        Record("flush");
        shown += pending;
        pending.clear();
    }
    QString GetOutput() override { return shown; }
    void On_LogOutput(const QString& text, int, int, int, int runStart) override
    {
        Record("log");
        pending += text;
        written = runStart ? 0 : 1;
    }

    void StartOutput() override
    {
        Record("start");
        written = 0;
    }
    void LogOutput(const QString& text) override { shown += text; }
    void SetLastOutputFilename(const QString&, int) override {}
    int GetQuiet() const override { return 0; }
    void SetQuiet(int) override {}
    int IsOutputWritten() const override { return written; }
    int GetErrorLineShown() const override { return errorLines.empty() ? 0 : 1; }
    int SaveOutput(const QString& fileName) override
    {
        ROutputText text;
        text.Append(shown, 0);
        return text.Save(fileName);
    }

    QString AllText() const { return shown + pending; }

    std::vector<FakeCall> calls;
    std::vector<int> errorLines;
    std::vector<int> errorCancelled;
    QString shown;
    QString pending; // logged but not flushed yet
    int written = 0; // logged since the run's start line
    std::function<void()> onCall;

private:
    void Record(const char* what)
    {
        calls.push_back({what, OnMainThread()});
        if (onCall)
            onCall();
    }
};

class FakeBridgeWindow : public RCompileWindowLink
{
public:
    void UpdateMenuEdit() override {}
    int SaveFile(TFormEdit*, const QString&, int, bool, Rint64, Rint64) override
    {
        Record("save");
        return 0;
    }
    void SetClipboardIndex(int index) override
    {
        Record("clipboard");
        clipboardIndex = index;
    }
    // Answers three times the number the name holds, so that each answer tells which request it belongs to.
    int ProjectOpen(const QString& fileName) override
    {
        Record("project");
        return fileName.toInt() * 3;
    }
    int ProjectClose(int ask) override
    {
        Record("close project");
        return ask;
    }
    void On_BreakpointHit(const QString&, int line) override
    {
        Record("breakpoint");
        lastLine = line;
    }
    void On_GotoLine(int line, const QString&, int, int, int) override
    {
        Record("goto");
        lastLine = line;
    }

    std::vector<FakeCall> calls;
    std::atomic<int> projectOpens{0};
    int clipboardIndex = -1;
    int lastLine = -1;
    std::function<void()> onCall;

private:
    void Record(const char* what)
    {
        calls.push_back({what, OnMainThread()});
        if (std::string(what) == "project")
            ++projectOpens;
        if (onCall)
            onCall();
    }
};

// The interpreter thread with a mark at the very end of its run, which the test's reads then follow.
class MarkedCompileThread : public RCompileThread
{
public:
    std::atomic<bool> done{false};

    bool FinishThroughEvents(int timeoutMs = 120000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done && !deadline.hasExpired())
            TurnEvents();
        if (!done)
            return false;
        wait();
        return true;
    }

protected:
    void run() override
    {
        RCompileThread::run();
        done = true;
    }
};

// The interpreter side of a test: runs the body on its own thread.
class InterpreterThread : public QThread
{
public:
    std::function<void()> body;
    std::atomic<bool> done{false};

    // Turns the main thread's events until the body has ended; false after the time-out.
    bool FinishThroughEvents(int timeoutMs = 60000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done && !deadline.hasExpired())
            TurnEvents();
        if (!done)
            return false;
        wait();
        return true;
    }
    // Blocks the main thread without turning events; true when the body ends within the time.
    bool EndsWithoutEvents(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!done && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done;
    }

protected:
    void run() override
    {
        if (body)
            body();
        done = true;
    }
};

// A bridge between an InterpreterThread and the real receiver with a fake panel and window. Dialogs are answered
// by answerDialog instead of a modal loop.
class BridgeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base.connect = &bridge;
        base.SetOutputPanel(&panel);
        base.SetWindowLink(&window);
        RCompileConnectBase::SetDialogRunner([this](QDialog* dialog) {
            ++dialogsRun;
            dialogsOnMainThread = dialogsOnMainThread && OnMainThread();
            return answerDialog ? answerDialog(dialog) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        if (interpreter.isRunning()) {
            bridge.CancelPending();
            interpreter.FinishThroughEvents(10000);
        }
        QCoreApplication::sendPostedEvents();
        RCompileConnectBase::SetDialogRunner(nullptr);
    }

    // Answers an input dialog with the text, accepting it, or rejects it.
    static std::function<int(QDialog*)> Enter(const QString& text, bool accept = true)
    {
        return [text, accept](QDialog* dialog) {
            auto* input = qobject_cast<TFormInput*>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            input->EditValue->setText(text);
            if (accept)
                input->AcceptInput();
            else
                input->reject();
            return input->result();
        };
    }

    void RunOnInterpreter(std::function<void()> body)
    {
        interpreter.body = std::move(body);
        interpreter.start();
    }

    FakeBridgePanel panel;
    FakeBridgeWindow window;
    RCompileConnectBase base;
    InterpreterThread interpreter;
    RCompileConnect bridge{&base, &interpreter};
    std::function<int(QDialog*)> answerDialog;
    int dialogsRun = 0;
    bool dialogsOnMainThread = true;
};
