#include "RGroupBox.h"

#include "RWindowPlacement.h"

#include <QEvent>
#include <QHoverEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

RGroupBox::RGroupBox(QWidget* parent) : QGroupBox(parent)
{
    Initialize();
}

RGroupBox::RGroupBox(const QString& title, QWidget* parent) : QGroupBox(parent)
{
    Initialize();
    setTitle(title);
}

void RGroupBox::Initialize()
{
    plusIcon = QIcon(QStringLiteral(":/Icons/resources/Plus.png"));
    minusIcon = QIcon(QStringLiteral(":/Icons/resources/Minus.png"));
    setAttribute(Qt::WA_Hover);
}

void RGroupBox::SetExpandable(int on)
{
    if (on == expandable)
        return;
    expandable = on;
    buttonHovered = 0;
    update();
}

void RGroupBox::SetExpanded(int expand, int force)
{
    if (expand == expanded && !force)
        return;
    expanded = expand;
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->setVisible(expanded != 0);
    }
    if (relayoutWindow) {
        // Layouts of hidden widgets settle in later passes; a second round after 10 ms catches them.
        relayoutTimer.start(10, this);
        QWidget* top = window();
        for (QWidget* widget = this; widget && widget != top; widget = widget->parentWidget()) {
            if (QLayout* layout = widget->layout()) {
                layout->invalidate();
                layout->activate();
            }
        }
        RelayoutWindow();
    }
    emit groupExpanded(expanded);
    update();
}

void RGroupBox::RelayoutWindow()
{
    QWidget* top = window();
    if (QLayout* layout = top->layout()) {
        layout->invalidate();
        layout->activate();
    }
    const int width = top->width();
    int height = top->heightForWidth(width);
    // A window whose layout has no height-for-width answers -1: its smallest height is what fits then.
    if (height < 0)
        height = top->minimumSizeHint().height();
    top->resize(width, height);
    if (anchorWindow) {
        top->move(anchorX, anchorBottom - top->height());
        R_CheckWindowOnScreen(top, false, nullptr);
    }
}

void RGroupBox::setTitle(const QString& title)
{
    QGroupBox::setTitle(title);
    releaseShortcut(shortcutId);
    fMnemonic = QKeySequence::mnemonic(title);
    shortcutId = grabShortcut(fMnemonic, Qt::WindowShortcut);
}

void RGroupBox::InitializeOption(QStyleOptionGroupBox* option, bool withCheckBox) const
{
    initStyleOption(option);
    if (withCheckBox)
        option->subControls |= QStyle::SC_GroupBoxCheckBox;
}

QRect RGroupBox::CheckBoxRect() const
{
    QStyleOptionGroupBox option;
    InitializeOption(&option, true);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
}

QRect RGroupBox::LabelRect() const
{
    QStyleOptionGroupBox option;
    InitializeOption(&option, true);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}

bool RGroupBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut: {
        // QGroupBox grabs the same mnemonic for itself; both grabs answer alike so the key never just moves the
        // focus on every other press.
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        const bool ours =
            shortcut->shortcutId() == shortcutId || (!fMnemonic.isEmpty() && shortcut->key() == fMnemonic);
        if (!ours)
            break;
        if (expandable)
            SetExpanded(!expanded, 0);
        return true;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        if (!expandable)
            break;
        const QPoint pos = static_cast<QHoverEvent*>(event)->position().toPoint();
        const QRect checkBox = CheckBoxRect();
        const int hovered =
            event->type() != QEvent::HoverLeave && (checkBox.contains(pos) || LabelRect().contains(pos));
        if (hovered != buttonHovered) {
            buttonHovered = hovered;
            update(checkBox);
        }
        return true;
    }
    default:
        break;
    }
    return QGroupBox::event(event);
}

void RGroupBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != relayoutTimer.timerId())
        return;
    relayoutTimer.stop();
    RelayoutWindow();
}

// The toolkit's checkable handling is off: presses and moves do nothing.
void RGroupBox::mousePressEvent(QMouseEvent*) {}

void RGroupBox::mouseMoveEvent(QMouseEvent*) {}

void RGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!expandable)
        return;
    const QPoint pos = event->position().toPoint();
    if (CheckBoxRect().contains(pos) || LabelRect().contains(pos))
        SetExpanded(!expanded, 0);
}

void RGroupBox::paintEvent(QPaintEvent* event)
{
    if (drawNothing)
        return;
    if (plainLook) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyle* s = style();
    QStyleOptionGroupBox option;
    InitializeOption(&option, expandable != 0);
    QRect labelRect = s->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QRect checkBoxRect = s->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    if (labelRect.left() < checkBoxRect.right())
        labelRect.moveLeft(checkBoxRect.right() + 1);

    // A line beside the title at the title's height, not a box around the contents.
    if (option.subControls & QStyle::SC_GroupBoxFrame) {
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(option);
        frame.features = option.features;
        frame.lineWidth = option.lineWidth;
        frame.midLineWidth = option.midLineWidth;
        frame.frameShape = QFrame::HLine;
        frame.state |= QStyle::State_Sunken;
        const QRect frameRect = s->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        frame.rect =
            QRect(QPoint(frameRect.left(), labelRect.top() + 1), QPoint(frameRect.right(), labelRect.bottom()));
        painter.save();
        QRegion clip(rect());
        if (!title().isEmpty()) {
            QRect cut = labelRect;
            if (expandable) {
                cut = labelRect.united(checkBoxRect);
                if (option.direction == Qt::LeftToRight)
                    cut.setLeft(cut.left() - 4);
                else
                    cut.setRight(cut.right() + 4);
            }
            clip -= cut;
        }
        painter.setClipRegion(clip);
        s->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        painter.restore();
    }

    if ((option.subControls & QStyle::SC_GroupBoxLabel) && !title().isEmpty()) {
        const QColor textColor = option.textColor;
        if (textColor.isValid())
            painter.setPen(textColor);
        int alignment = int(option.textAlignment);
        if (!s->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            alignment |= Qt::TextHideMnemonic;
        s->drawItemText(&painter, labelRect, Qt::TextShowMnemonic | Qt::AlignHCenter | alignment, option.palette,
                        option.state & QStyle::State_Enabled, option.text,
                        textColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = labelRect;
            s->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

    if (expandable) {
        QStyleOptionToolButton button;
        button.initFrom(this);
        button.rect = checkBoxRect;
        button.state |= QStyle::State_Raised;
        if (buttonHovered)
            button.state |= QStyle::State_MouseOver;
        else
            button.state &= ~QStyle::State_MouseOver;
        button.subControls = QStyle::SC_ToolButton;
        button.activeSubControls = QStyle::SC_None;
        button.iconSize = QSize(7, 7);
        button.toolButtonStyle = Qt::ToolButtonIconOnly;
        button.icon = expanded ? minusIcon : plusIcon;
        s->drawComplexControl(QStyle::CC_ToolButton, &button, &painter, this);
    }
}
