#include "FuzzWorkspaceXml.h"

#include "RWorkspace.h"
#include "RXML.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "workspace reader contract broken: %s\n", what);
    std::abort();
}

struct Folder
{
    Folder()
    {
        if (!dir.isValid())
            Fail("cannot create a temporary folder");
        input = dir.filePath(QStringLiteral("input.zwk"));
        again = dir.filePath(QStringLiteral("again.zwk"));
    }
    QTemporaryDir dir;
    QString input;
    QString again;
};

void ReadTags(const uint8_t* data, size_t size)
{
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream)
        return;
    QList<QString> stack;
    QList<QString> attributes;
    QString name;
    QString text;
    int kind = 0;
    // Every call but the last consumes at least one byte.
    size_t calls = 0;
    for (;;) {
        const int result = RXML::ReadXMLTag(stream, stack, name, text, kind, &attributes);
        if (result == -1)
            break;
        if (result != 0)
            Fail("a tag read returned neither 0 nor -1");
        // An invalid byte may come back as a three-byte replacement character.
        if (name.toUtf8().size() > 3 * RXML::kMaxNameBytes)
            Fail("a name longer than the reader keeps");
        if (++calls > size)
            Fail("more reads than bytes");
    }
    std::fclose(stream);
}

} // namespace

int FuzzWorkspaceXml(const uint8_t* data, size_t size)
{
    static Folder folder;
    ReadTags(data, size);
    {
        QFile out(folder.input);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            Fail("cannot write the input");
    }
    RWorkspace read;
    read.SetWorkspaceFilename(folder.input);
    const int result = read.ReadXML(0);
    if (result != 0 && result != 203 && result != -1)
        Fail("the workspace reader returned another code");
    if (result < 0)
        return 0;

    read.SetWorkspaceFilename(folder.again);
    if (read.WriteXML() != 0)
        Fail("cannot write the workspace again");
    RWorkspace again;
    again.SetWorkspaceFilename(folder.again);
    if (again.ReadXML(0) != 0)
        Fail("a written workspace does not read back whole");
    if (again.GetNumFiles() != read.GetNumFiles() || again.GetSelectedFile() != read.GetSelectedFile())
        Fail("the files or the selection changed through a write");
    for (int i = 0; i < read.GetNumFiles(); ++i) {
        if (again.GetFileName(i) != read.GetFileName(i))
            Fail("a file name changed through a write");
        if (again.GetFileTabStack(i) != read.GetFileTabStack(i) || again.GetFileTabGroup(i) != read.GetFileTabGroup(i))
            Fail("a file moved through a write");
    }
    return 0;
}
