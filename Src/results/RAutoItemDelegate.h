#pragma once

#include "RTableViewDelegate.h"

class RTemplateAutoView;

// Paints and edits the inspector's built-in rows: plain single-line text shortened to the cell, the focus frame
// only when the grid selects cells, and the editors the view makes for each type.
class RAutoItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    explicit RAutoItemDelegate(RTemplateAutoView* view, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;

private:
    RTemplateAutoView* fInspector;
};
