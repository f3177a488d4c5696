#include "RFrameWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWindow>

std::function<bool(RFrameWindow*, QEvent*)> RFrameWindow::fEventFilter;
std::function<bool(RFrameWindow*, Qt::Edges)> RFrameWindow::fSystemDragHook;

RFrameWindow::RFrameWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window | Qt::FramelessWindowHint)
{
}

RFrameWindow::RFrameWindow(QWidget* parent, const QColor& clearColor)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), fClearColor(clearColor)
{
}

RFrameWindow::~RFrameWindow() = default;

void RFrameWindow::setCentralWidget(QWidget* widget)
{
    if (widget == fCentralWidget)
        return;
    delete fCentralWidget;
    fCentralWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->setGeometry(rect());
        widget->show();
    }
}

bool RFrameWindow::StartSystemMove()
{
    if (fSystemDragHook)
        return fSystemDragHook(this, {});
    QWindow* handle = windowHandle();
    return handle && handle->startSystemMove();
}

bool RFrameWindow::StartSystemResize(Qt::Edges edges)
{
    if (fSystemDragHook)
        return fSystemDragHook(this, edges);
    QWindow* handle = windowHandle();
    return handle && handle->startSystemResize(edges);
}

bool RFrameWindow::event(QEvent* event)
{
    if (fEventFilter && fEventFilter(this, event))
        return true;
    switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        if (fCentralWidget) {
            // The border goes away when maximized; the central widget lays itself out again.
            QCoreApplication::postEvent(fCentralWidget, new QEvent(QEvent::LayoutRequest));
            fCentralWidget->update();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RFrameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fClearColor);
}

void RFrameWindow::resizeEvent(QResizeEvent* event)
{
    if (fCentralWidget)
        fCentralWidget->setGeometry(rect());
    QWidget::resizeEvent(event);
}
