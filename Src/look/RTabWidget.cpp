#include "RTabWidget.h"

#include "RTabBar.h"
#include "RTheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>

namespace {

// Groups that are removing a tab. A count, not a flag: deleting a page may close another group, whose removal
// nests inside the first one and must not let tab switching resume before the outer removal is done.
int gLocked = 0;

class LockGuard
{
public:
    LockGuard() { ++gLocked; }
    ~LockGuard() { --gLocked; }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
};

} // namespace

RTabWidget::RTabWidget(QWidget* parent) : QWidget(parent)
{
    fStack = new QStackedWidget(this);
    fStack->setObjectName(QStringLiteral("qt_tabwidget_stackedwidget"));
    fStack->setLineWidth(0);
    connect(fStack, &QStackedWidget::widgetRemoved, this, &RTabWidget::_q_removeTab);
    auto* bar = new RTabBar(this);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    setTabBar(bar);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(fTabBar);
    // Workspace items dragged from the panels.
    setAcceptDrops(true);
}

RTabWidget::~RTabWidget()
{
    fDropTimer.stop();
    // The stack goes first, so that its removals no longer reach a half-destroyed group.
    disconnect(fStack, nullptr, this, nullptr);
}

bool RTabWidget::IsLocked()
{
    return gLocked > 0;
}

int RTabWidget::addTab(QWidget* page, const QString& label)
{
    return insertTab(-1, page, label);
}

int RTabWidget::addTab(QWidget* page, const QIcon& icon, const QString& label)
{
    return insertTab(-1, page, icon, label);
}

int RTabWidget::insertTab(int index, QWidget* page, const QString& label)
{
    return insertTab(index, page, QIcon(), label);
}

int RTabWidget::insertTab(int index, QWidget* page, const QIcon& icon, const QString& label)
{
    if (!page)
        return -1;
    index = fTabBar->insertTab(index, icon, label);
    fStack->insertWidget(index, page);
    setUpLayout();
    tabInserted(index);
    return index;
}

void RTabWidget::removeTab(int index)
{
    LockGuard lock;
    const bool was = fTabBar->blockSignals(true);
    if (QWidget* page = fStack->widget(index))
        fStack->removeWidget(page);
    fTabBar->blockSignals(was);
}

void RTabWidget::_q_removeTab(int index)
{
    fTabBar->removeTab(index);
    setUpLayout();
    tabRemoved(index);
}

void RTabWidget::_q_showTab(int index)
{
    if (index < 0 || index >= fStack->count())
        return;
    fStack->setCurrentIndex(index);
    emit currentChanged(index);
}

void RTabWidget::_q_tabMoved(int from, int to)
{
    {
        const QSignalBlocker blocker(fStack);
        QWidget* page = fStack->widget(from);
        fStack->removeWidget(page);
        fStack->insertWidget(to, page);
    }
    emit tabMoved(from, to);
}

void RTabWidget::tabInserted(int) {}

void RTabWidget::tabRemoved(int) {}

int RTabWidget::count() const
{
    return fTabBar->count();
}

QWidget* RTabWidget::widget(int index) const
{
    return fStack->widget(index);
}

int RTabWidget::indexOf(QWidget* page) const
{
    return fStack->indexOf(page);
}

int RTabWidget::currentIndex() const
{
    return fTabBar->currentIndex();
}

QWidget* RTabWidget::currentWidget() const
{
    return fStack->currentWidget();
}

void RTabWidget::setCurrentIndex(int index)
{
    if (gLocked > 0)
        return;
    fTabBar->setCurrentIndex(index);
}

void RTabWidget::setCurrentWidget(QWidget* page)
{
    fTabBar->setCurrentIndex(indexOf(page));
}

QString RTabWidget::tabText(int index) const
{
    return fTabBar->tabText(index);
}

void RTabWidget::setTabText(int index, const QString& text)
{
    fTabBar->setTabText(index, text);
    setUpLayout();
}

QIcon RTabWidget::tabIcon(int index) const
{
    return fTabBar->tabIcon(index);
}

void RTabWidget::setTabIcon(int index, const QIcon& icon)
{
    fTabBar->setTabIcon(index, icon);
    setUpLayout();
}

QString RTabWidget::tabToolTip(int index) const
{
    return fTabBar->tabToolTip(index);
}

void RTabWidget::setTabToolTip(int index, const QString& tip)
{
    fTabBar->setTabToolTip(index, tip);
}

QString RTabWidget::tabWhatsThis(int index) const
{
    return fTabBar->tabWhatsThis(index);
}

void RTabWidget::setTabWhatsThis(int index, const QString& text)
{
    fTabBar->setTabWhatsThis(index, text);
}

