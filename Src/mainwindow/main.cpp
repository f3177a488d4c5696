#include "RApplication.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    RApplication app(argc, argv);

    // The main window frame arrives with its own subsystem; until then an empty window.
    QMainWindow window;
    window.setWindowTitle("Zyq Editor");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
