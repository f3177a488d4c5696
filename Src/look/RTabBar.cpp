#include "RTabBar.h"

#include "RDragTab.h"
#include "RMovableTabWidget.h"
#include "RStyleOptionTab.h"
#include "RTabBarPrivate.h"
#include "RTabToolTip.h"
#include "RToolButton.h"
#include "RUtilPath.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QWhatsThis>
#include <QWheelEvent>

int RTabBar::fDefaultTabHeight = 30;

RTabBar::RTabBar(QWidget* parent) : QWidget(parent), d(std::make_unique<RTabBarPrivate>(this))
{
    fHoverPos = QPoint(-1, -1);
    d->init();
}

RTabBar::~RTabBar()
{
    delete fDragTab;
}

RTabBar::Shape RTabBar::shape() const
{
    return d->shape;
}

void RTabBar::setShape(Shape shape)
{
    if (d->shape == shape)
        return;
    d->shape = shape;
    d->refresh();
}

int RTabBar::addTab(const QString& text)
{
    return insertTab(-1, QIcon(), text);
}

int RTabBar::addTab(const QIcon& icon, const QString& text)
{
    return insertTab(-1, icon, text);
}

int RTabBar::insertTab(int index, const QString& text)
{
    return insertTab(index, QIcon(), text);
}

int RTabBar::insertTab(int index, const QIcon& icon, const QString& text)
{
    auto* tab = new RTabBarPrivate::Tab(icon, text);
    if (!d->validIndex(index)) {
        index = int(d->tabList.size());
        d->tabList.append(tab);
    } else {
        d->tabList.insert(index, tab);
    }
    tab->shortcutId = grabShortcut(QKeySequence::mnemonic(text));
    d->refresh();
    if (d->tabList.size() == 1)
        setCurrentIndex(index);
    else if (index <= d->currentIndex)
        ++d->currentIndex;
    tabInserted(index);
    return index;
}

void RTabBar::removeTab(int index)
{
    if (!d->validIndex(index))
        return;
    RTabBarPrivate::Tab* tab = d->tabList.takeAt(index);
    releaseShortcut(tab->shortcutId);
    delete tab;
    d->hoverRect = QRect();
    if (index == d->currentIndex) {
        if (d->tabList.isEmpty()) {
            // Nothing is left to show; the next inserted tab becomes current with a signal.
            d->currentIndex = -1;
        } else {
            setCurrentIndex(qMin(index, int(d->tabList.size()) - 1));
        }
    } else if (index < d->currentIndex) {
        --d->currentIndex;
    }
    d->refresh();
    tabRemoved(index);
    updateXButtonStatus();
}

bool RTabBar::isTabEnabled(int index) const
{
    return d->validIndex(index) && d->tabList[index]->enabled;
}

void RTabBar::setTabEnabled(int index, bool enabled)
{
    if (!d->validIndex(index))
        return;
    RTabBarPrivate::Tab* tab = d->tabList[index];
    tab->enabled = enabled;
    setShortcutEnabled(tab->shortcutId, enabled);
    update();
    const int n = int(d->tabList.size());
    if (!enabled && index == d->currentIndex) {
        for (int step = 1; step < n; ++step) {
            const int next = (index + step) % n;
            if (d->tabList[next]->enabled) {
                setCurrentIndex(next);
                break;
            }
        }
    } else if (enabled && !isTabEnabled(d->currentIndex)) {
        setCurrentIndex(index);
    }
}

QString RTabBar::tabText(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->text : QString();
}

void RTabBar::setTabText(int index, const QString& text)
{
    if (!d->validIndex(index))
        return;
    RTabBarPrivate::Tab* tab = d->tabList[index];
    tab->text = text;
    releaseShortcut(tab->shortcutId);
    tab->shortcutId = grabShortcut(QKeySequence::mnemonic(text));
    setShortcutEnabled(tab->shortcutId, tab->enabled);
    d->refresh();
}

QColor RTabBar::tabTextColor(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->textColor : QColor();
}

void RTabBar::setTabTextColor(int index, const QColor& color)
{
    if (!d->validIndex(index))
        return;
    d->tabList[index]->textColor = color;
    update(tabRect(index));
}

QIcon RTabBar::tabIcon(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->icon : QIcon();
}

