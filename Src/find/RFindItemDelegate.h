#pragma once

#include "RTableViewDelegate.h"

#include <QString>
#include <vector>

class QStyleOptionViewItem;

// The cells of both find result grids: a record's header row as one band with its caption and, when records can
// be opened and closed, an arrow; a hit's value with the found text in bold between its shortened context; file
// names shortened in the middle of the path; grid lines drawn by the cell; the focus frame only in cell mode.
// Main thread only.
class RFindItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    // kind 1 paints the Find Results grid, 2 the Find in Files grid.
    RFindItemDelegate(RTableView* grid, int kind);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void DrawTreeIcon(QPainter* painter, const QRect& rect, int open, RTableView* table, const QColor& color) const;

    // One drawn piece of an encoded value: its segment kind, its text as drawn (shortened, linefeeds shown as
    // U+0001), its left edge and width. Line-number segments are not drawn.
    struct Piece
    {
        int kind;
        QString text;
        int x;
        int width;
    };
    // The pieces of an encoded value laid out from left within the available width: found text whole in the bold
    // copy of the font, the context before it with twice the room of the context after it, each shortened in the
    // middle. Empty for a string with a bad kind character.
    static std::vector<Piece> LayoutValue(const QString& text, const QFont& font, int left, int available);

    int fPanelKind;

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    void DrawEncodedValue(QPainter* painter, const QRect& textRect, const QString& text) const;
};
