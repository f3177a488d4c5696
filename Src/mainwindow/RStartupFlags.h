#pragma once

#include <QString>
#include <QtGlobal>

// What the program does with its raw arguments and its environment before the application object exists: the
// process switches, the toolkit's log messages and the screen scale factors. Main thread, except R_MessageOutput.

// Sets gDebug, gSafeMode, gInstall and gUninstall from the arguments after the program name; each argument is
// taken by the first of "-debug", "-safe", "-install", "-uninstall" it begins with (with case). A "-debug"
// argument's level is the number from its eighth character on, at least 1; "qt" there also traces the toolkit's
// plug-in loading (QT_DEBUG_PLUGINS). Returns 0.
int CheckDebugFlags(int argc, char* argv[]);

// True when an argument, the program name included, is exactly "-resetall" (with case): the start-up settings are
// then not read.
bool CheckResetAll(int argc, char* argv[]);

// True when an argument after the program name is "-noui", ignoring case.
bool CheckNoUserInterface(int argc, char* argv[]);

// The toolkit's message handler: debug and warning lines only with a debug level, critical and fatal always, info
// never; a fatal message aborts the process. Any thread: one write per message, no lock.
void R_MessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

// With the custom-scale setting of gConfig on, exports its percentages as QT_SCREEN_SCALE_FACTORS ("1;1.5;1.25"),
// which the toolkit reads when the application object is made; otherwise leaves the environment alone. Returns 1.
int SetCustomScaleFactors();

// Removes QT_SCREEN_SCALE_FACTORS, so that a restarted process does not inherit the factors.
void ClearCustomScaleFactors();

// Ends the toolkit's shared pool threads and returns once each of them is gone from the process. The pool's own
// end waits only for each thread to say it has finished, before the thread has run the exit handlers that free its
// toolkit data; a process that returns from main then may be checked for leaks while they still run.
// Without a leak check at exit (a build without the address sanitizer) only the pool's own end is waited for.
void R_EndPooledThreads();
// Whether this build checks for leaks when the process returns from main.
bool R_ChecksLeaksAtExit();

// Ends the process at once with the status, without destructors or exit handlers; what stdout and stderr still
// buffer is written first.
[[noreturn]] void R_QuickExit(int status);
