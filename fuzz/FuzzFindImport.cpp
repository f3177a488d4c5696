#include "FuzzFindImport.h"

#include "RAppGlobals.h"
#include "RFindRanges.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "find results importer contract broken: %s\n", what);
    std::abort();
}

const QString& ScratchFile()
{
    static QTemporaryDir root;
    static const QString path = [] {
        if (!root.isValid())
            Fail("cannot create a scratch folder");
        gSuppressErrors = true;
        return root.path() + QStringLiteral("/import.csv");
    }();
    return path;
}

} // namespace

int FuzzFindImport(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int findInFiles = data[0] & 1;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    {
        QFile file(ScratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            Fail("cannot write the scratch file");
    }
    RFindRanges ranges;
    const int result = ranges.Import(ScratchFile(), nullptr, findInFiles);
    if (result == -1) {
        if (ranges.GetNumRecords() != 0)
            Fail("a refused file left records");
        return 0;
    }
    if (result != 1)
        Fail("a result other than 1 or -1");
    const qsizetype lines = text.count('\n') + 1;
    if (ranges.GetNumRecords() > lines || ranges.GetTotalFindResults() > lines)
        Fail("more records or hits than lines");
    Rint64 rows = 0;
    for (int i = 0; i < ranges.GetNumRecords(); ++i)
        rows += 1 + ranges.GetRecord(i)->fHits.GetCount();
    if (ranges.GetNumFindViews() != rows)
        Fail("the row index does not match the records");
    return 0;
}
