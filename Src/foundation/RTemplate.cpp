#include "RTemplate.h"

#include "RStandardPaths.h"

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
