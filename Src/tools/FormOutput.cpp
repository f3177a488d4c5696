#include "FormOutput.h"

#include "FormEdit.h"
#include "RAppGlobals.h"
#include "RColor.h"
#include "RConfig.h"
#include "RFile.h"
#include "RMessages.h"
#include "ROutputLineLayout.h"
#include "ROutputPanelHost.h"
#include "ROutputText.h"
#include "RPanelHost.h"
#include "RProgress.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilDraw.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

TFormOutput* FormOutput = nullptr;

namespace {

ROutputPanelHost* gOutputHost = nullptr;

// Files up to this version carry an old 480-byte block after the dock status.
constexpr int kLastVersionWithOldBlock = 8009;
constexpr int kOldBlockBytes = 480;

// Characters of plain text handed to a sink at a time when the panel's text is written out.
constexpr qsizetype kWritePiece = qsizetype(64) << 10;

// The document's plain text from position from on, as toPlainText gives it, handed to sink a piece at a time: the
// whole text as one string, and then as UTF-8, would cost the panel's memory twice over again. sink returns false
// to stop; so does this.
template <class Sink> bool ForEachPlainPiece(const QTextDocument* document, int from, Sink sink)
{
    QString piece;
    piece.reserve(kWritePiece + kWritePiece / 4);
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype start = std::max(from - block.position(), 0);
        for (qsizetype i = start; i < text.size(); ++i) {
            switch (text[i].unicode()) {
            case 0xfdd0: // a frame's start and end marks
            case 0xfdd1:
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                piece += QLatin1Char('\n');
                break;
            case QChar::Nbsp:
                piece += QLatin1Char(' ');
                break;
            default:
                piece += text[i];
            }
        }
        // The block separator, but for the last block's.
        if (block.next().isValid() && block.position() + block.length() > from)
            piece += QLatin1Char('\n');
        if (piece.size() >= kWritePiece) {
            if (!sink(piece))
                return false;
            piece.clear();
        }
    }
    return piece.isEmpty() || sink(piece);
}

// The document's last character ends a line (its plain text ends in "\n").
bool EndsLine(const QTextDocument* document)
{
    const QChar last = document->characterAt(document->characterCount() - 2);
    return last == QChar::LineSeparator || last == QChar::ParagraphSeparator || last == QLatin1Char('\n');
}

// What of a piece fits the room a run has left: of plain text the whole lines that fit, then the line that says the
// rest is left out, on a line of its own (atLineStart: the text before ends a line, or there is none).
QString CutAtRunLimit(const QString& str, int html, qsizetype room, bool atLineStart)
{
    QString kept;
    const qsizetype lineEnd = html ? -1 : str.lastIndexOf(QLatin1Char('\n'), std::max<qsizetype>(room - 1, 0));
    if (room > 0 && lineEnd >= 0)
        kept = str.left(lineEnd + 1);
    else if (!atLineStart)
        kept = QStringLiteral("\n");
    return kept +
           QStringLiteral("Output limit reached: this run wrote more than %1 characters; the rest is not shown.\n")
               .arg(ROutputText::kRunLimit);
}

QString PlainTextFrom(const QTextDocument* document, int from)
{
    QString text;
    ForEachPlainPiece(document, from, [&text](const QString& piece) {
        text += piece;
        return true;
    });
    return text;
}

} // namespace

TFormOutput::TFormOutput(QWidget* parent) : RResultPanel(parent)
{
    setupUi(this);
    fFlushTimer = new QTimer(this);
    fFlushTimer->setSingleShot(true);
    fFlushTimer->setInterval(0);
    connect(fFlushTimer, &QTimer::timeout, this, [this] { FlushPending(true); });
    R_InitShadowColors(R_MakeRColor(palette().brush(QPalette::Current, QPalette::Window).color()));
    OutputEdit->setLineWrapMode(QTextEdit::NoWrap);
    // Lays out only what is painted or asked about: the stock layout keeps every line it laid out.
    OutputEdit->document()->setDocumentLayout(new ROutputLineLayout(OutputEdit->document()));
    // Nothing in the panel is undone, and the undo records of what runs print would outweigh the text.
    OutputEdit->setUndoRedoEnabled(false);
    OutputEdit->setAcceptRichText(true);
    ClearOutput();
    OutputEdit->insertHtml(QStringLiteral("(This panel displays the results from running a script or template)<br>"
                                          "(Press Esc to hide this panel)<br>"));
    SyncRunWithView();
    OutputEdit->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(OutputEdit, &ROutputEdit::doubleClicked, this, &TFormOutput::on_OutputEdit_doubleClicked);
    connect(OutputEdit, &QWidget::customContextMenuRequested, this,
            &TFormOutput::on_OutputEdit_customContextMenuRequested);
    connect(ActionCopy, &QAction::triggered, this, &TFormOutput::on_ActionCopy_triggered);
    connect(ActionCopyAll, &QAction::triggered, this, &TFormOutput::on_ActionCopyAll_triggered);
    connect(ActionExportText, &QAction::triggered, this, &TFormOutput::on_ActionExportText_triggered);
    connect(ActionSelectAll, &QAction::triggered, this, &TFormOutput::on_ActionSelectAll_triggered);
    connect(ActionClearOutput, &QAction::triggered, this, &TFormOutput::on_ActionClearOutput_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormOutput::on_ActionAllowDocking_triggered);
}

