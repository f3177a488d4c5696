#include "DrivesDialogFixture.h"
#include "FormPropertiesLogical.h"
#include "FormPropertiesPhysical.h"
#include "HelpViewer.h"
#include "RDriveDialogFrame.h"
#include "RFileFactory.h"
#include "RUtilCore.h"
#include "RUtilText.h"
#include "TestFiles.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QRgb kEdge = qRgb(5, 5, 180);
const QRgb kTop = qRgb(5, 5, 224);
const QRgb kSlice = qRgb(254, 248, 0);

class DriveProperties : public DrivesDialogFixture
{
protected:
    void TearDown() override
    {
        fLogical.reset();
        fPhysical.reset();
        DrivesDialogFixture::TearDown();
    }
    TFormPropertiesLogical* Logical()
    {
        if (!fLogical)
            fLogical = std::make_unique<TFormPropertiesLogical>(nullptr, RDriveDialogFrame::kWindowFlags);
        return fLogical.get();
    }
    TFormPropertiesPhysical* Physical()
    {
        if (!fPhysical)
            fPhysical = std::make_unique<TFormPropertiesPhysical>(nullptr, RDriveDialogFrame::kWindowFlags);
        return fPhysical.get();
    }
    // The chart at a share, painted into an image the paint box's size.
    QImage Chart(float fraction)
    {
        Logical()->fUsedFraction = fraction;
        QImage image(153, 88, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Logical()->on_PaintBoxLogical_paint(Logical()->PaintBoxLogical, &painter);
        return image;
    }
    // The point half way out from the centre at a share of the full turn, clockwise on screen from the leftmost
    // point, where the slice starts.
    static QPoint AtShare(double share)
    {
        const double angle = M_PI - share * 2 * M_PI;
        return QPoint(int(std::lround(75 + 37 * std::cos(angle))), int(std::lround(40 - 20 * std::sin(angle))));
    }

    std::unique_ptr<TFormPropertiesLogical> fLogical;
    std::unique_ptr<TFormPropertiesPhysical> fPhysical;
};

TEST_F(DriveProperties, SliceTable)
{
    const struct
    {
        float fraction;
        const char* percent;
        int span;
    } cases[] = {
        {0.004f, "0% Full", 0},     {0.006f, "0% Full", -34}, {0.5f, "50% Full", -2880},
        {1.0f, "100% Full", -5760}, {0.0f, "0% Full", 0},     {0.999f, "99% Full", -5754},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(QString::fromLatin1(c.percent), TFormPropertiesLogical::PercentFullText(c.fraction));
        EXPECT_EQ(c.span, TFormPropertiesLogical::SliceSpan(c.fraction));
    }
    // No bytes at all: no share, and no division by zero.
    EXPECT_EQ(0.0f, TFormPropertiesLogical::UsedFraction(0, 0));
    EXPECT_EQ(0.0f, TFormPropertiesLogical::UsedFraction(-5, 0));
    EXPECT_EQ(0.25f, TFormPropertiesLogical::UsedFraction(1, 4));
}

TEST_F(DriveProperties, ChartPaintsEdgeTopAndSlice)
{
    for (const float fraction : {0.0f, 0.004f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(fraction);
        const QImage image = Chart(fraction);
        // The edge shows below the top ellipse, the top above its centre on the right.
        EXPECT_EQ(kEdge, image.pixel(75, 83));
        if (fraction < 1.0f) {
            EXPECT_EQ(kTop, image.pixel(40, 60));
        }
        if (fraction > 0.005f && fraction < 1.0f) {
            EXPECT_EQ(kSlice, image.pixel(AtShare(fraction / 2)));
            EXPECT_EQ(kTop, image.pixel(AtShare(fraction + (1 - fraction) / 2)));
        } else if (fraction >= 1.0f) {
            for (const QPoint p : {QPoint(40, 20), QPoint(110, 60), QPoint(75, 10), QPoint(75, 70)})
                EXPECT_EQ(kSlice, image.pixel(p)) << p.x() << "," << p.y();
        } else {
            // The empty drive's radius line, in the pen's colour, and no slice anywhere.
            EXPECT_NE(kTop, image.pixel(40, 40));
            EXPECT_EQ(kTop, image.pixel(40, 30));
            EXPECT_EQ(kTop, image.pixel(110, 40));
        }
        // Outside the disk nothing is painted.
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(2, 2));
    }
}

TEST_F(DriveProperties, LogicalDriveShowsTheFileSystemFigures)
{
    const QString device = MakeDevice(QStringLiteral("sda"), QByteArray(0x2000, 'd'));
    QDir().mkpath(fDir.Path(QStringLiteral("mnt")));
    const QString folder = fDir.Path(QStringLiteral("mnt"));
    fDir.Write(QStringLiteral("mtab"), QFile::encodeName(device) + " " + QFile::encodeName(folder) + " ext4 rw 0 0\n");
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Drive ") + folder + QLatin1Char(':'), 0, 1);
    ASSERT_NE(nullptr, drive);
    TFormPropertiesLogical* dialog = Logical();
    dialog->UpdateProperties(drive);
    // The folder's file system is in use meanwhile: the counts are checked against each other and the sizes
    // against statfs.
    const Figures f = StatFolder(folder);
    auto number = [&](const char* name) { return Text(dialog, name).remove(QLatin1Char(',')).toLongLong(); };
    EXPECT_EQ(QStringLiteral("Drive ") + folder + QLatin1Char(':'), Text(dialog, "EditLogicalDrive"));
    EXPECT_EQ(QStringLiteral("ext4"), Text(dialog, "EditFileSystem"));
    EXPECT_TRUE(Text(dialog, "EditSerialNumber").isEmpty());
    EXPECT_EQ(R_GetFileSizeCommaStr(f.block), Text(dialog, "EditBytesPerCluster"));
    EXPECT_EQ(R_GetFileSizeCommaStr(f.fragment), Text(dialog, "EditBytesPerSectorLogical"));
    const Rint64 total = number("EditTotalBytes");
    const Rint64 free = number("EditFreeBytes");
    EXPECT_NEAR(double(f.block * f.blocks), double(total), double(total) / 100);
    EXPECT_EQ(f.block * number("EditTotalClusters"), total);
    EXPECT_EQ(f.block * number("EditFreeClusters"), free);
    EXPECT_EQ(total / f.fragment, number("EditTotalSectors"));
    EXPECT_EQ(free / f.fragment, number("EditFreeSectors"));
    EXPECT_EQ(total - free, number("EditUsedSpace"));
    EXPECT_EQ(R_GetFileSizeShortStr(total, 1), Text(dialog, "EditTotalBytesShort"));
    EXPECT_EQ(R_GetFileSizeShortStr(total - free, 1), Text(dialog, "EditUsedSpaceShort"));
    EXPECT_EQ(QString::number(int(float(double(total - free) / double(total)) * 100)) + QStringLiteral("% Full"),
              Text(dialog, "EditPercentFull"));

    // Unmounted while open: no record, so no values and no share.
    fDir.Write(QStringLiteral("mtab"), QByteArray());
    dialog->UpdateProperties(drive);
    for (const char* name : {"EditFileSystem", "EditBytesPerCluster", "EditTotalClusters", "EditTotalBytes",
                             "EditUsedSpace", "EditFreeBytes", "EditTotalBytesShort", "EditPercentFull"})
        EXPECT_TRUE(Text(dialog, name).isEmpty()) << name;
    EXPECT_EQ(0.0f, dialog->fUsedFraction);
    EXPECT_EQ(QStringLiteral("Drive ") + folder + QLatin1Char(':'), Text(dialog, "EditLogicalDrive"));
}

TEST_F(DriveProperties, PhysicalDriveValuesAndTheEmptyFields)
{
    // A sparse image standing in for a 500 GB disk.
    const QString big = fDir.Path(QStringLiteral("dev/sda"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(500107862016LL));
    }
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"), 0, 1);
    ASSERT_NE(nullptr, drive);
    TFormPropertiesPhysical* dialog = Physical();
    dialog->UpdateProperties(drive);
    EXPECT_EQ(big, Text(dialog, "EditPhysicalDrive"));
    EXPECT_EQ(QStringLiteral("512"), Text(dialog, "EditBytesPerSectorPhysical"));
    EXPECT_EQ(QStringLiteral("976,773,168"), Text(dialog, "EditTotalSectorsPhysical"));
    EXPECT_EQ(QStringLiteral("500,107,862,016"), Text(dialog, "EditTotalBytesPhysical"));
    EXPECT_TRUE(Text(dialog, "EditTotalBytesPhysicalShort").endsWith(QStringLiteral(" GB")));
    const char* const geometry[] = {"EditSectorsPerTrack", "EditTotalTracks", "EditTracksPerCylinder",
                                    "EditTotalCylinders"};
    for (const char* name : geometry)
        EXPECT_TRUE(Text(dialog, name).isEmpty()) << name;

    // A drive without a record: its name, and every value emptied.
    std::unique_ptr<RFile> missing(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
    missing->SetName(QStringLiteral("Physical Drive 3:"));
    dialog->UpdateProperties(missing.get());
    EXPECT_EQ(QStringLiteral("Drive 3"), Text(dialog, "EditPhysicalDrive"));
    for (const char* name : {"EditBytesPerSectorPhysical", "EditTotalSectorsPhysical", "EditTotalBytesPhysical",
                             "EditTotalBytesPhysicalShort"})
        EXPECT_TRUE(Text(dialog, name).isEmpty()) << name;
    missing->SetName(QStringLiteral("Elsewhere"));
    dialog->UpdateProperties(missing.get());
    EXPECT_EQ(QStringLiteral("Elsewhere"), Text(dialog, "EditPhysicalDrive"));
}

TEST_F(DriveProperties, ASmallDiskAndOneNotAMultipleOfTheSector)
{
    const struct
    {
        int size;
        const char* sectors;
        const char* bytes;
        const char* shortText;
    } cases[] = {{512, "1", "512", ""}, {0x1400, "10", "5,120", "5.00 kB"}, {0x1400 + 100, "10", "5,220", "5.10 kB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        MakeDevice(QStringLiteral("sdb"), QByteArray(c.size, 'p'));
        std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
        const int opened = file->Open(QStringLiteral("Physical Drive 1:"), 1);
        Physical()->UpdateProperties(file.get());
        EXPECT_EQ(QString::fromLatin1(c.bytes), Text(Physical(), "EditTotalBytesPhysical")) << opened;
        EXPECT_EQ(QString::fromLatin1(c.sectors), Text(Physical(), "EditTotalSectorsPhysical"));
        EXPECT_EQ(QString::fromLatin1(c.shortText), Text(Physical(), "EditTotalBytesPhysicalShort"));
    }
}

TEST_F(DriveProperties, FrameButtonsFocusAndHelp)
{
    HelpViewer viewer;
    QDialog* const dialogs[] = {Logical(), Physical()};
    QPushButton* const oks[] = {Logical()->fButtonOK, Physical()->fButtonOK};
    const QString titles[] = {QStringLiteral("Drive Properties"), QStringLiteral("Physical Drive Properties")};
    for (int i = 0; i < 2; ++i) {
        QDialog* dialog = dialogs[i];
        EXPECT_EQ(titles[i], dialog->windowTitle());
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("ButtonBox"));
        EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral("&OK"), QStringLiteral("&Help")}));
        EXPECT_TRUE(oks[i]->isDefault());
        dialog->show();
        EXPECT_EQ(oks[i], dialog->focusWidget());
        emit box->accepted();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QAction*>(QStringLiteral("ActionHelp"))->trigger();
        oks[i]->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(QDialog::Accepted, dialog->result());
    }
    EXPECT_EQ(viewer.Commands(2), (QStringList{HelpViewer::Topic("Properties"), HelpViewer::Topic("Properties")}));
}

} // namespace
