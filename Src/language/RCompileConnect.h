#pragma once

#include "RDocumentLink.h"
#include "RTypes.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <mutex>

// The interpreter thread's bridge to the main thread. The interpreter emits a request and, where it needs the
// answer (or needs the request carried out first), calls WaitForSlot, which blocks until the receiving slot calls
// FinishSlot. Receivers live on the main thread, so the signals are queued when emitted from the interpreter thread
// and direct when emitted on the main thread, where WaitForSlot returns at once.
//
// Receiver contract: call FinishSlot exactly once for every request the interpreter waits for: onMessageBox,
// onMessageBoxWithCheck, onInsertFile, onOutputPanelClear, onOutputPanelCopy, onOutputPanelSave, onExecute, and
// onShowErrorLine when its cancelled argument is 0. The other requests are not waited for.
class RCompileConnect : public QObject
{
    Q_OBJECT

public:
    explicit RCompileConnect(QObject* parent = nullptr);

    // Any thread but the main thread blocks without a time-out until FinishSlot; the main thread returns at once.
    void WaitForSlot();
    // Called by the receiving slot, on the main thread, when the request is done and its answers are written.
    void FinishSlot();

signals:
    // show: -1 never shows the panel, 1 shows it, 0 lets the configuration decide; runStart non-zero starts a run's
    // output.
    void onLogOutput(const QString& text, int show, int html, int scriptMode, int runStart);
    // Output queued before this appears before whatever follows.
    void onFlushOutput();
    // fileIndex 0 the main file, 1 an include file; finalRequest 0 for the request that only shows the main file at the
    // #include line; column -1 for none; answer (may be null) receives 1 when the run is to break at the error.
    void onShowErrorLine(int fileIndex, int scriptMode, const QString& fileName, int cancelled, int finalRequest,
                         int line, int column, int reserved, int* answer, int outputStart);
    // icon: QMessageBox::Icon; up to four buttons with their result codes (empty text for none); answer receives the
    // pressed button's code.
    void onMessageBox(int icon, const QString& text, const QString& button1, int result1, const QString& button2,
                      int result2, const QString& button3, int result3, const QString& button4, int result4,
                      int* answer);
    void onMessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checkResult,
                               const QString& button1, int result1, const QString& button2, int result2,
                               const QString& button3, int result3, const QString& button4, int result4, int* answer);
    void onHelpTopic(const QString& topic, const QString& anchor);
    // Inserts the whole contents of the named file into document at position (absolute) as one undo step; force
    // skips the check whether the file may grow. status receives 0, or a negative value after the main window has
    // shown why it failed.
    void onInsertFile(RDocumentLink* document, const QString& fileName, Rint64 position, int force, int* status);
    // The output panel: empty it; flush pending output and put its whole text on the clipboard as plain text; flush
    // and write its whole text into fileName as UTF-8, result 0, or -1 when the file cannot be written.
    void onOutputPanelClear();
    void onOutputPanelCopy();
    void onOutputPanelSave(const QString& fileName, int* result);
    // Runs a template (runType 2) on document at once, not queued, with the arguments text; clearOutput asks for the
    // panel to be emptied first. returnValue receives the run's return value as an int, status its result (negative
    // when the run failed, after the run reported why).
    void onExecute(int runType, RDocumentLink* document, const QString& path, int step, const QString& arguments,
                   int clearOutput, int* returnValue, int* status);

private:
    std::mutex mutex;
    std::condition_variable finished;
    // Guarded by mutex: slots finished and not yet waited for.
    int pending = 0;
};
