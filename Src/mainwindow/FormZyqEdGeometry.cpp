// The main window's geometry as the frame's, full screen, the frame commands (minimize, split, exit by the title-bar
// button) and the synchronised scrolling of documents and of template results.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RTabWidgetStack.h"
#include "RTitleBarTabs.h"
#include "RWindowPlacement.h"

#include <QCoreApplication>
#include <QResizeEvent>

namespace {

// The top-level window the user sees: the frame when there is one.
QWidget* FrameOf(TFormZyqEd* window)
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : window->window();
}

} // namespace

QSize TFormZyqEd::minimumSizeHint() const
{
    const QWidget* central = centralWidget();
    const QSize hint = central ? central->minimumSizeHint() : QSize();
    return QSize(qMax(100, hint.width()), qMax(20, hint.height()));
}

void TFormZyqEd::KeepNormalGeometry()
{
    const QWidget* frame = FrameOf(this);
    // Maximized and full-screen geometries are never the one to restore.
    if (!frame->isMaximized() && !frame->isFullScreen())
        fNormalGeometry = geometry();
}

void TFormZyqEd::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    KeepNormalGeometry();
    if (MainTabGroups()->AreTabsInTitleBar() && fTabWidgetStack && fTabWidgetStack->fTitleBarTabs) {
        fTabWidgetStack->fTitleBarTabs->SynchronizeSplitterSizes(fTabWidgetStack, 1);
        // Once more after the layouts have settled.
        QTimer::singleShot(0, MainTabGroups(), &RMainTabGroups::On_SynchronizeSplitterSizes);
    }
    // A burst of resizes repaints once, after the last.
    UpdateTimer.start(kResizeRepaintMs);
}

void TFormZyqEd::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    KeepNormalGeometry();
}

void TFormZyqEd::on_ActionViewFullScreen_triggered()
{
    QWidget* frame = FrameOf(this);
    if (frame->isFullScreen()) {
        frame->showNormal();
        // The window system hands the normal geometry back through the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        R_CheckWindowOnScreen(frame, true, nullptr);
    } else {
        frame->showFullScreen();
    }
    fFullScreen = frame->isFullScreen() ? 1 : 0;
    UpdateMenuView(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Full screen has no title bar to hold the tabs.
    MainTabGroups()->On_UpdateTabsLocation();
}

void TFormZyqEd::on_ActionWindowsMinimize_triggered()
{
    FrameOf(this)->showMinimized();
}

void TFormZyqEd::on_ActionWindowsSplitWindow_triggered()
{
    if (gEdit)
        gEdit->SplitWindow();
}

void TFormZyqEd::on_ActionWindowsSynchronize_triggered()
{
    fSynchronize = fSynchronize ? 0 : 1;
    ActionWindowsSynchronize->setChecked(fSynchronize != 0);
}

void TFormZyqEd::on_ActionWindowsSynchronizeTemplate_triggered()
{
    fSynchronizeTemplate = fSynchronizeTemplate ? 0 : 1;
    ActionWindowsSynchronizeTemplate->setChecked(fSynchronizeTemplate != 0);
}

void TFormZyqEd::On_TitleBarButtonDoubleClicked()
{
    on_ActionFileExit_triggered();
}

void TFormZyqEd::On_TitleBarButtonRightClicked(const QPoint&) {}

void TFormZyqEd::FixCursor()
{
    QTimer::singleShot(250, this, &TFormZyqEd::On_FixCursor);
}

void TFormZyqEd::On_FixCursor()
{
    FrameOf(this)->unsetCursor();
}

void TFormZyqEd::SynchronizedScroll(REditZyq* source, Rint64 scrollX, Rint64 line, int isCode)
{
    if (!fSynchronize)
        return;
    // Each document decides: visible ones of the same kind follow.
    for (TFormEdit* document : gEditList)
        document->SynchronizedScroll(source, scrollX, line, isCode);
}

void TFormZyqEd::SynchronizedTemplateScroll(QWidget* source, Rint64 dx, Rint64 dy)
{
    if (!fSynchronizeTemplate)
        return;
    for (TFormEdit* document : gEditList)
        document->SynchronizedTemplateScroll(source, dx, dy);
}
