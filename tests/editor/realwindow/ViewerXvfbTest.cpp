// The viewer program in a real X window over a 16 GiB sparse file: it scrolls to the end, saves its window as a
// PNG and lists where it put each row's address; the PNG is probed there against the address text drawn again
// with the same font. The PNG stays in ZYQ_GRAB_DIR to look at.

#include "GrabProbe.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct RowPlace
{
    int x = 0, y = 0, width = 0, height = 0;
    QString text;
    QRect Rect() const { return QRect(x, y, width, height); }
};

} // namespace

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
    QString grabDir = qEnvironmentVariable("ZYQ_GRAB_DIR");
    if (grabDir.isEmpty())
        grabDir = dir.path();
    ASSERT_TRUE(QDir().mkpath(grabDir));
    const QString png = grabDir + QStringLiteral("/viewer-16g-end.png");
    const QString rows = dir.filePath(QStringLiteral("rows.txt"));
    QFile::remove(png);

    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" ZYQ_LSAN_SUPPRESSIONS));
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QStringLiteral(ZYQ_VIEWER_PATH),
                 {path, QStringLiteral("--end"), QStringLiteral("--grab"), png, QStringLiteral("--rows"), rows});
    ASSERT_TRUE(viewer.waitForFinished(120000));
    ASSERT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(viewer.exitCode(), 0);

    QFile list(rows);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<RowPlace> places;
    QTextStream in(&list);
    // Four numbers, then the address text as drawn (with its trailing blank).
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 5)
            continue;
        RowPlace place{fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                       line.section(QLatin1Char(' '), 4)};
        places.push_back(place);
    }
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
    // The probe tells addresses apart: the neighbour's text does not match the last row.
    int ink = 0;
    EXPECT_GT(GrabProbe::CountAddressMismatches(shot, last.Rect(), before.text, &ink), ink / 5);
}
