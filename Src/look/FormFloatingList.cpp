#include "FormFloatingList.h"

#include "RToolButton.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QFontMetrics>
#include <QLayout>
#include <QMouseEvent>

TFormFloatingList* FormFloatingList = nullptr;

TFormFloatingList::TFormFloatingList(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setupUi(this);
    // The list is sized by hand, narrower than the list widget's own smallest hint when its items are.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    ListInspector->setMinimumWidth(0);
    connect(ListInspector, &QListWidget::itemClicked, this, &TFormFloatingList::on_ListInspector_itemClicked);
    connect(ListInspector, &QListWidget::itemActivated, this, &TFormFloatingList::on_ListInspector_itemActivated);
}

TFormFloatingList::~TFormFloatingList()
{
    if (FormFloatingList == this)
        FormFloatingList = nullptr;
}

TFormFloatingList* TFormFloatingList::GetWindow(QWidget* owner)
{
    if (!FormFloatingList)
        FormFloatingList = new TFormFloatingList(owner ? owner->window() : nullptr, Qt::Popup);
    return FormFloatingList;
}

void TFormFloatingList::Fill(const QRect& anchor, int mode, RToolButton* button, const QString& current,
                             const QStringList& items, const QStringList& flags)
{
    fCheckMode = flags.isEmpty() ? 0 : 1;
    if (fCheckMode)
        fInitialFlags = flags;
    SetToolButton(button);
    fMode = mode;
    fAnchor = anchor;
    ListInspector->clear();

    const QFontMetrics metrics(ListInspector->font());
    int textWidth = 0;
    for (int i = 0; i < items.size(); ++i) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(items[i]));
        auto* item = new QListWidgetItem(items[i], ListInspector);
        if (fCheckMode) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool checked = i < flags.size() ? flags[i] != QLatin1String("0") : false;
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (!fCheckMode) {
        int row = 0;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i] == current) {
                row = i;
                break;
            }
        }
        ListInspector->setCurrentRow(row);
    } else {
        ListInspector->clearSelection();
    }

    fVisibleRows = std::min<int>(int(items.size()), kMaxVisibleRows);
    int height;
    if (ListInspector->count() > 0) {
        fRowHeight = ListInspector->sizeHintForRow(0);
        height = fRowHeight * fVisibleRows + 8;
    } else {
        height = metrics.height() + 8;
    }
    // Room for the scroll bar when the list scrolls.
    textWidth += items.size() > kMaxVisibleRows ? 32 : 18;
    const int width = std::max(anchor.width(), std::min(kMaxWidth, textWidth));

    QRect window(0, 0, width, height);
    if (mode == kBelowRight)
        window.moveRight(anchor.right() - 1);
    else
        window.moveLeft(anchor.left());
    // Mode 0 moves above the anchor when shown, once its final height is known.
    window.moveTop(mode == kBelow ? anchor.bottom() + 1 : anchor.top());
    setGeometry(window);
    R_CheckWindowOnScreen(this, false, nullptr);
    show();
    ListInspector->setFocus();
}

void TFormFloatingList::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (ListInspector->count() > 0) {
        const int rowHeight = ListInspector->sizeHintForRow(0);
        if (rowHeight > fRowHeight) {
            resize(width(), height() + fVisibleRows * (rowHeight - fRowHeight));
            fRowHeight = rowHeight;
        }
    }
    if (fMode == kAbove) {
        move(x(), fAnchor.top() - height() - 1);
        R_CheckWindowOnScreen(this, false, nullptr);
    }
    ListInspector->setFocus();
}

bool TFormFloatingList::event(QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        SetToolButton(nullptr);
        if (fCheckMode)
            emit selected(QString(), 0);
    } else if (event->type() == QEvent::MouseButtonPress && fToolButton) {
        // A press on the button of the open list closes it rather than opening it again.
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fToolButton))
            return true;
    }
    return QFrame::event(event);
}

void TFormFloatingList::SelectItem(QListWidgetItem* item)
{
    const int row = item ? ListInspector->row(item) : -1;
    emit selected(item ? item->text() : QString(), row);
}

void TFormFloatingList::HideWindow()
{
    hide();
    SetToolButton(nullptr);
}

void TFormFloatingList::SetToolButton(RToolButton* button)
{
    if (fToolButton && fToolButton != button)
        fToolButton->SetPressed(0);
    fToolButton = button;
    if (fToolButton)
        fToolButton->SetPressed(1);
}

QStringList TFormFloatingList::ComputeSelectedFlags() const
{
    QStringList result;
    for (int i = 0; i < ListInspector->count(); ++i)
        result << (ListInspector->item(i)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    return result;
}

QString TFormFloatingList::ComputeEnumList() const
{
    QStringList names;
    for (int i = 0; i < ListInspector->count(); ++i) {
        const QListWidgetItem* item = ListInspector->item(i);
        if (item->checkState() == Qt::Checked)
            names << item->text().section(QLatin1Char(' '), 0, 0);
    }
    return names.join(QLatin1Char('|'));
}

void TFormFloatingList::on_ListInspector_itemClicked(QListWidgetItem* item)
{
    if (fCheckMode)
        return;
    SelectItem(item);
    HideWindow();
}

void TFormFloatingList::on_ListInspector_itemActivated(QListWidgetItem* item)
{
    if (!fCheckMode)
        SelectItem(item);
    HideWindow();
}
