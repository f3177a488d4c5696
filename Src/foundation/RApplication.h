#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPoint>

class QSplashScreen;

// The application object. Its name and organisation form the per-user data locations. It keeps the platform's
// font and palette as they were at start, answers the version and portable-mode questions, and hands the
// desktop's requests to open a file to the main window. Main thread only.
class RApplication : public QApplication
{
    Q_OBJECT
public:
    // Takes one command-line word as if a second start had sent it ("-finder:" and a file name); the main window
    // installs it, since this layer knows no main window.
    using LoadFileHook = int (*)(const QString& text);

    static constexpr const char* kVersion = "17.0.1";

    RApplication(int& argc, char** argv);
    ~RApplication() override;

    // Full path of the running program; tests may set another one.
    static QString GetApplicationFilePath();
    static void SetApplicationFilePathForTest(const QString& path);
    // True when "portable.dat" lies beside the program; asked once per program path, so removing the file while
    // the program runs changes nothing.
    static bool IsPortable();
    // The palette the application had when it was created, before any theme changed it; the application object
    // captures it, tests that run without one set it.
    static QPalette GetStartupPalette();
    static void SetStartupPalette(const QPalette& palette);

    // Captures the application's current font as both default fonts and makes sure the editor's fallback
    // monospace family "Droid Sans Mono" resolves: from the program's own font files when they are there, else
    // to the system's DejaVu Sans Mono. Nothing is installed on the system and nothing is reported.
    void InstallFonts();
    // The default fonts captured by InstallFonts (0 the current style, 1 the old style); before it, the font the
    // platform gave the application.
    QFont GetDefaultFont(int old) const;

    // "v17.0.1 (64-bit)", with " Portable" in portable mode.
    static QString GetVersionStr();
    // The word size the program was built for: "(64-bit)" or "(32-bit)".
    static QString GetVersionBitStr();
    // The administrator test of the program is R_IsAdminUser; this platform has no other.
    static int IsAdmin() { return 0; }
    static int GetDefaultVerticalDPI() { return 96; }

    // A tab was dropped outside every window at this screen point; the main window opens a floating window there.
    void TearOffTab(const QPoint& point);

    // Installs (or, with null, removes) the receiver of file-open requests; requests that came before it are
    // handed to it now, in order.
    static void SetLoadFileHook(LoadFileHook hook);

signals:
    void tabTearOff(const QPoint& point);

public slots:
    // Hides and deletes the splash screen of FormSplash and clears it; nothing when there is none.
    void on_CloseSplash();

protected:
    // The desktop's file-open events become "-finder:" + file name for the load-file hook.
    bool event(QEvent* event) override;

private:
    QFont fDefaultFonts[2];
};

// The application object while it exists, else null.
extern RApplication* gApplication;
// The splash screen while it is shown, else null. Its class lives with the main window; this layer closes it.
extern QSplashScreen* FormSplash;
