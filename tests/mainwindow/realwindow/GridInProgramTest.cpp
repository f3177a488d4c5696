// The program on a virtual X server with a template's results: Ctrl+J from the hex view moves into the results
// grid, the grid's keys open, close and edit rows, and each edit reaches the file on Ctrl+S and leaves with Ctrl+Z.
// Everything waits on the bytes on disk; the screenshots stay in the grab folder.

#include "ProgramUnderX.h"

#include <QImage>

namespace {

using namespace realwindow;

using GridInProgram = ProgramUnderX;

TEST_F(GridInProgram, JumpEditUndoAndOpenRowsByKeys)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray original = Counting(16);
    const QString data = Work(QStringLiteral("s.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        QFile header(Work(QStringLiteral("hdr.bt")));
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write("struct HDR { uchar magic[4]; uint count; } hdr; uchar data[8];\n");
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("s.bin"), QStringLiteral("-template:hdr.bt")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs));
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());

    // Ten nibbles right puts the cursor on byte 5, inside count; Ctrl+J opens hdr with count current; Return
    // edits count's value.
    QStringList keys;
    for (int i = 0; i < 10; ++i)
        keys << QStringLiteral("Right");
    keys << QStringLiteral("ctrl+j");
    Keys(display, keys);
    const QString shot = GrabDir() + QStringLiteral("/grid-in-program-jump.png");
    QFile::remove(shot);
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, display);
    EXPECT_FALSE(QImage(shot).isNull());

    Keys(display, {QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("0"), QStringLiteral("x"),
                   QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                   QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    QByteArray edited = original;
    edited.replace(4, 4, QByteArray::fromHex("34120000"));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().data();

    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == original; }, kStepMs)) << ReadFile(data).toHex().data();

    // Left climbs from count to hdr, Left closes hdr, Down reaches data, Right opens it, Down its first element.
    Keys(display, {QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Down"), QStringLiteral("Right"),
                   QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("2"),
                   QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    edited = original;
    edited[8] = char(0xFF);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().data();

    const QString after = GrabDir() + QStringLiteral("/grid-in-program-edited.png");
    QFile::remove(after);
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), after}, display);
    EXPECT_FALSE(QImage(after).isNull());
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

TEST_F(GridInProgram, JumpWithoutTemplateResultsChangesNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray original = Counting(16);
    const QString data = Work(QStringLiteral("s.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty());
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("s.bin")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs));
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());
    // Ctrl+J, then two hex digits: they still land in the hex view at byte 0, so the focus stayed there.
    Keys(display, {QStringLiteral("ctrl+j"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("ctrl+s")});
    QByteArray edited = original;
    edited[0] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == edited; }, kStepMs)) << ReadFile(data).toHex().data();
    EXPECT_EQ(Title(display), title);
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