bool RTabWidget::isTabEnabled(int index) const
{
    return fTabBar->isTabEnabled(index);
}

void RTabWidget::setTabEnabled(int index, bool enabled)
{
    fTabBar->setTabEnabled(index, enabled);
}

QSize RTabWidget::iconSize() const
{
    return fTabBar->iconSize();
}

void RTabWidget::setIconSize(const QSize& size)
{
    fTabBar->setIconSize(size);
}

Qt::TextElideMode RTabWidget::elideMode() const
{
    return fTabBar->elideMode();
}

void RTabWidget::setElideMode(Qt::TextElideMode mode)
{
    fTabBar->setElideMode(mode);
}

bool RTabWidget::usesScrollButtons() const
{
    return fTabBar->usesScrollButtons();
}

void RTabWidget::setUsesScrollButtons(bool use)
{
    fTabBar->setUsesScrollButtons(use);
}

bool RTabWidget::documentMode() const
{
    return fTabBar->documentMode();
}

void RTabWidget::setDocumentMode(bool on)
{
    fTabBar->setDocumentMode(on);
    fTabBar->setDrawBase(on);
    setUpLayout();
}

void RTabWidget::setTabPosition(TabPosition position)
{
    if (position == fTabPosition)
        return;
    fTabPosition = position;
    UpdateBarShape();
}

void RTabWidget::setTabPosition(QTabWidget::TabPosition position)
{
    switch (position) {
    case QTabWidget::North:
        setTabPosition(North);
        break;
    case QTabWidget::South:
        setTabPosition(South);
        break;
    case QTabWidget::West:
        setTabPosition(West);
        break;
    case QTabWidget::East:
        setTabPosition(East);
        break;
    }
}

void RTabWidget::setTabShape(TabShape shape)
{
    if (shape == fTabShape)
        return;
    fTabShape = shape;
    UpdateBarShape();
}

void RTabWidget::UpdateBarShape()
{
    const int base = fTabShape == Triangular ? 4 : 0;
    fTabBar->setShape(static_cast<RTabBar::Shape>(base + int(fTabPosition)));
    setUpLayout();
}

QWidget* RTabWidget::cornerWidget(Qt::Corner corner) const
{
    return (corner & 1) ? fRightCorner.data() : fLeftCorner.data();
}

void RTabWidget::setCornerWidget(QWidget* widget, Qt::Corner corner)
{
    if (!widget)
        return;
    if (corner & 1)
        fRightCorner = widget;
    else
        fLeftCorner = widget;
}

void RTabWidget::setTabBar(RTabBar* bar)
{
    if (!bar || bar == fTabBar)
        return;
    if (bar->parentWidget() != this) {
        bar->setParent(this);
        bar->show();
    }
    delete fTabBar;
    fTabBar = bar;
    setFocusProxy(bar);
    connect(bar, &RTabBar::currentChanged, this, &RTabWidget::_q_showTab);
    connect(bar, &RTabBar::tabMoved, this, &RTabWidget::_q_tabMoved);
    setUpLayout();
}

void RTabWidget::SetTabShowReadOnly(int index, int show)
{
    fTabBar->SetTabShowReadOnly(index, show);
}

void RTabWidget::SetTabShowKeepTime(int index, int show)
{
    fTabBar->SetTabShowKeepTime(index, show);
}

int RTabWidget::GetShowCloseButton() const
{
    return fTabBar->GetShowCloseButton();
}

void RTabWidget::SetShowCloseButton(int show)
{
    fTabBar->SetShowCloseButton(show);
}

int RTabWidget::GetShowDropDownButton() const
{
    return fTabBar->GetShowDropDownButton();
}

void RTabWidget::SetShowDropDownButton(int show)
{
    fTabBar->SetShowDropDownButton(show);
}

int RTabWidget::GetShowScrollButtons() const
{
    return fTabBar->GetShowScrollButtons();
}

void RTabWidget::SetShowScrollButtons(int show)
{
    fTabBar->SetShowScrollButtons(show);
}

int RTabWidget::GetAllowDragging() const
{
    return fTabBar->GetAllowDragging();
}

void RTabWidget::SetAllowDragging(int allow)
{
    fTabBar->SetAllowDragging(allow);
}

void RTabWidget::SkipAnimatedScroll()
{
    fTabBar->SkipAnimatedScroll();
}

