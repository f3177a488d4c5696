#include "RAutoItemDelegate.h"

#include "RTemplateAutoView.h"
#include "RUtilInterface.h"

#include <QPainter>

RAutoItemDelegate::RAutoItemDelegate(RTemplateAutoView* view, QObject* parent)
    : RTableViewDelegate(view, parent), fInspector(view)
{
}

QWidget* RAutoItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (QWidget* editor = fInspector->GetAutoEditor(parent, option, index.column(), index.row()))
        return editor;
    return RTableViewDelegate::createEditor(parent, option, index);
}

void RAutoItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fInspector->SelectsCells())
        RTableViewDelegate::drawFocus(painter, option, rect);
}

void RAutoItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                    const QString& text) const
{
    if (text.isEmpty())
        return;
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QPen savedPen = painter->pen();
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(group, QPalette::Text));
    }
    QString shown = text;
    shown.replace(QChar(0x2028), QChar(0x0001));
    shown = R_ShortenString(shown, option.font, rect.width() - 1);
    const QRect textRect = rect.adjusted(2, 0, 0, 0);
    painter->setFont(option.font);
    painter->drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    painter->setPen(savedPen);
}
