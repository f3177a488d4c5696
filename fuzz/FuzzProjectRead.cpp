#include "FuzzProjectRead.h"

#include "RProject.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailProject(const char* what)
{
    std::fprintf(stderr, "project reader contract broken: %s\n", what);
    std::abort();
}

struct ProjectFolder
{
    ProjectFolder()
    {
        if (!dir.isValid())
            FailProject("cannot create a temporary folder");
        input = dir.filePath(QStringLiteral("input.zpj"));
        first = dir.filePath(QStringLiteral("first.zpj"));
        second = dir.filePath(QStringLiteral("second.zpj"));
    }
    QTemporaryDir dir;
    QString input;
    QString first;
    QString second;
};

QByteArray Contents(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        FailProject("cannot read a written project");
    return file.readAll();
}

// Reads the file into a fresh project and writes it under the target name: the reader's result.
int ReadAndWrite(const QString& source, const QString& target)
{
    RProject project;
    project.fFilename = source;
    const int result = project.Read();
    if (result != 0 && result != 203 && result != -1)
        FailProject("the reader returned another code");
    if (result < 0)
        return result;
    project.fFilename = target;
    if (project.Write() != 0)
        FailProject("a project that was read does not write");
    return result;
}

} // namespace

int FuzzProjectRead(const uint8_t* data, size_t size)
{
    static ProjectFolder folder;
    {
        QFile out(folder.input);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            FailProject("cannot write the input");
    }
    if (ReadAndWrite(folder.input, folder.first) < 0)
        return 0;
    if (ReadAndWrite(folder.first, folder.second) != 0)
        FailProject("a written project does not read back whole");
    if (Contents(folder.first) != Contents(folder.second))
        FailProject("a written project changed through a read and a write");
    return 0;
}
