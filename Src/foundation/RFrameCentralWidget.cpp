#include "RFrameCentralWidget.h"

#include "RFrameWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

RFrameCentralWidget::RFrameCentralWidget(RFrameWindow* window) : QWidget(window), fWindow(window)
{
    auto makeButton = [this](const QString& text, const QString& name) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    fMinimize = makeButton(QStringLiteral("\u2013"), QStringLiteral("MinimizeButton"));
    fMaximize = makeButton(QStringLiteral("\u25a1"), QStringLiteral("MaximizeButton"));
    fClose = makeButton(QStringLiteral("\u2715"), QStringLiteral("CloseButton"));
    connect(fMinimize, &QToolButton::clicked, fWindow, &QWidget::showMinimized);
    connect(fMaximize, &QToolButton::clicked, this, &RFrameCentralWidget::ToggleMaximized);
    connect(fClose, &QToolButton::clicked, fWindow, &QWidget::close);
    setMouseTracking(true);
    Relayout();
}

RFrameCentralWidget::~RFrameCentralWidget() = default;

void RFrameCentralWidget::setCentralWidget(QWidget* widget)
{
    if (widget == fCentral)
        return;
    delete fCentral;
    fCentral = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    Relayout();
}

void RFrameCentralWidget::setTitleVisible(bool visible)
{
    fTitleVisible = visible;
    update();
}

void RFrameCentralWidget::setIconVisible(bool visible)
{
    fIconVisible = visible;
    update();
}

void RFrameCentralWidget::setTitleBarHeight(int height)
{
    fTitleBarHeight = qMax(0, height);
    Relayout();
}

void RFrameCentralWidget::setCaptionButtonWidth(int width)
{
    fCaptionButtonWidth = qMax(0, width);
    Relayout();
}

void RFrameCentralWidget::setLeftTitleBarWidget(QWidget* widget, bool transparent)
{
    if (fLeft && fLeft != widget)
        delete fLeft;
    fLeft = widget;
    if (widget) {
        widget->setParent(this);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
        widget->show();
    }
    Relayout();
}

void RFrameCentralWidget::setTitleBarColors(const QColor& background, const QColor& text, const QColor& icon,
                                            const QColor& iconBackground, const QColor& iconHover,
                                            const QColor& closeHover, const QPalette& palette)
{
    fBackground = background;
    fText = text;
    fIcon = icon;
    fIconBackground = iconBackground;
    fIconHover = iconHover;
    fCloseHover = closeHover;
    for (QToolButton* button : {fMinimize, fMaximize, fClose})
        button->setPalette(palette);
    if (fLeft)
        fLeft->setPalette(palette);
    StyleCaptionButtons();
    update();
}

QList<QColor> RFrameCentralWidget::TitleBarColors() const
{
    return {fBackground, fText, fIcon, fIconBackground, fIconHover, fCloseHover};
}

void RFrameCentralWidget::StyleCaptionButtons()
{
    const QString back = fIconBackground.isValid() ? fIconBackground.name() : QStringLiteral("transparent");
    const auto rule = [&](const QColor& hover) {
        return QStringLiteral("QToolButton { color: %1; background-color: %2; border: none; } "
                              "QToolButton:hover { background-color: %3; }")
            .arg(fIcon.name(), back, hover.name());
    };
    fMinimize->setStyleSheet(rule(fIconHover));
    fMaximize->setStyleSheet(rule(fIconHover));
    fClose->setStyleSheet(rule(fCloseHover));
}

void RFrameCentralWidget::updateWindowMask()
{
    update();
}

int RFrameCentralWidget::Border() const
{
    return fWindow->isMaximized() || fWindow->isFullScreen() ? 0 : kBorder;
}

QRect RFrameCentralWidget::TitleBarRect() const
{
    return QRect(0, 0, width(), fTitleBarHeight);
}

