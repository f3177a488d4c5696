// The result grids' cell painter: header rows (caption, arrow, colours), the layout of encoded values, and the
// cells' own grid lines; pictures of the grid probed at rectangles from its sections and rows.

#include "FindPanelsFixture.h"
#include "RFindItemDelegate.h"
#include "RTheme.h"

#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

class FindCellPaint : public FindPanelsFixture
{
protected:
    void SetUp() override
    {
        FindPanelsFixture::SetUp();
        // The Find in Files grid owns its list: it is painted on its own, floating, at a known size.
        fFrame->show();
        QDockWidget* dock = fWindow->DockOutputFindInFiles;
        dock->setFloating(true);
        dock->show();
        dock->resize(900, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
        FilesGrid()->setColumnWidth(0, 300);
        FilesGrid()->setColumnWidth(1, 100);
        FilesGrid()->setColumnWidth(3, 700);
    }

    static QImage Picture()
    {
        FilesGrid()->viewport()->repaint();
        return FilesGrid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The row's rectangle in viewport pixels.
    static QRect RowRect(int row)
    {
        const QRect first = FilesGrid()->visualRect(FilesGrid()->model()->index(row, 0));
        return QRect(0, first.top(), FilesGrid()->viewport()->width(), first.height());
    }

    // The leftmost column of the rectangle holding a pixel unlike its top-left background; -1 for none.
    static int FirstInk(const QImage& image, const QRect& rect, QRgb background)
    {
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y)
                if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                    return x;
        return -1;
    }
};

TEST_F(FindCellPaint, HeaderCaptionAndArrow)
{
    AddEncodedRecord(FilesList(), QStringLiteral("/d/a.txt"), 100, {{0, 1}}, {Plain(QStringLiteral("a"))});
    FormOutputFindInFiles->Refresh();
    FilesGrid()->clearFocus();
    const QRgb back = gTheme->GetQColor(91).rgb();
    QImage image = Picture();
    const QRect header = RowRect(0);
    EXPECT_EQ(image.pixel(header.left() + 1, header.center().y()) & 0xFFFFFF, back & 0xFFFFFF);
    const int ink = FirstInk(image, header, back);
    EXPECT_GE(ink, 2) << "one record: the caption starts 2 pixels in, with no arrow";
    EXPECT_LE(ink, 4);
    // The outline above and below.
    EXPECT_EQ(image.pixel(200, header.top()) & 0xFFFFFF, gTheme->GetQColor(92).rgb() & 0xFFFFFF);
    EXPECT_EQ(image.pixel(200, header.bottom()) & 0xFFFFFF, gTheme->GetQColor(92).rgb() & 0xFFFFFF);

    AddEncodedRecord(FilesList(), QStringLiteral("/d/b.txt"), 100, {{0, 1}}, {Plain(QStringLiteral("b"))});
    FormOutputFindInFiles->Refresh();
    image = Picture();
    const QRect withArrow = RowRect(0);
    const int arrowInk = FirstInk(image, withArrow.adjusted(0, 0, 11 - withArrow.width(), 0), back);
    EXPECT_GE(arrowInk, 0) << "two records: an arrow in the first 11 pixels";
    EXPECT_EQ(FirstInk(image, QRect(11, withArrow.top(), 3, withArrow.height()), back), -1);
    const int captionInk = FirstInk(image, QRect(14, withArrow.top(), 200, withArrow.height()), back);
    EXPECT_GE(captionInk, 14);
    EXPECT_LE(captionInk, 16);
    // Closed and open arrows differ.
    const QImage open = image.copy(QRect(0, withArrow.top(), 11, withArrow.height()));
    FilesList()->GetRecord(0)->fOpen = 0;
    FilesList()->BuildFindViews();
    FormOutputFindInFiles->Refresh();
    image = Picture();
    EXPECT_NE(image.copy(QRect(0, RowRect(0).top(), 11, RowRect(0).height())), open);

    // A horizontal scroll moves caption and arrow with the columns.
    const QImage before = Picture();
    FilesGrid()->horizontalScrollBar()->setValue(30);
    ASSERT_EQ(FilesGrid()->horizontalScrollBar()->value(), 30);
    const QImage after = Picture();
    const QRect row = RowRect(0);
    for (int x = 40; x < 300; ++x)
        ASSERT_EQ(after.pixel(x, row.center().y()), before.pixel(x + 30, row.center().y())) << x;
}

TEST_F(FindCellPaint, TheCurrentHeaderOfAFocusedGridIsSelected)
{
    AddEncodedRecord(FilesList(), QStringLiteral("/d/a.txt"), 100, {{0, 1}}, {Plain(QStringLiteral("a"))});
    FormOutputFindInFiles->Refresh();
    fWindow->DockOutputFindInFiles->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow->DockOutputFindInFiles));
    FilesGrid()->setFocus();
    FilesGrid()->setCurrentIndex(FilesGrid()->model()->index(0, 0));
    ASSERT_TRUE(FilesGrid()->hasFocus());
    const QColor selected =
        gTheme->GetColor(87) != -1 ? gTheme->GetQColor(87) : FilesGrid()->palette().color(QPalette::Highlight);
    EXPECT_EQ(Picture().pixel(1, RowRect(0).center().y()) & 0xFFFFFF, selected.rgb() & 0xFFFFFF);
    FilesGrid()->clearFocus();
    EXPECT_EQ(Picture().pixel(1, RowRect(0).center().y()) & 0xFFFFFF, gTheme->GetQColor(91).rgb() & 0xFFFFFF);
}

