#include "RCompile.h"
#include "RConfig.h"

#include <algorithm>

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