TFormOutput::~TFormOutput()
{
    FlushEcho();
    if (FormOutput == this)
        FormOutput = nullptr;
}

void TFormOutput::SetHost(ROutputPanelHost* host)
{
    gOutputHost = host;
}

ROutputPanelHost* TFormOutput::GetHost()
{
    return gOutputHost;
}

void TFormOutput::Initialize()
{
    ApplyFonts();
}

void TFormOutput::ApplyFonts()
{
    if (!gConfig)
        return;
    if (font() != gConfig->fOutputFont)
        setFont(gConfig->fOutputFont);
    if (OutputEdit->font() != gConfig->fOutputPanelFont)
        OutputEdit->setFont(gConfig->fOutputPanelFont);
}

void TFormOutput::ApplyColors()
{
    if (!gTheme)
        return;
    QPalette colors = OutputEdit->palette();
    const QBrush text(gTheme->GetQColor(81));
    const QBrush back(gTheme->GetQColor(82));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setBrush(group, QPalette::Text, text);
        colors.setBrush(group, QPalette::Window, back);
        // The text area paints its viewport with the base colour.
        colors.setBrush(group, QPalette::Base, back);
    }
    OutputEdit->setPalette(colors);
}

int TFormOutput::ReadOptions(FILE* file, int version)
{
    R_DockReadStatus(file, FormOutput, 0, FormOutput == nullptr);
    if (version <= kLastVersionWithOldBlock) {
        char skipped[kOldBlockBytes];
        if (std::fread(skipped, 1, sizeof(skipped), file) != sizeof(skipped))
            return -1;
    }
    return 0;
}

int TFormOutput::WriteOptions(FILE* file, int)
{
    R_DockWriteStatus(file, FormOutput, 0);
    return 0;
}

// ---- Writing ----

void TFormOutput::Show()
{
    if (RPanelHost* host = R_GetPanelHost())
        host->On_ShowOutput(0);
}

int TFormOutput::PlainLength() const
{
    return OutputEdit->document()->characterCount() - 1;
}

void TFormOutput::ShowFor(int show, int fromScript)
{
    if (show == -1 || loadingWorkspace)
        return;
    bool showNow = show != 0;
    if (show == 0 && !outputWritten && gConfig)
        showNow = (fromScript ? gConfig->fOutputScripts : gConfig->fOutputTemplates) != 0;
    if (showNow)
        Show();
}

void TFormOutput::LogOutput(const QString& str, int show, int html, int fromScript, int reset)
{
    // Without a window the piece waits behind what the bridge queued, which may wait to the end; else whatever
    // was queued before comes first.
    if (gNoInterface && !fPending.empty()) {
        On_LogOutput(str, show, html, fromScript, reset);
        FlushEcho();
        return;
    }
    FlushPending(false);
    ShowFor(show, fromScript);
    outputWritten = reset ? 0 : 1;
    Insert(str, html, reset);
    SyncRunWithView();
    Echo(str, html);
    FlushEcho();
}

void TFormOutput::Insert(const QString& str, int html, int reset)
{
    if (!fRunCut) {
        // The view's cursor goes to the end once (dropping a selection); text added at the end carries it along.
        // Moving it there again for every piece would lay out the block at the end each time, and keep that.
        QTextCursor view = OutputEdit->textCursor();
        if (view.hasSelection() || !view.atEnd()) {
            view.movePosition(QTextCursor::End);
            OutputEdit->setTextCursor(view);
        }
        const qsizetype room = ROutputText::kRunLimit - (PlainLength() - fRunStart);
        if (str.size() <= room) {
            if (html)
                InsertAtEnd(str, true);
            else
                InsertPlain(str);
        } else {
            // A run that prints without end must not take the machine's memory through the panel: whole lines up
            // to the limit, then one line that says so. The echo still writes all of it.
            InsertPlain(CutAtRunLimit(str, html, room, PlainLength() == 0 || EndsLine(OutputEdit->document())));
            fRunCut = true;
        }
        if (Shown())
            ScrollToEnd();
    }
    // What the run writes after its start line is what a failed headless run reports.
    if (reset) {
        fRunStart = PlainLength();
        fRunCut = false;
    }
}

