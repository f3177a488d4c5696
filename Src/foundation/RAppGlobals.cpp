#include "RAppGlobals.h"

bool gSuppressErrors = false;
int gExitCode = 0;
bool gIsAdminUser = false;
