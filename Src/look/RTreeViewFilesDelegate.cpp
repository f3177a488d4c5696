#include "RTreeViewFilesDelegate.h"

#include "RTreeView.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QPainter>

RTreeViewFilesDelegate::RTreeViewFilesDelegate(QObject* parent) : QItemDelegate(parent) {}

RTreeViewFilesDelegate::~RTreeViewFilesDelegate() = default;

void RTreeViewFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The drawing steps below get only the option: it carries the index for them.
    QStyleOptionViewItem copy(option);
    copy.index = index;
    QItemDelegate::paint(painter, copy, index);
}

QRect RTreeViewFilesDelegate::NameRect(const QRect& text, int split)
{
    QRect rect = text;
    rect.setRight(split - 5);
    return rect;
}

QRect RTreeViewFilesDelegate::FolderRect(const QRect& text, const QRect& item, int split)
{
    QRect rect = text;
    rect.setLeft(split + 4);
    rect.setRight(item.right() + 1);
    return rect;
}

QRect RTreeViewFilesDelegate::LeftBlock(const QRect& item, int split)
{
    return QRect(QPoint(item.left(), item.top()), QPoint(split - 3, item.bottom()));
}

QRect RTreeViewFilesDelegate::RightBlock(const QRect& item, int split)
{
    return QRect(QPoint(split + 2, item.top()), QPoint(item.right() - 1, item.bottom()));
}

void RTreeViewFilesDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                         const QString& text) const
{
    const auto* view = qobject_cast<const RTreeView*>(parent());
    if (!view) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    const int split = view->fSplitPosition;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    painter->save();
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    const QRect name = NameRect(textRect, split);
    painter->drawText(name, flags,
                      option.fontMetrics.elidedText(R_GetBaseName(text), Qt::ElideMiddle, split - name.left() - 4));
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Mid));
    const QRect folder = FolderRect(textRect, option.rect, split);
    painter->drawText(
        folder, flags,
        option.fontMetrics.elidedText(R_GetPathName(text, true), Qt::ElideMiddle, option.rect.right() - split - 2));
    painter->restore();
}

void RTreeViewFilesDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                            const QPixmap& pixmap) const
{
    const auto* view = qobject_cast<const RTreeView*>(parent());
    if (view && (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) {
        const QColor light = option.palette.color(QPalette::Light);
        painter->fillRect(LeftBlock(option.rect, view->fSplitPosition), light);
        painter->fillRect(RightBlock(option.rect, view->fSplitPosition), light);
    }
    QItemDelegate::drawDecoration(painter, option, rect, pixmap);
}

// The rows show hover and selection through the two blocks; a focus frame would cut across the split line.
void RTreeViewFilesDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}