void RTabBar::setTabIcon(int index, const QIcon& icon)
{
    if (!d->validIndex(index))
        return;
    RTabBarPrivate::Tab* tab = d->tabList[index];
    const bool simple = !tab->icon.isNull() && !icon.isNull();
    tab->icon = icon;
    if (simple)
        update(tabRect(index));
    else
        d->refresh();
}

Qt::TextElideMode RTabBar::elideMode() const
{
    return d->elideMode;
}

void RTabBar::setElideMode(Qt::TextElideMode mode)
{
    d->elideMode = mode;
}

QString RTabBar::tabToolTip(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->toolTip : QString();
}

void RTabBar::setTabToolTip(int index, const QString& tip)
{
    if (d->validIndex(index))
        d->tabList[index]->toolTip = tip;
}

QString RTabBar::tabWhatsThis(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->whatsThis : QString();
}

void RTabBar::setTabWhatsThis(int index, const QString& text)
{
    if (d->validIndex(index))
        d->tabList[index]->whatsThis = text;
}

QVariant RTabBar::tabData(int index) const
{
    return d->validIndex(index) ? d->tabList[index]->data : QVariant();
}

void RTabBar::setTabData(int index, const QVariant& data)
{
    if (d->validIndex(index))
        d->tabList[index]->data = data;
}

QRect RTabBar::tabRect(int index) const
{
    if (!d->validIndex(index))
        return QRect();
    if (d->layoutDirty)
        d->layoutTabs();
    QRect r = d->tabList[index]->rect;
    if (d->vertical())
        r.translate(0, -d->shownOffset);
    else
        r.translate(-d->shownOffset, 0);
    return QStyle::visualRect(layoutDirection(), rect(), r);
}

int RTabBar::tabAt(const QPoint& pos) const
{
    if (d->validIndex(d->currentIndex) && tabRect(d->currentIndex).contains(pos))
        return d->currentIndex;
    for (int i = 0; i < d->tabList.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

int RTabBar::currentIndex() const
{
    return d->validIndex(d->currentIndex) ? d->currentIndex : -1;
}

int RTabBar::count() const
{
    return int(d->tabList.size());
}

QSize RTabBar::sizeHint() const
{
    if (d->layoutDirty)
        d->layoutTabs();
    QRect r;
    for (const RTabBarPrivate::Tab* tab : d->tabList)
        r = r.united(tab->maxRect);
    return r.size();
}

QSize RTabBar::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    const QSize button = d->rightB->sizeHint();
    if (d->vertical())
        return QSize(hint.width(), 2 * button.height() + 75);
    return QSize(2 * button.width() + 75, hint.height());
}

bool RTabBar::drawBase() const
{
    return d->drawBase;
}

void RTabBar::setDrawBase(bool drawBase)
{
    d->drawBase = drawBase;
}

QSize RTabBar::iconSize() const
{
    if (d->iconSize.width() < 0 || d->iconSize.height() < 0) {
        const int side = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
        return QSize(side, side);
    }
    return d->iconSize;
}

void RTabBar::setIconSize(const QSize& size)
{
    d->iconSize = size;
    d->layoutDirty = true;
    update();
    updateGeometry();
}

bool RTabBar::usesScrollButtons() const
{
    return d->useScrollButtons;
}

void RTabBar::setUsesScrollButtons(bool use)
{
    if (d->useScrollButtons == use)
        return;
    d->useScrollButtons = use;
    d->refresh();
}

bool RTabBar::documentMode() const
{
    return d->documentMode;
}

void RTabBar::setDocumentMode(bool on)
{
    d->documentMode = on;
    if (on) {
        QPalette palette = d->leftB->palette();
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(165, 165, 165)));
        for (RToolButton* button : {d->leftB, d->rightB, d->listB})
            button->setPalette(palette);
    }
}

void RTabBar::setCurrentIndex(int index)
{
    if (!d->validIndex(index)) {
        d->makeVisible(index);
        return;
    }
    if (index != d->currentIndex) {
        d->currentIndex = index;
        update();
        d->makeVisible(index);
        emit currentChanged(index);
        updateXButtonStatus();
        return;
    }
    d->makeVisible(index);
    // A click on the current tab of an inactive group activates the group.
    if (!fActive)
        emit currentChanged(index);
}

void RTabBar::SetActive(int active)
{
    if (fActive == active)
        return;
    fActive = active;
    update();
}

