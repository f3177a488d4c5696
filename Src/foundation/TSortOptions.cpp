#include "TSortOptions.h"

#include "RSettingsStream.h"

namespace {

constexpr int kLastVersionWithoutSortOptions = 17002;
constexpr int kLastVersionAlwaysAscending = 17011;

} // namespace

int TSortOptions::ReadOptions(FILE* file, int version)
{
    if (version <= kLastVersionWithoutSortOptions)
        return 0;
    TSortOptions read = *this;
    int* ints[15] = {&read.fDialogWidth,        &read.fDialogHeight,     &read.fAdvancedExpanded,
                     &read.fSortRange,          &read.fDescending,       &read.fBinaryRecords,
                     &read.fCaseSensitive,      &read.fRemoveDuplicates, &read.fRemoveEmptyLines,
                     &read.fIgnoreLeadingSpace, &read.fNumericSort,      &read.fUseColumn,
                     &read.fStartColumn,        &read.fUseDelimiter,     &read.fDelimiterType};
    for (int* value : ints) {
        if (!R_ReadInt(value, file))
            return -1;
    }
    if (!R_ReadString(&read.fCustomDelimiter, file) || !R_ReadInt(&read.fKeyField, file) ||
        !R_ReadInt(&read.fHandleQuotes, file) || !R_ReadString(&read.fRecordSize, file) ||
        !R_ReadInt(&read.fKeyType, file) || !R_ReadString(&read.fKeySize, file) ||
        !R_ReadString(&read.fKeyOffset, file))
        return -1;
    if (version <= kLastVersionAlwaysAscending)
        read.fDescending = 0;
    *this = read;
    return 0;
}

int TSortOptions::WriteOptions(FILE* file, int) const
{
    const int ints[15] = {fDialogWidth,   fDialogHeight,  fAdvancedExpanded, fSortRange,        fDescending,
                          fBinaryRecords, fCaseSensitive, fRemoveDuplicates, fRemoveEmptyLines, fIgnoreLeadingSpace,
                          fNumericSort,   fUseColumn,     fStartColumn,      fUseDelimiter,     fDelimiterType};
    if (!R_WriteInts(ints, file))
        return -1;
    const bool ok = R_WriteString(fCustomDelimiter, file) && R_WriteInt(fKeyField, file) &&
                    R_WriteInt(fHandleQuotes, file) && R_WriteString(fRecordSize, file) && R_WriteInt(fKeyType, file) &&
                    R_WriteString(fKeySize, file) && R_WriteString(fKeyOffset, file);
    return ok ? 0 : -1;
}
