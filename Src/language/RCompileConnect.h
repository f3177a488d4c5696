#pragma once

#include "RDocumentLink.h"
#include "RTypes.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QThread;
class QTimer;
class RFile;
class RProcess;
class RRequestCall;

Q_DECLARE_OPAQUE_POINTER(RFile*)
Q_DECLARE_OPAQUE_POINTER(RProcess*)
Q_DECLARE_METATYPE(RDocumentLink*)
Q_DECLARE_METATYPE(RDocumentLink**)

// The interpreter thread's bridge to the main thread. The interpreter emits a request and, where it needs the
// answer (or needs the request carried out first), calls WaitForSlot, which blocks until the receiving slot calls
// SlotFinished. Requests 1 to 40 (onShowErrorLine to onExportFile, in declaration order) and 45 (onExpandAll) reach
// the receiver's slot of the same name with the prefix On_ (onMessageBox -> On_MessageBox): at once inside the emit
// on the main thread, posted from any other thread. Requests 41 to 44 are always posted to the receiver's slot of
// their name.
//
// Handshake: every request the interpreter thread issues and waits for gets a token of its own. The receiver's
// slot answers into copies of the out-parameters; when it has called SlotFinished and returned, the answers are
// copied into the interpreter's variables and only that token's waiter wakes. A finish that comes before the
// wait is kept. Requests issued on the main thread carry no token, so a direct request made while the interpreter
// waits (a run at once, a watch) neither releases nor strands it. CancelPending answers the outstanding request
// as cancelled; its slot, still queued or still running, then writes nothing back.
//
// Without a receiver (the constructor with a parent only; headless drivers), other objects connect to the signals
// themselves and the handshake falls back to one outstanding request: any SlotFinished on the main thread releases
// it. Such a slot cannot be told from one serving a main-thread request, so a driver never issues requests on the
// main thread while the interpreter waits.
//
// Output (request 43) travels in batches: pieces emitted one after another with the same flags join one text, which
// reaches the receiver's slot through a posted call. Off the main thread a new batch is posted at once only when
// the last post is kOutputDelayMs old; else it waits until it is full, until a request is posted after it, until the
// run ends (PostWaitingOutput) or until the main thread's next check, at most about kOutputDelayMs after the delivery
// before it. So a run printing a million lines posts a few thousand events, not a million, a line printed before
// a pause still shows at once, and output keeps its order with the requests around it.
//
// Threads: the bridge lives on the main thread; the interpreter thread emits and waits; the receiver's slots,
// SlotFinished and CancelPending run on the main thread. mutex guards waiting, lastToken, outstanding, posted and
// the output fields (outputs to lastOutputPost).
class RCompileConnect : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRequestCount = 45;
    static constexpr int kRoutedByEmit = 40; // requests 1..40 (and 45): at once on the main thread
    // The answer of a cancelled input dialog (requests 4 to 6).
    static constexpr int kInputCancelled = -90;
    // The flags of onImportFile.
    static constexpr int kImportShowErrors = 1;
    static constexpr int kImportSettings = 2;
    static constexpr int kImportWordAddresses = 4;
    static constexpr int kImportDefaultByte = 0x10;

    explicit RCompileConnect(QObject* parent = nullptr);
    // receiver: the object with the On_ slots (may be null); thread: the interpreter thread, the only one that
    // waits (null: every thread but the main thread).
    RCompileConnect(QObject* receiver, QThread* thread, QObject* parent = nullptr);
    ~RCompileConnect() override;

    // The interpreter thread blocks without a time-out until its outstanding request is finished or cancelled;
    // any other thread returns at once.
    void WaitForSlot();
    // Called by the receiving slot, on the main thread, when the request is done and its answers are written.
    void SlotFinished();
    // Main thread: answers the request the interpreter waits for (or is about to wait for) with its failure values
    // (-90 for an input dialog, -1 for other results, empty names, no document) and releases it. False when none
    // was outstanding.
    bool CancelPending();
    // Whether the interpreter has a request outstanding; for the stop operation and tests.
    bool IsWaiting() const;
    // Posts the output held back and lets no later piece join it: before another request is posted, and as a run
    // ends, so that the output comes before whatever follows.
    void PostWaitingOutput();

    QObject* GetReceiver() const { return base; }
    QThread* GetThread() const { return thread; }
    // Whether request n (1..45) waits for its answer when the interpreter issues it (request 1: when not cancelled).
    static bool RequestWaits(int request);
    // Whether request n runs inside the emit on the main thread (all but the always-posted 41 to 44).
    static bool IsRoutedByEmit(int request);
    // The signal's name for request n (1..45), empty outside.
    static QByteArray RequestSignalName(int request);

