#include "FormProjectOptions.h"

#include "FormProject.h"
#include "RSettingsStream.h"

namespace {

constexpr int kProjectOptionsAfter = 13014;

} // namespace

int TFormProjectOptions::ReadOptions(FILE* file, int version)
{
    if (version <= kProjectOptionsAfter)
        return 0;
    int values[5] = {};
    for (int& value : values) {
        if (!R_ReadInt(&value, file))
            return -1;
    }
    width = values[0];
    height = values[1];
    includeWorkspace = values[2];
    relativePaths = values[3];
    autoSave = values[4];
    return 0;
}

int TFormProjectOptions::WriteOptions(FILE* file, int)
{
    if (FormProject)
        FormProject->StoreOptions();
    for (int value : {width, height, includeWorkspace, relativePaths, autoSave}) {
        if (!R_WriteInt(value, file))
            return -1;
    }
    return 0;
}
