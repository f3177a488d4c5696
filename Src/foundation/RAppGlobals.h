#pragma once

// Process-wide switches set from the command line by the main window.

// "-nowarnings": no message box is shown; errors set the exit code.
extern bool gSuppressErrors;
// "-noui": the program runs without its window.
extern bool gNoInterface;
// The exit code the process returns.
extern int gExitCode;
// A template or script run failed (or ended itself with a negative exit code); the command line's exit checks read it.
extern bool gErrorsOccurred;
// The program runs with administrator rights.
extern bool gIsAdminUser;
// "-debug[:N]": the trace level; 0 is off. Start-up and the input-method trace print only above 0.
extern int gDebug;
// The program has begun to end; runs ask for no further exit.
extern bool gShutdownStarted;
// "-safe" (any word that begins so, "-safemode" too): the start-up and shut-down scripts are not run.
extern bool gSafeMode;
// "-install" and "-uninstall": the desktop installation or removal was asked for.
extern bool gInstall;
extern bool gUninstall;
