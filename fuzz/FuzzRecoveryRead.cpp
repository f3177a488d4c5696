#include "FuzzRecoveryRead.h"

#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RSettings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "recovery reader contract broken: %s\n", what);
    std::abort();
}

constexpr int kDocumentSize = 4096;

// The engine and a folder for the document and the recovery file, made once.
struct Setting
{
    Setting()
    {
        if (!dir.isValid())
            Fail("cannot create a temporary folder");
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        R_InitDataEngine();
        document = dir.filePath(QStringLiteral("document.bin"));
        recovery = dir.filePath(QStringLiteral("input.recovery"));
        QByteArray bytes(kDocumentSize, '\0');
        for (int i = 0; i < kDocumentSize; ++i)
            bytes[i] = char(i * 7);
        QFile out(document);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != kDocumentSize)
            Fail("cannot write the document");
    }
    QTemporaryDir dir;
    QString document;
    QString recovery;
};

} // namespace

int FuzzRecoveryRead(const uint8_t* data, size_t size)
{
    static Setting setting;
    {
        QFile out(setting.recovery);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            Fail("cannot write the input");
    }
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(setting.document, 0) != 0)
        Fail("cannot open the document");
    RRecoveryManager manager;
    RRecoveryEntry entry;
    entry.fRecoveryFilename = setting.recovery;
    entry.fFile = file.get();
    const int result = manager.ReplayEntry(&entry);
    if (result < 0 && result != -101 && result != -90)
        Fail("unexpected result");
    // However many fills the input holds, the reader lets the document grow by at most 1 TiB.
    if (file->GetSize() > kDocumentSize + (Rint64(1) << 40))
        Fail("the document grew past the reader's cap");
    if (file->GetBlockCount() > Rint64(size) + 1)
        Fail("the document holds more pieces than the input has bytes");
    entry.fFile = nullptr;
    return 0;
}
