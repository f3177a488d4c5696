#pragma once

class RConfig;

// Points the lower layers' theme look-ups at gTheme: the file engine's modified-byte colours, the interpreter's
// message colours, the template style colours and the dark-theme question. Called once gTheme exists, before any
// worker thread starts.
void R_InstallThemeLookups();
// Takes them away again: the lower layers answer as before any theme existed (no style colours, never dark). For
// code that installed them over a theme of its own that goes before the process ends; no worker thread may run.
void R_RemoveThemeLookups();

// Makes gTheme the owner of the theme record and of the syntax-style list of old files in the configuration, and
// fills the step after the theme record: files up to 15024 switch to "Sunset Sky" or "Bright Sky", and every read
// installs the application palette. Main thread, before the configuration is read.
void R_RegisterThemeConfig(RConfig& config);