void RTabWidget::initStyleOption(QStyleOptionTabWidgetFrame* option) const
{
    option->initFrom(this);
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int exth = style()->pixelMetric(QStyle::PM_TabBarBaseHeight, nullptr, this);
    QSize barSize = fTabBar->isVisibleTo(this) ? fTabBar->sizeHint() : QSize(0, fStack->frameWidth());
    auto cornerSize = [&](QWidget* w) {
        if (!w || !w->isVisibleTo(this))
            return QSize(0, 0);
        QSize size = w->sizeHint();
        size.setHeight(qMin(size.height(), qMax(0, barSize.height() - exth)));
        return size;
    };
    option->leftCornerWidgetSize = cornerSize(fLeftCorner);
    option->rightCornerWidgetSize = cornerSize(fRightCorner);
    static const QTabBar::Shape shapes[2][4] = {
        {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest, QTabBar::RoundedEast},
        {QTabBar::TriangularNorth, QTabBar::TriangularSouth, QTabBar::TriangularWest, QTabBar::TriangularEast}};
    option->shape = shapes[int(fTabShape)][int(fTabPosition)];
    option->tabBarSize = barSize;
    option->tabBarRect = fTabBar->geometry();
    const int current = fTabBar->currentIndex();
    if (current >= 0)
        option->selectedTabRect = fTabBar->tabRect(current).translated(fTabBar->geometry().topLeft());
}

void RTabWidget::setUpLayout(bool onlyCheck)
{
    if (onlyCheck && !fDirty)
        return;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    setAttribute(Qt::WA_LayoutOnEntireRect, false);
    const QRect item = style()->subElementRect(QStyle::SE_TabWidgetLayoutItem, &option, this);
    if (item.isValid())
        setContentsMargins(0, 0, 0, 0);
    if (!isVisible()) {
        fDirty = true;
        return;
    }
    QRect barRect = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
    fPanelRect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    const QRect leftCorner = style()->subElementRect(QStyle::SE_TabWidgetLeftCorner, &option, this);
    const QRect rightCorner = style()->subElementRect(QStyle::SE_TabWidgetRightCorner, &option, this);
    barRect.setLeft(0);
    barRect.setRight(width() - 1);
    contents.setRight(width() - 1);
    if (fTabPosition == North) {
        contents.setTop(barRect.bottom());
        contents.setBottom(height() - 1);
    } else if (fTabPosition == South) {
        contents.setBottom(barRect.top());
    }
    fTabBar->setGeometry(barRect);
    fStack->setGeometry(contents);
    if (fLeftCorner)
        fLeftCorner->setGeometry(leftCorner);
    if (fRightCorner)
        fRightCorner->setGeometry(rightCorner);
    if (!onlyCheck)
        update();
    updateGeometry();
}

QRect RTabWidget::ContentsRect() const
{
    return fStack->geometry();
}

QSize RTabWidget::minimumSizeHint() const
{
    const QSize stack = fStack->minimumSizeHint();
    const QSize bar = fTabBar->isVisibleTo(this) ? fTabBar->minimumSizeHint() : QSize();
    const QSize left = fLeftCorner ? fLeftCorner->minimumSizeHint() : QSize(0, 0);
    const QSize right = fRightCorner ? fRightCorner->minimumSizeHint() : QSize(0, 0);
    QSize size;
    if (fTabPosition == North || fTabPosition == South) {
        size = QSize(qMax(stack.width(), bar.width() + left.width() + right.width()),
                     stack.height() + qMax(bar.height(), qMax(left.height(), right.height())));
    } else {
        size = QSize(stack.width() + qMax(bar.width(), qMax(left.width(), right.width())),
                     qMax(stack.height(), bar.height() + left.height() + right.height()));
    }
    QStyleOption option;
    option.initFrom(this);
    return style()->sizeFromContents(QStyle::CT_TabWidget, &option, size, this);
}

QSize RTabWidget::sizeHint() const
{
    const QSize left = fLeftCorner ? fLeftCorner->sizeHint() : QSize(0, 0);
    const QSize right = fRightCorner ? fRightCorner->sizeHint() : QSize(0, 0);
    QSize bar = fTabBar->isVisibleTo(this) ? fTabBar->sizeHint() : QSize();
    const QSize bound = usesScrollButtons() ? QSize(200, 200) : screen() ? screen()->size() : QSize(200, 200);
    bar = bar.boundedTo(bound);
    const QSize stack = fStack->sizeHint();
    QSize size;
    if (fTabPosition == North || fTabPosition == South) {
        size = QSize(qMax(stack.width(), bar.width() + left.width() + right.width()),
                     stack.height() + qMax(bar.height(), qMax(left.height(), right.height())));
    } else {
        size = QSize(stack.width() + qMax(bar.width(), qMax(left.width(), right.width())),
                     qMax(stack.height(), bar.height() + left.height() + right.height()));
    }
    QStyleOption option;
    option.initFrom(this);
    return style()->sizeFromContents(QStyle::CT_TabWidget, &option, size, this);
}

bool RTabWidget::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        setUpLayout();
    return QWidget::event(event);
}

