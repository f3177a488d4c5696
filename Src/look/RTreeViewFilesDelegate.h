#pragma once

#include <QItemDelegate>

// Paints a file entry of an RTreeView: its name, elided in the middle, left of the view's split line and its
// folder, in the palette's Mid colour, right of it; hovered and selected rows get a Light background in two parts
// with a gap at the line. Under any other view it paints as QItemDelegate does. Main thread only.
class RTreeViewFilesDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit RTreeViewFilesDelegate(QObject* parent);
    ~RTreeViewFilesDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The two text rectangles of a row: the name's ends 5 pixels before the split, the folder's starts 4 after it.
    static QRect NameRect(const QRect& text, int split);
    static QRect FolderRect(const QRect& text, const QRect& item, int split);
    // The two background blocks, 4 pixels apart around the split.
    static QRect LeftBlock(const QRect& item, int split);
    static QRect RightBlock(const QRect& item, int split);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                        const QPixmap& pixmap) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};
