// The program under a virtual X server as root, over two loop devices: a disk image of random bytes and a small
// ext4 file system mounted on a scratch folder. Ctrl+D lists them, opens the disk read-only and the mounted drive,
// Alt+Enter shows their properties; without losetup the test says so and skips.

#include "BuildPaths.h"
#include "LoopDevice.h"
#include "ProgramUnderX.h"
#include "RFileDrive.h"
#include "RList.h"
#include "RPhysicalDriveInfo.h"

#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

using namespace realwindow;

class DrivesXvfb : public ProgramUnderX
{
protected:
    // The visible window whose title begins with prefix; empty while none shows.
    QString WindowTitled(const QString& display, const QString& prefix)
    {
        for (const QString& id : VisibleWindows(display)) {
            if (Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, display).startsWith(prefix))
                return id;
        }
        return QString();
    }
    QString WaitForWindow(const QString& display, const QString& prefix)
    {
        QString id;
        WaitFor([&] { return !(id = WindowTitled(display, prefix)).isEmpty(); }, kStepMs);
        return id;
    }
    void Type(const QString& display, const QString& text)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text},
             display);
    }
    // The number the drive scan gives the disk behind device; -1 when it is not listed.
    static int PhysicalNumber(const QString& device)
    {
        RList* list = RFileDrive::ScanForPhysicalDrives();
        int number = -1;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto* info = static_cast<const RPhysicalDriveInfo*>(list->Get(i));
            if (info->GetDevice() == device)
                number = info->number;
        }
        RFileDrive::DeletePhysicalDriveList(list);
        return number;
    }
};

