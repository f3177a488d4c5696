#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// A scratch folder for one test, removed with the object.
class TestDir
{
public:
    TestDir();
    QString Path(const QString& name) const;
    // Writes the bytes to a new file in the folder and returns its full name.
    QString Write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir fDir;
};

// Reads a whole file; empty when it cannot be read.
QByteArray ReadAll(const QString& fileName);

// A stdio stream over an in-memory copy of the bytes, closed with the object.
class MemStream
{
public:
    explicit MemStream(const QByteArray& bytes);
    MemStream(); // an empty stream for writing
    ~MemStream();
    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;

    FILE* f() const { return fFile; }
    // Everything written so far.
    QByteArray Bytes() const;

private:
    FILE* fFile = nullptr;
};
