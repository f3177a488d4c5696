#include "FormPropertiesFile.h"

#include "RDriveDialogFrame.h"
#include "RFile.h"
#include "RFileIO.h"
#include "RMessages.h"
#include "RUtilCore.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QFile>
#include <QPushButton>

TFormPropertiesFile* FormPropertiesFile = nullptr;

namespace {

constexpr mode_t kPermissionBits = 0777;

struct PermissionBox
{
    QCheckBox* Ui_FormPropertiesFile::*box;
    mode_t bit;
};

constexpr PermissionBox kPermissionBoxes[] = {
    {&Ui_FormPropertiesFile::CheckUserRead, S_IRUSR},     {&Ui_FormPropertiesFile::CheckUserWrite, S_IWUSR},
    {&Ui_FormPropertiesFile::CheckUserExecute, S_IXUSR},  {&Ui_FormPropertiesFile::CheckGroupRead, S_IRGRP},
    {&Ui_FormPropertiesFile::CheckGroupWrite, S_IWGRP},   {&Ui_FormPropertiesFile::CheckGroupExecute, S_IXGRP},
    {&Ui_FormPropertiesFile::CheckOthersRead, S_IROTH},   {&Ui_FormPropertiesFile::CheckOthersWrite, S_IWOTH},
    {&Ui_FormPropertiesFile::CheckOthersExecute, S_IXOTH}};

bool StatFile(const QString& name, struct stat* info)
{
    return R_GetFileIO()->Stat(name.toUtf8().constData(), info) == 0;
}

} // namespace

TFormPropertiesFile::TFormPropertiesFile(QWidget* parent, Qt::WindowFlags flags) : TFormPropertiesBase(parent, flags)
{
    setupUi(this);
    fButtonOK = RDriveDialogFrame::Setup(this, ActionHelp, ButtonBox, tr("&OK"), &fButtonCancel, &fButtonHelp);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormPropertiesFile::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormPropertiesFile::on_ActionHelp_triggered);
}

TFormPropertiesFile::~TFormPropertiesFile()
{
    if (FormPropertiesFile == this)
        FormPropertiesFile = nullptr;
}

void TFormPropertiesFile::UpdateProperties(RFile* file)
{
    fFile = file;
    fFilename = file->GetName();
    for (QLabel* label : {EditFile, EditLocation, EditSize, EditSizeShort, EditCreated, EditModified, EditAccessed})
        label->clear();
    for (QCheckBox* box : {CheckReadOnly, CheckHidden, CheckArchive, CheckSystem}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    EditFile->setText(R_GetBaseName(fFilename, 0));
    if (!file->IsNew()) {
        EditLocation->setText(R_GetPathName(fFilename, true));
        const Rint64 size = file->GetSize();
        EditSize->setText(R_GetFileSizeCommaStr(size) + QLatin1Char(' ') +
                          QString::asprintf("[%llXh] bytes", static_cast<unsigned long long>(size)));
        EditSizeShort->setText(R_GetFileSizeShortStr(size, 1));
        if (file->HasValidHandle()) {
            const QString format = QStringLiteral("dddd, MMMM d, yyyy h:mm:ss AP");
            EditCreated->setText(file->GetCreateTimeLocalString(format));
            EditModified->setText(file->GetWriteTimeLocalString(format));
            EditAccessed->setText(file->GetAccessTimeLocalString(QStringLiteral("dddd, MMMM d, yyyy")));
        }
        StackAttributes->setCurrentIndex(1);
        struct stat info = {};
        if (StatFile(fFilename, &info)) {
            for (const PermissionBox& entry : kPermissionBoxes)
                (this->*entry.box)->setChecked((info.st_mode & entry.bit) != 0);
        }
    }
    adjustSize();
}

void TFormPropertiesFile::Perform()
{
    StackAttributes->setCurrentIndex(1);
    struct stat info = {};
    if (fFile && !fFile->IsNew() && StatFile(fFile->GetName(), &info)) {
        mode_t wanted = 0;
        for (const PermissionBox& entry : kPermissionBoxes) {
            if ((this->*entry.box)->isChecked())
                wanted |= entry.bit;
        }
        // Set-user-ID, set-group-ID and sticky stay as they are: the dialog neither shows nor sets them.
        if (wanted != (info.st_mode & kPermissionBits) &&
            R_GetFileIO()->Chmod(fFile->GetName().toUtf8().constData(),
                                 (info.st_mode & ~kPermissionBits & 07777) | wanted) != 0)
            R_ShowError(tr("Could not change the file attributes for file '") + fFilename +
                        tr("'. The may not have permission to modify this file or the file may be on a "
                           "non-writable media such as a CD."));
    }
    accept();
}

void TFormPropertiesFile::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fButtonOK)
        Perform();
    else if (button == fButtonCancel)
        reject();
    else if (button == fButtonHelp)
        on_ActionHelp_triggered(false);
}
