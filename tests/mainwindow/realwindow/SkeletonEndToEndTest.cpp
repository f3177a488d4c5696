// The whole program on a virtual X server, driven by keys as a user would drive it: it opens a file with a template
// from its command line, edits and saves it, undoes and saves again, and closes it. Everything waits on what can be
// seen (standard output, the window title, the bytes on disk), each with a deadline.

#include "ProgramUnderX.h"

#include <QImage>
#include <QSet>

namespace {

using namespace realwindow;

using SkeletonEndToEnd = ProgramUnderX;

TEST_F(SkeletonEndToEnd, EditSaveUndoAndClose)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray original = Counting(256);
    const QString data = Work(QStringLiteral("s.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        QFile header(Work(QStringLiteral("hdr.bt")));
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write("struct HDR { uchar magic[4]; uint count; uchar rest[8]; } hdr;\n");
    }

    // 1. and 2.
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs))
        << "no window titled " << title.toStdString();
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());

    ASSERT_TRUE(QDir(GrabDir()).exists());
    const QString shot = GrabDir() + QStringLiteral("/skeleton-end-to-end.png");
    const QImage image = Shot(display, QStringLiteral("skeleton-end-to-end.png"));
    ASSERT_FALSE(image.isNull()) << "no screenshot at " << shot.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() <= 2; y += 4)
        for (int x = 0; x < image.width() && colours.size() <= 2; x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2) << "the screen holds no window";

    // 3. Two hex digits replace byte 0.
    Keys(display, {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("ctrl+s")});
    QByteArray edited = original;
    edited[0] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().left(16).data();
    EXPECT_TRUE(WaitFor([&] { return Title(display) == title; }, kStepMs)) << Title(display).toStdString();

    // 4. The digits made at most two undo records; further undos change nothing.
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z"),
                   QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == original; }, kStepMs)) << ReadFile(data).toHex().left(16).data();

    // 5.
    Keys(display, {QStringLiteral("ctrl+w")});
    EXPECT_TRUE(WaitFor([&] { return Title(display) == QLatin1String("Zyq Editor"); }, kStepMs))
        << Title(display).toStdString();
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
    EXPECT_EQ(QDir(Work(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("hdr.bt"), QStringLiteral("s.bin")}));
    EXPECT_EQ(ReadFile(data), original);
}

} // namespace
