#include "RApplication.h"
#include "RCharSetList.h"
#include "RChecksumEngine.h"
#include "RCodecs.h"
#include "RConfig.h"
#include "RConfigStartup.h"
#include "RConverterList.h"
#include "RDataEngine.h"
#include "RStyleUnix.h"
#include "RTheme.h"
#include "RThemeInstall.h"

#include <QMainWindow>
#include <cstdlib>
#include <cstring>

// The level of a "-debug" argument: the number from its eighth character on, at least 1; 0 without one.
static int DebugLevel(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-debug", 6) != 0)
            continue;
        const int level = std::strlen(argv[i]) > 7 ? std::atoi(argv[i] + 7) : 0;
        return level > 0 ? level : 1;
    }
    return 0;
}

int main(int argc, char* argv[])
{
    RApplication app(argc, argv);
    // Before anything asks the codec registry for a name: it remembers its first answer.
    R_InitializeCustomCodecs();
    // Until the configuration store reads its list, the built-in sets.
    R_InitializeCharSets();
    R_InitializeConverters();
    // The checksum built-ins compute through the tools' engine.
    R_InstallChecksumEngine();
    // The user's settings and lists replace the built-in ones; a cancelled newer-version question ends here.
    CreateConfig();
    // The theme exists before anything is painted; the configuration fills it.
    RTheme theme;
    gTheme = &theme;
    R_InstallThemeLookups();
    R_RegisterThemeConfig(*gConfig);
    bool cancelled = false;
    ReadConfig(cancelled);
    if (cancelled) {
        gTheme = nullptr;
        return 0;
    }
    // The file engine, with the block-cache limit of the settings just read.
    R_InitDataEngine();
    // The themed style sits only over the desktop styles it was made for; any other style stays.
    RStyleUnix::Install(DebugLevel(argc, argv));

    // The main window frame arrives with its own subsystem; until then an empty window.
    QMainWindow window;
    window.setWindowTitle("Zyq Editor");
    window.resize(1024, 768);
    window.show();
    const int result = app.exec();
    gConfig->Write();
    R_ShutdownDataEngine();
    gTheme = nullptr;
    return result;
}
