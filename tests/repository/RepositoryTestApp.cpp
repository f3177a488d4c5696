#include "RApplication.h"
#include "RDataEngine.h"
#include "RProgress.h"

// The transfers are members of the program's application object; this area's tests run on it, without the
// single-instance channel.
QApplication* ZyqMakeTestApplication(int& argc, char** argv)
{
    auto* app = new RApplication(argc, argv, false);
    RProgress::CreateProgress();
    R_InitDataEngine();
    return app;
}
