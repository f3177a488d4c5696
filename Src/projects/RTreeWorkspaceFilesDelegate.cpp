#include "RTreeWorkspaceFilesDelegate.h"

#include "RConfig.h"
#include "RFile.h"
#include "RTreeWorkspace.h"
#include "RUtilPath.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>

void RTreeWorkspaceFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    fIndex = index;
    QItemDelegate::paint(painter, option, index);
    fIndex = QModelIndex();
}

QSize RTreeWorkspaceFilesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QItemDelegate::sizeHint(option, index) + QSize(0, 4);
}

QWidget* RTreeWorkspaceFilesDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    if (index.column() != 0)
        return nullptr;
    return QItemDelegate::createEditor(parent, option, index);
}

void RTreeWorkspaceFilesDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                              const QString& text) const
{
    auto* tree = qobject_cast<QTreeWidget*>(parent());
    if (!tree || !fIndex.isValid()) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    QColor pen = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const bool topLevel = !fIndex.parent().isValid();
    painter->save();
    // A header's title runs across the whole row: each cell draws its part of it.
    painter->setClipRect(topLevel ? option.rect : rect);
    QRect area = rect;
    QString shown;
    QFont font = option.font;
    bool mayBold = true;
    if (topLevel) {
        shown = fIndex.sibling(fIndex.row(), 0).data(Qt::DisplayRole).toString();
        const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree);
        area.setLeft(2 * margin + 18);
        area.setRight(tree->width() - 3);
    } else if (fIndex.column() == 0) {
        shown = R_GetBaseName(text, 0);
        if (RFile::ContainsUID(shown))
            shown = RFile::ParseUID(shown, nullptr);
        area.setRight(area.right() - 2);
    } else {
        shown = R_GetPathName(text, true);
        mayBold = false;
        if (!selected)
            pen = option.palette.color(group, QPalette::Mid);
    }
    if (mayBold && gConfig &&
        ((gConfig->fWorkspaceModifiedBold && text.endsWith(QLatin1Char('*'))) ||
         (gConfig->fWorkspaceHeadersBold && topLevel)))
        font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(pen);
    const QFontMetrics metrics(font);
    const QString elided = metrics.elidedText(shown, Qt::ElideMiddle, area.right() - area.left() + 1);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    painter->restore();
}

void RTreeWorkspaceFilesDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QRect& rect, const QPixmap& pixmap) const
{
    auto* tree = qobject_cast<RTreeWorkspace*>(parent());
    if (tree && !tree->IsDragging() && (option.state & QStyle::State_MouseOver) &&
        !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, option.palette.color(QPalette::Light));
    QItemDelegate::drawDecoration(painter, option, rect, pixmap);
}

void RTreeWorkspaceFilesDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}
