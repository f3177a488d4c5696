// The address column in a real X window after an edit made a 1 MiB file one byte longer: the viewer program grows
// the file, scrolls to the end, saves its window as a PNG and lists where each row's address lies. The last row's
// address must be whole: its ink in the PNG spans as wide as the text drawn unclipped, and it starts inside the
// column.

#include "GrabProbe.h"
#include "ViewerRun.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace viewerrun;

// The width in pixels from the first to the last column with ink of text drawn in the address font.
int UnclippedInkSpan(const QString& text)
{
    const QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    const QFontMetricsF metrics(font);
    QImage image(int(metrics.horizontalAdvance(text)) + 20, int(metrics.height()) + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, metrics.ascent() + 2), text);
    }
    const std::vector<int> columns = GrabProbe::InkColumns(image, image.rect(), qRgb(255, 255, 255), 60);
    return columns.empty() ? 0 : columns.back() - columns.front() + 1;
}

} // namespace

TEST(AddressColumnWidthXvfb, LastAddressIsWholeAfterTheFileGrewPastADigit)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mebibyte.bin"));
    ASSERT_TRUE(RealWindow::WriteFile(path, QByteArray(1 << 20, 'a')));
    const QString png = GrabPath(QStringLiteral("address-column-grown.png"));
    const QString rows = dir.filePath(QStringLiteral("rows.txt"));

    RunViewer({path, QStringLiteral("--append"), QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("--grab"),
               png, QStringLiteral("--rows"), rows});
    ASSERT_FALSE(HasFatalFailure());

    const std::vector<RowPlace> places = ReadRows(rows);
    ASSERT_FALSE(places.empty());
    const RowPlace& last = places.back();
    ASSERT_EQ(last.text.trimmed(), QStringLiteral("10:0000"));

    const QImage shot = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    ASSERT_LE(last.y + last.height, shot.height());
    // The column's last pixel column is the line along its edge.
    const QRect cell(last.x, last.y, last.width - 1, last.height);
    const QRgb background = GrabProbe::Background(shot, cell);
    const std::vector<int> ink = GrabProbe::InkColumns(shot, cell, background, 60);
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.front(), cell.left()) << "the address touches the column's left edge";
    EXPECT_GE(ink.back() - ink.front() + 1, UnclippedInkSpan(last.text.trimmed()) - 1)
        << "the address is narrower than when drawn whole";
    int drawn = 0;
    EXPECT_LE(GrabProbe::CountAddressMismatches(shot, last.Rect(), last.text, &drawn), drawn / 10);
}
