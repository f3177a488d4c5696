#include "FormOptionsOptions.h"

#include "FormOptions.h"
#include "RSettingsStream.h"

namespace {

// Version gates of the block.
constexpr int kLayoutFrom = 70;
constexpr int kColumnsFrom = 87;
// Before this the Reset column was narrower; older widths would leave it too wide.
constexpr int kResetColumnFrom = 15011;
constexpr int kOldResetColumnWidth = 60;

} // namespace

int TFormOptionsOptions::ReadOptions(FILE* file, int version)
{
    if (version < kLayoutFrom)
        return 0;
    bool ok = R_ReadInt(&fWidth, file) && R_ReadInt(&fHeight, file);
    ok = ok && R_ReadInts(fSplitterWidths, file);
    if (version >= kColumnsFrom) {
        ok = ok && R_ReadInts(fColumnWidths, file);
        if (version < kResetColumnFrom)
            fColumnWidths[4] = kOldResetColumnWidth;
    }
    return ok ? 0 : -1;
}

int TFormOptionsOptions::WriteOptions(FILE* file, int version)
{
    (void)version;
    if (FormOptions && this == &TFormOptions::fOptions)
        FormOptions->StoreOptions();
    bool ok = R_WriteInt(fWidth, file) && R_WriteInt(fHeight, file);
    for (const int width : fSplitterWidths)
        ok = ok && R_WriteInt(width, file);
    for (const int width : fColumnWidths)
        ok = ok && R_WriteInt(width, file);
    return ok ? 0 : -1;
}