signals:
    // 1. fileIndex 0 the main file, 1 an include file; finalRequest 0 for the request that only shows the main file
    // at the #include line; column -1 for none; result (may be null) receives 1 when the run is to break there.
    void onShowErrorLine(int fileIndex, int scriptMode, const QString& fileName, int cancelled, int finalRequest,
                         int line, int column, int reserved, int* result, int outputStart);
    // 2. icon: QMessageBox::Icon; up to four buttons with their roles (empty text for none); result receives the
    // clicked button's role, -1 for none.
    void onMessageBox(int icon, const QString& text, const QString& button1, int role1, const QString& button2,
                      int role2, const QString& button3, int role3, const QString& button4, int role4,
                      const QString& title, int* result);
    // 3.
    void onMessageBoxWithCheck(int icon, const QString& text, const QString& checkText, int* checked,
                               const QString& button1, int role1, const QString& button2, int role2,
                               const QString& button3, int role3, const QString& button4, int role4,
                               const QString& title, int* result);
    // 4 to 6: the input dialog; result 0, the value's parse or range error, or kInputCancelled.
    void onInputNumber(const QString& caption, const QString& prompt, const QString& defaultText, Rint64* value,
                       int* result);
    void onInputFloat(const QString& caption, const QString& prompt, const QString& defaultText, double* value,
                      int* result);
    void onInputString(const QString& caption, const QString& prompt, const QString& defaultText, QString* value,
                       int* result);
    // 7. Empty when cancelled.
    void onInputDirectory(const QString& caption, const QString& directory, QString* result);
    // 8. The chosen index, -1 when cancelled.
    void onInputRadio(const QString& caption, const QString& prompt, const QStringList& choices, int defaultChoice,
                      int* result);
    // 9 to 11: empty (list) when cancelled.
    void onInputOpenFileName(const QString& caption, const QString& directory, const QString& filter, QString* result);
    void onInputOpenFileNames(const QString& caption, const QString& directory, const QString& filter,
                              QStringList* result);
    void onInputSaveFileName(const QString& caption, const QString& directory, const QString& filter, QString* result);
    // 12 to 14, the output panel: empty it; flush pending output and put its whole text on the clipboard; flush and
    // write its whole text into fileName as UTF-8, result 0, or -1 when the file cannot be written.
    void onOutputPanelClear();
    void onOutputPanelCopy();
    void onOutputPanelSave(const QString& fileName, int* result);
    // 15 to 18, the main window's files.
    // The open road's values: select, name, out document, status, read-only, file kind, run templates, run
    // scripts, process, group index, duplicate mode (1 second view, -1 ask, 0 the existing one), revert mode (for
    // a modified open file: 1 revert, -1 ask, 0 keep) and whether to show errors.
    void onOpenFile(bool select, QString fileName, RDocumentLink** edit, int* result, bool readOnly, int fileKind,
                    bool runTemplates, bool runScripts, RProcess* process, int groupIndex, int duplicateMode,
                    int revertMode, int showErrors);
    void onSaveFile(RDocumentLink* edit, const QString& fileName, int mode, bool force, qint64 start, qint64 size,
                    int* result);
    void onCreateFileWithInterface(const QString& interfaceName, int flags, RDocumentLink** edit);
    void onCloseFile(RDocumentLink* page, bool ask, bool force, bool update);
    // 19 to 21, the document's clipboard.
    void onEditorCopy(RDocumentLink* edit, int mode);
    void onEditorCut(RDocumentLink* edit, int mode);
    void onEditorPaste(RDocumentLink* edit, int mode, int flags);
    // 22, 23.
    void onOpenProcess(int flags, const QString& name, RDocumentLink** edit, int processId, const QString& text, bool a,
                       bool b, bool c, int d, int e, int f, int g, int h, int* result);
    // flags: kImportShowErrors, and with kImportSettings the import settings for this import only: the word
    // addresses of both record formats, and the default byte in bits 8 to 15 when kImportDefaultByte is set.
    void onImportFile(const QString& fileName, int format, int flags, int* result, RDocumentLink** edit);
    // 24. Not waited for.
    void onSetCursor(RDocumentLink* edit, qint64 position, int subPos);
    // 25.
    void onSetSelection(RDocumentLink* edit, qint64 start, qint64 size);
    // 26, 27: bookmarks.
    void onAddBookmark(RDocumentLink* edit, qint64 position, QString name, int typeIndex, qint64 arraySize,
                       int bigEndian, int foreground, int background, int moveWithCursor, int* result);
    void onRemoveBookmark(RDocumentLink* edit, int index, int* result);
    // 28. Runs a template (runType 2) on document at once, not queued, with the arguments text; clearOutput asks for
    // the panel to be emptied first. returnValue receives the run's return value, result its status.
    void onExecute(int runType, RDocumentLink* edit, const QString& fileName, int step, const QString& arguments,
                   int clearOutput, int* returnValue, int* result);
    // 29 to 35.
    void onChangeFileInterface(RDocumentLink* edit, const QString& interfaceName, int a, int b, int* result);
    void onChangeCharSet(RDocumentLink* edit, int charSetId, int* result);
    void onSetClipboardIndex(int index);
    // Inserts the whole contents of the named file into edit at position (absolute) as one undo step; force skips
    // the check whether the file may grow. result receives 0, or a negative value after the main window has shown
    // why it failed.
    void onInsertFile(RDocumentLink* edit, const QString& fileName, qint64 position, int force, int* result);
    void onSetReadOnly(RFile* file, int readOnly);
    void onSetKeepTime(RFile* file, int keepTime);
    void onSetBytesPerLine(RDocumentLink* edit, int bytesPerLine);
    // 36, 37: projects.
    void onProjectOpen(const QString& fileName, int* result);
    void onProjectClose(int* result);
    // 38 to 40.
    void onSetStartingAddress(RDocumentLink* edit, qint64 address);
    // Not waited for.
    void onHelpTopic(const QString& topic, const QString& anchor);
    void onExportFile(int format, const QString& fileName, RFile* file, RDocumentLink* edit, qint64 start, qint64 size,
                      qint64 address, int a, int b, int* result, int c, int d);
    // 41 to 44: never waited for, always posted.
    void onBreakpoint(const QString& fileName, int line);
    void onGotoLine(int line, const QString& fileName, int runKind, int a, int b);
    // show: -1 never shows the panel, 1 shows it, 0 lets the configuration decide; runStart non-zero starts a run's
    // output.
    void onLogOutput(const QString& text, int show, int html, int scriptMode, int runStart);
    // Output queued before this appears before whatever follows.
    void onFlushOutput();
    // 45. Opens every row of the document's template results; waited for, no answer.
    void onExpandAll(RDocumentLink* edit);

