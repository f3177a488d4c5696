#include "FormOpenDrive.h"

TFormOpenDrive* FormOpenDrive = nullptr;
QString TFormOpenDrive::fSelectedDriveFilename;
bool TFormOpenDrive::fReadOnly = false;
std::function<TFormOpenDrive*(QWidget* parent)> TFormOpenDrive::fFactory;

TFormOpenDrive::~TFormOpenDrive()
{
    if (FormOpenDrive == this)
        FormOpenDrive = nullptr;
}
