#pragma once

// Registers the EBCDIC 037 and CP437 codecs with Qt's codec registry, which owns them from then on. The registry
// remembers every name it has resolved, so this must run before the first look-up of any codec: right after the
// application object exists. Further calls do nothing. Main thread.
void R_InitializeCustomCodecs();
