#include "RCompile.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

RBookmark* RConfig::FindBookmark(const QString& fileName) const
{
    for (const auto& bookmark : fBookmarks)
        if (bookmark->name == fileName)
            return bookmark.get();
    return nullptr;
}

RBookmark* RConfig::MatchBookmark(const QString& fileName) const
{
    for (const auto& bookmark : fBookmarks)
        if (bookmark->name == fileName && !bookmark->owner)
            return bookmark.get();
    return nullptr;
}

RBookmark* RConfig::NewBookmark(const QString& fileName)
{
    auto bookmark = std::make_unique<RBookmark>();
    bookmark->name = fileName;
    bookmark->SetCompile(std::make_unique<RCompile>());
    fBookmarks.push_back(std::move(bookmark));
    return fBookmarks.back().get();
}

void RConfig::DeleteBookmark(RBookmark* bookmark)
{
    const auto it = std::find_if(fBookmarks.begin(), fBookmarks.end(),
                                 [bookmark](const auto& held) { return held.get() == bookmark; });
    if (it != fBookmarks.end())
        fBookmarks.erase(it);
}

// ---- The bookmark file ----

namespace {

constexpr char kBookmarkTag[] = "%ZBK";
constexpr int kBookmarkFileVersion = 6;
constexpr int kBookmarkFileOldest = 1;
constexpr int kBookmarkOpenTries = 500;

struct BookmarkFileCloser
{
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using BookmarkFile = std::unique_ptr<FILE, BookmarkFileCloser>;

void ShowCorruptBookmarkFile(const QString& name)
{
    R_ShowError(QStringLiteral("The bookmark file '") + name +
                QStringLiteral("' is corrupt. File will be overwritten."));
}

Rint64 BytesLeft(FILE* f)
{
    const Rint64 here = ::ftello(f);
    if (here < 0 || ::fseeko(f, 0, SEEK_END) != 0)
        return 0;
    const Rint64 end = ::ftello(f);
    ::fseeko(f, here, SEEK_SET);
    return end > here ? end - here : 0;
}

} // namespace

bool RConfig::ReadBookmarks(int& version)
{
    BookmarkFile file(R_FOpen_Wait(fBookmarkFilename, "rb", kBookmarkOpenTries));
    // An earlier release's file is copied over the current name and read from there.
    for (int a = 0; !file && a < fAltBookmarkFilenames.size(); ++a) {
        const QString& pattern = fAltBookmarkFilenames[a];
        QStringList names;
        if (pattern.contains(QLatin1String("%1"))) {
            for (int v = fAltVersionNewest; v >= fAltVersionOldest; v -= 10)
                names << QString(pattern).replace(QLatin1String("%1"), QString::number(v));
        } else {
            names << pattern;
        }
        for (const QString& name : names) {
            if (!R_FileExists(name))
                continue;
            if (R_CopyFile(name, fBookmarkFilename, 0))
                file.reset(R_FOpen_Wait(fBookmarkFilename, "rb", kBookmarkOpenTries));
            break;
        }
    }
    if (!file)
        return false;
    int fileVersion = 0;
    if (!R_ReadTag(kBookmarkTag, file.get(), &fileVersion)) {
        ShowCorruptBookmarkFile(fBookmarkFilename);
        return false;
    }
    if (fileVersion < kBookmarkFileOldest || fileVersion > kBookmarkFileVersion)
        return false;
    // Every record takes at least its name count, block offset and (from version 5) colours: a count the rest of
    // the file cannot hold is damage, caught before any set is made.
    const Rint64 minRecord = fileVersion >= 5 ? 20 : 12;
    int count = 0;
    if (!R_ReadInt(&count, file.get()) || count < 0 || Rint64(count) * minRecord > BytesLeft(file.get())) {
        ShowCorruptBookmarkFile(fBookmarkFilename);
        return false;
    }
    std::vector<std::unique_ptr<RBookmark>> sets;
    sets.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto set = std::make_unique<RBookmark>();
        if (set->Read(file.get(), fileVersion) < 0) {
            ShowCorruptBookmarkFile(fBookmarkFilename);
            return false;
        }
        sets.push_back(std::move(set));
    }
    for (auto& set : sets)
        fBookmarks.push_back(std::move(set));
    version = fileVersion;
    return true;
}

