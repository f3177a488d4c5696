#include "RFunctionList.h"

#include "RCompile.h"
#include "RHashTable.h"

#include <atomic>
#include <mutex>

const RFunctionEntry gFunctionList[] = {
    {"DisableUndo", &RCompile::DisableUndo, 0, 1},
    {"DisplayFormatBinary", &RCompile::DisplayFormatBinary, 0, 0},
    {"DisplayFormatDecimal", &RCompile::DisplayFormatDecimal, 0, 0},
    {"DisplayFormatDecimalHex", &RCompile::DisplayFormatDecimalHex, 0, 0},
    {"DisplayFormatHex", &RCompile::DisplayFormatHex, 0, 0},
    {"DisplayFormatOctal", &RCompile::DisplayFormatOctal, 0, 0},
    {"EnableUndo", &RCompile::EnableUndo, 0, 1},
    {"Exit", &RCompile::Exit, 0, 0},
    {"FileCount", &RCompile::FileCount, 0, 1},
    {"FileSelect", &RCompile::FileSelect, 0, 1},
    {"FindOpenFile", &RCompile::FindOpenFile, 0, 1},
    {"FindOpenFileW", &RCompile::FindOpenFileW, 0, 1},
    {"GetDisplayFormat", &RCompile::GetDisplayFormat, 0, 0},
    {"GetFileNum", &RCompile::GetFileNum, 0, 1},
    {"GetUnoptimizedArraysCollapsible", &RCompile::GetUnoptimizedArraysCollapsible, 0, 1},
    {"InsertFile", &RCompile::InsertFile, 0, 1},
    {"IsUndoEnabled", &RCompile::IsUndoEnabled, 0, 0},
    {"OffsetClear", &RCompile::OffsetClear, 0, 1},
    {"OffsetGetLimitSize", &RCompile::OffsetGetLimitSize, 0, 0},
    {"OffsetGetStart", &RCompile::OffsetGetStart, 0, 0},
    {"OffsetSetLimitSize", &RCompile::OffsetSetLimitSize, 0, 1},
    {"OffsetSetStart", &RCompile::OffsetSetStart, 0, 1},
    {"SetDisplayFormat", &RCompile::SetDisplayFormat, 0, 0},
    {"SetUnoptimizedArraysCollapsible", &RCompile::SetUnoptimizedArraysCollapsible, 0, 1},
    {"Terminate", &RCompile::Terminate, 0, 1},
    {"BigEndian", &RCompile::BigEndian, 1, 0},
    {"BitfieldDisablePadding", &RCompile::BitfieldDisablePadding, 1, 0},
    {"BitfieldEnablePadding", &RCompile::BitfieldEnablePadding, 1, 0},
    {"BitfieldGetAutoCheckBox", &RCompile::BitfieldGetAutoCheckBox, 1, 0},
    {"BitfieldGetCurrentShift", &RCompile::BitfieldGetCurrentShift, 1, 0},
    {"BitfieldLeftToRight", &RCompile::BitfieldLeftToRight, 1, 0},
    {"BitfieldRightToLeft", &RCompile::BitfieldRightToLeft, 1, 0},
    {"BitfieldSetAutoCheckBox", &RCompile::BitfieldSetAutoCheckBox, 1, 0},
    {"ConvertBytesToDouble", &RCompile::ConvertBytesToDouble, 1, 1},
    {"ConvertBytesToFloat", &RCompile::ConvertBytesToFloat, 1, 1},
    {"ConvertBytesToHFloat", &RCompile::ConvertBytesToHFloat, 1, 1},
    {"ConvertDataToBytes", &RCompile::ConvertDataToBytes, 1, 1},
    {"DeleteBytes", &RCompile::DeleteBytes, 1, 1},
    {"FEof", &RCompile::FEof, 1, 1},
    {"FileSize", &RCompile::FileSize, 1, 1},
    {"FSeek", &RCompile::FSeek, 1, 1},
    {"FSkip", &RCompile::FSkip, 1, 1},
    {"FTell", &RCompile::FTell, 1, 1},
    {"InsertBytes", &RCompile::InsertBytes, 1, 1},
    {"IsBigEndian", &RCompile::IsBigEndian, 1, 0},
    {"IsBitfieldLeftToRight", &RCompile::IsBitfieldLeftToRight, 1, 0},
    {"IsBitfieldPaddingEnabled", &RCompile::IsBitfieldPaddingEnabled, 1, 0},
    {"IsLittleEndian", &RCompile::IsLittleEndian, 1, 0},
    {"LittleEndian", &RCompile::LittleEndian, 1, 0},
    {"OverwriteBytes", &RCompile::OverwriteBytes, 1, 1},
    {"ReadByte", &RCompile::ReadByte, 1, 1},
    {"ReadBytes", &RCompile::ReadBytes, 1, 1},
    {"ReadDouble", &RCompile::ReadDouble, 1, 1},
    {"ReadFloat", &RCompile::ReadFloat, 1, 1},
    {"ReadHFloat", &RCompile::ReadHFloat, 1, 1},
    {"ReadInt", &RCompile::ReadInt, 1, 1},
    {"ReadInt64", &RCompile::ReadInt64, 1, 1},
    {"ReadLine", &RCompile::ReadLine, 1, 1},
    {"ReadQuad", &RCompile::ReadInt64, 1, 1},
    {"ReadShort", &RCompile::ReadShort, 1, 1},
    {"ReadString", &RCompile::ReadString, 1, 1},
    {"ReadStringLength", &RCompile::ReadStringLength, 1, 1},
    {"ReadUByte", &RCompile::ReadUByte, 1, 1},
    {"ReadUInt", &RCompile::ReadUInt, 1, 1},
    {"ReadUInt64", &RCompile::ReadUInt64, 1, 1},
    {"ReadUQuad", &RCompile::ReadUInt64, 1, 1},
    {"ReadUShort", &RCompile::ReadUShort, 1, 1},
    {"ReadWLine", &RCompile::ReadWLine, 1, 1},
    {"ReadWString", &RCompile::ReadWString, 1, 1},
    {"ReadWStringLength", &RCompile::ReadWStringLength, 1, 1},
    {"WriteByte", &RCompile::WriteByte, 1, 1},
    {"WriteBytes", &RCompile::WriteBytes, 1, 1},
    {"WriteDouble", &RCompile::WriteDouble, 1, 1},
    {"WriteFloat", &RCompile::WriteFloat, 1, 1},
    {"WriteHFloat", &RCompile::WriteHFloat, 1, 1},
    {"WriteInt", &RCompile::WriteInt, 1, 1},
    {"WriteInt64", &RCompile::WriteInt64, 1, 1},
    {"WriteQuad", &RCompile::WriteInt64, 1, 1},
    {"WriteShort", &RCompile::WriteShort, 1, 1},
    {"WriteString", &RCompile::WriteString, 1, 1},
    {"WriteUByte", &RCompile::WriteUByte, 1, 1},
    {"WriteUInt", &RCompile::WriteUInt, 1, 1},
    {"WriteUInt64", &RCompile::WriteUInt64, 1, 1},
    {"WriteUQuad", &RCompile::WriteUInt64, 1, 1},
    {"WriteUShort", &RCompile::WriteUShort, 1, 1},
    {"WriteWString", &RCompile::WriteWString, 1, 1},
    {"SwapBytes", &RCompile::SwapBytes, 2, 1},
};
const int gFunctionCount = int(sizeof(gFunctionList) / sizeof(gFunctionList[0]));

namespace {
RHashTable* gFunctionTable = nullptr;
std::once_flag gFunctionTableOnce;
std::atomic<const RFunctionEntry* (*)(const char*)> gExtraFunctionLookup{nullptr};

void BuildFunctionTable()
{
    // The rows are static, so their names outlive the table's uncopied keys.
    static RHashTable table(128);
    for (int i = 0; i < gFunctionCount; ++i)
        table.Add(gFunctionList[i].name, const_cast<RFunctionEntry*>(&gFunctionList[i]), true);
    gFunctionTable = &table;
}
} // namespace

const RFunctionEntry* R_FindBaseFunction(const char* name)
{
    if (!name)
        return nullptr;
    std::call_once(gFunctionTableOnce, BuildFunctionTable);
    if (void* found = gFunctionTable->Find(name))
        return static_cast<const RFunctionEntry*>(found);
    if (const RFunctionEntry* (*lookup)(const char*) = gExtraFunctionLookup.load())
        return lookup(name);
    return nullptr;
}

void R_SetExtraFunctionLookup(const RFunctionEntry* (*lookup)(const char* name))
{
    gExtraFunctionLookup.store(lookup);
}