void TFormOutput::InsertAtEnd(const QString& text, bool html)
{
    QTextDocument* document = OutputEdit->document();
    QTextCursor cursor(document);
    // A cursor that moves by a step lays out the block it starts from, and one placed outside an edit block the
    // block it lands in, to remember its column.
    cursor.beginEditBlock();
    cursor.setPosition(document->characterCount() - 1);
    if (html)
        cursor.insertHtml(text);
    else
        cursor.insertText(text);
    cursor.endEditBlock();
}

void TFormOutput::ScrollToEnd()
{
    // What ensureCursorVisible does for the cursor at the end, without laying out the block it stands in.
    OutputEdit->verticalScrollBar()->setValue(OutputEdit->verticalScrollBar()->maximum());
    if (EndsLine(OutputEdit->document()))
        OutputEdit->horizontalScrollBar()->setValue(OutputEdit->horizontalScrollBar()->minimum());
}

void TFormOutput::InsertPlain(const QString& str)
{
    // A text block costs far more than its text (and, once shown, a layout of its own), so printed lines share
    // blocks: within one, lines end in line separators, which the plain text, copies and saves give as "\n".
    QString text = str;
    qsizetype blockChars = OutputEdit->document()->lastBlock().length() - 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n'))
            continue;
        blockChars += i + 1 - lineStart;
        lineStart = i + 1;
        if (blockChars < kBlockChars)
            text[i] = QChar::LineSeparator;
        else
            blockChars = 0;
    }
    InsertAtEnd(text, false);
}

bool TFormOutput::Shown() const
{
    // Without a window the panel's widgets may count as visible, but nobody sees them.
    return !gNoInterface && OutputEdit->isVisible();
}

void TFormOutput::showEvent(QShowEvent* event)
{
    RResultPanel::showEvent(event);
    if (!Shown())
        return;
    // What arrived while the panel was hidden is shown a chunk per turn, as if it arrived now.
    if (!fPending.empty())
        fFlushTimer->start();
}

qsizetype TFormOutput::HiddenQueueLimit()
{
    // Without a window the run's limit, which the queue keeps, bounds it.
    return gNoInterface ? std::numeric_limits<qsizetype>::max() : kHiddenQueueChars;
}

void TFormOutput::FlushPending(bool oneTick)
{
    // A hidden panel (always so without a window) leaves its text queued until it is shown or read, or until the
    // queue holds HiddenQueueLimit characters: then it goes into the view, which lays nothing out while hidden.
    if (oneTick && !Shown()) {
        if (fPendingChars <= HiddenQueueLimit()) {
            FlushEcho();
            return;
        }
        oneTick = false;
    }
    qsizetype inserted = 0;
    size_t done = 0;
    while (done < fPending.size()) {
        // Later pieces wait for the next turn of the event loop, so that input and painting are never held up
        // for long by a run that prints fast.
        if (oneTick && inserted >= kFlushChunk)
            break;
        PendingPiece& piece = fPending[done++];
        Insert(QString::fromUtf8(piece.packed ? qUncompress(piece.text) : piece.text), piece.html, piece.reset);
        if (piece.cut)
            fRunCut = true;
        inserted += piece.chars;
        // Let go of each piece as it goes in, so that the queue and the view never both hold the whole text.
        piece.text = QByteArray();
    }
    fPendingChars -= inserted;
    fPending.erase(fPending.begin(), fPending.begin() + qsizetype(done));
    // The echo of a run printing fast reaches its stream once per turn of the event loop, not once per piece: a
    // write per line took most of a headless run's time.
    FlushEcho();
    if (fPending.empty()) {
        fFlushTimer->stop();
        SyncRunWithView();
    } else if (!fFlushTimer->isActive())
        fFlushTimer->start();
}

