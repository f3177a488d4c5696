#include "FormOpenDrive.h"

#include "RAppGlobals.h"
#include "RConfig.h"
#include "RConfigSections.h"
#include "RDriveDialogFrame.h"
#include "RFileDrive.h"
#include "RHelp.h"
#include "RList.h"
#include "RLogicalDriveInfo.h"
#include "RMessages.h"
#include "RPhysicalDriveInfo.h"
#include "RSettingsStream.h"
#include "RUtilText.h"

#include <QHeaderView>
#include <QPushButton>

TFormOpenDrive* FormOpenDrive = nullptr;
QString TFormOpenDrive::fSelectedDriveFilename;
int TFormOpenDrive::fReadOnly = 0;

namespace {

// Files before this version hold three integers instead of the drive's name.
constexpr int kNamedDriveVersion = 15;

QString SizeSuffix(Rint64 size)
{
    return size > 0 ? QStringLiteral(" - ") + R_GetFileSizeShortStr(size, 0) : QString();
}

} // namespace

TFormOpenDrive::TFormOpenDrive(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    fButtonOpen = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&Open"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormOpenDrive::on_ButtonBox_clicked);
    connect(TreeDrives, &QTreeWidget::itemActivated, this, &TFormOpenDrive::on_TreeDrives_itemActivated);
    connect(ButtonRestart, &QPushButton::clicked, this, &TFormOpenDrive::on_ButtonRestart_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormOpenDrive::on_ActionHelp_triggered);
    LabelAdminStatus->setText(gIsAdminUser ? tr("Administrator") : tr("Standard User"));
    ButtonRestart->setEnabled(!gIsAdminUser);
}

TFormOpenDrive::~TFormOpenDrive()
{
    if (FormOpenDrive == this)
        FormOpenDrive = nullptr;
}

void TFormOpenDrive::AddNote(QTreeWidgetItem* group)
{
    auto* item = new QTreeWidgetItem(group);
    item->setText(0, kNoneAvailable);
    item->setData(0, Qt::UserRole, QString());
    QFont font = TreeDrives->font();
    font.setWeight(QFont::Normal);
    font.setItalic(true);
    item->setFont(0, font);
}

void TFormOpenDrive::AddDrive(QTreeWidgetItem* group, const QString& text, const QString& name)
{
    auto* item = new QTreeWidgetItem(group);
    item->setText(0, text);
    item->setIcon(0, QIcon(QStringLiteral(":/Icons/resources/drive_16.png")));
    item->setData(0, Qt::UserRole, name);
    if (name == fSelectedDriveFilename)
        TreeDrives->setCurrentItem(item);
}

void TFormOpenDrive::Setup()
{
    TreeDrives->header()->setStretchLastSection(true);
    TreeDrives->header()->hide();
    TreeDrives->setRootIsDecorated(false);
    fRestart = 0;
    TreeDrives->clear();
    QFont bold = TreeDrives->font();
    bold.setWeight(QFont::Bold);
    QTreeWidgetItem* groups[2];
    const QString titles[2] = {tr("Logical Drives"), tr("Physical Drives")};
    for (int i = 0; i < 2; ++i) {
        groups[i] = new QTreeWidgetItem(TreeDrives);
        groups[i]->setText(0, titles[i]);
        groups[i]->setFont(0, bold);
        groups[i]->setData(0, Qt::UserRole, kHeader);
    }

    RList* logical = RFileDrive::ScanForLogicalDrives();
    const int logicalCount = logical ? logical->GetCount() : 0;
    for (int i = 0; i < logicalCount; ++i) {
        const auto* info = static_cast<const RLogicalDriveInfo*>(logical->Get(i));
        AddDrive(groups[0],
                 info->GetName() + QStringLiteral(" (") + info->GetDevice() + QLatin1Char(')') +
                     SizeSuffix(info->totalBytes),
                 RFileDrive::GetLogicalDriveFilename(info->GetName()));
    }
    if (logicalCount == 0)
        AddNote(groups[0]);

    RList* physical = RFileDrive::ScanForPhysicalDrives();
    const int physicalCount = physical ? physical->GetCount() : 0;
    for (int i = 0; i < physicalCount; ++i) {
        const auto* info = static_cast<const RPhysicalDriveInfo*>(physical->Get(i));
        const QString number = QString::number(info->number);
        QString text = QStringLiteral("Physical Drive ") + number;
        if (!info->GetDevice().isEmpty())
            text += QStringLiteral(" (") + info->GetDevice() + QLatin1Char(')');
        AddDrive(groups[1], text + SizeSuffix(info->totalBytes), RFileDrive::GetPhysicalDriveFilename(number));
    }
    if (physicalCount == 0)
        AddNote(groups[1]);

    RFileDrive::DeleteLogicalDriveList(logical);
    RFileDrive::DeletePhysicalDriveList(physical);
    groups[0]->setExpanded(true);
    groups[1]->setExpanded(true);
    if (fReadOnly)
        CheckOpenReadOnly->setChecked(true);
    // The keys go to the list first, as its place in the tab order says.
    TreeDrives->setFocus();
}

void TFormOpenDrive::OpenDrive()
{
    QTreeWidgetItem* item = TreeDrives->currentItem();
    const QString name = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (!name.isEmpty() && name != kHeader) {
        fSelectedDriveFilename = name;
        fReadOnly = CheckOpenReadOnly->isChecked() ? 1 : 0;
        accept();
        return;
    }
    R_ShowError(tr("Please select a valid drive."));
}

void TFormOpenDrive::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOpen)
        OpenDrive();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        RHelp::ShowTopic("EditingDrives", nullptr);
}

void TFormOpenDrive::on_TreeDrives_itemActivated(QTreeWidgetItem*, int)
{
    // The current item, as Open takes it; a group or the note does nothing here.
    QTreeWidgetItem* item = TreeDrives->currentItem();
    const QString name = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (!name.isEmpty() && name != kHeader)
        OpenDrive();
}

void TFormOpenDrive::on_ButtonRestart_clicked(bool)
{
    fRestart = 1;
    reject();
}

void TFormOpenDrive::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("EditingDrives", nullptr);
}

int TFormOpenDrive::ReadOptions(FILE* file, int version)
{
    if (version < kNamedDriveVersion) {
        int values[3] = {};
        if (!R_ReadInts(values, file))
            return -1;
        fSelectedDriveFilename.clear();
        fReadOnly = values[2] ? 1 : 0;
        return 0;
    }
    QString name;
    int readOnly = 0;
    if (!R_ReadString(&name, file) || !R_ReadInt(&readOnly, file))
        return -1;
    fSelectedDriveFilename = name;
    fReadOnly = readOnly ? 1 : 0;
    return 0;
}

int TFormOpenDrive::WriteOptions(FILE* file, int)
{
    return R_WriteString(fSelectedDriveFilename, file) && R_WriteInt(fReadOnly, file) ? 0 : -1;
}

void TFormOpenDrive::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormOpenDrive, {&TFormOpenDrive::ReadOptions, &TFormOpenDrive::WriteOptions});
}
