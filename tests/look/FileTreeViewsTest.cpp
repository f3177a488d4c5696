#include "RTreeView.h"
#include "RTreeViewFilesDelegate.h"
#include "RTreeWidget.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A view of file names, 300 wide, split at 125, its first row current.
class FileTreeViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fModel.appendRow(new QStandardItem(QStringLiteral("/home/user/data/first.bin")));
        fModel.appendRow(new QStandardItem(QStringLiteral("/home/user/second.txt")));
        fView.setModel(&fModel);
        fView.setHeaderHidden(true);
        fView.resize(300, 200);
        fView.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fView));
    }

    QPoint RowPoint(int row, int x) const
    {
        const QRect rect = fView.visualRect(fModel.index(row, 0));
        return QPoint(x, rect.center().y());
    }
    void Press(const QPoint& point) { QTest::mousePress(fView.viewport(), Qt::LeftButton, {}, point); }
    void Release(const QPoint& point) { QTest::mouseRelease(fView.viewport(), Qt::LeftButton, {}, point); }
    void Move(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, fView.viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(fView.viewport(), &move);
    }

    QStandardItemModel fModel;
    RTreeView fView;
};

TEST_F(FileTreeViews, ResizeAreaIsTwoPixelsEitherSideOfTheSplit)
{
    const struct
    {
        int x;
        int inside;
    } cases[] = {{122, 0}, {123, 1}, {125, 1}, {127, 1}, {128, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fView.IsMouseInResizeArea(QPoint(c.x, 5)), c.inside) << c.x;
}

TEST_F(FileTreeViews, DraggedSplitStopsShortOfBothEdges)
{
    // Far left stops at 16; far right stops 20 pixels short of the view's width.
    const struct
    {
        int target;
        int expected;
    } cases[] = {{-50, RTreeView::kMinSplit}, {15, 16}, {16, 16}, {200, 200}, {281, 280}, {290, 280}};
    for (const auto& c : cases) {
        fView.fSplitPosition = 125;
        Press(RowPoint(0, 125));
        ASSERT_TRUE(fView.IsResizing());
        Move(RowPoint(0, c.target));
        Release(RowPoint(0, c.target));
        EXPECT_EQ(fView.fSplitPosition, c.expected) << c.target;
        EXPECT_FALSE(fView.IsResizing());
    }
}

TEST_F(FileTreeViews, ClickCountsOnReleaseAndNotAfterADrag)
{
    QSignalSpy clicked(&fView, &RTreeView::leftClicked);
    fView.setCurrentIndex(QModelIndex());
    fView.selectionModel()->clearSelection();

    // A press alone selects nothing.
    Press(RowPoint(1, 40));
    EXPECT_TRUE(fView.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(clicked.count(), 0);
    Release(RowPoint(1, 40));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.takeFirst().at(0).value<QModelIndex>().row(), 1);

    // Ending a drag of the split line is no click.
    Press(RowPoint(1, 125));
    Move(RowPoint(1, 150));
    Release(RowPoint(1, 150));
    EXPECT_EQ(clicked.count(), 0);
    // A release off the rows is none either.
    Press(QPoint(40, 190));
    Release(QPoint(40, 190));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(FileTreeViews, DeleteReportsTheCurrentEntryOrPassesOn)
{
    QSignalSpy deleted(&fView, &RTreeView::itemDeleted);
    fView.setCurrentIndex(fModel.index(1, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&fView, &press);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.takeFirst().at(0).value<QModelIndex>().row(), 1);
    // Left for the owner's shortcuts.
    EXPECT_FALSE(press.isAccepted());

    // Nothing current: QTreeView's own handling, no report.
    QStandardItemModel empty;
    RTreeView view;
    view.setModel(&empty);
    QSignalSpy none(&view, &RTreeView::itemDeleted);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&view, &again);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(FileTreeViews, TreeWidgetReportsDeleteOnlyWithACurrentItem)
{
    RTreeWidget tree;
    EXPECT_EQ(tree.indentation(), 10);
    EXPECT_EQ(tree.textElideMode(), Qt::ElideNone);
    EXPECT_FALSE(tree.rootIsDecorated());
    QSignalSpy deleted(&tree, &RTreeWidget::itemDeleted);
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&tree, &first);
    EXPECT_EQ(deleted.count(), 0);

    auto* item = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    tree.setCurrentItem(item);
    QKeyEvent second(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&tree, &second);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.takeFirst().at(0).value<QTreeWidgetItem*>(), item);
    EXPECT_FALSE(second.isAccepted());
}