void RTabBar::SetCurrentShown(int shown)
{
    if (fCurrentShown == shown)
        return;
    fCurrentShown = shown;
    update();
}

void RTabBar::SetHoveredIndex(int index)
{
    if (d->hoverIndex == index)
        return;
    d->hoverIndex = index;
    emit tabHovered(index);
}

int RTabBar::GetHoveredIndex() const
{
    return d->hoverIndex;
}

void RTabBar::SetTabShowReadOnly(int index, int show)
{
    if (!d->validIndex(index) || d->tabList[index]->showReadOnly == bool(show))
        return;
    d->tabList[index]->showReadOnly = show;
    d->layoutDirty = true;
    update();
}

void RTabBar::SetTabShowKeepTime(int index, int show)
{
    if (!d->validIndex(index) || d->tabList[index]->showKeepTime == bool(show))
        return;
    d->tabList[index]->showKeepTime = show;
    d->layoutDirty = true;
    update();
}

void RTabBar::SkipAnimatedScroll()
{
    if (!d->scrollAnimTimer.isActive())
        return;
    d->shownOffset = d->scrollOffset;
    d->scrollAnimTimer.stop();
    update();
}

int RTabBar::ComputeDefaultHeight(QStyle* style, QFont* font, QWidget* widget)
{
    QStyleOptionTab option;
    option.shape = QTabBar::RoundedNorth;
    QFont bold = *font;
    bold.setWeight(QFont::Bold);
    const int height =
        style->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, widget) + QFontMetrics(bold).height() + 1;
    return qMax(fDefaultTabHeight, height);
}

void RTabBar::updateXButtonStatus()
{
    fOverClose = isPointOverCloseButton(mapFromGlobal(QCursor::pos()), d->currentIndex) ? 1 : 0;
}

bool RTabBar::isPointOverCloseButton(const QPoint& pos, int index) const
{
    if (!d->validIndex(index))
        return false;
    RStyleOptionTab option;
    initStyleOption(&option, index);
    return getCloseButtonRect(option, true).contains(pos);
}

bool RTabBar::IsMouseOverButton(const QPoint& pos) const
{
    for (const RToolButton* button : {d->leftB, d->rightB, d->listB}) {
        if (button->isVisible() && button->rect().contains(button->mapFrom(this, pos)))
            return true;
    }
    return false;
}

void RTabBar::UpdateHoverRect(const QPoint& pos)
{
    int index = -1;
    if (!IsMouseOverButton(pos)) {
        for (int i = 0; i < d->tabList.size(); ++i) {
            if (tabRect(i).contains(pos)) {
                index = i;
                break;
            }
        }
    }
    if (index < 0) {
        if (d->hoverRect.isValid())
            update(d->hoverRect);
        d->hoverRect = QRect();
        SetHoveredIndex(-1);
        return;
    }
    if (d->hoverRect.contains(pos))
        return;
    const QRect old = d->hoverRect;
    d->hoverRect = tabRect(index);
    SetHoveredIndex(index);
    update(old);
    update(d->hoverRect);
}

void RTabBar::initStyleOption(RStyleOptionTab* option, int index) const
{
    InitTabOption(option, index, true);
}

