#include "RFunctionList.h"

#include "RCompile.h"
#include "RHashTable.h"

#include <atomic>
#include <mutex>

const RFunctionEntry gFunctionList[] = {
    {"Exit", &RCompile::Exit, 0, 0},
    {"FileCount", &RCompile::FileCount, 0, 1},
    {"FileSelect", &RCompile::FileSelect, 0, 1},
    {"FindOpenFile", &RCompile::FindOpenFile, 0, 1},
    {"FindOpenFileW", &RCompile::FindOpenFileW, 0, 1},
    {"GetFileNum", &RCompile::GetFileNum, 0, 1},
    {"Terminate", &RCompile::Terminate, 0, 1},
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
