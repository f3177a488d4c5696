#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

// Starting other programs and reading the environment. No shell is ever involved: the program is started
// directly with a list of arguments. Callable from any thread.

// How long R_ShellExecute waits for a program when asked to (ms); tests shorten it.
extern std::atomic<int> gShellExecuteWaitMs;

// Starts a program; 0 on success, -1 on failure.
// wait: blocks until the program ends (at most gShellExecuteWaitMs) and hands out its exit code, -1 unless it
// ended normally; a program still running at the limit is killed and counts as a failure.
// elevate (without wait): restarts this program with administrator rights through pkexec. Only the program's own
// absolute path is accepted; any other program, or a missing pkexec, gives -1.
// The text form splits its arguments with R_SplitArguments; the list form passes them as they are, so that a
// name holding quotes or spaces stays one argument.
int R_ShellExecute(const QString& program, const QString& arguments, const QString& workingDir, int wait,
                   int* exitCode = nullptr, int elevate = 0);
int R_ShellExecute(const QString& program, const QStringList& arguments, const QString& workingDir, int wait,
                   int* exitCode = nullptr, int elevate = 0);

// Splits at spaces outside quoted runs (double or single quotes). An argument holding a space loses the pair of
// quotes around it; one without a space keeps them.
QStringList R_SplitArguments(const QString& text);

// Appends "name=value" when the variable is set and not empty.
void R_AddEnvArgument(QStringList& list, const char* name);
// The pkexec argument list for running a program as administrator: "env", the user's display variables, the
// program and its arguments.
QStringList R_GetElevatedArguments(const QString& program, const QStringList& arguments);

// Names and values cross to the system in the local 8-bit encoding. Empty when the name is empty, longer than
// 510 characters, not a valid name, or not set.
QString R_GetEnv(const QString& name);
// Sets the variable for this process; 0 on success, -1 for an empty or invalid name.
int R_SetEnv(const QString& name, const QString& value);
