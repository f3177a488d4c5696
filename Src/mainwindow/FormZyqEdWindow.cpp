#include "FormZyqEdWindow.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "REditPage.h"
#include "RFile.h"
#include "RFrameCentralWidget.h"
#include "RLabelTitle.h"
#include "RMainGlobals.h"
#include "RTitleBarTabs.h"
#include "RToolButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaType>
#include <QSpacerItem>
#include <QVBoxLayout>

std::function<TFormZyqEd*(QWidget* parent)> TFormZyqEdWindow::fCreateMainWindow;

// Processes and find ranges belong to parts of the program built later; their pointers travel unread until then.
class RProcess;
class RFindRanges;
Q_DECLARE_OPAQUE_POINTER(RProcess*)
Q_DECLARE_OPAQUE_POINTER(RFindRanges*)

TFormZyqEdWindow::TFormZyqEdWindow(QWidget* parent) : RFrameWindow(parent, QColor(37, 35, 35))
{
    FormZyqEdWindow = this;
    setWindowIcon(QIcon(QStringLiteral(":/Icons/resources/zyq_icon_32x32.png")));
    setAttribute(Qt::WA_AlwaysShowToolTips);

    // Pointers that travel through queued signals between the worker threads and the window.
    qRegisterMetaType<TFormEdit*>("TFormEdit*");
    qRegisterMetaType<RProcess*>("RProcess*");
    qRegisterMetaType<RFile*>("RFile*");
    qRegisterMetaType<REditPage*>("REditPage*");
    qRegisterMetaType<RFindRanges*>("RFindRanges*");

    // Left part of the title bar: program button, hidden title and the current group's tabs.
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(6, 6, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* row = new QWidget(left);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addItem(new QSpacerItem(8, 8, QSizePolicy::Fixed, QSizePolicy::Minimum));
    fTitleBarButton = new RToolButton(row);
    fTitleBarButton->setObjectName(QStringLiteral("TitleBarButton"));
    fTitleBarButton->setIcon(QIcon(QStringLiteral(":/Icons/resources/zyq_icon_20x20.png")));
    fTitleBarButton->setIconSize(QSize(20, 20));
    fTitleBarButton->setContextMenuPolicy(Qt::CustomContextMenu);
    fTitleBarButton->setToolTip(
        QStringLiteral("<font size='+2'>Zyq Editor</font><br><font size='-1'>Pro Text/Hex Editor</font><br><br>"
                       "Left Click=Startup Page") +
        QStringLiteral("<br>Double Click=Exit"));
    rowLayout->addWidget(fTitleBarButton);
    rowLayout->addItem(new QSpacerItem(4, 8, QSizePolicy::Fixed, QSizePolicy::Minimum));
    fTitleLabel = new RLabelTitle(row);
    fTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    fTitleLabel->hide();
    rowLayout->addWidget(fTitleLabel);
    rowLayout->addItem(new QSpacerItem(20, 8, QSizePolicy::Fixed, QSizePolicy::Minimum));
    fTitleBarTabs = new RTitleBarTabs(row);
    rowLayout->addWidget(fTitleBarTabs);
    fLabel = new QLabel(row);
    fLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    fLabel->hide();
    rowLayout->addWidget(fLabel);
    column->addWidget(row);

    fMainWindow = fCreateMainWindow ? fCreateMainWindow(this) : new TFormZyqEd(this);
    FormZyqEd = fMainWindow;
    // A plain child of the frame, not a window of its own.
    fMainWindow->setWindowFlags(Qt::Widget);
    connect(fTitleBarButton, &QToolButton::clicked, fMainWindow,
            [window = fMainWindow] { window->StartPageCommands()->StartPage(); });
    connect(fTitleBarButton, &RToolButton::doubleClicked, fMainWindow, &TFormZyqEd::On_TitleBarButtonDoubleClicked);
    connect(fTitleBarButton, &QWidget::customContextMenuRequested, fMainWindow,
            &TFormZyqEd::On_TitleBarButtonRightClicked);

    fFrame = new RFrameCentralWidget(this);
    fFrame->setCentralWidget(fMainWindow);
    fFrame->setTitleVisible(false);
    fFrame->setIconVisible(false);
    fFrame->setCaptionButtonWidth(kCaptionButtonWidth);
    fFrame->setTitleBarHeight(kTitleBarHeight);
    fFrame->setLeftTitleBarWidget(left);
    setCentralWidget(fFrame);
    setWindowTitle(QStringLiteral("Zyq Editor"));
}

TFormZyqEdWindow::~TFormZyqEdWindow()
{
    if (FormZyqEdWindow == this)
        FormZyqEdWindow = nullptr;
}

void TFormZyqEdWindow::closeEvent(QCloseEvent* event)
{
    // Shutting down is the main window's decision.
    QCoreApplication::sendEvent(fMainWindow, event);
}

void TFormZyqEdWindow::moveEvent(QMoveEvent* event)
{
    RFrameWindow::moveEvent(event);
    if (fMainWindow)
        fMainWindow->KeepNormalGeometry();
}
