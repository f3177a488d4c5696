#pragma once

// Makes the checksum built-ins of the language compute with RChecksum. Called once at start-up, before templates
// can run.
void R_InstallChecksumEngine();