RCompile* RConfig::ReadBookmark(RBookmark* bookmark)
{
    if (!bookmark)
        return nullptr;
    if (RCompile* loaded = bookmark->GetCompile())
        return loaded;
    if (bookmark->dataPosition < 0) {
        R_ShowError(QStringLiteral("Internal error reading bookmark."));
        return nullptr;
    }
    BookmarkFile file(R_FOpen_Wait(fBookmarkFilename, "rb", kBookmarkOpenTries));
    if (!file)
        return nullptr;
    int version = 0;
    if (!R_ReadTag(kBookmarkTag, file.get(), &version)) {
        ShowCorruptBookmarkFile(fBookmarkFilename);
        return nullptr;
    }
    if (version < kBookmarkFileOldest || version > kBookmarkFileVersion)
        return nullptr;
    if (bookmark->LoadCompile(file.get(), version) < 0)
        return nullptr;
    return bookmark->GetCompile();
}

bool RConfig::WriteBookmarks()
{
    // The old file is about to be replaced: every block still in it is read first.
    for (const auto& set : fBookmarks)
        if (!set->GetCompile() && set->dataPosition >= 0)
            ReadBookmark(set.get());

    const QString tempName = fBookmarkFilename + QStringLiteral(".tmp");
    BookmarkFile file(R_FOpen_Wait(tempName, "wb", kBookmarkOpenTries));
    if (!file) {
        R_ShowError(QStringLiteral("Could not open file '") + fBookmarkFilename + QStringLiteral("' for writing."));
        return false;
    }
    FILE* f = file.get();
    // The names of the files the user keeps bookmarks in, the user's alone like the configuration.
    bool ok = R_MakeOwnerOnly(f) && R_WriteTag(kBookmarkTag, kBookmarkFileVersion, f) != 0;
    const Rint64 recordsAt = ::ftello(f);
    Rint64 areaAt = recordsAt + 16;
    for (const auto& set : fBookmarks)
        areaAt += set->SizeOnDisk();
    // New offsets are given to the sets only once the new file has replaced the old one.
    std::vector<Rint64> oldPositions;
    for (const auto& set : fBookmarks)
        oldPositions.push_back(set->dataPosition);
    ok = ok && ::fseeko(f, areaAt, SEEK_SET) == 0;
    for (const auto& set : fBookmarks) {
        if (!ok)
            break;
        if (RCompile* compile = set->GetCompile()) {
            set->dataPosition = ::ftello(f);
            ok = compile->Write(f, kBookmarkFileVersion) >= 0;
        } else {
            set->dataPosition = -1;
        }
    }
    ok = ok && ::fseeko(f, recordsAt, SEEK_SET) == 0 && R_WriteInt(int(fBookmarks.size()), f);
    for (const auto& set : fBookmarks)
        ok = ok && set->Write(f, kBookmarkFileVersion) >= 0;
    ok = ok && !std::ferror(f) && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    ok = std::fclose(file.release()) == 0 && ok;
    ok = ok && R_RenameFile_Wait(tempName, fBookmarkFilename, 1, kBookmarkOpenTries);
    if (!ok) {
        for (size_t i = 0; i < fBookmarks.size(); ++i)
            fBookmarks[i]->dataPosition = oldPositions[i];
        R_DeleteFile(tempName);
        R_ShowError(QStringLiteral("Error writing to the file '") + fBookmarkFilename + QStringLiteral("'."));
        return false;
    }
    return true;
}

void RConfig::ReadBookmarksAtStartup()
{
    int version = 0;
    if (!ReadBookmarks(version) || version >= kBookmarkFileVersion || fBookmarks.empty())
        return;
    if (!WriteBookmarks())
        return;
    fBookmarks.clear();
    ReadBookmarks(version);
}
