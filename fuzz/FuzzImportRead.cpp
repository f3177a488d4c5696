#include "FuzzImportRead.h"

#include "RDataEngine.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RImport.h"
#include "RSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "import reader contract broken: %s\n", what);
    std::abort();
}

} // namespace

int FuzzImportRead(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir dir;
    static const bool started = [] {
        gSettings->swapDir = dir.filePath(QStringLiteral("swap"));
        R_InitDataEngine();
        return true;
    }();
    (void)started;
    const QString name = dir.filePath(QStringLiteral("input.txt"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Fail("the input could not be written");
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const int format = data[0] % RImport::kNumFormats;
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    RImport importer;
    const int result = importer.ImportData(format, name, target.get());
    const bool remark = result > 0 && ((result < RImport::kChecksumRemark) ||
                                       (result > RImport::kChecksumRemark && result < RImport::kCutShortRemark) ||
                                       result > RImport::kCutShortRemark);
    if (result != 0 && result != -2 && result != -9 && !remark)
        Fail("an answer outside the documented codes");
    if (result == -2 && target->GetSize() != 0)
        Fail("nothing imported but the target holds bytes");
    if (result >= 0 && target->GetSize() == 0)
        Fail("an import that succeeded left the target empty");
    // Record formats name at most 32-bit addresses (doubled in words); the others never decode more than the text.
    const Rint64 limit = format == RImport::kIntel || format == RImport::kMotorola ? (Rint64(1) << 34) : Rint64(size);
    if (target->GetSize() > limit)
        Fail("the target grew past what the text can describe");
    return 0;
}
