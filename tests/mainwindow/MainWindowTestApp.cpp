#include "FormCompare.h"
#include "InstallMarker.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "RTheme.h"
#include "RThemedIconPlugin.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removed when the process ends normally; the folders the program and the tests write to all lie inside.
std::unique_ptr<QTemporaryDir> gSandbox;
// The working folder the process started in, which a case may leave for one of its own folders.
QString gStartFolder;
// The compare dialog's remembered choices as the process started, in the configuration's own form: a case that
// changes them (through the dialog or directly) would otherwise hand them to the next.
QByteArray gStartCompareChoices;
// The size a new floating tab-group window takes, which every resize of one changes.
QSize gStartFloatingSize;

QByteArray SaveCompareChoices()
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    if (!file || TFormCompare::WriteOptions(file.get(), RConfig::kVersion) != 0)
        return {};
    QByteArray bytes(qsizetype(std::ftell(file.get())), '\0');
    std::rewind(file.get());
    if (std::fread(bytes.data(), 1, size_t(bytes.size()), file.get()) != size_t(bytes.size()))
        return {};
    return bytes;
}

void RestoreCompareChoices()
{
    if (gStartCompareChoices.isEmpty())
        return;
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        fmemopen(gStartCompareChoices.data(), size_t(gStartCompareChoices.size()), "rb"), &std::fclose);
    if (file)
        TFormCompare::ReadOptions(file.get(), RConfig::kVersion);
}

const struct
{
    const char* variable;
    const char* folder;
} kFolders[] = {{"HOME", "home"},
                {"XDG_CONFIG_HOME", "config"},
                {"XDG_DATA_HOME", "data"},
                {"XDG_CACHE_HOME", "cache"},
                {"XDG_STATE_HOME", "state"},
                {"XDG_RUNTIME_DIR", "runtime"},
                {"TMPDIR", "tmp"}};

QString SandboxFolder(const char* folder)
{
    return gSandbox->path() + QLatin1Char('/') + QLatin1String(folder);
}

// Empties the folders a run writes to: a configuration, recent-file list or settings file one case wrote would
// be read by the next as an earlier run's. The runtime folder stays: the application object's single-instance
// lock and socket live there for the whole process.
void EmptySandbox()
{
    for (const auto& f : kFolders) {
        if (qstrcmp(f.folder, "runtime") == 0)
            continue;
        const QString path = SandboxFolder(f.folder);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
    }
    // A program a case starts as a child goes straight to its main window, as after its installation.
    testinstall::WriteInstallMarker(SandboxFolder("data"));
}

// The program's process-wide state as a run starts: the main window's start-up and end flags, the command-line
// flags, no cancelled operation, and the configuration and theme objects, which the next main window creates
// afresh.
void ResetProgramState()
{
    gStartup = true;
    gShutdown = false;
    gActive = true;
    gCommandLineProcessed = false;
    delete gExtraParams;
    gExtraParams = nullptr;
    gShutdownStarted = false;
    gResetAll = false;
    gResetDocks = false;
    gSuppressErrors = false;
    gNoInterface = false;
    gExitCode = 0;
    gErrorsOccurred = false;
    gSafeMode = false;
    gInstall = false;
    gUninstall = false;
    gIsAdminUser = false;
    gDebug = 0;
    // A cancel stays readable after its operation until the next one starts.
    if (gProgressMain)
        gProgressMain->cancelState.store(0);
    // Files inserted by reference stay open for their undo steps until Close All, which a case's window need not
    // have reached.
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() == RFile::kTemporary)
            delete file;
    }
    delete gConfig;
    gConfig = nullptr;
    delete gTheme;
    gTheme = nullptr;
    // Opening a file makes its folder the current one, and that folder goes with the case's own: a restart
    // started from it would fail.
    RStandardPaths::SetCurrentDir(QString());
    QDir::setCurrent(gStartFolder);
    RestoreCompareChoices();
    RFloatingDockWidget::fRecentWidth = gStartFloatingSize.width();
    RFloatingDockWidget::fRecentHeight = gStartFloatingSize.height();
}

// What a case may leave behind in the application object by doing what the program does once, at its start or
// end, set back before the next case of the same process.
class ApplicationReset : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // An ended program told every event loop to quit: until the application's own loop has run, each later
        // loop (a dialog's, a message box's) returns at once.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // Ending also let go of the single-instance channel.
        if (gApplication)
            gApplication->Reinitialize();
        // A configuration read applies its theme to the application's palette.
        QApplication::setPalette(RApplication::GetStartupPalette());
        ResetProgramState();
        EmptySandbox();
    }
};

} // namespace

// Each case of this area starts in fresh home, configuration, data, cache and temporary folders, whether it runs
// in a process of its own (see CMakeLists.txt) or after others in one; its application object is the program's
// own.
QApplication* ZyqMakeTestApplication(int& argc, char** argv)
{
    gSandbox = std::make_unique<QTemporaryDir>();
    gStartFolder = QDir::currentPath();
    gStartCompareChoices = SaveCompareChoices();
    gStartFloatingSize = QSize(RFloatingDockWidget::fRecentWidth, RFloatingDockWidget::fRecentHeight);
    for (const auto& f : kFolders) {
        const QString path = SandboxFolder(f.folder);
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
    testinstall::WriteInstallMarker(SandboxFolder("data"));
    // The toolkit refuses a runtime folder that others may read.
    QFile::setPermissions(SandboxFolder("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationReset); // owned by gtest
    // As the program: its icons follow the look.
    RThemedIconPlugin::Install();
    return new RApplication(argc, argv);
}
