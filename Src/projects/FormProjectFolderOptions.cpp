#include "FormProjectFolderOptions.h"

#include "FormProjectFolder.h"
#include "RSettingsStream.h"

namespace {

constexpr int kFolderOptionsAfter = 13012;

} // namespace

TFormProjectFolderOptions::TFormProjectFolderOptions()
    : directories(std::make_unique<RHistoryList>(kHistorySize)), filters(std::make_unique<RHistoryList>(kHistorySize))
{
}

int TFormProjectFolderOptions::ReadOptions(FILE* file, int version)
{
    if (version <= kFolderOptionsAfter)
        return 0;
    int size[2] = {};
    if (!R_ReadInt(&size[0], file) || !R_ReadInt(&size[1], file))
        return -1;
    width = size[0];
    height = size[1];
    if (directories->ReadBounded(file) < 0 || filters->ReadBounded(file) < 0)
        return -1;
    int subFolders = 1;
    if (!R_ReadInt(&subFolders, file))
        return -1;
    includeSubFolders = subFolders;
    return 0;
}

int TFormProjectFolderOptions::WriteOptions(FILE* file, int)
{
    if (FormProjectFolder)
        FormProjectFolder->StoreOptions();
    if (!R_WriteInt(width, file) || !R_WriteInt(height, file))
        return -1;
    if (directories->Write(file) < 0 || filters->Write(file) < 0)
        return -1;
    return R_WriteInt(includeSubFolders, file) ? 0 : -1;
}