void TFormOutput::Echo(const QString& text, int html)
{
    if (!fEcho || text.isEmpty())
        return;
    QString plain = text;
    if (html) {
        plain.replace(QLatin1String("<br>\n"), QLatin1String("\n"));
        plain.replace(QLatin1String("<br>"), QLatin1String("\n"));
        plain = R_HTMLToPlainText(plain);
    }
    const QByteArray bytes = plain.toUtf8();
    // A stream that fails (a closed pipe) is dropped; the panel keeps the text either way.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fEcho) != size_t(bytes.size()))
        fEcho = nullptr;
    else
        fEchoWaiting = true;
}

void TFormOutput::FlushEcho()
{
    if (!fEcho || !fEchoWaiting)
        return;
    fEchoWaiting = false;
    if (std::fflush(fEcho) != 0)
        fEcho = nullptr;
}

void TFormOutput::On_LogOutput(const QString& text, int show, int html, int fromScript, int reset)
{
    // The bridge's pieces wait in a queue that the event loop empties a chunk at a time: a run printing many short
    // lines costs one append each here instead of one text-layout update each.
    ShowFor(show, fromScript);
    outputWritten = reset ? 0 : 1;
    Echo(text, html);
    // The run's limit holds in the queue too, which without a window may hold the whole run.
    if (reset) {
        Queue(text, html, reset, false);
        fRunChars = 0;
        fQueueCut = false;
    } else if (fQueueCut) {
        return;
    } else if (text.size() > ROutputText::kRunLimit - fRunChars) {
        Queue(CutAtRunLimit(text, html, ROutputText::kRunLimit - fRunChars, QueueAtLineStart()), 0, 0, true);
        fQueueCut = true;
    } else {
        Queue(text, html, reset, false);
        fRunChars += text.size();
    }
    if (!fFlushTimer->isActive())
        fFlushTimer->start();
}

void TFormOutput::Pack(PendingPiece& piece)
{
    // Without a window the queue may hold a whole run to the end: printed lines repeat themselves, and compressed
    // they take a fifth of the room. Else the piece is shown soon; UTF-8 conversion and growth left room to spare.
    if (gNoInterface && !piece.packed) {
        piece.text = qCompress(piece.text, 1);
        piece.packed = true;
    }
    piece.text.squeeze();
}

bool TFormOutput::QueueAtLineStart() const
{
    if (fPending.empty())
        return PlainLength() == 0 || EndsLine(OutputEdit->document());
    const QByteArray& last = fPending.back().text;
    return last.endsWith('\n') || (fPending.back().html && last.endsWith("<br>"));
}

void TFormOutput::SyncRunWithView()
{
    fRunChars = PlainLength() - fRunStart;
    fQueueCut = fRunCut;
}

void TFormOutput::Queue(const QString& text, int html, int reset, bool cut)
{
    PendingPiece* last = fPending.empty() ? nullptr : &fPending.back();
    if (last && !html && !reset && !cut && !last->html && !last->reset && !last->cut && last->chars < kFlushChunk) {
        last->text += text.toUtf8();
        last->chars += text.size();
    } else {
        if (last)
            Pack(*last);
        fPending.push_back({text.toUtf8(), text.size(), html, reset, cut, false});
    }
    fPendingChars += text.size();
}

void TFormOutput::On_FlushOutput()
{
    FlushPending(false);
}

void TFormOutput::LogOutput(const QString& text)
{
    LogOutput(text, -1, 0, 1, 0);
}

void TFormOutput::ClearOutput()
{
    fPending.clear();
    fPendingChars = 0;
    fFlushTimer->stop();
    OutputEdit->clear();
    // Later plain text keeps its spaces and line ends.
    OutputEdit->setHtml(QStringLiteral("<body style=\"white-space: pre-wrap\">"));
    ApplyColors();
    fRunStart = 0;
    fRunCut = false;
    SyncRunWithView();
}

void TFormOutput::StartOutput()
{
    FlushPending(false);
    outputWritten = 0;
    errorLineShown = 0;
    fRunStart = PlainLength();
    fRunCut = false;
    SyncRunWithView();
}

void TFormOutput::SetLastOutputFilename(const QString& fileName, int isScript)
{
    lastOutputFilename = fileName;
    lastOutputIsScript = isScript;
}

QString TFormOutput::GetOutput()
{
    FlushPending(false);
    return OutputEdit->toPlainText();
}

QString TFormOutput::GetRunOutput()
{
    FlushPending(false);
    return PlainTextFrom(OutputEdit->document(), fRunStart);
}

