#include "FormPropertiesPhysical.h"

#include "RDriveDialogFrame.h"
#include "RFileDrive.h"
#include "RPhysicalDriveInfo.h"
#include "RUtilCore.h"
#include "RUtilText.h"

#include <QPushButton>
#include <memory>

TFormPropertiesPhysical* FormPropertiesPhysical = nullptr;

namespace {

QString Positive(Rint64 value)
{
    return value > 0 ? R_GetFileSizeCommaStr(value) : QString();
}

} // namespace

TFormPropertiesPhysical::TFormPropertiesPhysical(QWidget* parent, Qt::WindowFlags flags)
    : TFormPropertiesBase(parent, flags)
{
    setupUi(this);
    fButtonOK = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&OK"), nullptr, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormPropertiesPhysical::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPropertiesPhysical::on_ActionHelp_triggered);
}

TFormPropertiesPhysical::~TFormPropertiesPhysical()
{
    if (FormPropertiesPhysical == this)
        FormPropertiesPhysical = nullptr;
}

void TFormPropertiesPhysical::UpdateProperties(RFile* file)
{
    fFile = file;
    fFilename = file->GetName();
    auto* drive = dynamic_cast<RFileDrive*>(file);
    std::unique_ptr<RPhysicalDriveInfo> info(drive ? RFileDrive::GetPhysicalDriveInfo(drive->GetDriveName(), drive)
                                                   : nullptr);
    if (info && !info->GetDevice().isEmpty())
        EditPhysicalDrive->setText(info->GetDevice());
    else if (fFilename.startsWith(QStringLiteral("Physical ")))
        EditPhysicalDrive->setText(fFilename.mid(9).chopped(1));
    else
        EditPhysicalDrive->setText(fFilename);
    EditBytesPerSectorPhysical->setText(info ? Positive(info->bytesPerSector) : QString());
    EditTotalSectorsPhysical->setText(info ? Positive(info->totalSectors) : QString());
    EditSectorsPerTrack->setText(info ? Positive(info->sectorsPerTrack) : QString());
    EditTotalTracks->setText(info ? Positive(info->totalTracks) : QString());
    EditTracksPerCylinder->setText(info ? Positive(info->tracksPerCylinder) : QString());
    EditTotalCylinders->setText(info ? Positive(info->totalCylinders) : QString());
    EditTotalBytesPhysical->setText(info ? Positive(info->totalBytes) : QString());
    EditTotalBytesPhysicalShort->setText(info && info->totalBytes > 0 ? R_GetFileSizeShortStr(info->totalBytes, 1)
                                                                      : QString());
}

void TFormPropertiesPhysical::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOK)
        accept();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered(false);
}
