#include "FormFloatingList.h"

#include "RToolButton.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TFormFloatingList* FormFloatingList = nullptr;

TFormFloatingList::TFormFloatingList(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setupUi(this);
    connect(ListInspector, &QListWidget::itemClicked, this, &TFormFloatingList::on_ListInspector_itemClicked);
    connect(ListInspector, &QListWidget::itemActivated, this, &TFormFloatingList::on_ListInspector_itemActivated);
}

TFormFloatingList* TFormFloatingList::GetWindow()
{
    if (!FormFloatingList)
        FormFloatingList = new TFormFloatingList(nullptr);
    return FormFloatingList;
}

void TFormFloatingList::Display(const QRect& anchor, int mode, RToolButton* button, const QString& current,
                                const QStringList& items, QObject* receiver,
                                const std::function<void(const QString&, int)>& slot, const QStringList* flags)
{
    fCheckMode = flags && !flags->isEmpty() ? 1 : 0;
    if (fCheckMode)
        fInitialFlags = *flags;
    if (items.isEmpty())
        return;
    disconnect(this, &TFormFloatingList::selected, nullptr, nullptr);
    if (receiver && slot)
        connect(this, &TFormFloatingList::selected, receiver, slot);
    SetToolButton(button);
    fMode = mode;
    ListInspector->clear();

    const QFontMetrics metrics(ListInspector->font());
    int widest = 0;
    for (int i = 0; i < items.size(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(items[i]));
        auto* item = new QListWidgetItem(items[i], ListInspector);
        if (fCheckMode) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool checked = i >= fInitialFlags.size() || fInitialFlags[i] != QLatin1String("0");
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (!fCheckMode) {
        ListInspector->setCurrentRow(0);
        for (int i = 0; i < items.size(); ++i)
            if (items[i] == current) {
                ListInspector->setCurrentRow(i);
                break;
            }
    }

    fVisibleRows = std::min<int>(int(items.size()), kMaxVisibleRows);
    int height = 0;
    if (ListInspector->count() > 0) {
        fRowHeight = std::max(1, ListInspector->sizeHintForRow(0));
        height = fRowHeight * fVisibleRows + 8;
    } else {
        height = metrics.height() + 8;
    }
    const int textWidth = widest + (items.size() > kMaxVisibleRows ? 32 : 18);
    const int width = std::max(anchor.width(), std::min(kMaxWidth, textWidth));
    resize(width, height);

    const int left = mode == kBelowRightAligned ? anchor.right() - 1 - width + 1 : anchor.left();
    const int top = mode == kBelow ? anchor.bottom() + 1 : anchor.top();
    move(left, top);
    R_CheckWindowOnScreen(this, false, nullptr);
    show();
    ListInspector->setFocus();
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
    QStringList flags;
    for (int i = 0; i < ListInspector->count(); ++i)
        flags.append(ListInspector->item(i)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    return flags;
}

QString TFormFloatingList::ComputeEnumList() const
{
    QStringList names;
    for (int i = 0; i < ListInspector->count(); ++i) {
        const QListWidgetItem* item = ListInspector->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString text = item->text();
        const int blank = text.indexOf(QLatin1Char(' '));
        names.append(blank >= 0 ? text.left(blank) : text);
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
        move(x(), y() - height() - 1);
        if (QScreen* screen = this->screen(); screen && y() < screen->availableGeometry().top())
            move(x(), screen->availableGeometry().top());
    }
    ListInspector->setFocus();
}

bool TFormFloatingList::event(QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        SetToolButton(nullptr);
        // Check boxes are read when the list closes: an empty choice tells the receiver to do so.
        if (fCheckMode)
            emit selected(QString(), 0);
    } else if (event->type() == QEvent::MouseButtonPress && fToolButton) {
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fToolButton))
            return true;
    }
    return QFrame::event(event);
}
