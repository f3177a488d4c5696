#pragma once

// Installs the find engine's hooks at start-up: the find built-ins' pass of the language and the maker of the
// documents' find threads.
void R_InstallFindEngine();
