#include "RApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removed when the process ends normally; the folders the program and the tests write to all lie inside.
std::unique_ptr<QTemporaryDir> gSandbox;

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
    }
};

} // namespace

// Each case of this area is a process of its own (see CMakeLists.txt): it starts in fresh home, configuration,
// data, cache and temporary folders, and its application object is the program's own.
QApplication* ZyqMakeTestApplication(int& argc, char** argv)
{
    gSandbox = std::make_unique<QTemporaryDir>();
    const QString root = gSandbox->path();
    const struct
    {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_STATE_HOME", "state"},
                   {"XDG_RUNTIME_DIR", "runtime"},
                   {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(f.folder);
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
    // The toolkit refuses a runtime folder that others may read.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationReset); // owned by gtest
    return new RApplication(argc, argv);
}
