#include "RFloatingDockWidget.h"

#include "RFloatingDockWindow.h"
#include "RTabBar.h"
#include "RTabHost.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTheme.h"
#include "RTitleBarTabs.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

int RFloatingDockWidget::fRecentWidth = 600;
int RFloatingDockWidget::fRecentHeight = 400;

RFloatingDockWidget::RFloatingDockWidget(QWidget* parent, RFloatingDockWindow* window)
    : QWidget(parent), fWindow(window)
{
    setAcceptDrops(true);
}

RFloatingDockWidget::~RFloatingDockWidget() = default;

RTabWidgetStack* RFloatingDockWidget::GetTabWidgetStack() const
{
    if (!layout() || layout()->count() == 0)
        return nullptr;
    QLayoutItem* item = layout()->itemAt(0);
    return item ? qobject_cast<RTabWidgetStack*>(item->widget()) : nullptr;
}

void RFloatingDockWidget::UpdateTitle()
{
    QString content = QStringLiteral("Zyq Editor - Floating Tab Group");
    QString title = QStringLiteral("Zyq Editor");
    RTabWidgetStack* stack = GetTabWidgetStack();
    RTabWidget* first = stack ? stack->GetTabWidget(0) : nullptr;
    if (first && first->currentIndex() >= 0) {
        const QString caption = QStringLiteral(" - ") + first->tabText(first->currentIndex());
        content += caption;
        title += caption;
    }
    setWindowTitle(content);
    fWindow->setWindowTitle(title);
}

void RFloatingDockWidget::SetShowFilenameInTitle(int show)
{
    if (fShowFilenameInTitle == (show != 0))
        return;
    fShowFilenameInTitle = show != 0;
    UpdateTitle();
}

bool RFloatingDockWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        return true;
    return QWidget::event(event);
}

bool RFloatingDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    RTabHost* host = R_GetTabHost();
    if (watched != fWindow || !host)
        return QWidget::eventFilter(watched, event);
    QWidget* main = host->GetMainWindow();
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    if (event->type() == QEvent::ShortcutOverride && main) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt) {
            QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, QString(), false, 1);
            QApplication::sendEvent(main, &alt);
        } else if (key->modifiers() == Qt::AltModifier && key->key() <= 0xFFFF) {
            QMenuBar* bar = host->GetMenuBar();
            const QChar pressed = QChar(key->key()).toUpper();
            for (QAction* action : bar ? bar->actions() : QList<QAction*>()) {
                QMenu* menu = action->menu();
                if (!menu)
                    continue;
                const QString title = menu->title();
                const qsizetype amp = title.indexOf(QLatin1Char('&'));
                if (amp < 0 || amp + 1 >= title.size() || title.at(amp + 1).toUpper() != pressed)
                    continue;
                host->ActivateWindow();
                bar->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease && main && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
        QApplication::sendEvent(main, event);
    }
    return QWidget::eventFilter(watched, event);
}

void RFloatingDockWidget::hideEvent(QHideEvent* event)
{
    emit hidden();
    QWidget::hideEvent(event);
}

void RFloatingDockWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!fWindow)
        return;
    fRecentWidth = fWindow->geometry().width();
    fRecentHeight = fWindow->geometry().height();
    RTabWidgetStack* stack = GetTabWidgetStack();
    if (stack && stack->fTitleBarTabs)
        stack->fTitleBarTabs->SynchronizeSplitterSizes(stack, 1);
}

void RFloatingDockWidget::paintEvent(QPaintEvent*)
{
    if (windowOpacity() == 0.0 && !fDeleting)
        R_FixFlickerEnd(this);
    QPainter painter(this);
    painter.fillRect(rect(), gTheme->GetQColor(0));
    painter.fillRect(QRect(0, 0, width(), 2), gTheme->GetQColor(64));
}

void RFloatingDockWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (RTabHost* host = R_GetTabHost())
        host->DragEnterEvent(event);
}

void RFloatingDockWidget::dropEvent(QDropEvent* event)
{
    if (RTabHost* host = R_GetTabHost())
        host->DropEvent(event, this);
}
