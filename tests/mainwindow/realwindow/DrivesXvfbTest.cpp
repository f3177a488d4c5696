// The program under a virtual X server as root, over two loop devices: a disk image of random bytes and a small
// ext4 file system mounted on a scratch folder. Ctrl+D lists them, opens the disk read-only and the mounted drive,
// Alt+Enter shows their properties, the Explorer panel filters a folder and opens a file whose properties follow;
// without losetup the test says so and skips. The program's twin (ProgramTwin.h) shows the same dialogs over the
// same drives: their words are read there and the program's windows are compared with the twin's pictures.

#include "BuildPaths.h"
#include "FormEdit.h"
#include "FormExplorer.h"
#include "FormOpenDrive.h"
#include "FormPropertiesFile.h"
#include "FormPropertiesLogical.h"
#include "FormPropertiesPhysical.h"
#include "LoopDevice.h"
#include "ProgramTwin.h"
#include "RFile.h"
#include "RFileDrive.h"
#include "RList.h"
#include "RPhysicalDriveInfo.h"
#include "RUtilText.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextCodec>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

using namespace realwindow;

// A count as the dialogs write it: "4,194,304".
QString Commas(qint64 value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(value));
}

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

// The row of the drive list whose text is text; null when there is none.
QTreeWidgetItem* DriveRow(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class DrivesXvfb : public ProgramUnderX
{
protected:
    // The twin ran in its folder, which goes with the sandbox.
    void TearDown() override
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        ProgramUnderX::TearDown();
    }

    // The visible window whose title begins with prefix; empty while none shows.
    QString WindowTitled(const QString& display, const QString& prefix)
    {
        for (const QString& id : VisibleWindows(display)) {
            if (WindowName(display, id).startsWith(prefix))
                return id;
        }
        return QString();
    }
    // Waits for that window to show and take the keyboard: its id, empty when it did not.
    QString WaitForDialog(const QString& display, const QString& prefix)
    {
        QString id;
        WaitFor([&] { return !(id = WindowTitled(display, prefix)).isEmpty(); }, kStepMs);
        return !id.isEmpty() && WaitForKeyboard(display, id) ? id : QString();
    }
    bool Closed(const QString& display, const QString& prefix)
    {
        return WaitFor([&] { return WindowTitled(display, prefix).isEmpty(); }, kStepMs);
    }
    // Without a window manager the keyboard stays with a closed dialog's window: back to the main window, which
    // shows a title beginning with prefix.
    void FocusMain(const QString& display, const QString& prefix)
    {
        QString id;
        ASSERT_TRUE(WaitFor([&] { return !(id = WindowTitled(display, prefix)).isEmpty(); }, kStepMs))
            << "no window titled " << prefix.toStdString() << "...; " << ProgramReport();
        fWindowId = id;
        Focus(display);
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
    // The twin opens name as the Open Drive command does once its dialog was accepted with that drive.
    void TwinOpensDrive(const QString& name)
    {
        TFormOpenDrive::fSelectedDriveFilename = name;
        TFormOpenDrive::fReadOnly = 1;
        ASSERT_GE(fTwin.Window()->MainDocumentOpen()->OpenFile(true, name, nullptr, true, 0, true, true, nullptr, -1,
                                                               -1, -1, -1, 1, -1, nullptr, 0, 1),
                  0)
            << name.toStdString();
    }
    // The program's dialog (window id) looks as the twin draws its own, shown by the twin's action; the dialog
    // focuses the button focusText (none: a list). The twin's dialog stays for its words to be read.
    void ExpectDialogAlike(const QString& display, const QString& id, QAction* action, const QString& focusText,
                           const QString& picture)
    {
        const ProgramTwin::Box drawn = ProgramTwin::DrawnBox([&] { action->trigger(); });
        ProgramTwin::ExpectWindowAlike([&] { return Shot(display, picture); }, id, display, drawn, focusText,
                                       picture.toStdString());
    }
    // The program shows the twin's widget where the twin has it: the panel it belongs to is in place.
    void ExpectShownAlike(const QString& display, const QWidget* widget, const QString& picture)
    {
        fTwin.ExpectDrawnAlike([&] { return Shot(display, picture); }, widget, widget->rect(), picture.toStdString());
    }
    // Clicks the middle of the program's widget where the twin has the same widget.
    void ClickOnTwins(const QString& display, const QWidget* widget)
    {
        ASSERT_TRUE(ClickAt(display, fTwin.OnScreen(widget, widget->rect()).center()));
    }

    // The loop devices go after the program and the twin that hold them open, and before their folder.
    QTemporaryDir fScratch;
    LoopTools::LoopDevice fDisk;
    LoopTools::LoopDevice fMounted;
    ProgramTwin fTwin;
};

TEST_F(DrivesXvfb, OpensTheDiskAndTheMountedDriveAndShowsTheirProperties)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ASSERT_TRUE(fScratch.isValid());
    QByteArray image(4 << 20, '\0');
    QRandomGenerator random(123);
    for (char& byte : image)
        byte = char(random.bounded(256));
    const QString imagePath = fScratch.filePath(QStringLiteral("disk.img"));
    {
        QFile file(imagePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(image.size(), file.write(image));
    }
    const QString fsPath = fScratch.filePath(QStringLiteral("fs.img"));
    {
        QFile file(fsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(8 << 20));
    }
    const QString folder = fScratch.filePath(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!fDisk.Attach(imagePath, 512))
        GTEST_SKIP() << "losetup was refused (needs root): the loop-device steps are skipped";
    if (!LoopTools::MakeFileSystem(fsPath) || !fMounted.Attach(fsPath, 512) ||
        !fMounted.Mount(fMounted.Device(), folder))
        GTEST_SKIP() << "mkfs.ext4, losetup or mount was refused: the loop-device steps are skipped";
    const int number = PhysicalNumber(fDisk.Device());
    ASSERT_GE(number, 0) << fDisk.Device().toStdString() << " is not in the drive list";
    const QString diskName = RFileDrive::GetPhysicalDriveFilename(QString::number(number));
    const QString driveName = RFileDrive::GetLogicalDriveFilename(folder);
    ASSERT_EQ(diskName, QStringLiteral("Physical Drive %1:").arg(number));

    // The Explorer's folder: three .bin files between two others, and one whose permissions the properties show.
    const QString tree = Work(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree));
    for (const char* name : {"a.txt", "b.bin", "c.bin", "d.txt", "e.bin"}) {
        QFile out(tree + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counting(32));
    }
    // Rows below the folder, more than the screen holds, so that the view can put the folder on its top row wherever
    // the temporary folder lies; they come after the folder and match the filter.
    for (int i = 0; i < 80; ++i) {
        QFile out(Work(QStringLiteral("z%1.bin").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    const QString opened = tree + QStringLiteral("/e.bin");
    ASSERT_TRUE(QFile::setPermissions(opened, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther));

    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const QString& at : {Work(QString()), twinFolder + QLatin1Char('/')}) {
        QFile file(at + QStringLiteral("a.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(64));
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin")}));
    fTwin.Start(twinFolder, {QStringLiteral("a.bin")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";
    TFormZyqEd* twin = fTwin.Window();

    // Ctrl+D: both lists with their devices and sizes, the privilege level, the restart unavailable to root.
    Keys(display, {QStringLiteral("ctrl+d")});
    const QString dialog = WaitForDialog(display, QStringLiteral("Open Drive"));
    ASSERT_FALSE(dialog.isEmpty()) << ProgramReport();
    ExpectDialogAlike(display, dialog, twin->ActionFileOpenDrive, QString(), QStringLiteral("drives-open-drive.png"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FormOpenDrive);
    EXPECT_EQ(FormOpenDrive->windowTitle(), QStringLiteral("Open Drive"));
    QTreeWidget* drives = FormOpenDrive->TreeDrives;
    ASSERT_EQ(drives->topLevelItemCount(), 2);
    EXPECT_EQ(drives->topLevelItem(0)->text(0), QStringLiteral("Logical Drives"));
    EXPECT_EQ(drives->topLevelItem(1)->text(0), QStringLiteral("Physical Drives"));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(drives->topLevelItem(i)->font(0).bold()) << i;
    struct statfs figures = {};
    ASSERT_EQ(0, ::statfs(QFile::encodeName(folder).constData(), &figures));
    const QString driveRow = folder + QStringLiteral(" (") + fMounted.Device() + QStringLiteral(") - ") +
                             R_GetFileSizeShortStr(qint64(figures.f_blocks) * qint64(figures.f_frsize));
    const QString diskRow = QStringLiteral("Physical Drive %1 (%2) - 4.00 MB").arg(number).arg(fDisk.Device());
    QTreeWidgetItem* driveItem = DriveRow(drives, driveRow);
    QTreeWidgetItem* diskItem = DriveRow(drives, diskRow);
    ASSERT_TRUE(driveItem) << "no row " << driveRow.toStdString();
    ASSERT_TRUE(diskItem) << "no row " << diskRow.toStdString();
    EXPECT_EQ(driveItem->parent(), drives->topLevelItem(0));
    EXPECT_EQ(diskItem->parent(), drives->topLevelItem(1));
    EXPECT_EQ(FormOpenDrive->LabelAdmin->text(), QStringLiteral("Privilege Level:"));
    EXPECT_EQ(FormOpenDrive->LabelAdminStatus->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(FormOpenDrive->ButtonRestart->text(), QStringLiteral("Restart as Administrator"));
    EXPECT_FALSE(FormOpenDrive->ButtonRestart->isEnabled());

    // The disk, found by typing its row's beginning, opened read-only.
    TypeText(display, QStringLiteral("Physical Drive %1 (").arg(number), 30);
    Keys(display, {QStringLiteral("alt+r")});
    Shot(display, QStringLiteral("drives-disk-chosen.png"));
    Keys(display, {QStringLiteral("Return")});
    FocusMain(display, QStringLiteral("Zyq Editor - ") + diskName);
    ASSERT_FALSE(HasFatalFailure());
    TwinOpensDrive(diskName);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(gEdit && gEdit->GetFile() && gEdit->GetFile()->IsReadOnly()) << "the twin's disk is not read-only";
    // A digit typed into the program's disk is refused: it opened read-only.
    Keys(display, {QStringLiteral("a")});
    fTwin.ExpectStatus([&] { return Shot(display, QStringLiteral("drives-disk-read-only.png")); },
                       QStringLiteral("File is read only."), true);
    ASSERT_FALSE(HasFatalFailure());

    // Its first 16 bytes, copied by Ctrl+C from the hex area: the bytes go to other programs as text, in the
    // document's character set.
    Keys(display, {QStringLiteral("ctrl+Home")});
    for (int i = 0; i < 16; ++i)
        Keys(display, {QStringLiteral("shift+Right")});
    Keys(display, {QStringLiteral("ctrl+c")});
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    ASSERT_TRUE(codec);
    const QString xxd = Tool(QStringLiteral("xxd"),
                             {QStringLiteral("-p"), QStringLiteral("-l"), QStringLiteral("16"), imagePath}, display);
    ASSERT_EQ(xxd, QString::fromLatin1(image.left(16).toHex()));
    QString copied;
    EXPECT_TRUE(WaitFor(
        [&] {
            copied = QString::fromLatin1(codec->fromUnicode(QString::fromUtf8(ClipboardBytes(display))).toHex());
            return copied == xxd;
        },
        kStepMs))
        << copied.toStdString() << " instead of " << xxd.toStdString();

    // Alt+Enter: the disk's device, sector size and counts; a loop device has no tracks or cylinders.
    Keys(display, {QStringLiteral("alt+Return")});
    const QString physical = WaitForDialog(display, QStringLiteral("Physical Drive Properties"));
    ASSERT_FALSE(physical.isEmpty()) << ProgramReport();
    ExpectDialogAlike(display, physical, twin->ActionEditPropertiesHidden, QStringLiteral("&OK"),
                      QStringLiteral("drives-physical-properties.png"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FormPropertiesPhysical);
    EXPECT_EQ(FormPropertiesPhysical->windowTitle(), QStringLiteral("Physical Drive Properties"));
    EXPECT_EQ(FormPropertiesPhysical->EditPhysicalDrive->text(), fDisk.Device());
    EXPECT_EQ(FormPropertiesPhysical->EditBytesPerSectorPhysical->text(), QStringLiteral("512"));
    EXPECT_EQ(FormPropertiesPhysical->EditTotalSectorsPhysical->text(), QStringLiteral("8,192"));
    EXPECT_EQ(FormPropertiesPhysical->EditTotalBytesPhysical->text(), QStringLiteral("4,194,304"));
    EXPECT_EQ(FormPropertiesPhysical->EditTotalBytesPhysicalShort->text(), QStringLiteral("4.00 MB"));
    for (QLabel* empty : {FormPropertiesPhysical->EditSectorsPerTrack, FormPropertiesPhysical->EditTotalTracks,
                          FormPropertiesPhysical->EditTracksPerCylinder, FormPropertiesPhysical->EditTotalCylinders})
        EXPECT_EQ(empty->text(), QString()) << empty->objectName().toStdString();
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(Closed(display, QStringLiteral("Physical Drive Properties")));
    Focus(display);

    // The mounted drive part full; Ctrl+D again comes with the disk accepted last chosen.
    {
        QFile fill(folder + QStringLiteral("/fill.bin"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        ASSERT_EQ(qint64(3 << 20), fill.write(QByteArray(3 << 20, 'f')));
        ASSERT_TRUE(fill.flush());
        ::fsync(fill.handle());
    }
    Keys(display, {QStringLiteral("ctrl+d")});
    const QString again = WaitForDialog(display, QStringLiteral("Open Drive"));
    ASSERT_FALSE(again.isEmpty()) << ProgramReport();
    ExpectDialogAlike(display, again, twin->ActionFileOpenDrive, QString(),
                      QStringLiteral("drives-open-drive-again.png"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(drives->currentItem());
    EXPECT_EQ(drives->currentItem()->text(0), diskRow);
    EXPECT_TRUE(FormOpenDrive->CheckOpenReadOnly->isChecked());

    // The mounted drive: its file system, block figures as stat reports them, the used share and its slice.
    TypeText(display, folder + QStringLiteral(" ("), 30);
    Keys(display, {QStringLiteral("Return")});
    FocusMain(display, QStringLiteral("Zyq Editor - ") + driveName);
    ASSERT_FALSE(HasFatalFailure());
    TwinOpensDrive(driveName);
    ASSERT_FALSE(HasFatalFailure());
    Keys(display, {QStringLiteral("alt+Return")});
    const QString logical = WaitForDialog(display, QStringLiteral("Drive Properties"));
    ASSERT_FALSE(logical.isEmpty()) << ProgramReport();
    ExpectDialogAlike(display, logical, twin->ActionEditPropertiesHidden, QStringLiteral("&OK"),
                      QStringLiteral("drives-logical-alike.png"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList stat =
        Tool(QStringLiteral("stat"),
             {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%s %S %b %f"), folder}, display)
            .split(QLatin1Char(' '));
    ASSERT_EQ(stat.size(), 4);
    const qint64 block = stat[0].toLongLong(), fragment = stat[1].toLongLong(), blocks = stat[2].toLongLong(),
                 free = stat[3].toLongLong();
    ASSERT_TRUE(FormPropertiesLogical);
    EXPECT_EQ(FormPropertiesLogical->windowTitle(), QStringLiteral("Drive Properties"));
    EXPECT_EQ(FormPropertiesLogical->EditFileSystem->text(), QStringLiteral("ext4"));
    EXPECT_EQ(FormPropertiesLogical->EditBytesPerCluster->text(), Commas(block));
    EXPECT_EQ(FormPropertiesLogical->EditBytesPerSectorLogical->text(), Commas(fragment));
    EXPECT_EQ(FormPropertiesLogical->EditTotalClusters->text(), Commas(blocks));
    EXPECT_EQ(FormPropertiesLogical->EditFreeClusters->text(), Commas(free));
    EXPECT_EQ(FormPropertiesLogical->EditTotalBytes->text(), Commas(block * blocks));
    EXPECT_EQ(FormPropertiesLogical->EditFreeBytes->text(), Commas(block * free));
    EXPECT_EQ(FormPropertiesLogical->EditUsedSpace->text(), Commas(block * (blocks - free)));
    const double share = double(blocks - free) / double(blocks);
    EXPECT_GT(share, 0.3);
    EXPECT_EQ(FormPropertiesLogical->EditPercentFull->text(),
              QString::number(int(std::floor(share * 100))) + QStringLiteral("% Full"));
    const QRect area = Geometry(display, logical);
    QPoint origin;
    const QImage shot = ShotUntil([&] { return Shot(display, QStringLiteral("drives-logical-properties.png")); },
                                  [&](const QImage& image) {
                                      origin = ChartOrigin(image, area);
                                      return origin.x() >= 0;
                                  });
    ASSERT_GE(origin.x(), 0) << "no disk chart in the dialog";
    const double angle = M_PI - share * M_PI; // the middle of the slice
    const QPoint inSlice =
        origin + QPoint(int(std::lround(75 + 37 * std::cos(angle))), int(std::lround(40 - 20 * std::sin(angle))));
    EXPECT_EQ(qRgb(254, 248, 0), shot.pixel(inSlice) | 0xFF000000) << inSlice.x() << "," << inSlice.y();
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(Closed(display, QStringLiteral("Drive Properties")));
    Focus(display);

    // View > Workspace Windows > Explorer brings the panel to the front of the tabs it shares with the workspace;
    // the folder typed into the top combo, then "*.bin" into "Filter:": the folder's children are its three .bin
    // files, so the third row below the folder is e.bin, and Enter opens it.
    ASSERT_TRUE(FormExplorer);
    Keys(display, {QStringLiteral("alt+v"), QStringLiteral("k"), QStringLiteral("e")});
    twin->ActionViewExplorer->trigger();
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return FormExplorer->isVisible(); }, kStepMs));
    ExpectShownAlike(display, FormExplorer->LabelFilter, QStringLiteral("drives-explorer.png"));
    ASSERT_FALSE(HasFatalFailure());
    ClickOnTwins(display, FormExplorer->ComboDir);
    Keys(display, {QStringLiteral("ctrl+a")});
    TypeText(display, tree, 30);
    Keys(display, {QStringLiteral("Return")});
    ClickOnTwins(display, FormExplorer->ComboFilter);
    Keys(display, {QStringLiteral("ctrl+a")});
    TypeText(display, QStringLiteral("*.bin"), 30);
    Keys(display, {QStringLiteral("Return")});
    // The program's panel shows the folder on top and below it its three .bin files, as the twin's does.
    FormExplorer->LoadDirectory(tree, true, true);
    FormExplorer->LoadFilter(QStringLiteral("*.bin"));
    QTreeView* twinTree = FormExplorer->TreeExplorer;
    const auto folderRow = [&] { return twinTree->visualRect(FormExplorer->GetModel()->index(tree)); };
    // A row not laid out yet has a rectangle of no height, whose top is 0 too.
    ASSERT_TRUE(ProgramTwin::WaitFor(
        [&] {
            return FormExplorer->GetModel()->rowCount(FormExplorer->GetModel()->index(tree)) == 3 &&
                   folderRow().height() > 0 && folderRow().top() == 0;
        },
        kStepMs))
        << "rows " << FormExplorer->GetModel()->rowCount(FormExplorer->GetModel()->index(tree)) << ", folder at "
        << folderRow().top() << ", " << folderRow().height() << " high, " << folderRow().width() << " wide; viewport "
        << twinTree->viewport()->height() << " high; scrolled " << twinTree->verticalScrollBar()->value() << " of "
        << twinTree->verticalScrollBar()->maximum();
    fTwin.ExpectDrawnAlike([&] { return Shot(display, QStringLiteral("drives-explorer-filtered.png")); },
                           twinTree->viewport(), QRect(0, 0, twinTree->viewport()->width(), 4 * folderRow().height()),
                           "the folder and its .bin files");
    ASSERT_FALSE(HasFatalFailure());
    // The list before the filter box in the panel's order of keys, on the folder the combo loaded.
    Keys(display, {QStringLiteral("shift+Tab"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                   QStringLiteral("Return")});
    FocusMain(display, QStringLiteral("Zyq Editor - ") + opened);
    ASSERT_FALSE(HasFatalFailure());

    // Alt+Enter on that disk file: its permission boxes as stat tells them.
    Keys(display, {QStringLiteral("alt+Return")});
    const QString properties = WaitForDialog(display, QStringLiteral("File Properties"));
    ASSERT_FALSE(properties.isEmpty()) << ProgramReport();
    ASSERT_GE(twin->MainDocumentOpen()->OpenFile(true, opened), 0);
    ExpectDialogAlike(display, properties, twin->ActionEditPropertiesHidden, QStringLiteral("&OK"),
                      QStringLiteral("drives-file-properties.png"));
    ASSERT_FALSE(HasFatalFailure());
    bool octal = false;
    const int mode =
        Tool(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%a"), opened}, display).toInt(&octal, 8);
    ASSERT_TRUE(octal);
    EXPECT_EQ(mode, 0754);
    ASSERT_TRUE(FormPropertiesFile);
    const QCheckBox* boxes[9] = {FormPropertiesFile->CheckOthersExecute, FormPropertiesFile->CheckOthersWrite,
                                 FormPropertiesFile->CheckOthersRead,    FormPropertiesFile->CheckGroupExecute,
                                 FormPropertiesFile->CheckGroupWrite,    FormPropertiesFile->CheckGroupRead,
                                 FormPropertiesFile->CheckUserExecute,   FormPropertiesFile->CheckUserWrite,
                                 FormPropertiesFile->CheckUserRead};
    for (int bit = 0; bit < 9; ++bit)
        EXPECT_EQ(boxes[bit]->isChecked(), (mode >> bit & 1) != 0) << boxes[bit]->objectName().toStdString();
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(Closed(display, QStringLiteral("File Properties")));

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
