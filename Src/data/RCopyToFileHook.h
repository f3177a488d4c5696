#pragma once

#include "RTypes.h"

class RFile;

// Called with the source and byte count of every RFile::CopyToFile that copies something; null (the default) for
// none. Lets tests see which path a command took for a large block.
using RCopyToFileHook = void (*)(const RFile* source, Rint64 count);
void R_SetCopyToFileHook(RCopyToFileHook hook);
