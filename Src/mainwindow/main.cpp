#include "RApplication.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RConverterList.h"
#include "RDataEngine.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    RApplication app(argc, argv);
    // Before anything asks the codec registry for a name: it remembers its first answer.
    R_InitializeCustomCodecs();
    // Until the configuration store reads its list, the built-in sets.
    R_InitializeCharSets();
    R_InitializeConverters();
    // The file engine, with the block-cache limit of the settings (the configuration store applies it again
    // once it has read them).
    R_InitDataEngine();

    // The main window frame arrives with its own subsystem; until then an empty window.
    QMainWindow window;
    window.setWindowTitle("Zyq Editor");
    window.resize(1024, 768);
    window.show();
    const int result = app.exec();
    R_ShutdownDataEngine();
    return result;
}