void RTabBar::InitTabOption(RStyleOptionTab* option, int index, bool elide) const
{
    if (!option || !d->validIndex(index))
        return;
    const RTabBarPrivate::Tab& tab = *d->tabList[index];
    option->initFrom(this);
    option->version = RStyleOptionTab::kVersion;
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = tabRect(index);
    const int shownCurrent = fCurrentShown ? d->currentIndex : -1;
    const bool current = index == shownCurrent;
    option->row = 0;
    if (index == d->pressedIndex)
        option->state |= QStyle::State_Sunken;
    if (current)
        option->state |= QStyle::State_Selected;
    if (current && hasFocus())
        option->state |= QStyle::State_HasFocus;
    if (!tab.enabled)
        option->state &= ~QStyle::State_Enabled;
    if (isActiveWindow())
        option->state |= QStyle::State_Active;
    if (!d->dragInProgress && option->rect == d->hoverRect)
        option->state |= QStyle::State_MouseOver;
    option->shape = static_cast<QTabBar::Shape>(d->shape);
    option->text = tab.text;
    if (tab.textColor.isValid())
        option->palette.setColor(foregroundRole(), tab.textColor);
    option->icon = tab.icon;
    option->iconSize = iconSize();
    const int total = int(d->tabList.size());
    if (index > 0 && index - 1 == shownCurrent)
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index + 1 < total && index + 1 == shownCurrent)
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
    const bool beginning = index == 0 || (d->dragInProgress && index == d->pressedIndex + 1);
    const bool end = index == total - 1 || (d->dragInProgress && index == d->pressedIndex - 1);
    if (beginning && end)
        option->position = QStyleOptionTab::OnlyOneTab;
    else if (beginning)
        option->position = QStyleOptionTab::Beginning;
    else if (end)
        option->position = QStyleOptionTab::End;
    else
        option->position = QStyleOptionTab::Middle;
    option->cornerWidgets = QStyleOptionTab::NoCornerWidgets;
    if (const auto* tabWidget = qobject_cast<const QTabWidget*>(parentWidget())) {
        if (tabWidget->cornerWidget(Qt::TopLeftCorner) || tabWidget->cornerWidget(Qt::BottomLeftCorner))
            option->cornerWidgets |= QStyleOptionTab::LeftCornerWidget;
        if (tabWidget->cornerWidget(Qt::TopRightCorner) || tabWidget->cornerWidget(Qt::BottomRightCorner))
            option->cornerWidgets |= QStyleOptionTab::RightCornerWidget;
    }
    if (elide && d->elideMode != Qt::ElideNone) {
        const QRect textRect = style()->subElementRect(QStyle::SE_TabBarTabText, option, this);
        option->text = fontMetrics().elidedText(option->text, d->elideMode, textRect.width(), Qt::TextShowMnemonic);
    }

    option->fActiveSelected = current && fActive;
    option->fReadOnly = tab.showReadOnly;
    option->fKeepTime = tab.showKeepTime;
    option->fShowClose = fShowCloseButton != 0;
    option->documentMode = true;
    if (d->documentMode)
        option->state &= ~QStyle::State_Active;
}

QSize RTabBar::tabSizeHint(int index) const
{
    if (!d->validIndex(index))
        return QSize(-1, -1);
    const RTabBarPrivate::Tab& tab = *d->tabList[index];
    RStyleOptionTab option;
    InitTabOption(&option, index, false);
    const QSize icon = tab.icon.isNull() ? QSize(-1, -1) : option.iconSize;
    // Bold whether current or not, so that a tab keeps its width when it becomes current.
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(bold);
    option.fontMetrics = metrics;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    QSize contents(hframe + metrics.size(Qt::TextShowMnemonic, tab.text).width() + icon.width(),
                   vframe + qMax(icon.height(), metrics.height()) + 1);
    if (d->vertical())
        contents.transpose();
    const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
    const int width =
        size.width() + (fShowCloseButton ? 12 : 0) + (tab.showReadOnly ? 13 : 0) + (tab.showKeepTime ? 13 : 0) + 4;
    return QSize(width, qMax(size.height(), fDefaultTabHeight));
}

void RTabBar::tabInserted(int) {}

void RTabBar::tabRemoved(int) {}

void RTabBar::tabLayoutChange() {}

int RTabBar::ScrollOffset() const
{
    return d->scrollOffset;
}

int RTabBar::ShownOffset() const
{
    return d->shownOffset;
}

int RTabBar::ScrollStep() const
{
    return d->scrollStep;
}

int RTabBar::ScrollTimerId() const
{
    return d->scrollAnimTimer.timerId();
}

int RTabBar::ExtraWidth() const
{
    return d->extraWidth;
}

RToolButton* RTabBar::ScrollLeftButton() const
{
    return d->leftB;
}

RToolButton* RTabBar::ScrollRightButton() const
{
    return d->rightB;
}

RToolButton* RTabBar::ListButton() const
{
    return d->listB;
}

QMenu* RTabBar::ListMenu() const
{
    return d->listMenu;
}

void RTabBar::ScrollLeft()
{
    const int n = int(d->tabList.size());
    const bool vert = d->vertical();
    for (int i = n - 1; i >= 0; --i) {
        const QRect& r = d->tabList[i]->rect;
        if ((vert ? r.top() : r.left()) - d->scrollOffset < 0) {
            d->makeVisible(i > 0 && !vert ? i - 1 : i);
            return;
        }
    }
}

