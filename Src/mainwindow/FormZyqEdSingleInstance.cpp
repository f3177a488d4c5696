// A second start hands its command line to the running instance; the running one queues what arrives until it
// is ready and active. Also the application-wide event filter and the window's activation.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RClipboard.h"
#include "RCommandLineSyntax.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RLabelTitle.h"
#include "RList.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStandardPaths.h"
#include "RStatusBar.h"
#include "RStringList.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

struct FileOption
{
    const char* word;
    int kind; // of RCommandLineSyntax::ParseFilePath: 0 document, 1 script, 2 template
};

// Options whose value is a file name that the running instance must get as a full path.
constexpr FileOption kFileOptions[] = {
    {"-import:", 0}, {"-save:", 0}, {"-project:", 0}, {"-script:", 1}, {"-template:", 2}};

bool StartsWithWord(const QString& text, const char* word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Whether the object is, or lies inside, a floating tab-group window's content.
bool InFloatingDocumentWindow(QObject* watched)
{
    for (auto* widget = qobject_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
        if (qobject_cast<RFloatingDockWidget*>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool IsWithin(const QWidget* widget, const QWidget* container)
{
    for (; widget && container; widget = widget->parentWidget()) {
        if (widget == container)
            return true;
    }
    return false;
}

// Whether the widget belongs to a document whose file a save is writing. Keys reach such a document during the
// save, so that its edits are refused aloud by the save's lock instead of vanishing.
bool InDocumentBeingSaved(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* edit = qobject_cast<const TFormEdit*>(widget)) {
            RFile* file = edit->GetFile();
            int id = 0;
            return file && file->AreEditsLockedForOperation(&id) && id == RFile::kOperationSave;
        }
    }
    return false;
}

bool SaveRunning()
{
    for (RFile* open : RFile::GetOpenFiles()) {
        int id = 0;
        if (open->AreEditsLockedForOperation(&id) && id == RFile::kOperationSave)
            return true;
    }
    return false;
}

} // namespace

int TFormZyqEd::SendLoadFileMessage(const QString& argument)
{
    if (StartsWithWord(argument, "-cwd:")) {
        // Later relative names of this command line resolve there; the running instance has a folder of its own.
        RStandardPaths::SetCurrentDir(R_ExpandFileName(argument.mid(5)));
        return 1;
    }
    QString prefix;
    QString rest;
    int kind = 0;
    bool fileOption = false;
    for (const FileOption& option : kFileOptions) {
        if (StartsWithWord(argument, option.word)) {
            const qsizetype length = qsizetype(qstrlen(option.word));
            prefix = argument.left(length);
            rest = argument.mid(length);
            kind = option.kind;
            fileOption = true;
            break;
        }
    }
    if (!fileOption) {
        if (argument.startsWith(QLatin1Char('-')))
            prefix = argument;
        else
            rest = argument;
    }
    QString message = prefix;
    if (!rest.isEmpty()) {
        Rint64 start = 0;
        Rint64 size = 0;
        QString position;
        QString argumentList;
        message += RCommandLineSyntax::ParseFilePath(rest, kind, start, size, &position, &argumentList);
        if (!argumentList.isEmpty())
            message += QLatin1Char(':') + argumentList;
        message += position;
    }
    return gApplication && gApplication->SendAppMessage(message) ? 1 : 0;
}

bool TFormZyqEd::HandOverCommandLine(const QStringList& arguments)
{
    if (!gApplication || !gApplication->SendBringToFrontMessage()) {
        // Whatever keeps the other instance from answering (it hangs, or its socket is gone), this start must not
        // end without a word and without a window.
        std::fprintf(stderr,
                     "Zyq Editor: another instance holds the single-instance lock but did not answer on '%s'; this "
                     "start opens a window of its own.\n",
                     gApplication ? QFile::encodeName(gApplication->GetServerName()).constData() : "");
        return false;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        if (SendLoadFileMessage(arguments[i]) == 0)
            std::fprintf(stderr, "Zyq Editor: the running instance did not take '%s'.\n",
                         arguments[i].toLocal8Bit().constData());
    }
    return true;
}

int TFormZyqEd::ReceiveLoadFileMessage(const QString& text)
{
    if (text.compare(QLatin1String("-raise"), Qt::CaseInsensitive) == 0) {
        if (FormZyqEd)
            FormZyqEd->BringToFront();
        return 0;
    }
    if (!gStartup && !gShutdown && gActive && FormZyqEd) {
        FormZyqEd->ProcessCommandLine(text);
        return 0;
    }
    if (!gExtraParams)
        gExtraParams = new RStringList;
    gExtraParams->Add(text);
    return 0;
}

void TFormZyqEd::AppActivate()
{
    if (gActive)
        return;
    gActive = true;
    if (RLabelTitle* title = FormZyqEdWindow ? FormZyqEdWindow->TitleLabel() : nullptr)
        title->setEnabled(true);
    // The questions of these checks run event loops, in which the application may lose and regain activation.
    static bool checking = false;
    if (!checking && !gShutdown && !(gProgressMain && gProgressMain->depth.load() > 0)) {
        checking = true;
        fChangeDetection->CheckForDeletes();
        fChangeDetection->CheckForChanges();
        checking = false;
    }
    if (!gStartup)
        CheckExtraParams();
    QTimer::singleShot(100, this, [this] { UpdateCommands()->TimerRun(); });
    if (fClipboard)
        fClipboard->SynchronizeClipboard();
    QTimer::singleShot(0, MainTabGroups(), &RMainTabGroups::On_EnsureCurrentTabGroupFocused);
}

void TFormZyqEd::AppDeactivate()
{
    if (!gActive)
        return;
    gActive = false;
    if (RLabelTitle* title = FormZyqEdWindow ? FormZyqEdWindow->TitleLabel() : nullptr)
        title->setEnabled(false);
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    // Other programs may use the documents' files while we are in the background.
    for (int i = 1; gFileList && i < gFileList->GetCount(); ++i) {
        auto* file = static_cast<RFile*>(gFileList->Get(i));
        if (file && (file->GetType() == RFile::kDocument || file->GetType() == RFile::kTemporary))
            file->ReleaseHandle();
    }
}

void TFormZyqEd::BringToFront()
{
    QWidget* frame = GetFrameWindow();
    if (frame->isMinimized()) {
        if (frame->windowState() & Qt::WindowMaximized)
            frame->showMaximized();
        else
            frame->showNormal();
        AppActivate();
    }
    frame->raise();
    frame->activateWindow();
}

bool TFormZyqEd::PassesWhileBusy(QEvent* event) const
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Key events go to the focus widget, whichever object the filter sees them on first. A menu its keys opened
        // during a save takes them too, so that File > Exit can say why it waits (each command refuses aloud).
        return InDocumentBeingSaved(QApplication::focusWidget()) ||
               (qobject_cast<QMenu*>(QApplication::activePopupWidget()) && SaveRunning());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: {
        // The bar's Cancel is the one control an operation leaves to the user.
        const QToolButton* cancel = fStatus->GetProgressCancelButton();
        if (!cancel || !cancel->isVisible())
            return false;
        const QPoint at = static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
        return IsWithin(QApplication::widgetAt(at), cancel);
    }
    default:
        return false;
    }
}

