#pragma once

// The program's disassembler (Capstone) installed as the factory for the object's life, the one before put back.

#include "RDisasm.h"

class ScopedRealDisasm
{
public:
    ScopedRealDisasm() : fSaved(R_GetDisasmProviderFactory()) { R_InstallDisasmEngine(); }
    ~ScopedRealDisasm() { R_SetDisasmProviderFactory(fSaved); }
    ScopedRealDisasm(const ScopedRealDisasm&) = delete;
    ScopedRealDisasm& operator=(const ScopedRealDisasm&) = delete;

private:
    RDisasmProviderFactory fSaved;
};