Qt::Edges RFrameCentralWidget::EdgesAt(const QPoint& pos) const
{
    const int border = Border();
    Qt::Edges edges;
    if (border == 0 || !rect().contains(pos))
        return edges;
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

void RFrameCentralWidget::Relayout()
{
    const int border = Border();
    const int buttons = fCaptionButtonWidth * 3;
    int x = width() - buttons;
    for (QToolButton* button : {fMinimize, fMaximize, fClose}) {
        button->setGeometry(x, 0, fCaptionButtonWidth, fTitleBarHeight);
        button->raise();
        x += fCaptionButtonWidth;
    }
    if (fLeft)
        fLeft->setGeometry(0, 0, qMax(0, width() - buttons), fTitleBarHeight);
    if (fCentral)
        fCentral->setGeometry(border, fTitleBarHeight, qMax(0, width() - 2 * border),
                              qMax(0, height() - fTitleBarHeight - border));
}

void RFrameCentralWidget::ToggleMaximized()
{
    if (fWindow->isMaximized())
        fWindow->showNormal();
    else
        fWindow->showMaximized();
}

bool RFrameCentralWidget::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        Relayout();
    return QWidget::event(event);
}

void RFrameCentralWidget::resizeEvent(QResizeEvent* event)
{
    Relayout();
    QWidget::resizeEvent(event);
}

void RFrameCentralWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(TitleBarRect(), fBackground);
    int x = 8;
    if (fIconVisible && !fWindow->windowIcon().isNull()) {
        const int side = qMin(16, fTitleBarHeight);
        fWindow->windowIcon().paint(&painter, QRect(x, (fTitleBarHeight - side) / 2, side, side));
        x += side + 8;
    }
    if (fTitleVisible) {
        painter.setPen(fText);
        const QRect text(x, 0, qMax(0, width() - fCaptionButtonWidth * 3 - x), fTitleBarHeight);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(fWindow->windowTitle(), Qt::ElideRight, text.width()));
    }
}

void RFrameCentralWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const Qt::Edges edges = EdgesAt(pos);
    if (edges) {
        if (!fWindow->StartSystemResize(edges)) {
            fManualDrag = true;
            fDragEdges = edges;
        }
    } else if (TitleBarRect().contains(pos)) {
        emit fWindow->titleBarClicked();
        if (!fWindow->StartSystemMove()) {
            fManualDrag = true;
            fDragEdges = {};
        }
    } else {
        event->ignore();
        return;
    }
    fDragStart = event->globalPosition().toPoint();
    fDragGeometry = fWindow->geometry();
}

void RFrameCentralWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!fManualDrag || !(event->buttons() & Qt::LeftButton)) {
        const Qt::Edges edges = EdgesAt(event->position().toPoint());
        if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge)))
            setCursor(edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)
                          ? Qt::SizeFDiagCursor
                          : Qt::SizeBDiagCursor);
        else if (edges & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else if (edges)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - fDragStart;
    QRect r = fDragGeometry;
    if (!fDragEdges) {
        r.translate(delta);
    } else {
        const QSize minimum = fWindow->minimumSizeHint().expandedTo(QSize(100, fTitleBarHeight + 2 * kBorder));
        if (fDragEdges & Qt::LeftEdge)
            r.setLeft(qMin(r.left() + delta.x(), r.right() - minimum.width() + 1));
        if (fDragEdges & Qt::RightEdge)
            r.setRight(qMax(r.right() + delta.x(), r.left() + minimum.width() - 1));
        if (fDragEdges & Qt::TopEdge)
            r.setTop(qMin(r.top() + delta.y(), r.bottom() - minimum.height() + 1));
        if (fDragEdges & Qt::BottomEdge)
            r.setBottom(qMax(r.bottom() + delta.y(), r.top() + minimum.height() - 1));
    }
    fWindow->setGeometry(r);
}

void RFrameCentralWidget::mouseReleaseEvent(QMouseEvent* event)
{
    fManualDrag = false;
    QWidget::mouseReleaseEvent(event);
}

void RFrameCentralWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !EdgesAt(pos) && TitleBarRect().contains(pos)) {
        fManualDrag = false;
        ToggleMaximized();
        return;
    }
    event->ignore();
}
