#pragma once

#include "ROutputPanelLink.h"
#include "RResultPanel.h"
#include "ui_FormOutput.h"

#include <cstdio>
#include <vector>

class QMenu;
class QTimer;
class ROutputPanelHost;
class TFormOutput;

// The Output panel, created with the main window's docks; null before and after.
extern TFormOutput* FormOutput;

// The "Output" dock panel: what templates and scripts print, the interpreter's error and warning lines, and the
// jump from such a line to the file and line at fault. Text is only ever appended at the end.
//
// Threads: main thread only. The interpreter thread reaches it through the bridge's queued log and flush signals
// and its waited error-line, clear, copy and save requests, so the panel needs no lock.
class TFormOutput : public RResultPanel, public Ui_FormOutput, public ROutputPanelLink
{
    Q_OBJECT

public:
    explicit TFormOutput(QWidget* parent = nullptr);
    ~TFormOutput() override;

    static void SetHost(ROutputPanelHost* host);
    static ROutputPanelHost* GetHost();

    void Initialize();
    void ApplyFonts();
    void ApplyColors();
    void Refresh() override {}
    static int ReadOptions(FILE* file, int version);
    static int WriteOptions(FILE* file, int version);

    // Appends one piece: show -1 never brings the panel forward, 1 always (but not while a workspace loads), 0 on
    // the run's first counted output when the auto-show option of its kind is on; reset 1 marks a piece that
    // does not count (the run's start line).
    void LogOutput(const QString& str, int show, int html, int fromScript, int reset);
    void PrintFile(const QString& title, const QString& fileName);
    // Headless runs: every piece's plain text also goes to stream as it arrives; null stops.
    void SetEcho(FILE* stream)
    {
        FlushEcho();
        fEcho = stream;
    }
    // The plain text written since the run's output started (after its start line).
    QString GetRunOutput();

    // ROutputPanelLink: the bridge's requests and the run command's calls.
    void On_ShowErrorLine(int isInclude, int isScript, const QString& filename, int cancelled, int askToLoad,
                          int linenumber, int colnumber, int focus, int* debug, int fromWorkspace) override;
    void ClearOutput() override;
    // Shows what the bridge queued before it.
    void On_FlushOutput() override;
    QString GetOutput() override;
    void On_LogOutput(const QString& text, int show, int html, int fromScript, int reset) override;
    void StartOutput() override;
    void LogOutput(const QString& text) override;
    void SetLastOutputFilename(const QString& fileName, int isScript) override;
    int GetQuiet() const override { return loadingWorkspace; }
    void SetQuiet(int quiet) override { loadingWorkspace = quiet; }
    int IsOutputWritten() const override { return outputWritten; }
    int GetErrorLineShown() const override { return errorLineShown; }
    int SaveOutput(const QString& fileName) override;

    int outputWritten = 0;
    int errorLineShown = 0;
    QString lastOutputFilename;
    int lastOutputIsScript = 0;
    int loadingWorkspace = 0;

    void on_OutputEdit_doubleClicked();
    void on_OutputEdit_customContextMenuRequested(const QPoint& pos);
    void on_ActionCopy_triggered();
    void on_ActionCopyAll_triggered();
    void on_ActionExportText_triggered();
    void on_ActionSelectAll_triggered();
    void on_ActionClearOutput_triggered();
    void on_ActionAllowDocking_triggered(bool checked);

    // The line the double click reads: the text of the line under the cursor.
    QString LineUnderCursor() const;
    // Parses an error or warning line: the line number (or -1 when it is none) and the file, lastOutputFilename
    // unless the line names an include file in brackets.
    int ParseErrorLine(const QString& text, QString* fileName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Queued text is kept as UTF-8, and without a window, where it may wait for the whole run, compressed once a
    // piece is complete: far smaller than the view's text at two bytes a character and its blocks.
    struct PendingPiece
    {
        QByteArray text;
        qsizetype chars; // of the text as a QString
        int html;
        int reset;
        bool cut;    // the run's last piece: it reached the limit
        bool packed; // the text is compressed
    };
    // Characters of queued output shown per turn of the event loop.
    static constexpr qsizetype kFlushChunk = 8 * 1024;
    // Characters of output a hidden panel queues at most before it puts them into its text view; without a window,
    // where nobody sees the view, no more than the run's limit lets in.
    static constexpr qsizetype kHiddenQueueChars = qsizetype(256) << 10;
    static qsizetype HiddenQueueLimit();
    // Characters of plain text lines one text block holds at most (a longer line has a block of its own): enough
    // to spread a block's cost over several lines, few enough that counting the lines of the last block again for
    // each line added, or laying out a block to paint a line of it, stays cheap.
    static constexpr qsizetype kBlockChars = 256;

    void Show();
    void ShowFor(int show, int fromScript);
    void Insert(const QString& str, int html, int reset);
    void InsertPlain(const QString& str);
    // Adds text (HTML when html) at the end through a cursor apart from the view's.
    void InsertAtEnd(const QString& text, bool html);
    void ScrollToEnd();
    bool Shown() const;
    // Shows the queued pieces: all of them, or (oneTick) about one chunk, leaving the rest for the next turn.
    void FlushPending(bool oneTick);
    // Makes a piece no longer added to as small as it goes.
    static void Pack(PendingPiece& piece);
    // Appends a piece to the queue, joined to the last one where both are plain text.
    void Queue(const QString& text, int html, int reset, bool cut);
    // The text queued or shown so far ends a line.
    bool QueueAtLineStart() const;
    // Takes the run's count and cut from the view, once the queue is empty.
    void SyncRunWithView();
    void Echo(const QString& text, int html);
    // Writes out what the echo stream holds back.
    void FlushEcho();
    int PlainLength() const;

    QMenu* contextMenu = nullptr;
    FILE* fEcho = nullptr;
    bool fEchoWaiting = false; // the echo wrote since its last flush
    int fRunStart = 0;
    std::vector<PendingPiece> fPending;
    qsizetype fPendingChars = 0; // characters of fPending
    QTimer* fFlushTimer = nullptr;
    // The current run reached the panel's limit of text per run, in the view.
    bool fRunCut = false;
    // Characters of the current run let into the panel, queued or shown, and whether it reached the limit there.
    qsizetype fRunChars = 0;
    bool fQueueCut = false;
};
