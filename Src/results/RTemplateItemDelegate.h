#pragma once

#include "RTableViewDelegate.h"

class RTemplateView;

// Draws and edits the cells of a results grid: tree marks and open rows in the Name column, colour swatches in
// the Value and Color columns, clipped single-line text everywhere; editors come from the grid. Main thread only.
class RTemplateItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    static constexpr int kTreeBoxWidth = 16;
    static constexpr int kTreeIndent = 16;
    static constexpr int kNameAfterBox = 18;
    static constexpr int kOpenRowColorSlot = 289;

    explicit RTemplateItemDelegate(RTemplateView* grid, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    void DrawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QString& text,
                     const QModelIndex& index) const;
    // The swatch at the start of a colour text; text and rect then hold what is left to write beside it.
    void DrawColor(QPainter* painter, const QStyleOptionViewItem& option, QRect* rect, QString* text) const;
    // open: 1 open, 0 closed, -1 cannot be opened.
    void DrawTreeIcon(QPainter* painter, const QRect& box, int open, bool last) const;

    RTemplateView* fGrid;
};
