#pragma once

#include <QItemDelegate>

// Draws the workspace tree's rows: file names in column 0 and folders in the Path column (never bold, dimmed),
// header titles across both columns, bold modified files and headers as configured, the hover background behind
// the icon cell, no focus rectangle; rows are 4 pixels taller than the base delegate's. Main thread only.
class RTreeWorkspaceFilesDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit RTreeWorkspaceFilesDelegate(QObject* parent = nullptr) : QItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                        const QPixmap& pixmap) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    // The index being painted, for drawDisplay and drawDecoration, which the base class calls without it.
    mutable QPersistentModelIndex fIndex;
};