TEST_F(FindCellPaint, GridLinesOnlyWithTheThemesColour)
{
    AddEncodedRecord(FilesList(), QStringLiteral("/d/a.txt"), 100, {{0, 1}}, {Plain(QStringLiteral("abc"))});
    FormOutputFindInFiles->Refresh();
    const QRect cell = FilesGrid()->visualRect(FilesGrid()->model()->index(1, 1));
    FormOutputFindInFiles->ApplyColors();
    const bool lines = gTheme->GetColor(141) != -1;
    EXPECT_EQ(FilesGrid()->fShowGrid != 0, lines);
    FilesGrid()->SetShowGrid(0);
    const QRgb plain = Picture().pixel(cell.right(), cell.center().y());
    FilesGrid()->SetShowGrid(1);
    const QImage drawn = Picture();
    QStyleOptionViewItem option;
    option.initFrom(FilesGrid());
    const QColor line =
        QColor::fromRgba(QRgb(FilesGrid()->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, FilesGrid())));
    EXPECT_EQ(drawn.pixel(cell.right(), cell.center().y()) & 0xFFFFFF, line.rgb() & 0xFFFFFF);
    EXPECT_EQ(drawn.pixel(cell.center().x(), cell.bottom()) & 0xFFFFFF, line.rgb() & 0xFFFFFF);
    EXPECT_NE(plain & 0xFFFFFF, line.rgb() & 0xFFFFFF);
}

// ---- The layout of encoded values ----

class FindCellPaintLayout : public ::testing::Test
{
protected:
    QFont fFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFontMetrics Metrics() const { return QFontMetrics(fFont); }
    int Bold(const QString& text) const
    {
        QFont bold = fFont;
        bold.setWeight(QFont::Bold);
        return QFontMetrics(bold).horizontalAdvance(text);
    }
    static QString Encode(const QString& before, const QString& found, const QString& after)
    {
        QString text;
        if (!before.isEmpty())
            text += RFindRanges::EncodeFindString(before, 0x4000);
        text += RFindRanges::EncodeFindString(found, 0x8000);
        if (!after.isEmpty())
            text += RFindRanges::EncodeFindString(after, 0x4000);
        return text;
    }
};

TEST_F(FindCellPaintLayout, ContextIsShortenedAroundWholeFoundText)
{
    const QString a(8, QLatin1Char('a'));
    const QString b(8, QLatin1Char('b'));
    const int found = Bold(QStringLiteral("XY"));
    const int rest = 9 * Metrics().averageCharWidth();
    const auto pieces = RFindItemDelegate::LayoutValue(Encode(a, QStringLiteral("XY"), b), fFont, 2, found + rest);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].text, QStringLiteral("XY"));
    EXPECT_EQ(pieces[1].width, found);
    EXPECT_EQ(pieces[0].x, 2);
    EXPECT_EQ(pieces[1].x, 2 + pieces[0].width);
    EXPECT_EQ(pieces[2].x, pieces[1].x + found);
    for (int i : {0, 2}) {
        EXPECT_NE(pieces[size_t(i)].text, i == 0 ? a : b) << "shortened";
        EXPECT_TRUE(pieces[size_t(i)].text.contains(QChar(0x2026)) || pieces[size_t(i)].text.contains("..."));
    }
    EXPECT_LE(pieces[0].width, 2 * (rest / 3));
    EXPECT_LE(pieces[2].width, rest / 3);
    EXPECT_GT(pieces[0].width, pieces[2].width);

    // A short trailing side gives what it does not need to the leading side.
    const auto uneven =
        RFindItemDelegate::LayoutValue(Encode(a, QStringLiteral("XY"), QStringLiteral("b")), fFont, 0, found + rest);
    ASSERT_EQ(uneven.size(), 3u);
    EXPECT_EQ(uneven[2].text, QStringLiteral("b"));
    EXPECT_GT(uneven[0].width, 2 * (rest / 3));
    EXPECT_LE(uneven[0].width, rest - Metrics().horizontalAdvance(QStringLiteral("b")));
}

