#include "RDockHeader.h"

#include "RTheme.h"
#include "RToolButton.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionDockWidget>

namespace {
constexpr int kButtonWidth = 16;
constexpr int kNativeDockHeader = 4;
constexpr int kDockHeaderFore = 6;
constexpr int kDockHeaderBack = 7;
constexpr int kDockHeaderHighlightedFore = 143;
constexpr int kDockHeaderHighlightedBack = 144;

bool NativeHeader()
{
    return gTheme && (gTheme->fNative & kNativeDockHeader) != 0;
}

QColor ThemeColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor();
}
} // namespace

RDockHeader::RDockHeader(QWidget* parent, int dockPanel)
    : QLabel(parent), fLineColor(R_MakeRColor(palette().color(QPalette::Mid))), fDockPanel(dockPanel != 0)
{
    fCloseButton = new RToolButton(this);
    fCloseButton->transparent = 1;
    fCloseButton->showX = 1;
    connect(fCloseButton, &QToolButton::released, this, &RDockHeader::closeButtonClicked);

    fMenuButton = new RToolButton(this);
    fMenuButton->transparent = 1;
    fMenuButton->showOptionMenu = 1;
    fMenuButton->setToolTip(tr("Dock Menu"));
    fMenuButton->setPopupMode(QToolButton::InstantPopup);
    fMenu = new QMenu(this);
    if (fDockPanel) {
        connect(fMenu->addAction(tr("Hide")), &QAction::triggered, this, &RDockHeader::hideClicked);
        connect(fMenu->addAction(tr("Float")), &QAction::triggered, this, &RDockHeader::floatClicked);
        fMenu->addSeparator();
        connect(fMenu->addAction(tr("Reset All Docking")), &QAction::triggered, this, &RDockHeader::resetClicked);
        fCloseButton->setToolTip(tr("Hide All"));
    } else {
        connect(fMenu->addAction(tr("&Change Offset...")), &QAction::triggered, this,
                &RDockHeader::changeOffsetClicked);
        connect(fMenu->addAction(tr("C&lear Offset")), &QAction::triggered, this, &RDockHeader::clearOffsetClicked);
    }
    fMenuButton->setMenu(fMenu);
    ApplyColors(QColor());
}

void RDockHeader::ShowCloseButton(int show)
{
    fCloseButton->setVisible(show != 0);
}

void RDockHeader::SetMouseOver(int over)
{
    if (fMouseOver == (over != 0))
        return;
    fMouseOver = over != 0;
    update();
}

void RDockHeader::SetShowOffsetMenu(int show)
{
    if (fShowOffsetMenu == (show != 0))
        return;
    fShowOffsetMenu = show != 0;
    layoutButton();
    update();
}

void RDockHeader::SetShowRefreshButton(int show)
{
    if (fShowRefreshButton == (show != 0))
        return;
    fShowRefreshButton = show != 0;
    if (!fRefreshButton) {
        fRefreshButton = new RToolButton(this);
        fRefreshButton->transparent = 1;
        fRefreshButton->setIcon(QIcon(QStringLiteral(":/Icons/resources/refresh_10.png")));
        fRefreshButton->setIconSize(QSize(10, 10));
        fRefreshButton->resize(height(), height());
        fRefreshButton->setToolTip(tr("Refresh (Run Template)"));
        connect(fRefreshButton, &QToolButton::released, this, &RDockHeader::refreshButtonClicked);
    }
    layoutButton();
    fRefreshButton->setVisible(fShowRefreshButton);
}

void RDockHeader::ApplyColors(QColor color)
{
    const bool native = NativeHeader();
    if (native != fNativeHeader) {
        fNativeHeader = native;
        if (native) {
            fCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
            fCloseButton->showX = 0;
        } else {
            fCloseButton->setIcon(QIcon());
            fCloseButton->showX = 1;
        }
    }
    if (!color.isValid())
        color = ThemeColor(kDockHeaderFore);
    fCloseButton->SetCustColor(color);
    fMenuButton->SetCustColor(native ? QColor(Qt::black) : color);
}

QSize RDockHeader::minimumSizeHint() const
{
    return QSize(10, fontMetrics().height() + 5);
}

QSize RDockHeader::sizeHint() const
{
    return minimumSizeHint();
}

void RDockHeader::layoutButton()
{
    const int w = width();
    const int h = height();
    fCloseButton->setGeometry(w - kButtonWidth, 0, kButtonWidth, h);
    int x = 0;
    if (fDockPanel) {
        fMenuButton->setGeometry(w - 2 * kButtonWidth, 0, kButtonWidth, h);
    } else {
        x = fontMetrics().horizontalAdvance(text()) + 7;
        if (fShowOffsetMenu) {
            fMenuButton->setGeometry(x, 0, kButtonWidth, h);
            fMenuButton->show();
            x += kButtonWidth;
        } else {
            fMenuButton->hide();
        }
    }
    if (!fRefreshButton)
        return;
    fRefreshButton->setGeometry(x, 0, kButtonWidth, h);
    const QColor back = ThemeColor(kDockHeaderBack);
    const bool dark = back.isValid() && back.value() <= 127;
    if (dark != fDarkRefreshIcon) {
        fDarkRefreshIcon = dark;
        fRefreshButton->setIcon(QIcon(dark ? QStringLiteral(":/Icons/resources/refresh_dark_10.png")
                                           : QStringLiteral(":/Icons/resources/refresh_10.png")));
    }
}

int RDockHeader::TextBaseline() const
{
    const QFontMetrics metrics = fontMetrics();
    return (height() - metrics.height()) / 2 + metrics.ascent() - 1;
}

void RDockHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r(0, 0, width(), height());
    if (fDockPanel && NativeHeader()) {
        QStyleOptionDockWidget option;
        option.initFrom(this);
        option.rect = r;
        option.title = text();
        option.closable = true;
        option.movable = true;
        option.floatable = true;
        style()->drawControl(QStyle::CE_DockWidgetTitle, &option, &painter, this);
        return;
    }
    painter.setPen(Qt::NoPen);
    if (fDockPanel) {
        painter.fillRect(r, ThemeColor(kDockHeaderBack));
        // The bottom row keeps the normal background as a divider.
        if (fMouseOver)
            painter.fillRect(QRect(0, 0, width(), height() - 1), ThemeColor(kDockHeaderHighlightedBack));
        painter.setPen(ThemeColor(fMouseOver ? kDockHeaderHighlightedFore : kDockHeaderFore));
        painter.drawText(4, TextBaseline(), text());
        return;
    }
    painter.fillRect(r, palette().color(QPalette::Window));
    if (fLineColor != -1) {
        painter.setPen(R_MakeQColor(fLineColor));
        painter.drawLine(0, 0, width() - 1, 0);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(3, TextBaseline(), text());
}

void RDockHeader::resizeEvent(QResizeEvent*)
{
    layoutButton();
}

void RDockHeader::showEvent(QShowEvent*)
{
    layoutButton();
}

void RDockHeader::enterEvent(QEnterEvent* event)
{
    fMouseOver = true;
    QLabel::enterEvent(event);
    update();
}

void RDockHeader::leaveEvent(QEvent* event)
{
    fMouseOver = false;
    QLabel::leaveEvent(event);
    update();
}
