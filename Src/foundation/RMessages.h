#pragma once

#include <QMessageBox>
#include <QString>

// Message boxes and status-bar messages, callable from any thread; boxes themselves are only ever made on the
// main thread.
//
// Off the main thread the one-button boxes travel to the main thread through RMainThreadCall and block the
// caller until the user has closed the box there. Deadlock rule: the main thread must never wait for such a
// worker with QThread::wait (the box would wait for the main thread's event loop, and the main thread for the
// worker); it waits through a local event loop (QEventLoop quit by QThread::finished) instead. Before a main
// window is registered there is no one to show a box for a worker, so the text goes to stderr.
//
// With gSuppressErrors no box is shown: questions answer with their reject role (or the first button's role),
// errors set gExitCode to -100 when it is still 0, and a fatal error still ends the process.
// With gNoInterface ("-noui") nobody can answer a box either: the same answers and exit code, and the box's text
// (with its prefix) goes to stderr instead.

// Modal box, main thread only; returns the role of the clicked button, -1 when none. A role of -1 adds no button.
// Esc presses the first reject-role button, or the first button when there is none. The text is plain text; an
// empty title means the program's name.
int R_MessageBox(QMessageBox::Icon icon, const QString& text, const QString& button1, int role1,
                 const QString& button2 = QString(), int role2 = -1, const QString& button3 = QString(), int role3 = -1,
                 const QString& button4 = QString(), int role4 = -1, const QString& title = QString());

// One "&OK" button; the text gets the prefix "Warning: ", "Error: " or "Fatal Error: " (none for information).
void R_ShowInfo(const QString& text);
void R_ShowWarning(const QString& text);
void R_ShowError(const QString& text);
// Ends the process with -1 once the box is closed, also when boxes are suppressed: through the event loop when
// one runs, else at once.
void R_ShowFatalError(const QString& text);

// Status bar of the registered main window; these do nothing while none is registered. Off the main thread they
// are queued in call order and return at once.
void R_ShowStatusMessage(const QString& text, int hold = 0);
// holdMs -1 holds the warning for the default 2000 ms; with wait, a held message is not replaced.
void R_ShowStatusWarning(const QString& text, int holdMs = -1, int wait = 0);
void R_ShowStatusOverride(const QString& text);
void R_ReplaceStatusMessage(const QString& text, int hold = 0);
void R_ClearStatusMessage();
// Answer only on the main thread; elsewhere an empty string and false.
QString R_GetStatusMessage();
bool R_GetStatusMessageHighlighted();
void R_EnableTitleBarMasks(bool on);
