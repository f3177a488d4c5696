#pragma once

#include <QTimer>

class QCloseEvent;
class RMainSaveClose;
class TFormZyqEd;

// The end of the program: the questions before it, the writes that must survive it, the exit that waits for a
// running save, and the restarts (File > Exit, Restart as Administrator and the frame window's close). The window
// owns one. Main thread only.
class RMainExit
{
public:
    RMainExit(TFormZyqEd& window, RMainSaveClose& documents) : fWindow(window), fDocuments(documents) {}

    // 1 when the program may end, 0 when the user cancelled.
    int PrepareToExit();
    // File > Exit or the window's close while a save writes: the save must end first, so the user is told and may
    // choose to exit once it has. True when a save was running (the exit is refused now). The restarts, which
    // cannot wait, refuse with a status warning (PrepareToExit).
    bool DeferExitWhileSaving();
    // Writes what must survive and ends the event loop with gExitCode.
    void TerminateApplication();
    // Starts the program again for a restart code (kRestart...): "-wait", "-resetall" for a reset, "-opendrive"
    // for a drive that needs administrator rights, elevated through pkexec for both administrator codes. A failed
    // start is reported; the caller ends the program all the same.
    void RestartApplication(int code);
    // The frame window's close asks to save and ends the program; ignored while a main-thread progress runs.
    void CloseEvent(QCloseEvent* event);

    // File > Exit and File > Restart as Administrator (also what a file's open error calls when the user chose to
    // restart with administrator rights).
    void Exit();
    void RestartAsAdmin();

    // Checks, while an exit waits for a save, whether the save has ended; then exits as File > Exit does.
    QTimer fExitAfterSave;

private:
    TFormZyqEd& fWindow;
    RMainSaveClose& fDocuments;
};
