#include "RFloatingDockWindow.h"

#include "RFloatingDockWidget.h"
#include "RFrameCentralWidget.h"
#include "RTabHost.h"
#include "RTitleBarTabs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

RFloatingDockWindow::RFloatingDockWindow(QWidget* parent) : RFrameWindow(parent, QColor(37, 35, 35))
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    fContent = new RFloatingDockWidget(this, this);
    fContent->setWindowFlags(Qt::Widget);
    fFrame = new RFrameCentralWidget(this);
    fFrame->setCentralWidget(fContent);
    fFrame->setTitleVisible(false);
    fFrame->setIconVisible(false);
    fFrame->setTitleBarHeight(kTitleBarHeight);
    fFrame->setCaptionButtonWidth(kCaptionButtonWidth);
    installEventFilter(fContent);
    setCentralWidget(fFrame);
    setWindowIcon(QIcon(QStringLiteral(":/Icons/resources/zyq_icon_32x32.png")));

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* row = new QWidget(left);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addItem(new QSpacerItem(24, 8, QSizePolicy::Fixed, QSizePolicy::Minimum));
    fTitleBarTabs = new RTitleBarTabs(row);
    fTitleBarTabs->fFloatingDockWidget = fContent;
    rowLayout->addWidget(fTitleBarTabs);
    column->addWidget(row);
    fFrame->setLeftTitleBarWidget(left, false);
}

RFloatingDockWindow::~RFloatingDockWindow() = default;

void RFloatingDockWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // Hidden with its files open, they would come back later with an "already open" question.
    RTabHost* host = R_GetTabHost();
    if (host && !host->CloseFloatingDocuments(fContent))
        return;
    hide();
    if (host)
        host->ActivateWindow();
}
