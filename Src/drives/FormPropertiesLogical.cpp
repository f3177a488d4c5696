#include "FormPropertiesLogical.h"

#include "RColor.h"
#include "RDriveDialogFrame.h"
#include "RFileDrive.h"
#include "RLogicalDriveInfo.h"
#include "RUtilCore.h"
#include "RUtilDraw.h"
#include "RUtilText.h"

#include <QPainter>
#include <QPushButton>
#include <memory>

TFormPropertiesLogical* FormPropertiesLogical = nullptr;

namespace {

// Below this share the chart shows the empty drive's line instead of a slice.
constexpr float kSmallestSlice = 0.005f;

} // namespace

TFormPropertiesLogical::TFormPropertiesLogical(QWidget* parent, Qt::WindowFlags flags)
    : TFormPropertiesBase(parent, flags)
{
    setupUi(this);
    fButtonOK = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&OK"), nullptr, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormPropertiesLogical::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPropertiesLogical::on_ActionHelp_triggered);
    connect(PaintBoxLogical, &RPaintBox::paint, this, &TFormPropertiesLogical::on_PaintBoxLogical_paint);
}

TFormPropertiesLogical::~TFormPropertiesLogical()
{
    if (FormPropertiesLogical == this)
        FormPropertiesLogical = nullptr;
}

float TFormPropertiesLogical::UsedFraction(Rint64 usedBytes, Rint64 totalBytes)
{
    // A file system that reports no blocks (a pseudo file system, or one unmounted meanwhile) is not full.
    if (totalBytes <= 0)
        return 0;
    return static_cast<float>(static_cast<double>(usedBytes) / static_cast<double>(totalBytes));
}

int TFormPropertiesLogical::SliceSpan(float usedFraction)
{
    if (!(usedFraction > kSmallestSlice))
        return 0;
    return -static_cast<int>(usedFraction * 5760);
}

QString TFormPropertiesLogical::PercentFullText(float usedFraction)
{
    return QString::number(static_cast<int>(usedFraction * 100)) + tr("% Full");
}

void TFormPropertiesLogical::UpdateProperties(RFile* file)
{
    fFile = file;
    fFilename = file->GetName();
    auto* drive = dynamic_cast<RFileDrive*>(file);
    std::unique_ptr<RLogicalDriveInfo> info(drive ? RFileDrive::GetLogicalDriveInfo(drive->GetDriveName(), drive)
                                                  : nullptr);
    EditLogicalDrive->setText(fFilename);
    QLabel* const values[] = {
        EditFileSystem,      EditSerialNumber,   EditBytesPerSectorLogical, EditFreeSectors,     EditTotalSectors,
        EditBytesPerCluster, EditFreeClusters,   EditTotalClusters,         EditUsedSpace,       EditFreeBytes,
        EditTotalBytes,      EditUsedSpaceShort, EditFreeBytesShort,        EditTotalBytesShort, EditPercentFull};
    for (QLabel* label : values)
        label->clear();
    fUsedFraction = 0;
    if (info) {
        EditFileSystem->setText(info->GetFileSystem());
        if (info->serialNumber != 0)
            EditSerialNumber->setText(
                QString::asprintf("%04X-%04X", info->serialNumber >> 16, info->serialNumber & 0xFFFF));
        EditBytesPerSectorLogical->setText(R_GetFileSizeCommaStr(info->bytesPerSector));
        EditFreeSectors->setText(R_GetFileSizeCommaStr(info->freeSectors));
        EditTotalSectors->setText(R_GetFileSizeCommaStr(info->totalSectors));
        EditBytesPerCluster->setText(R_GetFileSizeCommaStr(info->bytesPerCluster));
        EditFreeClusters->setText(R_GetFileSizeCommaStr(info->freeClusters));
        EditTotalClusters->setText(R_GetFileSizeCommaStr(info->totalClusters));
        const Rint64 used = info->totalBytes - info->freeBytes;
        EditUsedSpace->setText(R_GetFileSizeCommaStr(used));
        EditFreeBytes->setText(R_GetFileSizeCommaStr(info->freeBytes));
        EditTotalBytes->setText(R_GetFileSizeCommaStr(info->totalBytes));
        EditUsedSpaceShort->setText(R_GetFileSizeShortStr(used, 1));
        EditFreeBytesShort->setText(R_GetFileSizeShortStr(info->freeBytes, 1));
        EditTotalBytesShort->setText(R_GetFileSizeShortStr(info->totalBytes, 1));
        fUsedFraction = UsedFraction(used, info->totalBytes);
        EditPercentFull->setText(PercentFullText(fUsedFraction));
    }
    PaintBoxLogical->update();
}

void TFormPropertiesLogical::on_PaintBoxLogical_paint(QWidget*, QPainter* painter)
{
    R_SetBrushColor(painter, R_MakeRColor(QColor(5, 5, 180)));
    painter->drawEllipse(QRect(QPoint(0, 6), QPoint(149, 85)));
    R_SetBrushColor(painter, R_MakeRColor(QColor(5, 5, 224)));
    painter->drawEllipse(QRect(QPoint(0, 0), QPoint(149, 79)));
    const int span = SliceSpan(fUsedFraction);
    if (span != 0) {
        const QPen pen = painter->pen();
        R_SetBrushColor(painter, R_MakeRColor(QColor(254, 248, 0)));
        painter->setPen(Qt::NoPen);
        painter->drawPie(QRectF(0.0, 0.0, 150.0, 80.0), 2880, span);
        painter->setPen(pen);
    } else {
        painter->drawLine(75, 40, 0, 40);
    }
    painter->setPen(Qt::SolidLine);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRect(QPoint(0, 0), QPoint(149, 79)));
}

void TFormPropertiesLogical::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOK)
        accept();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered(false);
}