int TFormOutput::SaveOutput(const QString& fileName)
{
    FlushPending(false);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const bool written = ForEachPlainPiece(OutputEdit->document(), 0, [&file](const QString& piece) {
        const QByteArray bytes = piece.toUtf8();
        return file.write(bytes) == bytes.size();
    });
    return written && file.commit() ? 0 : -1;
}

void TFormOutput::PrintFile(const QString& title, const QString& fileName)
{
    ClearOutput();
    LogOutput(title + QLatin1Char('\n'), 1, 0, 0, 0);
    FILE* file = R_FOpen(fileName, "rb");
    if (!file)
        return;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    RProgress* progress = RProgress::StartProgress(size, true, true, false);
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), file)) {
        const QByteArray piece(buffer);
        InsertAtEnd(QString::fromUtf8(piece), false);
        progress->UpdateProgress(piece.size());
        if (progress->cancelState.load() == 1)
            break;
    }
    std::fclose(file);
    QTextCursor cursor = OutputEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    OutputEdit->setTextCursor(cursor);
    progress->PopProgress(true);
}

// ---- Error lines ----

void TFormOutput::On_ShowErrorLine(int isInclude, int isScript, const QString& filename, int cancelled, int askToLoad,
                                   int linenumber, int colnumber, int focus, int* debug, int fromWorkspace)
{
    // The error line itself may still wait in the queue.
    FlushPending(false);
    // Without a window the error line on stderr is all: there is no editor to load the file into, nobody to ask.
    if (gNoInterface)
        return;
    if (!cancelled)
        Show();
    QString message = isInclude ? QStringLiteral("An error occurred in the include file '")
                                : QStringLiteral("An error occurred in the file '");
    message += filename + QStringLiteral("'. ");
    ROutputPanelHost* host = gOutputHost;
    const bool debugOffered = debug && !fromWorkspace && host && host->IsDebugEnabled() && !cancelled;

    RFile* file = host ? host->FindFilePtr(filename, 0) : nullptr;
    const std::vector<RFileViewBase*> views = file ? file->GetViews() : std::vector<RFileViewBase*>();
    auto* view = views.empty() ? nullptr : dynamic_cast<TFormEdit*>(views.front());
    if (view) {
        host->SelectFile(view, 0);
        view->GotoLine(linenumber, colnumber, 0, 0);
        errorLineShown = 1;
        if (focus) {
            view->activateWindow();
            view->setFocus(Qt::OtherFocusReason);
        }
        if (!debugOffered || !gConfig)
            return;
        if (gConfig->fCompileErrorAction == 1) {
            *debug = 1;
        } else if (gConfig->fCompileErrorAction == 0) {
            int always = 0;
            const int role = host->AskWithCheck(
                QMessageBox::Question, message + QStringLiteral("Would you like to debug this file?"),
                QStringLiteral("Always use this action"), &always, QStringLiteral("&Debug"), QMessageBox::YesRole,
                QStringLiteral("&Ignore"), QMessageBox::NoRole);
            if (role == QMessageBox::YesRole) {
                *debug = 1;
                if (always)
                    gConfig->fCompileErrorAction = 1;
            } else if (role == QMessageBox::NoRole && always) {
                gConfig->fCompileErrorAction = 2;
            }
        }
        return;
    }

    if (!askToLoad || cancelled || !host)
        return;
    TFormEdit* previous = gEdit;
    int role;
    if (debugOffered)
        role =
            R_MessageBox(QMessageBox::Question, message + QStringLiteral("Would you like to load or debug this file?"),
                         QStringLiteral("&Load"), QMessageBox::YesRole, QStringLiteral("&Debug"), QMessageBox::NoRole,
                         QStringLiteral("&Ignore"), QMessageBox::RejectRole);
    else
        role = R_MessageBox(QMessageBox::Question, message + QStringLiteral("Would you like to load this file?"),
                            QStringLiteral("&Load"), QMessageBox::YesRole, QStringLiteral("&Ignore"),
                            QMessageBox::RejectRole);
    const bool load = role == QMessageBox::YesRole;
    const bool startDebug = debugOffered && role == QMessageBox::NoRole;
    if (!load && !startDebug)
        return;
    const QString extension = R_GetExtension(filename);
    int kind = isScript ? 1 : 2;
    if (extension.compare(QLatin1String(".zsc"), Qt::CaseInsensitive) == 0)
        kind = 1;
    else if (extension.compare(QLatin1String(".bt"), Qt::CaseInsensitive) == 0)
        kind = 2;
    if (host->OpenSourceFile(filename, kind) < 0 || !gEdit)
        return;
    gEdit->GotoLine(linenumber, colnumber, 0, 0);
    errorLineShown = 1;
    if (previous && gEditList.contains(previous) && previous != gEdit) {
        QString runName = previous->GetActiveScript();
        if (runName.isEmpty())
            runName = previous->GetActiveTemplate();
        if (runName == filename)
            gEdit->SetFileTarget(previous->GetFilename(), 0, nullptr);
    }
    if (startDebug)
        *debug = 1;
}