TEST_F(FindCellPaintLayout, ContextIsShortenedByWholeWordsNextToTheFoundText)
{
    const QString before = QStringLiteral("[DEBUG] open the reader ");
    const QString after = QStringLiteral(" done at [TRACE] level");
    const int found = Bold(QStringLiteral("XY"));
    struct Case
    {
        const char* name;
        int rest; // room for the context, in average characters
    };
    for (const Case& c : {Case{"roomy", 30}, Case{"tight", 18}, Case{"narrow", 9}}) {
        SCOPED_TRACE(c.name);
        const int rest = c.rest * Metrics().averageCharWidth();
        const auto pieces =
            RFindItemDelegate::LayoutValue(Encode(before, QStringLiteral("XY"), after), fFont, 0, found + rest);
        ASSERT_EQ(pieces.size(), 3u);
        QString lead = pieces[0].text;
        QString trail = pieces[2].text;
        // What stays is the words next to the found text, whole; "..." stands for the rest (no room even for that
        // leaves the side empty).
        ASSERT_TRUE(lead.isEmpty() || lead.startsWith(QStringLiteral("..."))) << lead.toStdString();
        lead.remove(0, 3);
        EXPECT_TRUE(before.endsWith(lead)) << lead.toStdString();
        EXPECT_TRUE(lead.isEmpty() || before.at(before.size() - lead.size() - 1).isSpace()) << lead.toStdString();
        ASSERT_TRUE(trail.isEmpty() || trail.endsWith(QStringLiteral("..."))) << trail.toStdString();
        trail.chop(3);
        EXPECT_TRUE(after.startsWith(trail)) << trail.toStdString();
        EXPECT_TRUE(trail.isEmpty() || after.at(trail.size()).isSpace()) << trail.toStdString();
        EXPECT_LE(pieces[0].width + pieces[2].width, rest);
    }
    // Context of one word wider than the room keeps its end next to the found text, not both ends.
    const QString word = QStringLiteral("[DEBUG]");
    const auto cut = RFindItemDelegate::LayoutValue(Encode(word, QStringLiteral("XY"), QString()), fFont, 0,
                                                    found + 5 * Metrics().averageCharWidth());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_NE(cut[0].text, word);
    EXPECT_TRUE(cut[0].text.endsWith(QStringLiteral("UG]"))) << cut[0].text.toStdString();
}

TEST_F(FindCellPaintLayout, FoundTextAloneLinefeedsAndBadStrings)
{
    const QString wide(40, QLatin1Char('W'));
    const auto alone = RFindItemDelegate::LayoutValue(Encode(QString(), wide, QString()), fFont, 0, 30);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].text, wide) << "drawn whole, cut by the cell";

    const auto broken = RFindItemDelegate::LayoutValue(
        Encode(QStringLiteral("a\nb"), QStringLiteral("c\nd"), QString()), fFont, 0, 1000);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].text, QStringLiteral("a\x01"
                                             "b"));
    EXPECT_EQ(broken[1].text, QStringLiteral("c\x01"
                                             "d"));

    QString bad = Encode(QStringLiteral("a"), QStringLiteral("b"), QString());
    bad[0] = QChar(0x0100);
    EXPECT_TRUE(RFindItemDelegate::LayoutValue(bad, fFont, 0, 1000).empty());
    // A line-number segment is never drawn.
    const auto numbered = RFindItemDelegate::LayoutValue(RFindRanges::EncodeFindString(QStringLiteral("12"), 0x2000) +
                                                             Encode(QString(), QStringLiteral("x"), QString()),
                                                         fFont, 0, 1000);
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].text, QStringLiteral("x"));
}

} // namespace
