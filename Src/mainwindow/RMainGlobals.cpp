#include "RMainGlobals.h"

bool gStartup = true;
bool gShutdown = false;
bool gActive = true;
bool gCommandLineProcessed = false;
RStringList* gExtraParams = nullptr;
int gRestart = 0;
bool gResetAll = false;
bool gResetDocks = false;

RList* gProjectList = nullptr;
RProject* gProject = nullptr;
RTabWidget* gTabWidget = nullptr;
RTabWidgetStack* gTabWidgetStack = nullptr;
REditPage* gEditPage = nullptr;
RFile* gFile = nullptr;
RList* gToolBarList = nullptr;

TFormZyqEdWindow* FormZyqEdWindow = nullptr;
TFormZyqEd* FormZyqEd = nullptr;
