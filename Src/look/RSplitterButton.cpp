#include "RSplitterButton.h"

#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QSplitter>
#include <algorithm>

namespace {

QColor SlotColor(int slot)
{
    return gTheme ? gTheme->GetQColor(slot) : QColor();
}

void Fill(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (color.isValid() && rect.isValid())
        painter.fillRect(rect, color);
}

} // namespace

RSplitterButton::RSplitterButton(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(5);
    setAttribute(Qt::WA_Hover);
}

RSplitterButton::~RSplitterButton()
{
    delete rubberBand.data();
}

void RSplitterButton::ConnectToSplitter(QWidget* pane, QSplitter* splitterWidget, QSplitterHandle* splitterHandle)
{
    paneWidget = pane;
    splitter = splitterWidget;
    handle = splitterHandle;
}

void RSplitterButton::AdjustHeight()
{
    setFixedHeight(topLine ? 4 : 5);
}

QWidget* RSplitterButton::GetBaseWidget() const
{
    if (!splitter)
        return nullptr;
    QWidget* base = splitter->parentWidget();
    if (base && qobject_cast<QSplitter*>(base))
        base = base->parentWidget();
    return base;
}

void RSplitterButton::CalculateRange()
{
    QWidget* base = GetBaseWidget();
    rangeMin = 0;
    rangeMax = base ? base->height() : 0;
}

int RSplitterButton::CalculatePos(int globalY) const
{
    QWidget* base = GetBaseWidget();
    const int y = base ? base->mapFromGlobal(QPoint(0, globalY)).y() : globalY;
    return std::clamp(y, rangeMin, std::max(rangeMin, rangeMax));
}

void RSplitterButton::ShowRubberBand(int position)
{
    QWidget* base = GetBaseWidget();
    if (!base)
        return;
    if (!rubberBand)
        rubberBand = new QRubberBand(QRubberBand::Line, base);
    const QRect contents = base->contentsRect();
    rubberBand->setGeometry(contents.left(), position - 2, contents.width(), 5);
    rubberBand->show();
}

void RSplitterButton::HideRubberBand()
{
    if (!rubberBand)
        return;
    rubberBand->hide();
    delete rubberBand.data();
}

int RSplitterButton::CalculateSplitterIndex() const
{
    if (!splitter || !handle)
        return -1;
    for (int i = 0; i < splitter->count(); ++i) {
        if (splitter->handle(i) == handle)
            return i;
    }
    return -1;
}

void RSplitterButton::UpdateSplitter(int position)
{
    const int k = CalculateSplitterIndex() - 1;
    if (k < 0)
        return;
    QList<int> sizes = splitter->sizes();
    if (k + 1 >= sizes.size())
        return;
    int s = 0;
    for (int i = 0; i < k; ++i)
        s += sizes[i] + splitter->handleWidth();
    if (paneWidget)
        paneWidget->show();
    // The two panes share their old total: a release above pane k or below pane k + 1 empties one of them
    // instead of giving it a negative size.
    const int total = sizes[k] + sizes[k + 1];
    sizes[k] = std::clamp(position - s, 0, total);
    sizes[k + 1] = total - sizes[k];
    splitter->setSizes(sizes);
    emit updateSplitter();
}

bool RSplitterButton::IsActive() const
{
    return isEnabled() && paneWidget && handle && splitter;
}

bool RSplitterButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        hovered = true;
        update();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        hovered = false;
        update();
        break;
    case QEvent::MouseButtonPress:
        if (IsActive()) {
            CalculateRange();
            ShowRubberBand(CalculatePos(int(static_cast<QMouseEvent*>(event)->globalPosition().y())));
        }
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (IsActive() && mouse->buttons() == Qt::LeftButton)
            ShowRubberBand(CalculatePos(int(mouse->globalPosition().y())));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (IsActive()) {
            HideRubberBand();
            UpdateSplitter(CalculatePos(int(static_cast<QMouseEvent*>(event)->globalPosition().y())));
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RSplitterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area(1, 0, width() - 1, height());
    if (topLine) {
        Fill(painter, QRect(area.left(), area.top(), area.width(), 1), SlotColor(RSlot::SplitterButtonLineBack));
        area.setTop(area.top() + 1);
    }
    if (bottomLine) {
        Fill(painter, QRect(area.left(), area.bottom(), area.width(), 1), SlotColor(RSlot::SplitterButtonLineBack));
        area.setBottom(area.bottom() - 1);
    }
    Fill(painter, area, SlotColor(hovered ? RSlot::SplitterButtonHighlightedFore : RSlot::SplitterButtonFore));
    Fill(painter, area.adjusted(1, 1, -1, -1),
         SlotColor(hovered ? RSlot::SplitterButtonHighlightedBack : RSlot::SplitterButtonBack));
}
