#pragma once

#include "RColor.h"

// Starts the file engine the way the main window and the tests do: the open-file list with the swap file's
// placeholder in slot 0, then gCache with the memory limit of the settings. Main thread; shutting down closes
// the swap file and frees both.
void R_InitDataEngine();
void R_ShutdownDataEngine();
// Applies the engine's settings again (the block cache's memory limit); whoever changes gSettings calls it
// afterwards. Main thread.
void R_ApplyDataEngineSettings();

// The theme's colour pair for modified bytes; the theme installs the look-up when it exists.
using RModifiedColorLookup = RTextColor (*)();
void R_SetModifiedColorLookup(RModifiedColorLookup lookup);
RTextColor R_GetModifiedColor();