// The disk chart's top-left corner in a shot of the dialog: its edge colour is drawn nowhere else. (-1, -1) when
// the chart is not there.
QPoint ChartOrigin(const QImage& shot, const QRect& dialog)
{
    const QRgb edge = qRgb(5, 5, 180);
    int left = INT_MAX, bottom = -1;
    for (int y = dialog.top(); y <= dialog.bottom() && y < shot.height(); ++y) {
        for (int x = dialog.left(); x <= dialog.right() && x < shot.width(); ++x) {
            if (shot.pixel(x, y) == edge) {
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom < 0 ? QPoint(-1, -1) : QPoint(left, bottom - 85);
}

TEST_F(DrivesXvfb, OpensTheDiskAndTheMountedDriveAndShowsTheirProperties)
{
    // The loop devices go after the program that holds them open has ended, and before their folder.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    LoopTools::LoopDevice disk;
    LoopTools::LoopDevice mounted;
    QByteArray image(4 << 20, '\0');
    QRandomGenerator random(123);
    for (char& byte : image)
        byte = char(random.bounded(256));
    const QString imagePath = scratch.filePath(QStringLiteral("disk.img"));
    {
        QFile file(imagePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(image.size(), file.write(image));
    }
    const QString fsPath = scratch.filePath(QStringLiteral("fs.img"));
    {
        QFile file(fsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(8 << 20));
    }
    const QString folder = scratch.filePath(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!disk.Attach(imagePath, 512))
        GTEST_SKIP() << "losetup was refused (needs root): the loop-device steps are skipped";
    if (!LoopTools::MakeFileSystem(fsPath) || !mounted.Attach(fsPath, 512) || !mounted.Mount(mounted.Device(), folder))
        GTEST_SKIP() << "mkfs.ext4, losetup or mount was refused: the loop-device steps are skipped";
    const int number = PhysicalNumber(disk.Device());
    ASSERT_GE(number, 0) << disk.Device().toStdString() << " is not in the drive list";

    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QFile file(Work(QStringLiteral("a.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Counting(64));
    file.close();
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin")}));

    // The disk, found by typing its row's beginning, opened read-only.
    Keys(display, {QStringLiteral("ctrl+d")});
    const QString dialog = WaitForWindow(display, QStringLiteral("Open Drive"));
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    ASSERT_TRUE(WaitForKeyboard(display, dialog));
    Shot(display, QStringLiteral("drives-open-drive.png"));
    Type(display, QStringLiteral("Physical Drive %1 (").arg(number));
    Keys(display, {QStringLiteral("alt+r")});
    Shot(display, QStringLiteral("drives-disk-chosen.png"));
    Keys(display, {QStringLiteral("Return")});
    const QString diskName = QStringLiteral("Physical Drive %1:").arg(number);
    const QString diskWindow = WaitForWindow(display, QStringLiteral("Zyq Editor - ") + diskName);
    ASSERT_FALSE(diskWindow.isEmpty()) << ProgramReport();
    // Without a window manager the keyboard stays with the closed dialog's window.
    fWindowId = diskWindow;
    Focus(display);

    // Its first 16 bytes, copied from the hex area.
    Keys(display, {QStringLiteral("ctrl+Home")});
    for (int i = 0; i < 16; ++i)
        Keys(display, {QStringLiteral("shift+Right")});
    Keys(display, {QStringLiteral("ctrl+shift+c")});
    const QString expected = QString::fromLatin1(image.left(16).toHex(' ').toUpper());
    QString copied;
    EXPECT_TRUE(WaitFor(
        [&] {
            copied = Tool(buildpaths::ClipboardText(), {}, display).trimmed();
            return copied == expected;
        },
        kStepMs))
        << copied.toStdString() << " instead of " << expected.toStdString();

    Keys(display, {QStringLiteral("alt+Return")});
    const QString physical = WaitForWindow(display, QStringLiteral("Physical Drive Properties"));
    EXPECT_FALSE(physical.isEmpty());
    Shot(display, QStringLiteral("drives-physical-properties.png"));
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(
        WaitFor([&] { return WindowTitled(display, QStringLiteral("Physical Drive Properties")).isEmpty(); }, kStepMs));
    Focus(display);

    // The mounted drive half full, its properties and the chart's used slice.
    {
        QFile fill(folder + QStringLiteral("/fill.bin"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        ASSERT_EQ(qint64(3 << 20), fill.write(QByteArray(3 << 20, 'f')));
        ASSERT_TRUE(fill.flush());
        ::fsync(fill.handle());
    }
    Keys(display, {QStringLiteral("ctrl+d")});
    const QString again = WaitForWindow(display, QStringLiteral("Open Drive"));
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(WaitForKeyboard(display, again));
    Type(display, folder + QStringLiteral(" ("));
    Keys(display, {QStringLiteral("Return")});
    fWindowId = WaitForWindow(display, QStringLiteral("Zyq Editor - Drive ") + folder + QLatin1Char(':'));
    ASSERT_FALSE(fWindowId.isEmpty()) << ProgramReport();
    Focus(display);
    Keys(display, {QStringLiteral("alt+Return")});
    const QString logical = WaitForWindow(display, QStringLiteral("Drive Properties"));
    ASSERT_FALSE(logical.isEmpty());
    struct statfs figures = {};
    ASSERT_EQ(0, ::statfs(QFile::encodeName(folder).constData(), &figures));
    const double share = double(figures.f_blocks - figures.f_bfree) / double(figures.f_blocks);
    const QRect area = Geometry(display, logical);
    QPoint origin;
    const QImage shot = ShotUntil([&] { return Shot(display, QStringLiteral("drives-logical-properties.png")); },
                                  [&](const QImage& image) {
                                      origin = ChartOrigin(image, area);
                                      return origin.x() >= 0;
                                  });
    ASSERT_GE(origin.x(), 0) << "no disk chart in the dialog";
    EXPECT_GT(share, 0.3);
    if (share > 0.005) {
        const double angle = M_PI - share * M_PI; // the middle of the slice
        const QPoint inSlice =
            origin + QPoint(int(std::lround(75 + 37 * std::cos(angle))), int(std::lround(40 - 20 * std::sin(angle))));
        EXPECT_EQ(qRgb(254, 248, 0), shot.pixel(inSlice) | 0xFF000000) << inSlice.x() << "," << inSlice.y();
    }
    Keys(display, {QStringLiteral("Escape")});

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