private:
    friend class RRequestCall;
    template <typename... A> friend class RRequestCallOf;

    // A batch of output pieces for the receiver's On_LogOutput.
    struct OutputBatch
    {
        QString text;
        int show = 0;
        int html = 0;
        int scriptMode = 0;
        int runStart = 0;
        Ruint64 id = 0;
    };
    // A batch takes more pieces while it holds fewer characters than this: about what the panel shows per turn of
    // the event loop.
    static constexpr qsizetype kOutputBatchChars = 8 * 1024;
    static constexpr int kOutputDelayMs = 10;

    void MakeRoutes();
    void QueueOutput(const QString& text, int show, int html, int scriptMode, int runStart);
    // Under mutex: posts the delivery of every batch up to the last.
    void PostOutput();
    // Main thread: hands the batches up to id to the receiver.
    void DeliverOutput(Ruint64 id);
    template <typename... A> void Route(void (RCompileConnect::*signal)(A...), int request);
    template <typename... A> void Issue(int request, bool waits, A... args);
    bool OnWaitingThread() const;
    void Post(std::shared_ptr<RRequestCall> call);
    Q_INVOKABLE void DeliverPosted();
    void Invoke(int request, void** argv);

    QObject* base = nullptr;
    QThread* thread = nullptr;
    // Slot index in the receiver per request (index 0 unused), -1 when it has none that fits.
    std::vector<int> slotIndex;
    // Per request: which parameters are answers that CancelPending fills with a failure value.
    std::vector<std::vector<bool>> cancelMask;

    mutable std::mutex mutex;
    std::condition_variable condition;
    Ruint64 waiting = 0; // the token the interpreter waits for, 0 none
    Ruint64 lastToken = 0;
    std::shared_ptr<RRequestCall> outstanding;        // the call that carries the waited token (routed only)
    std::deque<std::shared_ptr<RRequestCall>> posted; // posted to the main thread, not yet delivered
    std::deque<OutputBatch> outputs;                  // not yet delivered, in order
    bool outputOpen = false;                          // outputs.back() takes more pieces
    Ruint64 lastOutputId = 0;                         // the id of the newest batch
    Ruint64 postedOutputId = 0;                       // batches up to this id have a delivery posted
    std::chrono::steady_clock::time_point lastOutputPost;
    int outputSlot = -1;            // the receiver's On_LogOutput, -1 when it has none
    QPointer<RCompileConnect> self; // for deliveries that outlive the bridge
    QTimer* outputCheck = nullptr;  // main thread: posts what waits after a delivery

    // Main thread only.
    struct Frame
    {
        Ruint64 token = 0; // 0: a direct request
        bool finished = false;
    };
    Frame* delivering = nullptr; // the routed request whose slot runs now
};
