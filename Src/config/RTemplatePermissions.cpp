#include "RTemplatePermissions.h"

#include "RSettingsStream.h"

int RTemplatePermissions::Write(FILE* file) const
{
    return R_WriteString(fFilename, file) && R_WriteInt(fPermissions, file) ? 0 : -1;
}

int RTemplatePermissions::Read(FILE* file)
{
    fFilename.clear();
    fPermissions = 0;
    return R_ReadString(&fFilename, file) && R_ReadInt(&fPermissions, file) ? 0 : -1;
}
