#pragma once

#include <QStringList>

// The single-instance hand-over between a second start and the running instance. No window is needed to send.
class RInstanceHandOver
{
public:
    // One argument of a second start, sent to the running instance: file names made full paths against this
    // process's folder, options as typed. 1 when the running instance answered, 0 when not; 1 for "-cwd:", which
    // only moves this process's folder.
    static int SendLoadFileMessage(const QString& argument);
    // A second start's hand-over: "-raise", then every argument after the program's name. False, after a line on
    // stderr, when the running instance does not answer: the caller then opens a window of its own, since this
    // process cannot become the running instance either.
    static bool HandOverCommandLine(const QStringList& arguments);
    // The running instance's end: "-raise" brings the window forward; other arguments run at once when the window
    // is ready and active, else queue for the activation.
    static int ReceiveLoadFileMessage(const QString& text);
};
