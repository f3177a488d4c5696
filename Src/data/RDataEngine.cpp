#include "RDataEngine.h"

#include "RCache.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RList.h"
#include "RUtilFile.h"

#include <atomic>

namespace {

std::atomic<RModifiedColorLookup> gModifiedColorLookup{nullptr};

int ClassifyName(const QString& name)
{
    return RFileFactory::DetermineFileSource(name);
}

} // namespace

void R_InitDataEngine()
{
    if (!gFileList) {
        std::lock_guard<std::mutex> lock(R_FileListLock());
        gFileList = new RList;
        gFileList->Add(R_FileListPlaceholder());
    }
    if (!gCache)
        gCache = new RCache;
    R_ApplyDataEngineSettings();
    R_SetFileSourceHook(&ClassifyName);
}

void R_ApplyDataEngineSettings()
{
    if (gCache)
        gCache->CalculateMemLimit();
}

void R_ShutdownDataEngine()
{
    R_SetFileSourceHook(nullptr);
    delete gCache; // closes the swap file, which still needs the list
    gCache = nullptr;
    std::lock_guard<std::mutex> lock(R_FileListLock());
    delete gFileList;
    gFileList = nullptr;
}

void R_SetModifiedColorLookup(RModifiedColorLookup lookup)
{
    gModifiedColorLookup = lookup;
}

RTextColor R_GetModifiedColor()
{
    const RModifiedColorLookup lookup = gModifiedColorLookup.load();
    return lookup ? lookup() : RTextColor(gColorRed, gColorNone);
}
