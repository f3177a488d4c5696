#pragma once

// The main window with its configuration read and the real interpreter thread: tiny templates and scripts are
// written into a scratch folder, documents opened from it, runs waited for by turning the event loop.

#include "FormOutput.h"
#include "OpenWindowFixture.h"
#include "RAppGlobals.h"
#include "RCompile.h"
#include "RCompileThread.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>

class ExecuteFixture : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        // As main makes them before the window.
        if (!gProgressMain)
            RProgress::CreateProgress();
        OpenWindowFixture::SetUp();
        gErrorsOccurred = false;
    }

    void TearDown() override
    {
        // A run still going ends before the documents it works on go.
        if (fWindow && fWindow->IsCompileRunning())
            fWindow->RunEngine()->ForceStopExecute();
        WaitIdle();
        OpenWindowFixture::TearDown();
    }

    TFormEdit* Open(const QString& name, const QByteArray& bytes)
    {
        const QString path = fDir.Write(name, bytes);
        TFormEdit* window = nullptr;
        EXPECT_GE(fWindow->MainDocumentOpen()->OpenFile(true, path, nullptr, false, 0, true, true, nullptr, -1, -1, -1,
                                                        -1, 1, -1, &window),
                  0);
        return window;
    }

    QString Source(const QString& name, const QByteArray& text) { return fDir.Write(name, text); }

    // Queues a run with the common arguments: whole file, clear output.
    int Queue(int kind, TFormEdit* target, const QString& source, const QString& arguments = QString(),
              int clearOutput = 1)
    {
        return fWindow->RunEngine()->Execute(kind, target, source, 0, arguments, clearOutput, nullptr, 1, -1, -1, 0);
    }

    // Turns the event loop until no run waits or runs; false after the time-out.
    bool WaitIdle(int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (fWindow && (fWindow->IsCompileQueued() || fWindow->IsCompileRunning())) {
            if (deadline.hasExpired())
                return false;
            TurnEvents(10);
        }
        QCoreApplication::sendPostedEvents();
        return true;
    }

    // Turns the event loop until the thread runs the given compile.
    bool WaitRunning(RCompile* compile, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!(fWindow->IsCompileRunning() && compile->running)) {
            if (deadline.hasExpired())
                return false;
            TurnEvents();
        }
        return true;
    }

    QString Output() const { return FormOutput ? FormOutput->GetOutput() : QString(); }

    // The top-level variable names of a run, in order.
    static QStringList VariableNames(const RCompile* compile)
    {
        QStringList names;
        if (!compile || !compile->variables)
            return names;
        for (int i = 0; i < compile->variables->GetCount(); ++i)
            names << QString::fromStdString(static_cast<const RVariable*>(compile->variables->Get(i))->name);
        return names;
    }

    // Temporary copies the runs left anywhere in this process's sandbox.
    static QStringList TempCopies()
    {
        QStringList found;
        const QString root = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/.."));
        QDirIterator it(root, {QStringLiteral("zyq*.tmp")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    static QByteArray Counting(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i);
        return bytes;
    }
};