void RTabWidget::showEvent(QShowEvent* event)
{
    setUpLayout();
    QWidget::showEvent(event);
}

void RTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setUpLayout();
}

void RTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        setUpLayout();
    QWidget::changeEvent(event);
}

void RTabWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && count() > 1 && (event->modifiers() & Qt::ControlModifier)) {
        const int n = count();
        const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int index = (currentIndex() + (back ? n - 1 : 1)) % n;
        setCurrentIndex(index);
        if (!QApplication::focusWidget())
            fTabBar->setFocus();
        return;
    }
    event->ignore();
}

void RTabWidget::paintEvent(QPaintEvent*)
{
    if (count() > 0)
        return;
    QPainter painter(this);
    painter.fillRect(fStack->geometry(), gTheme->GetQColor(13));
}

void RTabWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (count() == 0)
        emit backgroundContextMenu(event->globalPos());
}

void RTabWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != fDropTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    fDropTimer.stop();
    emit dragTab(fDropPlace, fDropIndex, fDropData);
}

void RTabWidget::setInsertTabPosition(int position)
{
    if (position == fInsertTabPosition)
        return;
    fInsertTabPosition = position;
    if (position == -1) {
        if (fInsertMarker)
            fInsertMarker->hide();
        return;
    }
    if (!fInsertMarker) {
        fInsertMarker = new QRubberBand(QRubberBand::Rectangle, this);
        fInsertMarker->setAcceptDrops(true);
    }
    QRect r = contentsRect();
    r.setTop(r.top() + fTabBar->height());
    if (position == 2)
        r.setTop(r.top() + (r.bottom() - r.top() + 1) / 2);
    else if (position == 3)
        r.setLeft(r.left() + (r.right() - r.left() + 1) / 2);
    fInsertMarker->setGeometry(r);
    fInsertMarker->show();
}

void RTabWidget::calculateInsertTabPosition(const QPoint& pos, int source)
{
    if (fTabBar->contentsRect().contains(pos)) {
        fTabBar->handleDrag(pos);
        setInsertTabPosition(-1);
        return;
    }
    const int h = height();
    const int w = width();
    const bool inBottom = h >= kBandDepth && pos.y() > h - kBandDepth;
    const bool inRight = w >= kBandDepth && pos.x() > w - kBandDepth;
    int position;
    if (inBottom && fAllowDropBelow)
        position = 2;
    else if (inRight && fAllowDropRight)
        position = 3;
    else
        position = source ? -1 : 0;
    setInsertTabPosition(position);
    fTabBar->stopDrag();
}

void RTabWidget::DragEnterEvent(const QPoint& pos, int source, const QPixmap& pixmap)
{
    fTabBar->startDrag(pixmap);
    calculateInsertTabPosition(pos, source);
}

void RTabWidget::DragMoveEvent(const QPoint& pos, int source)
{
    calculateInsertTabPosition(pos, source);
}

void RTabWidget::DragLeaveEvent()
{
    setInsertTabPosition(-1);
    fTabBar->stopDrag();
}

void RTabWidget::RecordDrop(int place, int index, const QByteArray& data)
{
    fDropPlace = place;
    fDropIndex = index;
    fDropData = data;
    fDropTimer.start(0, this);
}

bool RTabWidget::DropEvent(const QPoint& pos)
{
    bool taken = true;
    if (fTabBar->contentsRect().contains(pos)) {
        if (fTabBar->fInsertIndex != -1)
            RecordDrop(1, fTabBar->fInsertIndex, QByteArray());
    } else if (fInsertTabPosition == -1) {
        taken = false;
    } else {
        RecordDrop(fInsertTabPosition, -1, QByteArray());
    }
    setInsertTabPosition(-1);
    fTabBar->stopDrag();
    return taken;
}

void RTabWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kWorkspaceMime)))
        return;
    event->acceptProposedAction();
    fTabBar->startDrag(QPixmap());
    calculateInsertTabPosition(event->position().toPoint(), 0);
}

void RTabWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kWorkspaceMime)))
        return;
    event->acceptProposedAction();
    calculateInsertTabPosition(event->position().toPoint(), 0);
}

void RTabWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    setInsertTabPosition(-1);
    fTabBar->stopDrag();
}

void RTabWidget::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    const QByteArray data = event->mimeData()->data(QLatin1String(kWorkspaceMime));
    if (fTabBar->contentsRect().contains(pos)) {
        if (fTabBar->fInsertIndex != -1)
            RecordDrop(1, fTabBar->fInsertIndex, data);
    } else {
        RecordDrop(fInsertTabPosition, -1, data);
    }
    setInsertTabPosition(-1);
    fTabBar->stopDrag();
}
