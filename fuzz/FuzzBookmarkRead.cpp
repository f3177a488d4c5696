#include "FuzzBookmarkRead.h"

#include "RAppGlobals.h"
#include "RConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailBookmarks(const char* what)
{
    std::fprintf(stderr, "bookmark file reader contract broken: %s\n", what);
    std::abort();
}

const QString& BookmarkScratch()
{
    static QTemporaryDir root;
    static const QString path = [] {
        if (!root.isValid())
            FailBookmarks("cannot create a scratch folder");
        gSuppressErrors = true;
        return root.path() + QStringLiteral("/Bookmark170.zbk");
    }();
    return path;
}

} // namespace

int FuzzBookmarkRead(const uint8_t* data, size_t size)
{
    const QString& name = BookmarkScratch();
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            FailBookmarks("cannot write the scratch file");
    }
    RConfig config;
    config.fBookmarkFilename = name;
    config.NewBookmark(QStringLiteral("/before"));
    int version = 0;
    if (!config.ReadBookmarks(version)) {
        if (config.GetNumBookmarks() != 1)
            FailBookmarks("a refused file changed the list");
        return 0;
    }
    const int sets = config.GetNumBookmarks() - 1;
    if (Rint64(sets) * 12 > Rint64(size))
        FailBookmarks("more sets than the file's bytes hold");
    for (const auto& set : config.fBookmarks)
        config.ReadBookmark(set.get());
    if (!config.WriteBookmarks())
        FailBookmarks("an accepted file could not be written again");
    RConfig again;
    again.fBookmarkFilename = name;
    if (!again.ReadBookmarks(version) || again.GetNumBookmarks() != config.GetNumBookmarks())
        FailBookmarks("a written file did not read back whole");
    return 0;
}
