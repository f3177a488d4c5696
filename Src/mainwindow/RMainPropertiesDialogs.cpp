#include "RMainPropertiesDialogs.h"

#include "FormPropertiesFile.h"
#include "FormPropertiesLogical.h"
#include "FormPropertiesPhysical.h"
#include "FormPropertiesProcess.h"
#include "RDriveDialogFrame.h"
#include "RFile.h"
#include "RMainWindowLink.h"

namespace {

template <class Dialog> Dialog* Allocate(Dialog*& dialog, RMainWindowLink* window)
{
    if (!dialog)
        dialog = new Dialog(window->GetFrameWindow(), RDriveDialogFrame::kWindowFlags);
    return dialog;
}

template <class Dialog> int Run(Dialog* dialog, RFile* file)
{
    dialog->UpdateProperties(file);
    return dialog->exec() == QDialog::Accepted ? 1 : 0;
}

} // namespace

int RMainPropertiesDialogs::ShowProperties(RFile* file, QWidget*)
{
    switch (file->GetSourceKind()) {
    case RFile::kDiskFile:
        return Run(Allocate(FormPropertiesFile, fWindow), file);
    case RFile::kLogicalDrive:
        return Run(Allocate(FormPropertiesLogical, fWindow), file);
    case RFile::kPhysicalDrive:
        return Run(Allocate(FormPropertiesPhysical, fWindow), file);
    case RFile::kProcess:
        return Run(Allocate(FormPropertiesProcess, fWindow), file);
    default:
        return 0;
    }
}
