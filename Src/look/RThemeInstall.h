#pragma once

class RConfig;

// Points the lower layers' theme look-ups at gTheme: the file engine's modified-byte colours, the interpreter's
// message colours, the template style colours and the dark-theme question. Called once gTheme exists, before any
// worker thread starts.
void R_InstallThemeLookups();

// Makes gTheme the owner of the theme record and of the syntax-style list of old files in the configuration, and
// fills the step after the theme record: files up to 15024 switch to "Sunset Sky" or "Bright Sky", and every read
// installs the application palette. Main thread, before the configuration is read.
void R_RegisterThemeConfig(RConfig& config);