void TFormZyqEd::RefuseTabCloseWhileBusy(QObject* watched, const QMouseEvent* event)
{
    const QPoint at = event->globalPosition().toPoint();
    // The window's own press comes first; an event sent to the widget names it.
    auto* bar = qobject_cast<RTabBar*>(watched);
    if (!bar && watched->isWindowType())
        bar = qobject_cast<RTabBar*>(QApplication::widgetAt(at));
    if (!bar)
        return;
    const QPoint local = bar->mapFromGlobal(at);
    int index = -1;
    if (event->button() == Qt::LeftButton && bar->GetShowCloseButton() &&
        bar->isPointOverCloseButton(local, bar->currentIndex()))
        index = bar->currentIndex();
    else if (event->button() == Qt::MiddleButton)
        index = bar->tabAt(local);
    if (index < 0)
        return;
    RTabWidget* group = MainTabGroups()->GetTabWidgetFromBar(bar, true);
    const auto* edit = group ? qobject_cast<TFormEdit*>(group->widget(index)) : nullptr;
    RFile* file = edit ? edit->GetFile() : nullptr;
    // Another document's tab waits as well: the input is the operation's until it ends.
    if (!RefuseWhileBusy(file, QStringLiteral("close")))
        RefuseWhileBusy(nullptr, QStringLiteral("close"));
}

bool TFormZyqEd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    RProgress* progress = gProgressMain;
    const bool busy = progress && progress->depth.load() > 0;
    if (!busy && type == QEvent::KeyPress && InFloatingDocumentWindow(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            DoHideSubWindow(nullptr);
            return true;
        }
    }
    if (busy) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && progress->cancelEnabled &&
                fStatus->DoCancel())
                return true;
        }
        // The operation owns the window until it ends; a dialog it shows pauses it and gets the input.
        if (progress->pauseCount <= 0 && !PassesWhileBusy(event)) {
            if (type == QEvent::MouseButtonPress)
                RefuseTabCloseWhileBusy(watched, static_cast<QMouseEvent*>(event));
            switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::DragLeave:
            case QEvent::HoverEnter:
            case QEvent::HoverLeave:
            case QEvent::HoverMove:
                return true;
            default:
                break;
            }
        }
    }
    if (watched == QCoreApplication::instance()) {
        if (type == QEvent::ApplicationActivate)
            AppActivate();
        else if (type == QEvent::ApplicationDeactivate)
            AppDeactivate();
    }
    if (type == QEvent::StatusTip && watched == this) {
        // "1" marks hidden actions; tips in parentheses are notes, not help.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip == QLatin1String("1") || tip.startsWith(QLatin1Char('(')))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
