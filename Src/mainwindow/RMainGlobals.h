#pragma once

// Process-wide state of the program's frame: the start-up flags, the window lists and the current tab group. All
// of it is touched on the main thread only.

class REditPage;
class RFile;
class RList;
class RStringList;
class RProject;
class RTabWidget;
class RTabWidgetStack;
class TFormZyqEd;
class TFormZyqEdWindow;

// True from program start until the main window's initialisation has run.
extern bool gStartup;
// The program is ending; no further command-line arguments are processed.
extern bool gShutdown;
// The application is the active one (true at start); forwarded arguments wait while it is not.
extern bool gActive;
// The command line has been run; without a window the last finished run then ends the program.
extern bool gCommandLineProcessed;
// Arguments forwarded by other starts of the program, oldest first, waiting until start-up has finished and the
// application is active; null when none wait. RCommandLine::RunQueued processes and deletes it.
extern RStringList* gExtraParams;
// The restart the termination carries out, set just before TerminateApplication runs: 0 none, else a code below.
extern int gRestart;
enum : int
{
    kRestartReset = 100,      // from the default configuration ("-resetall")
    kRestartKeepConfig = 101, // the configuration file is not written first (a settings import replaced it)
    kRestartPlain = 102,      // after a change that needs a new process
    kRestartAdmin = 103,      // with administrator rights
    kRestartAdminDrive = 104, // with administrator rights, straight into the Open Drive dialog
};
// "-resetall" and "-resetdocks" as the command line gave them while the window was built.
extern bool gResetAll;
extern bool gResetDocks;

// The open projects (the document windows are the document layer's gEditList).
extern RList* gProjectList;
// The current project, or null.
extern RProject* gProject;
// The current tab group and the stack that holds it; the main stack and its first group at start.
extern RTabWidget* gTabWidget;
extern RTabWidgetStack* gTabWidgetStack;
// The current tab page (a document or the start page) and the current document's file; changed only by
// TFormZyqEd::SelectFile. The current document itself is the document layer's gEdit.
extern REditPage* gEditPage;
extern RFile* gFile;
// The fifteen built-in toolbars (RToolBar*), in their fixed order.
extern RList* gToolBarList;

extern TFormZyqEdWindow* FormZyqEdWindow;
extern TFormZyqEd* FormZyqEd;