TEST_F(FileTreeViews, RowRectanglesLeaveTheGapsAtTheSplit)
{
    const QRect item(0, 20, 300, 18);
    const QRect left = RTreeViewFilesDelegate::LeftBlock(item, 125);
    const QRect right = RTreeViewFilesDelegate::RightBlock(item, 125);
    EXPECT_EQ(left, QRect(QPoint(0, 20), QPoint(122, 37)));
    EXPECT_EQ(right, QRect(QPoint(127, 20), QPoint(298, 37)));
    // Four pixels between the blocks: 123 to 126.
    EXPECT_EQ(right.left() - left.right() - 1, 4);
    const QRect text(3, 20, 294, 18);
    EXPECT_EQ(RTreeViewFilesDelegate::NameRect(text, 125).right(), 120);
    EXPECT_EQ(RTreeViewFilesDelegate::FolderRect(text, item, 125).left(), 129);
    EXPECT_EQ(RTreeViewFilesDelegate::FolderRect(text, item, 125).right(), 300);
}

// Paints one row through the delegate and reports which columns got the Light colour, and whether the name's
// and folder's ink lies where it should.
class FileTreeViewsPaint : public FileTreeViews
{
protected:
    QImage PaintRow(int row, QStyle::State state, const QString& text)
    {
        fModel.item(row)->setText(text);
        RTreeViewFilesDelegate delegate(&fView);
        QStyleOptionViewItem option;
        option.initFrom(&fView);
        option.rect = QRect(0, 0, 300, 20);
        option.state = QStyle::State_Enabled | state;
        QPalette palette = option.palette;
        palette.setColor(QPalette::Light, QColor(0, 200, 0));
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Highlight, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::HighlightedText, Qt::black);
        palette.setColor(QPalette::Mid, QColor(0, 0, 255));
        option.palette = palette;
        QImage image(300, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, fModel.index(row, 0));
        return image;
    }
    static bool HasColour(const QImage& image, int fromX, int toX, const QColor& colour)
    {
        for (int x = fromX; x <= toX; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    static bool HasInk(const QImage& image, int fromX, int toX, bool blue)
    {
        for (int x = fromX; x <= toX; ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c == Qt::white || c == QColor(0, 200, 0))
                    continue;
                if ((c.blue() > c.red() + 40) == blue)
                    return true;
            }
        return false;
    }
};

TEST_F(FileTreeViewsPaint, HoverFillsBothSidesWithAGapAtTheLine)
{
    const QImage hovered = PaintRow(0, QStyle::State_MouseOver, QStringLiteral("/a/b.bin"));
    EXPECT_EQ(hovered.pixelColor(60, 2), QColor(0, 200, 0));
    EXPECT_EQ(hovered.pixelColor(200, 2), QColor(0, 200, 0));
    for (int x = 123; x <= 126; ++x)
        EXPECT_NE(hovered.pixelColor(x, 2), QColor(0, 200, 0)) << x;
    const QImage plain = PaintRow(0, QStyle::State_None, QStringLiteral("/a/b.bin"));
    EXPECT_FALSE(HasColour(plain, 0, 299, QColor(0, 200, 0)));
}

TEST_F(FileTreeViewsPaint, NameLeftFolderRightInItsQuieterColour)
{
    const QImage image = PaintRow(0, QStyle::State_None, QStringLiteral("/home/user/data/first.bin"));
    EXPECT_TRUE(HasInk(image, 0, 120, false));
    EXPECT_FALSE(HasInk(image, 0, 120, true));
    EXPECT_TRUE(HasInk(image, 129, 299, true));
    // No folder: nothing right of the line.
    const QImage bare = PaintRow(0, QStyle::State_None, QStringLiteral("first.bin"));
    EXPECT_TRUE(HasInk(bare, 0, 120, false));
    EXPECT_FALSE(HasInk(bare, 126, 299, true));
    EXPECT_FALSE(HasInk(bare, 126, 299, false));
}

} // namespace
