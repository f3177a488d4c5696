#include "RBeautifyLibrary.h"

#include <atomic>

namespace {

std::atomic<RBeautifyLibraryLoader> sLoader{nullptr};

} // namespace

void R_SetBeautifyLibraryLoader(RBeautifyLibraryLoader loader)
{
    sLoader.store(loader);
}

RBeautifyLibraryLoader R_GetBeautifyLibraryLoader()
{
    return sLoader.load();
}
