#include "RApplication.h"

#include <QFileInfo>
#include <QMutex>

namespace {

QMutex gPathMutex;
QString gTestPath;
QString gPortableFor;
bool gPortable = false;
QPalette* gStartupPalette = nullptr; // kept for the life of the process

} // namespace

RApplication::RApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zyq Editor"));
    setOrganizationName(QStringLiteral("Glimtrax"));
    SetStartupPalette(palette());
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
    return gTestPath.isEmpty() ? QCoreApplication::applicationFilePath() : gTestPath;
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