void RTabBar::ScrollRight()
{
    const int n = int(d->tabList.size());
    const bool vert = d->vertical();
    const int avail = d->available();
    for (int i = 0; i < n; ++i) {
        const QRect& r = d->tabList[i]->rect;
        if ((vert ? r.bottom() : r.right()) - d->scrollOffset >= avail) {
            d->makeVisible(i < n - 1 && !vert ? i + 1 : i);
            return;
        }
    }
}

void RTabBar::_q_scrollTabs()
{
    if (sender() == d->leftB)
        ScrollLeft();
    else if (sender() == d->rightB)
        ScrollRight();
}

void RTabBar::ScrollTabs(int delta)
{
    if (d->tabList.isEmpty())
        return;
    const int avail = d->available();
    const int last = d->lastTabEnd();
    const int offset = qBound(0, d->scrollOffset + delta, qMax(0, last - avail + 1));
    d->leftB->setEnabled(offset > 0);
    d->rightB->setEnabled(last - offset >= avail);
    if (offset == d->scrollOffset)
        return;
    d->scrollOffset = d->shownOffset = offset;
    d->scrollStep = 0;
    update();
    if (fHoverPos != QPoint(-1, -1)) {
        d->hoverRect = QRect();
        UpdateHoverRect(fHoverPos);
    }
    d->scrollAnimTimer.stop();
}

void RTabBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == d->scrollAnimTimer.timerId()) {
        const int diff = d->scrollOffset - d->shownOffset;
        const int step = qMax(d->scrollStep, 20);
        const int move = qAbs(diff) <= step ? diff : (diff > 0 ? step : -step);
        d->shownOffset += move;
        if (d->dragInProgress) {
            d->dragStartPosition.rx() -= move;
            CheckDragTab(d->dragPosition);
        }
        if (d->shownOffset == d->scrollOffset) {
            d->hoverRect = QRect();
            if (fHoverPos != QPoint(-1, -1))
                UpdateHoverRect(fHoverPos);
            d->scrollAnimTimer.stop();
            // Keeps a drag scrolling while the pointer rests at an edge.
            if (d->dragInProgress)
                CheckAutoScroll(d->dragPosition);
            else if (fDragActive && fInsertIndex >= 0)
                CheckAutoScroll(fDragPos);
        }
        update();
        return;
    }
    if (event->timerId() == d->maskTimer.timerId()) {
        // The mask follows the tabs' final places: wait while any of them still glides.
        if (IsTabAnimationRunning())
            return;
        d->maskTimer.stop();
        UpdateTitleMask();
        return;
    }
    QWidget::timerEvent(event);
}

void RTabBar::wheelEvent(QWheelEvent* event)
{
    if (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd)
        return;
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        ScrollTabs(-(pixels.x() + pixels.y()));
        return;
    }
    const int angle = event->angleDelta().y();
    if (angle > 0)
        ScrollLeft();
    else if (angle < 0)
        ScrollRight();
}

void RTabBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        event->ignore();
        return;
    }
    const int back = isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    const int offset = event->key() == back ? -1 : 1;
    for (int index = d->currentIndex + offset; d->validIndex(index); index += offset) {
        if (d->tabList[index]->enabled) {
            setCurrentIndex(index);
            break;
        }
    }
}

