#include "RFrameWindow.h"

RFrameWindow::RFrameWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window | Qt::FramelessWindowHint)
{
}

RFrameWindow::~RFrameWindow() = default;
