// The program's first start in the folders of its environment, as main runs it up to the shown window, without the
// start-up sequence that follows (the start page and the welcome wizard), ended by the configuration file that an
// earlier run leaves: the next start of the program there is a later start. For the tests that start the program in
// a sandbox; the first argument is the program file, whose delivered files (the built-in templates and scripts) the
// start installs. Ends with 0 once written, or at once when the folders hold a configuration already.

#include "FormWindowList.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RInstallEngines.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RRepository.h"
#include "RStartupFlags.h"
#include "RStyleUnix.h"
#include "RTheme.h"
#include "RThemedIconPlugin.h"
#include "RUtilFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <clocale>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    const QString programDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath();
    RProgress::CreateProgress();
    QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    TFormZyqEd::CreateConfig();
    if (R_FileExists(gConfig->fConfigFilename))
        R_QuickExit(0);
    gConfig->ReadStartupInfo();

    RThemedIconPlugin::Install();
    // No single-instance channel: the program started after this one must not find it.
    RApplication application(argc, argv, false);
    QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
    std::setlocale(LC_CTYPE, "C");
    application.InstallFonts();
    gConfig->CreateDefaultFonts();
    RStyleUnix::Install(0);
    // Every owner of a part of the configuration file registers it, as in the program.
    R_InstallEngines();

    TFormWindowList::RegisterFactory();
    new TFormZyqEdWindow(nullptr);
    // The delivered files lie beside the program, not beside this tool.
    if (gRepository)
        gRepository->SetFoldersForTest(QString(), programDir + QStringLiteral("/Data"));
    FormZyqEd->setUpdatesEnabled(false);
    QApplication::setPalette(gTheme->BuildPaletteForApplication());
    if (FormZyqEd->ReadStartupInfo() == -1)
        R_QuickExit(1);
    FormZyqEdWindow->show();
    FormZyqEd->setUpdatesEnabled(true);
    // The layout is the shown window's.
    QDeadlineTimer deadline(60000);
    while (!(FormZyqEdWindow->windowHandle() && FormZyqEdWindow->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    gConfig->fFirstRun = 0;
    FormZyqEd->WriteConfig(0);
    R_QuickExit(0);
}