bool RTabBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        fHoverPos = static_cast<QHoverEvent*>(event)->position().toPoint();
        UpdateHoverRect(fHoverPos);
        if (fShowCloseButton) {
            const int over = isPointOverCloseButton(fHoverPos, d->currentIndex) ? 1 : 0;
            if (over != fOverClose) {
                fOverClose = over;
                update(tabRect(d->currentIndex));
            }
        }
        return true;
    }
    case QEvent::HoverLeave: {
        const QRect old = d->hoverRect;
        d->hoverRect = QRect();
        fHoverPos = QPoint(-1, -1);
        fOverClose = 0;
        SetHoveredIndex(-1);
        update(old);
        return true;
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = d->indexAtPos(help->pos());
        if (d->validIndex(index) && !d->tabList[index]->toolTip.isEmpty()) {
            QToolTip::showText(help->globalPos(), R_CreateTabToolTip(d->tabList[index]->toolTip), this);
            return true;
        }
        QToolTip::showText(help->globalPos(), QString(), this);
        break;
    }
    case QEvent::QueryWhatsThis: {
        const int index = d->indexAtPos(static_cast<QHelpEvent*>(event)->pos());
        if (!d->validIndex(index) || d->tabList[index]->whatsThis.isEmpty())
            event->ignore();
        return true;
    }
    case QEvent::WhatsThis: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = d->indexAtPos(help->pos());
        if (d->validIndex(index) && !d->tabList[index]->whatsThis.isEmpty()) {
            QWhatsThis::showText(help->globalPos(), d->tabList[index]->whatsThis, this);
            return true;
        }
        break;
    }
    case QEvent::Shortcut: {
        const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
        for (int i = 0; i < d->tabList.size(); ++i) {
            if (d->tabList[i]->shortcutId == id) {
                setCurrentIndex(i);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void RTabBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    fPressCurrent = currentIndex();
    ClearTitleMask();
    if (d->pressedIndex != -1 && d->movable)
        d->moveTabFinished(d->pressedIndex);
    if (event->button() == Qt::MiddleButton) {
        d->pressedIndex = d->indexAtPos(pos);
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    if (IsMouseOverButton(pos)) {
        event->ignore();
        return;
    }
    d->pressedIndex = d->indexAtPos(pos);
    if (d->validIndex(d->pressedIndex)) {
        // Selected on the press, whatever the style's hint says.
        setCurrentIndex(d->pressedIndex);
        if (d->movable)
            d->dragStartPosition = d->dragPosition = pos;
    }
}

void RTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    UpdateTitleMaskWhenFinished();
    if (fDragTab)
        FinishCarriedTab(event->globalPosition().toPoint());
    bool dragEnded = false;
    if (d->movable && d->dragInProgress) {
        ForceMoveTabFinished();
        dragEnded = true;
    }
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        event->ignore();
        return;
    }
    const int index = d->indexAtPos(pos);
    int pressed = d->pressedIndex;
    d->pressedIndex = -1;
    if (pressed >= 0 && index == pressed) {
        if (button == Qt::MiddleButton) {
            SetHoveredIndex(-1);
            emit closeTab(pressed);
            return;
        }
        if (button == Qt::RightButton)
            return;
    } else {
        if (button != Qt::LeftButton)
            return;
        pressed = -1;
    }
    if (fShowCloseButton && d->validIndex(d->currentIndex) && pressed >= 0 && pressed == fPressCurrent && !dragEnded &&
        isPointOverCloseButton(pos, d->currentIndex)) {
        SetHoveredIndex(-1);
        emit closeTab(d->currentIndex);
    }
}

void RTabBar::moveEvent(QMoveEvent* event)
{
    d->hoverRect = QRect();
    fHoverPos = QPoint(-1, -1);
    QWidget::moveEvent(event);
}

void RTabBar::resizeEvent(QResizeEvent* event)
{
    d->layoutTabs();
    d->makeVisible(d->currentIndex);
    QWidget::resizeEvent(event);
}

void RTabBar::contextMenuEvent(QContextMenuEvent* event)
{
    emit tabContextMenu(event->pos());
}

void RTabBar::showEvent(QShowEvent* event)
{
    if (d->layoutDirty) {
        d->layoutTabs();
        d->makeVisible(d->currentIndex);
    }
    if (!d->validIndex(d->currentIndex))
        setCurrentIndex(0);
    QWidget::showEvent(event);
}

void RTabBar::hideEvent(QHideEvent*) {}

void RTabBar::changeEvent(QEvent* event)
{
    d->refresh();
    QWidget::changeEvent(event);
}

void RTabBar::PopupMenuAboutToShow()
{
    d->listB->SetPressed(1);
    d->listMenu->clear();
    for (int i = 0; i < d->tabList.size(); ++i) {
        const RTabBarPrivate::Tab* tab = d->tabList[i];
        QAction* action = d->listMenu->addAction(tab->toolTip.isEmpty() ? tab->text : R_GetBaseName(tab->toolTip));
        action->setData(i);
    }
}

void RTabBar::PopupMenuAboutToHide()
{
    d->listB->SetPressed(0);
}

void RTabBar::PopupMenuTriggered(QAction* action)
{
    setCurrentIndex(action->data().toInt());
}
