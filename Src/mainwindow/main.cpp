#include "FormInstall.h"
#include "FormSplash.h"
#include "FormWindowList.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RCommandLineSyntax.h"
#include "RConfig.h"
#include "RDataEngine.h"
#include "RHelp.h"
#include "RInstallEngines.h"
#include "RInstanceHandOver.h"
#include "RMainGlobals.h"
#include "RProcess.h"
#include "RProgress.h"
#include "RSaveJournal.h"
#include "RStandardPaths.h"
#include "RStartupFlags.h"
#include "RStyleUnix.h"
#include "RTheme.h"
#include "RThemedIconPlugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace {

// One line of the start-up trace on stdout; only with a debug level.
void Trace(const char* format, ...)
{
    if (!gDebug)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// "-noui" cannot start on a window system that is not there: run on the offscreen platform instead, unless the
// caller chose a platform.
void ChooseHeadlessPlatform(bool noInterface)
{
    if (noInterface && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The output echoed to standard output may go to a reader that stops early (| head): a closed pipe then only
    // ends the echo, not the run.
    if (noInterface)
        std::signal(SIGPIPE, SIG_IGN);
}

// A run that returns from main goes through the leak check at exit: the toolkit's pool threads are gone first.
int EndOfRun()
{
    R_EndPooledThreads();
    return gExitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before anything else: no window, no configuration and no word to a running instance.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const QString answer = RCommandLineSyntax::TerminalAnswer(arguments);
        if (!answer.isEmpty()) {
            const QByteArray text = answer.toLocal8Bit();
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    CheckDebugFlags(argc, argv);
    Trace("ZyqEditor Startup");
    Trace("-Initializing...");
    qInstallMessageHandler(R_MessageOutput);
    RProgress::CreateProgress();

    // The configuration folder is named after the program and its maker, before the application object.
    QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    Trace("-CreateConfig...");
    TFormZyqEd::CreateConfig();
    if (!CheckResetAll(argc, argv)) {
        Trace("-ReadStartup...");
        gConfig->ReadStartupInfo();
    }
    const bool singleInstance = gConfig->fCheckOnlyOne != 0;
    SetCustomScaleFactors();
    const bool noInterface = CheckNoUserInterface(argc, argv);
    ChooseHeadlessPlatform(noInterface);

    // Before any form makes an icon: every PNG icon then follows the look between its light and dark image.
    RThemedIconPlugin::Install();
    Trace("-CreateApplication...");
    RApplication application(argc, argv, !noInterface);
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    Trace("-Platform:'%s'", qPrintable(QGuiApplication::platformName()));
    // The toolkit set the character classes and the number format from the environment; the byte functions
    // expect the C character classes, and the language reads and prints numbers (Atof, SScanf, Printf) with a
    // decimal point whatever the user's locale.
    std::setlocale(LC_CTYPE, "C");
    std::setlocale(LC_NUMERIC, "C");
    Trace("-InstallFonts...");
    application.InstallFonts();
    gConfig->CreateDefaultFonts();

    // A batch run without a window is a job of its own: it never goes to the user's open window, whose
    // success the caller would see instead of its own.
    Trace("-CheckRunning...");
    if (singleInstance && !noInterface && application.AlreadyRunning() &&
        RInstanceHandOver::HandOverCommandLine(QCoreApplication::arguments())) {
        Trace("AlreadyRunning");
        // Nothing of this process is kept: no configuration is written.
        R_QuickExit(0);
    }
    // Journals of saves whose files are gone, which no open will ever find.
    RSaveJournal::RemoveStale();

    RStyleUnix::Install(gDebug);
    Trace("-InitCodecs...");
    R_InstallEngines();
    Trace("-InitHelp...");
    const QString progDir = RStandardPaths::GetProgDir(true);
    RHelp::Initialize(progDir + QStringLiteral("ZyqEditor.qhc"), RHelp::FindViewer(progDir));

    // A headless run has nobody to answer the installation dialog: it is offered at the next start with a window.
    if (!noInterface && TFormInstall::CheckInstallUninstall() != 0)
        R_QuickExit(0);

    Trace("-SplashScreen...");
    gNoInterface = noInterface;
    TFormSplash::ShowStartupSplash();

    Trace("-CreateWindow...");
    TFormWindowList::RegisterFactory();
    new TFormZyqEdWindow(nullptr);
    Trace("-ReadConfig...");
    FormZyqEd->setUpdatesEnabled(false);
    QApplication::setPalette(gTheme->BuildPaletteForApplication());
    if (FormZyqEd->ReadStartupInfo() == -1)
        return EndOfRun();

    // Without an interface nothing shows, so nothing would run the initialisation.
    Trace("-InitApplication...");
    if (gNoInterface) {
        FormZyqEd->InitializeApplication();
    } else if (FormZyqEd->fFullScreen) {
        FormZyqEdWindow->showNormal();
        FormZyqEdWindow->showFullScreen();
    } else if (FormZyqEd->fMaximized) {
        FormZyqEdWindow->showNormal();
        FormZyqEdWindow->showMaximized();
    } else {
        FormZyqEdWindow->show();
    }
    FormZyqEd->setUpdatesEnabled(true);

    Trace("-StartupPage...");
    FormZyqEd->ShowStartupPage();
    FormZyqEd->ShowTitle();
    Trace("-CommandLine...");
    FormZyqEd->CommandLine()->RunProgramArguments();
    FormZyqEd->CommandLine()->RunQueued();
    if (gShutdown)
        return EndOfRun();

    // What must survive is written once the loop ends; destructors would only cost time.
    if (!gNoInterface || FormZyqEd->IsCompileQueued()) {
        Trace("Finished Startup");
        const int status = QApplication::exec();
        FormZyqEd->WriteConfig(0);
        R_ShutdownDataEngine();
        RProcess::Deinitialize();
        application.Deinitialize();
        R_QuickExit(status);
    }
    return EndOfRun();
}
