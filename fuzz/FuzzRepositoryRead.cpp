#include "FuzzRepositoryRead.h"

#include "RRepository.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "repository reader contract broken: %s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

void CheckInside(const QString& folder, const QString& name, const char* what)
{
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (!path.startsWith(base + QLatin1Char('/')) || path.mid(base.size() + 1).contains(QLatin1Char('/')))
        Fail(what, name);
}

} // namespace

int FuzzRepositoryRead(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary folder", QString());
    RRepository repository;
    repository.SetFoldersForTest(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")));
    const QString database = repository.GetRepositoryChangeFile(1);
    QDir().mkpath(QFileInfo(database).absolutePath());
    {
        QFile file(database);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Fail("cannot write the input", database);
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    repository.Read();
    int last = -2;
    const QString cache = repository.GetRepositoryCacheDir();
    const QString temp = repository.GetRepositoryTempDir(1);
    const QString installs = dir.filePath(QStringLiteral("templates"));
    for (int i = 0; i < repository.GetNumChangeRecords(); ++i) {
        const RChangeRecord* record = repository.GetChangeRecord(i);
        if (record->id <= last)
            Fail("ids do not rise", QString::number(record->id));
        last = record->id;
        if (record->filename.isEmpty())
            continue;
        CheckInside(cache, RRepository::FormFilename(record), "cached version");
        CheckInside(cache, RRepository::FormDiffFilename(record), "binary difference");
        CheckInside(temp, RRepository::FormFilename(record), "temporary copy");
        CheckInside(installs, record->filename, "installed file");
    }
    return 0;
}
