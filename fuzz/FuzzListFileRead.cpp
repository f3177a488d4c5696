#include "FuzzListFileRead.h"

#include "RAppGlobals.h"
#include "RListFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailListFile(const char* what)
{
    std::fprintf(stderr, "list file reader contract broken: %s\n", what);
    std::abort();
}

struct ListScratch
{
    QString file;
    QString allowed;
};

const ListScratch& Scratch()
{
    static QTemporaryDir root;
    static const ListScratch scratch = [] {
        if (!root.isValid())
            FailListFile("cannot create a scratch folder");
        gSuppressErrors = true;
        QDir().mkpath(root.path() + QStringLiteral("/allowed"));
        return ListScratch{root.path() + QStringLiteral("/input.ztl"), root.path() + QStringLiteral("/allowed")};
    }();
    return scratch;
}

void Check(int kind, size_t size)
{
    const ListScratch& scratch = Scratch();
    RListFile file;
    if (file.Read(kind, scratch.file) != 0) {
        if (file.GetCount() != 0)
            FailListFile("a refused file kept records");
        if (file.GetError().isEmpty())
            FailListFile("a refusal without a message");
        return;
    }
    const qint64 count = file.GetCount();
    if (count <= 0 || count * 12 > qint64(size))
        FailListFile("more records than the file's bytes hold");
    if (file.GetTableOffset() + 8 * count > qint64(size))
        FailListFile("the table lies past the end");
    const QString root = QFileInfo(scratch.allowed).canonicalFilePath() + QLatin1Char('/');
    for (int i = 0; i < count; ++i) {
        FILE* sink = std::tmpfile();
        if (!sink)
            FailListFile("cannot open a sink");
        QString error;
        const int copied = file.ExtractFile(i, sink, &error);
        std::fseek(sink, 0, SEEK_END);
        const long written = std::ftell(sink);
        std::fclose(sink);
        if (file.IncludesFile(i) && copied != 0)
            FailListFile("an included file could not be copied");
        if (written < 0 || size_t(written) > size)
            FailListFile("more bytes copied than the file holds");
        for (const QString& target :
             {file.GetRecordFilename(i), scratch.allowed + QLatin1Char('/') + file.GetRecordFilename(i)}) {
            const QString confined = RListFile::ConfineTarget(target, {scratch.allowed});
            if (!confined.isEmpty() && !confined.startsWith(root))
                FailListFile("a target outside the allowed folder");
        }
    }
}

} // namespace

int FuzzListFileRead(const uint8_t* data, size_t size)
{
    const ListScratch& scratch = Scratch();
    {
        QFile file(scratch.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            FailListFile("cannot write the scratch file");
    }
    Check(RListFile::kTemplateList, size);
    Check(RListFile::kScriptList, size);
    return 0;
}
