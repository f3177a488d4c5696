// The Check Sum command and the Checksum panel in the program itself on a virtual X server: Ctrl+K opens the
// dialog, Enter runs it, the grid's Ctrl+C puts the MD5 row on the X clipboard, and it holds what md5sum prints.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QCryptographicHash>
#include <QImage>
#include <random>

namespace {

using namespace realwindow;

using OutputXvfb = ProgramUnderX;

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, '\0');
    std::mt19937 random(67);
    for (char& c : bytes)
        c = char(random() >> 5);
    return bytes;
}

TEST_F(OutputXvfb, CheckSumDialogFillsTheGridAndMd5RowCopies)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray bytes = RandomBytes(1 << 20);
    const QString data = Work(QStringLiteral("r.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("r.bin")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs)) << title.toStdString();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);

    Keys(display, {QStringLiteral("ctrl+k")});
    QString dialog;
    ASSERT_TRUE(
        WaitFor([&] { return !(dialog = FindNamed(display, QStringLiteral("Check Sum"))).isEmpty(); }, kStepMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("output-xvfb-checksum-dialog.png")).isNull());
    // OK has the focus: Enter runs the pass over the whole file and closes the dialog.
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Check Sum")).isEmpty(); }, kStartMs));
    EXPECT_FALSE(Shot(display, QStringLiteral("output-xvfb-checksum-panel.png")).isNull());

    // Without a window manager nobody gives the main window back its activation when the dialog goes, and the
    // window's shortcuts (Ctrl+C among them) wait for it.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    // The grid has the focus on its first row; MD5 is the fourteenth.
    QStringList keys;
    for (int i = 0; i < 13; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("ctrl+c");
    Keys(display, keys);
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QString copied;
    EXPECT_TRUE(WaitFor(
        [&] {
            copied = Tool(buildpaths::ClipboardText(), {}, display);
            return copied.toLower().contains(QString::fromLatin1(md5));
        },
        kStepMs))
        << copied.toStdString() << " wanted " << md5.constData();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("MD5"))) << copied.toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(OutputXvfb, WithoutDocumentCtrlKOpensNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty());
    StartProgram(display, {QStringLiteral("-debug")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, QStringLiteral("Zyq Editor")); }, kStartMs));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    Keys(display, {QStringLiteral("ctrl+k")});
    QThread::msleep(1500);
    EXPECT_TRUE(FindNamed(display, QStringLiteral("Check Sum")).isEmpty());
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
