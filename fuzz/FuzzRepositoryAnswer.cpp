#include "FuzzRepositoryAnswer.h"

#include "RRepository.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailAnswer(const char* what)
{
    std::fprintf(stderr, "repository answer contract broken: %s\n", what);
    std::abort();
}

const QByteArray kDatabase = "<template><id>4</id><filename>Old.bt</filename><version>1.0</version></template>\n";

QByteArray Contents(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hands the bytes to the reader as the transfer does: a copy with a terminating zero after them.
int Hand(RRepository& repository, const QByteArray& answer)
{
    QByteArray copy = answer;
    return repository.On_HttpRepositoryUpdateFinished(copy.data(), int(copy.size()));
}

} // namespace

int FuzzRepositoryAnswer(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        FailAnswer("no temporary folder");
    // The reader takes an int length; nothing longer reaches it.
    if (size > size_t(INT_MAX))
        return 0;
    RRepository repository;
    repository.SetFoldersForTest(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")));
    const QString database = repository.GetRepositoryChangeFile(1);
    QDir().mkpath(QFileInfo(database).absolutePath());
    {
        QFile file(database);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kDatabase) != kDatabase.size())
            FailAnswer("cannot write the database");
    }
    repository.Read();

    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const int result = Hand(repository, answer);
    const QByteArray after = Contents(database);
    if (result != 0) {
        if (after != kDatabase)
            FailAnswer("a refused answer changed the database");
    } else if (answer.startsWith("<update>")) {
        if (after != kDatabase + answer)
            FailAnswer("an accepted answer was not appended as it came");
    } else if (after != kDatabase) {
        FailAnswer("an answer without new records changed the database");
    }

    const int latest = repository.GetLatestID();
    if (latest == INT_MAX)
        return 0; // no newer id exists
    const int next = std::max(latest, 4) + 1;
    const QByteArray whole = "<update></update>\n<template><id>" + QByteArray::number(next) +
                             "</id><filename>Next.bt</filename><version>1.0</version></template>\n";
    if (Hand(repository, whole) != 0)
        FailAnswer("a whole answer was refused");
    if (repository.GetLatestID() != next || repository.GetLatestRecord()->filename != QLatin1String("Next.bt"))
        FailAnswer("the record of a later answer is hidden");
    return 0;
}
