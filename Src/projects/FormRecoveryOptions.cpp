#include "FormRecoveryOptions.h"

#include "FormRecovery.h"
#include "RSettingsStream.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kOptionsFrom = 17011;

} // namespace

int TFormRecoveryOptions::ReadOptions(FILE* file, int version)
{
    if (version < kOptionsFrom)
        return 0;
    int size[2] = {};
    int count = 0;
    if (!R_ReadInt(&size[0], file) || !R_ReadInt(&size[1], file) || !R_ReadInt(&count, file))
        return -1;
    int widths[kColumns];
    std::copy(std::begin(columnWidths), std::end(columnWidths), widths);
    // A damaged count ends at the end of the file, never past it.
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!R_ReadInt(&value, file))
            return -1;
        if (i < kColumns)
            widths[i] = value;
    }
    width = size[0];
    height = size[1];
    std::copy(std::begin(widths), std::end(widths), columnWidths);
    return 0;
}

int TFormRecoveryOptions::WriteOptions(FILE* file, int)
{
    if (FormRecovery)
        FormRecovery->StoreOptions();
    if (!R_WriteInt(width, file) || !R_WriteInt(height, file) || !R_WriteInt(kColumns, file))
        return -1;
    return R_WriteInts(columnWidths, file) ? 0 : -1;
}
