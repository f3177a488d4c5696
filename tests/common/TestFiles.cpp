#include "TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

TestDir::TestDir()
{
    // Without its folder every path below would name a place under the root folder.
    if (!fDir.isValid())
        ADD_FAILURE() << "no temporary folder: " << fDir.errorString().toStdString();
}

QString TestDir::Path(const QString& name) const
{
    return fDir.filePath(name);
}

QString TestDir::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    QFile file(path);
    // A short write (a full disk) leaves a file the test would take for its input: fail where it happens.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        ADD_FAILURE() << "the test file " << path.toStdString()
                      << " was not written whole: " << file.errorString().toStdString();
    return path;
}

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MemStream::MemStream(const QByteArray& bytes)
{
    // A real temporary file, so that size and position queries behave as on disk.
    fFile = std::tmpfile();
    if (fFile && !bytes.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fFile);
        std::rewind(fFile);
    }
}

MemStream::MemStream() : MemStream(QByteArray()) {}

MemStream::~MemStream()
{
    if (fFile)
        std::fclose(fFile);
}

QByteArray MemStream::Bytes() const
{
    QByteArray out;
    if (!fFile)
        return out;
    std::fflush(fFile);
    const long pos = std::ftell(fFile);
    std::rewind(fFile);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fFile)) > 0)
        out.append(buf, qsizetype(n));
    std::fseek(fFile, pos, SEEK_SET);
    return out;
}
