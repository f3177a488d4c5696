#pragma once

#include <QApplication>
#include <QPalette>

// The application object. Its name and organisation form the per-user data locations.
class RApplication : public QApplication
{
    Q_OBJECT
public:
    RApplication(int& argc, char** argv);

    // Full path of the running program; tests may set another one.
    static QString GetApplicationFilePath();
    static void SetApplicationFilePathForTest(const QString& path);
    // True when "portable.dat" lies beside the program; computed once per program path.
    static bool IsPortable();
    // The palette the application had when it was created, before any theme changed it; the application object
    // captures it, tests that run without one set it. Main thread.
    static QPalette GetStartupPalette();
    static void SetStartupPalette(const QPalette& palette);
};
