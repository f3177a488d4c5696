#pragma once

// Installs the program's engines and registries before its window is built: the codecs, character sets and
// converters, the checksum, disassembly, find (with the project it searches), compare, histogram and operation engines,
// the small tools, the syntaxes (whose list is part of the configuration file), the syntax trees, symbol tables and the
// highlight thread, and the process source. Main thread, once, after the application object and its fonts.
void R_InstallEngines();
