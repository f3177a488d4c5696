#include "RApplication.h"

#include "RUtilText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFontDatabase>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSplashScreen>
#include <QStringList>
#include <utility>

RApplication* gApplication = nullptr;
QSplashScreen* FormSplash = nullptr;

namespace {

QMutex gPathMutex;
QString gTestPath;
QString gPortableFor;
bool gPortable = false;
QPalette* gStartupPalette = nullptr; // kept for the life of the process

RApplication::LoadFileHook gLoadFileHook = nullptr;
QStringList gPendingLoads; // file-open requests that came before the hook

const QString kMonoFamily = QStringLiteral("Droid Sans Mono");

} // namespace

RApplication::RApplication(int& argc, char** argv, bool channel) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zyq Editor"));
    setOrganizationName(QStringLiteral("Glimtrax"));
    fDefaultFonts[0] = font();
    fDefaultFonts[1] = font();
    SetStartupPalette(palette());
    gApplication = this;

    if (channel)
        fChannelDir = PrepareChannelDir();
    InitializeMutex();
    // A restarting instance waits here, up to 4 s, for the ending one to let go of the lock.
    if (arguments().contains(QStringLiteral("-wait"))) {
        for (int tries = 0; tries < 80 && AlreadyRunning(); ++tries) {
            DeinitializeMutex();
            R_Sleep(50);
            InitializeMutex();
        }
    }
    if (!fChannelDir.isEmpty())
        fServerName = fChannelDir + QLatin1Char('/') + QLatin1String(kServerName);
    StartServer();
}

RApplication::~RApplication()
{
    // The network manager has no parent: it outlives every window, and goes with the application.
    delete fNetworkManager;
    fNetworkManager = nullptr;
    DeinitializeMutex();
    if (gApplication == this)
        gApplication = nullptr;
}

QPalette RApplication::GetStartupPalette()
{
    return gStartupPalette ? *gStartupPalette : QGuiApplication::palette();
}

void RApplication::SetStartupPalette(const QPalette& palette)
{
    if (gStartupPalette)
        *gStartupPalette = palette;
    else
        gStartupPalette = new QPalette(palette);
}

QString RApplication::GetApplicationFilePath()
{
    QMutexLocker lock(&gPathMutex);
    if (!gTestPath.isEmpty())
        return gTestPath;
    // Start-up names the configuration files before the application object exists.
    if (!QCoreApplication::instance())
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QCoreApplication::applicationFilePath();
}

void RApplication::SetApplicationFilePathForTest(const QString& path)
{
    QMutexLocker lock(&gPathMutex);
    gTestPath = path;
}

bool RApplication::IsPortable()
{
    const QString program = GetApplicationFilePath();
    QMutexLocker lock(&gPathMutex);
    if (gPortableFor != program) {
        gPortableFor = program;
        gPortable = QFileInfo::exists(QFileInfo(program).absolutePath() + QStringLiteral("/portable.dat"));
    }
    return gPortable;
}

void RApplication::InstallFonts()
{
    fDefaultFonts[0] = font();
    fDefaultFonts[1] = font();
    const QString folder = QStringLiteral(":/Icons/resources/");
    // The program ships no font files of its own; the additions fail quietly and the substitute below stands in.
    if (!QFontDatabase::families().contains(kMonoFamily))
        QFontDatabase::addApplicationFont(folder + QStringLiteral("DroidSansMono.ttf"));
    if (!QFontDatabase::styles(kMonoFamily).contains(QStringLiteral("Bold")))
        QFontDatabase::addApplicationFont(folder + QStringLiteral("DroidSansMonoBold.ttf"));
    if (!QFontDatabase::families().contains(kMonoFamily))
        QFont::insertSubstitution(kMonoFamily, QStringLiteral("DejaVu Sans Mono"));
}

QFont RApplication::GetDefaultFont(int old) const
{
    return fDefaultFonts[old ? 1 : 0];
}

QString RApplication::GetVersionStr()
{
    QString text = QStringLiteral("v") + QLatin1String(kVersion) + QLatin1Char(' ') + GetVersionBitStr();
    if (IsPortable())
        text += QStringLiteral(" Portable");
    return text;
}

QString RApplication::GetVersionBitStr()
{
    return sizeof(void*) == 8 ? QStringLiteral("(64-bit)") : QStringLiteral("(32-bit)");
}

void RApplication::TearOffTab(const QPoint& point)
{
    emit tabTearOff(point);
}

void RApplication::HandOverLoadRequest(const QString& text)
{
    if (gLoadFileHook)
        gLoadFileHook(text);
    else
        gPendingLoads << text;
}

void RApplication::SetLoadFileHook(LoadFileHook hook)
{
    gLoadFileHook = hook;
    if (!hook)
        return;
    const QStringList pending = std::exchange(gPendingLoads, {});
    for (const QString& text : pending)
        hook(text);
}

void RApplication::on_CloseSplash()
{
    QSplashScreen* splash = std::exchange(FormSplash, nullptr);
    if (!splash)
        return;
    splash->hide();
    // Later: the call may come from a timer the splash owns.
    splash->deleteLater();
}

bool RApplication::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    const QString name = QDir::fromNativeSeparators(static_cast<QFileOpenEvent*>(event)->file());
    // A request for something that is not a local file has no name to load.
    if (!name.isEmpty())
        HandOverLoadRequest(QStringLiteral("-finder:") + name);
    event->accept();
    return true;
}
