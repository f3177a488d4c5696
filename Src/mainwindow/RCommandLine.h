#pragma once

#include "RTypes.h"

#include <QString>
#include <QStringList>

class RCommandLineHost;

// Carries command-line arguments out: the program's own, those a later start forwards, and lists of files. The
// grammar of a file argument is RCommandLineSyntax's; the find and compare work is their rooms'. The window owns
// one and reaches it from start-up and from the single-instance channel. Main thread only.
//
// To add an option: one test in Process, in the order that keeps a word from catching a longer one ("-save"
// before "-save:"), and a line in RCommandLineSyntax::TerminalAnswer.
class RCommandLine
{
public:
    explicit RCommandLine(RCommandLineHost& host) : fHost(host) {}

    // One argument, option or file: 0 handled or ignored, -1 after a reported failure, else the result of the
    // operation it hands over to.
    int Process(const QString& argument);
    // The words that must act before the configuration is read ("-resetdocks", "-resetall", "-nowarnings"), found
    // by their first letters ignoring case among the arguments after the program name.
    void RunEarlyOptions(const QStringList& arguments);
    // The program's own arguments, once per process; then the given arguments from index 1 on, stopping once the
    // program is ending.
    void RunProgramArguments();
    void Run(const QStringList& arguments);
    // The arguments forwarded by later starts, emptying their queue.
    void RunQueued();
    // Opens the files not open yet with one recovery question for all, then selects the last one.
    void OpenFiles(const QStringList& names);

    // "-select:" and "-startaddress": 0, or -1 after reporting why nothing changed.
    int Select(const QString& value);
    int SetStartAddress(const QString& value);
    // Without a window nobody reads the output panel: a failed run's error lines go to stderr, and the program's
    // exit status tells the caller it failed.
    void ReportFailedRunWithoutWindow();

private:
    int OpenFileArgument(const QString& argument);
    int OpenWildcard(const QString& path, Rint64 start, Rint64 size);
    int RunSource(int kind, const QString& value);
    int OpenDrive(const QString& value);
    int OpenProcess(const QString& value);
    int Import(const QString& value);
    int OpenProject(const QString& value);
    int SetReadOnly(bool all);
    int Close();
    int Save(const QString& argument);
    // The runs an earlier argument queued end before an exit; false when a run ended the program itself.
    bool WaitForQueuedRuns();
    // The cursor to start and size bytes selected from there, in the active document.
    void ApplyPosition(Rint64 start, Rint64 size);
    // After an open that always places the cursor: -1 when it failed or left no document active, else 0.
    int PlaceOpened(int opened, Rint64 start, Rint64 size);

    RCommandLineHost& fHost;
};
