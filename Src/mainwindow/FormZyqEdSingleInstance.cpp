// The application-wide event filter and the window's activation.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RClipboard.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RLabelTitle.h"
#include "RList.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RStringList.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

namespace {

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
        CommandLine()->RunQueued();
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
    if (!fMainSaveClose->RefuseWhileBusy(file, QStringLiteral("close")))
        fMainSaveClose->RefuseWhileBusy(nullptr, QStringLiteral("close"));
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