QString TFormOutput::LineUnderCursor() const
{
    // Lines do not wrap, so the line under the cursor runs between the line separators around it (printed lines
    // share blocks, and "<br>" makes one); read from the text, which a hidden panel has not laid out.
    const QTextCursor cursor = OutputEdit->textCursor();
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const qsizetype at = cursor.position() - block.position();
    const qsizetype start = at > 0 ? text.lastIndexOf(QChar::LineSeparator, at - 1) + 1 : 0;
    const qsizetype end = text.indexOf(QChar::LineSeparator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

int TFormOutput::ParseErrorLine(const QString& line, QString* fileName) const
{
    if (!line.startsWith(QLatin1Char('*')))
        return -1;
    QString text;
    if (line.mid(1, 5) == QLatin1String("ERROR"))
        text = line.mid(6);
    else if (line.mid(1, 7) == QLatin1String("WARNING"))
        text = line.mid(8);
    else
        return -1;
    QString name = lastOutputFilename;
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('('))) {
        const int close = text.indexOf(QLatin1Char(')'));
        if (close >= 0) {
            name = text.mid(1, close - 1);
            text = text.mid(close + 1).trimmed();
        }
    }
    int number = -1;
    if (std::sscanf(text.toLocal8Bit().constData(), "Line %d", &number) != 1)
        return -1;
    if (fileName)
        *fileName = name;
    return number;
}

void TFormOutput::on_OutputEdit_doubleClicked()
{
    FlushPending(false);
    QString fileName;
    const int line = ParseErrorLine(LineUnderCursor(), &fileName);
    if (line < 0)
        return;
    On_ShowErrorLine(0, lastOutputIsScript, fileName, 0, 1, line, -1, 1, nullptr, 0);
}

// ---- Menu ----

void TFormOutput::on_OutputEdit_customContextMenuRequested(const QPoint& pos)
{
    if (!contextMenu) {
        contextMenu = new QMenu(this);
        contextMenu->addAction(ActionCopy);
        contextMenu->addAction(ActionCopyAll);
        contextMenu->addAction(ActionExportText);
        contextMenu->addSeparator();
        contextMenu->addAction(ActionSelectAll);
        contextMenu->addSeparator();
        contextMenu->addAction(ActionClearOutput);
        contextMenu->addSeparator();
        contextMenu->addAction(ActionAllowDocking);
    }
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
    contextMenu->exec(OutputEdit->mapToGlobal(pos));
}

void TFormOutput::on_ActionCopy_triggered()
{
    FlushPending(false);
    OutputEdit->copy();
}

void TFormOutput::on_ActionCopyAll_triggered()
{
    QApplication::clipboard()->setText(GetOutput(), QClipboard::Clipboard);
}

void TFormOutput::on_ActionExportText_triggered()
{
    RPanelHost* host = R_GetPanelHost();
    const QString fileName = host ? host->GetTextExportFilename(QStringLiteral("Output.txt")) : QString();
    if (fileName.isEmpty())
        return;
    FILE* file = R_FOpen(fileName, "wb");
    if (!file) {
        R_ShowError(QStringLiteral("Could not write to file '") + fileName + QStringLiteral("'."));
        return;
    }
    FlushPending(false);
    const bool written = ForEachPlainPiece(OutputEdit->document(), 0, [file](const QString& piece) {
        const QByteArray bytes = piece.toUtf8();
        return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
    });
    if (std::fclose(file) != 0 || !written)
        R_ShowError(QStringLiteral("Could not write to file '") + fileName + QStringLiteral("'."));
}

void TFormOutput::on_ActionSelectAll_triggered()
{
    FlushPending(false);
    OutputEdit->selectAll();
}

void TFormOutput::on_ActionClearOutput_triggered()
{
    fPending.clear();
    fPendingChars = 0;
    fFlushTimer->stop();
    OutputEdit->clear();
    fRunStart = 0;
    SyncRunWithView();
}

void TFormOutput::on_ActionAllowDocking_triggered(bool checked)
{
    SetAllowDocking(checked);
}
