#include "RAppGlobals.h"

bool gSuppressErrors = false;
bool gNoInterface = false;
int gExitCode = 0;
bool gErrorsOccurred = false;
bool gIsAdminUser = false;
int gDebug = 0;
bool gSafeMode = false;
bool gShutdownStarted = false;
bool gInstall = false;
bool gUninstall = false;
