#include "RFindItemDelegate.h"

#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RTableView.h"
#include "RTheme.h"
#include "RUtilInterface.h"
#include "RUtilText.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <vector>

namespace {

// The text's room in an elide mode: the grid's own mode marks plain text.
constexpr Qt::TextElideMode kFileCell = Qt::ElideLeft;
constexpr Qt::TextElideMode kEncodedCell = Qt::ElideMiddle;
constexpr int kCaptionIndentArrow = 14;
constexpr int kCaptionIndent = 2;
constexpr int kArrowWidth = 11;

QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

// A theme slot's colour; the palette's role for a slot that is unset.
QColor SlotColor(int slot, const QStyleOptionViewItem& option, QPalette::ColorRole fallback)
{
    const QColor color = gTheme && gTheme->GetColor(slot) != -1 ? gTheme->GetQColor(slot) : QColor();
    return color.isValid() ? color : option.palette.color(GroupOf(option), fallback);
}

// Context around the found text, shortened to the width by whole words: the words next to the found text stay
// (the end of the text before it, the start of the text after it) and "..." stands for the rest; when not one
// word fits, "..." alone. A single word is cut at its far side. A cut in a word's middle ("[D...UG]") reads as
// another word.
QString ElideContext(const QString& text, const QFontMetrics& metrics, int width, bool before)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    const qsizetype n = text.size();
    if (before) {
        for (qsizetype i = 1; i < n; ++i) {
            if (!text.at(i - 1).isSpace() || text.at(i).isSpace())
                continue;
            const QString shown = dots + text.mid(i);
            if (metrics.horizontalAdvance(shown) <= width)
                return shown;
        }
    } else {
        for (qsizetype i = n - 1; i > 0; --i) {
            if (!text.at(i).isSpace() || text.at(i - 1).isSpace())
                continue;
            const QString shown = text.left(i) + dots;
            if (metrics.horizontalAdvance(shown) <= width)
                return shown;
        }
    }
    if (!text.trimmed().contains(QLatin1Char(' ')))
        return metrics.elidedText(text, before ? Qt::ElideLeft : Qt::ElideRight, width);
    return metrics.horizontalAdvance(dots) <= width ? dots : QString();
}

} // namespace

RFindItemDelegate::RFindItemDelegate(RTableView* grid, int kind) : RTableViewDelegate(grid, grid), fPanelKind(kind) {}

void RFindItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RTableView* grid = nullptr;
    RFindRanges* ranges = nullptr;
    if (fPanelKind == 2 && FormOutputFindInFiles) {
        grid = FormOutputFindInFiles->GridFindInFiles;
        ranges = FormOutputFindInFiles->GetFindRanges();
    } else if (fPanelKind == 1 && FormOutputFind) {
        grid = FormOutputFind->GridFind;
        ranges = FormOutputFind->GetFindRanges();
    }
    if (!grid)
        grid = fView;
    const QColor lineColor =
        QColor::fromRgba(QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)));
    QStyleOptionViewItem opt = setOptions(index, option);
    const int row = index.row();

    if (ranges && row >= 0 && row < ranges->GetNumFindViews() && ranges->IsFindViewHeader(row)) {
        painter->save();
        painter->setClipRect(option.rect);
        const bool current = grid->currentIndex().row() == row && grid->hasFocus();
        QColor back;
        QColor text;
        if (current) {
            back = SlotColor(87, option, QPalette::Highlight);
            text = SlotColor(86, option, QPalette::HighlightedText);
        } else {
            back = gTheme ? gTheme->GetQColor(91) : option.palette.color(QPalette::AlternateBase);
            text = gTheme ? gTheme->GetQColor(90) : option.palette.color(QPalette::Text);
        }
        const QColor outline = gTheme ? gTheme->GetQColor(92) : lineColor;
        const QRect& r = option.rect;
        painter->fillRect(r, back);
        painter->setPen(outline);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->drawLine(r.left(), r.top(), r.right(), r.top());

        // The caption is laid out from the whole row's left edge, so that it runs across the cells and scrolls
        // with them; each cell draws it clipped to itself.
        const int rowLeft = -grid->horizontalScrollBar()->value();
        int sectionsWidth = 0;
        for (int i = 0; i < grid->horizontalHeader()->count(); ++i)
            if (!grid->horizontalHeader()->isSectionHidden(i))
                sectionsWidth += grid->horizontalHeader()->sectionSize(i);
        const QString caption =
            R_ShortenString(ranges->GetFindViewCaption(row, fPanelKind == 2 ? 1 : 0), opt.font, sectionsWidth);
        painter->setFont(opt.font);
        painter->setPen(text);
        const bool arrow = ranges->CanOpenFindViews();
        const int indent = arrow ? kCaptionIndentArrow : kCaptionIndent;
        const QRect textRect(rowLeft + indent, r.top(), sectionsWidth, r.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        if (arrow)
            DrawTreeIcon(painter, QRect(rowLeft, r.top(), kArrowWidth, r.height()), ranges->GetFindViewOpen(row), grid,
                         text);
        painter->restore();
        return;
    }

    QStyleOptionViewItem cell = option;
    if (fPanelKind == 2 && index.column() == 0)
        cell.textElideMode = kFileCell;
    else if (TFormOutputFind::GetFindCellEncoded(ranges, index.column(), row, fPanelKind).toInt() == 1)
        cell.textElideMode = kEncodedCell;
    else if (cell.textElideMode == kFileCell || cell.textElideMode == kEncodedCell)
        cell.textElideMode = Qt::ElideRight;
    if (grid->fShowGrid && grid->fNoGrid) {
        cell.rect.adjust(0, 0, -1, -1);
        RTableViewDelegate::paint(painter, cell, index);
        const QRect& r = option.rect;
        painter->save();
        painter->setPen(lineColor);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        if (index.column() == 0)
            painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter->restore();
    } else {
        RTableViewDelegate::paint(painter, cell, index);
    }
}

void RFindItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                    const QString& text) const
{
    if (option.textElideMode != kFileCell && option.textElideMode != kEncodedCell) {
        QString plain = text;
        if (plain.contains(QLatin1Char('\n')) || plain.contains(QLatin1Char('\r')))
            plain = R_RemoveLinefeeds(plain);
        RTableViewDelegate::drawDisplay(painter, option, rect, R_ShortenString(plain, option.font, rect.width()));
        return;
    }
    const QPalette::ColorGroup group = GroupOf(option);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(group, QPalette::Text));
    }
    if (text.isEmpty())
        return;
    const QRect textRect = rect.adjusted(2, 0, 0, 0);
    if (option.textElideMode == kFileCell) {
        painter->setFont(option.font);
        const QString shortened = R_ShortenFilename(text, painter->font(), textRect.width(), -1);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shortened);
        return;
    }
    painter->setFont(option.font);
    // Found text wider than the cell is drawn whole and cut at the cell's edge.
    painter->setClipRect(rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    DrawEncodedValue(painter, textRect, text);
}

