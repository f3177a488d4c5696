// The viewer program in a real X window over a 16 GiB sparse file: it scrolls to the end, saves its window as a
// PNG and lists where it put each row's address; the PNG is probed there against the address text drawn again
// with the same font. The PNG stays in ZYQ_GRAB_DIR to look at.

#include "GrabProbe.h"
#include "ViewerRun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace viewerrun;

TEST(ViewerXvfb, EndOfSixteenGigabyteSparseFileShowsItsLastAddresses)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse-16g.bin"));
    {
        const int fd = ::open(path.toLocal8Bit().constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 16LL << 30), 0);
        ::close(fd);
    }
    const QString png = GrabPath(QStringLiteral("viewer-16g-end.png"));
    const QString rows = dir.filePath(QStringLiteral("rows.txt"));

    RunViewer({path, QStringLiteral("--end"), QStringLiteral("--grab"), png, QStringLiteral("--rows"), rows});
    ASSERT_FALSE(HasFatalFailure());

    const std::vector<RowPlace> places = ReadRows(rows);
    ASSERT_GE(places.size(), 2u);
    const RowPlace& last = places.back();
    const RowPlace& before = places[places.size() - 2];
    EXPECT_EQ(before.text.trimmed(), QStringLiteral("3:FFFF:FFF0"));
    EXPECT_EQ(last.text.trimmed(), QStringLiteral("4:0000:0000"));
    EXPECT_EQ(last.y, before.y + before.height);

    const QImage shot = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    ASSERT_LE(last.y + last.height, shot.height());
    for (const RowPlace* row : {&before, &last}) {
        int ink = 0;
        const int wrong = GrabProbe::CountAddressMismatches(shot, row->Rect(), row->text, &ink);
        EXPECT_GT(ink, 20) << qPrintable(row->text);
        EXPECT_LE(wrong, ink / 10) << qPrintable(row->text) << " differs at its computed place";
    }
    // The probe tells addresses apart: the neighbour's text does not match the last row. (Counted first: the order
    // in which an assertion evaluates its two sides is the compiler's.)
    int ink = 0;
    const int other = GrabProbe::CountAddressMismatches(shot, last.Rect(), before.text, &ink);
    EXPECT_GT(other, ink / 5);
}
