#include "RTemplate.h"

#include "RSettingsStream.h"
#include "RStandardPaths.h"

namespace {

// The fields each version's record has beyond the ones before.
bool HasRepositoryFields(int version)
{
    return version > 62;
}

bool HasCheckIDBytes(int version)
{
    return version > 71;
}

} // namespace

int RTemplate::Read(FILE* file, int version)
{
    // A record read over an old one starts from the construction values.
    fName.clear();
    fFileMask.clear();
    fShowInMenu = 1;
    fFilename.clear();
    fRunOnLoad = 1;
    fShowEditorOnLoad = 0;
    fRepositoryID = 0;
    fCategory.clear();
    fIDBytes.clear();
    fCheckIDBytes = 1;
    bool ok = R_ReadString(&fName, file) && R_ReadString(&fFileMask, file) && R_ReadInt(&fShowInMenu, file) &&
              R_ReadString(&fFilename, file) && R_ReadInt(&fRunOnLoad, file) && R_ReadInt(&fShowEditorOnLoad, file);
    if (ok && HasRepositoryFields(version))
        ok = R_ReadInt(&fRepositoryID, file) && R_ReadString(&fCategory, file) && R_ReadString(&fIDBytes, file);
    if (ok && HasCheckIDBytes(version))
        ok = R_ReadInt(&fCheckIDBytes, file);
    return ok ? 0 : -1;
}

int RTemplate::Write(FILE* file, int version) const
{
    bool ok = R_WriteString(fName, file) && R_WriteString(fFileMask, file) && R_WriteInt(fShowInMenu, file) &&
              R_WriteString(fFilename, file) && R_WriteInt(fRunOnLoad, file) && R_WriteInt(fShowEditorOnLoad, file);
    if (ok && HasRepositoryFields(version))
        ok = R_WriteInt(fRepositoryID, file) && R_WriteString(fCategory, file) && R_WriteString(fIDBytes, file);
    if (ok && HasCheckIDBytes(version))
        ok = R_WriteInt(fCheckIDBytes, file);
    return ok ? 0 : -1;
}

RTemplate* RTemplate::Copy() const
{
    auto* copy = new RTemplate;
    copy->fName = fName;
    copy->fFileMask = fFileMask;
    copy->fShowInMenu = fShowInMenu;
    copy->fFilename = fFilename;
    copy->fRunOnLoad = fRunOnLoad;
    copy->fShowEditorOnLoad = fShowEditorOnLoad;
    copy->fRepositoryID = fRepositoryID;
    copy->fCategory = fCategory;
    copy->fIDBytes = fIDBytes;
    copy->fCheckIDBytes = fCheckIDBytes;
    return copy;
}

QString RTemplate::GetFullFilename() const
{
    QString name;
    return R_ExpandEnv(fFilename, &name) == 0 ? name : QString();
}