std::vector<RFindItemDelegate::Piece> RFindItemDelegate::LayoutValue(const QString& text, const QFont& font, int left,
                                                                     int available)
{
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    const QFontMetrics normalMetrics(font);
    const QFontMetrics boldMetrics(bold);

    std::vector<Piece> pieces;
    int foundWidth = 0;
    int leadingWidth = 0;
    int trailingWidth = 0;
    bool foundSeen = false;
    const qsizetype n = text.size();
    qsizetype at = 0;
    while (at < n) {
        const int kindChar = text.at(at).unicode();
        int kind = 0;
        if (kindChar & RFindRanges::kSegmentFound)
            kind = RFindRanges::kSegmentFound;
        else if (kindChar & RFindRanges::kSegmentPlain)
            kind = RFindRanges::kSegmentPlain;
        else if (kindChar & RFindRanges::kSegmentLineNumber)
            kind = RFindRanges::kSegmentLineNumber;
        if (kind == 0 || at + 1 >= n)
            return {};
        const qsizetype length = qsizetype(text.at(at + 1).unicode()) - RFindRanges::kLengthBias;
        if (length < 0 || at + 2 + length > n)
            return {};
        QString piece = text.mid(at + 2, length);
        piece.replace(QChar(0x000A), QChar(0x0001));
        piece.replace(QChar(0x2028), QChar(0x0001));
        at += 2 + length;
        int width = 0;
        if (kind == RFindRanges::kSegmentFound) {
            width = boldMetrics.horizontalAdvance(piece);
            foundWidth += width;
            foundSeen = true;
        } else if (kind == RFindRanges::kSegmentPlain) {
            width = normalMetrics.horizontalAdvance(piece);
            (foundSeen ? trailingWidth : leadingWidth) += width;
        }
        pieces.push_back({kind, std::move(piece), 0, width});
    }

    const bool fits = foundWidth + leadingWidth + trailingWidth <= available;
    int leadingBudget = 0;
    int trailingBudget = 0;
    if (!fits) {
        const int rest = available - foundWidth;
        if (leadingWidth == 0) {
            trailingBudget = std::max(rest, 0);
        } else if (trailingWidth > 0) {
            const int third = rest / 3;
            leadingBudget = std::max(2 * third, 0);
            trailingBudget = std::max(third, 0);
        } else {
            leadingBudget = std::max(rest, 0);
        }
        // What one side does not need goes to the other.
        if (trailingWidth < trailingBudget) {
            leadingBudget += trailingBudget - trailingWidth;
            trailingBudget = trailingWidth;
        }
        if (leadingWidth < leadingBudget) {
            trailingBudget += leadingBudget - leadingWidth;
            leadingBudget = leadingWidth;
        }
    }

    int x = left;
    foundSeen = false;
    std::vector<Piece> laid;
    laid.reserve(pieces.size());
    for (Piece& piece : pieces) {
        if (piece.kind == RFindRanges::kSegmentLineNumber)
            continue;
        if (piece.kind == RFindRanges::kSegmentFound) {
            piece.x = x;
            x += piece.width;
            foundSeen = true;
            laid.push_back(std::move(piece));
            continue;
        }
        if (!fits) {
            const int kindWidth = foundSeen ? trailingWidth : leadingWidth;
            const int budget = foundSeen ? trailingBudget : leadingBudget;
            const int share = kindWidth > 0 ? int(qint64(piece.width) * budget / kindWidth) : 0;
            piece.text = ElideContext(piece.text, normalMetrics, share, !foundSeen);
            piece.width = normalMetrics.horizontalAdvance(piece.text);
        }
        piece.x = x;
        x += piece.width;
        laid.push_back(std::move(piece));
    }
    return laid;
}

void RFindItemDelegate::DrawEncodedValue(QPainter* painter, const QRect& textRect, const QString& text) const
{
    const QFont normal = painter->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const Piece& piece : LayoutValue(text, normal, textRect.left(), textRect.right() - textRect.left() + 1)) {
        painter->setFont(piece.kind == RFindRanges::kSegmentFound ? bold : normal);
        painter->drawText(QRect(piece.x, textRect.top(), piece.width + 1, textRect.height()), flags, piece.text);
    }
    painter->setFont(normal);
}

void RFindItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fView && fView->SelectsCells())
        RTableViewDelegate::drawFocus(painter, option, rect);
}

void RFindItemDelegate::DrawTreeIcon(QPainter* painter, const QRect& rect, int open, RTableView* table,
                                     const QColor& color) const
{
    QStyleOption option;
    option.initFrom(table);
    option.rect = rect;
    option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Children;
    if (open == 1)
        option.state |= QStyle::State_Open;
    painter->save();
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    table->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, table);
    painter->restore();
}
