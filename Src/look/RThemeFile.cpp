#include "RConfigStream.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RTheme.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kFileVersion = 4;
constexpr int kFirstVersionWithStyles = 2;
constexpr int kFirstVersionWithPairs = 3;
constexpr int kFirstVersionWithRounded = 4;

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// One style of a theme file: no bold flag, and the four pairs only from version 3.
void StyleLayout(RConfigStream& io, RSyntaxStyle& s, int version)
{
    io.String(s.fName);
    io.Pair(s.fColor);
    io.Int(s.fModified);
    io.Int(s.fCustom);
    if (version >= kFirstVersionWithPairs) {
        for (RTextColor* pair : {&s.fLightColor, &s.fDarkColor, &s.fDefaultLightColor, &s.fDefaultDarkColor})
            io.Pair(*pair);
    }
}

int StyleBytes(int version)
{
    return 4 + 8 + 8 + (version >= kFirstVersionWithPairs ? 32 : 0);
}

// What an import takes over, gathered before anything of the theme changes.
struct ThemeFileContents
{
    std::vector<int32_t> index;
    std::vector<uint32_t> color;
    int native = 0;
    int flags = 0;
    int rounded = 0;
    QString base;
    std::unique_ptr<RSyntaxStyleList> styles;
};

bool ReadContents(RConfigStream& io, int version, ThemeFileContents& c)
{
    int count = 0;
    io.Int(count);
    if (io.Failed() || count < 0 || Rint64(count) * 8 > io.BytesLeft())
        return false;
    c.index.resize(size_t(count));
    c.color.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        int color = 0;
        io.Int(c.index[size_t(i)]);
        io.Int(color);
        c.color[size_t(i)] = uint32_t(color);
    }
    io.Int(c.native);
    io.Int(c.flags);
    if (version >= kFirstVersionWithRounded)
        io.Int(c.rounded);
    io.String(c.base);
    if (version >= kFirstVersionWithStyles) {
        int styles = 0;
        io.Int(styles);
        if (io.Failed() || styles < 0 || Rint64(styles) * StyleBytes(version) > io.BytesLeft())
            return false;
        c.styles = std::make_unique<RSyntaxStyleList>();
        for (int i = 0; i < styles && !io.Failed(); ++i) {
            auto style = std::make_unique<RSyntaxStyle>();
            StyleLayout(io, *style, version);
            style->fBold = 0;
            c.styles->push_back(std::move(style));
        }
    }
    return !io.Failed();
}

} // namespace

int RTheme::Export(const QString& fileName) const
{
    FILE* f = R_FOpen(fileName, "wb");
    if (!f) {
        R_ShowError(QStringLiteral("Could not open file '") + fileName + QStringLiteral("' for writing."));
        return -1;
    }
    RConfigStream io(f, false, kFileVersion);
    R_WriteTag("%THM", kFileVersion, f);
    const bool custom = IsCustomTheme();
    std::vector<std::pair<int32_t, uint32_t>> entries;
    if (custom) {
        for (int i = 0; i < std::min({fCustomCount, int(fCustomIndex.size()), int(fCustomColor.size())}); ++i)
            entries.emplace_back(fCustomIndex[size_t(i)], fCustomColor[size_t(i)]);
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (GetModified(i))
            entries.emplace_back(i, uint32_t(fColors[i].load(std::memory_order_relaxed)));
    }
    int count = int(entries.size());
    io.Int(count);
    for (auto& [slot, color] : entries) {
        int value = int(color);
        io.Int(slot);
        io.Int(value);
    }
    int native = fNative;
    int flags = fFlags;
    int rounded = fRounded;
    io.Int(native);
    io.Int(flags);
    io.Int(rounded);
    QString base = custom ? fCustomBase : fName;
    io.String(base);
    int styles = int(fStyles.size());
    io.Int(styles);
    for (const auto& style : fStyles) {
        RSyntaxStyle copy(*style);
        StyleLayout(io, copy, kFileVersion);
    }
    R_WriteTag("%EOF", 1, f);
    // A full disk shows only here: a file that was not written whole is not left behind.
    const bool written = !io.Failed() && std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0 || !written) {
        R_DeleteFile(fileName);
        R_ShowError(QStringLiteral("Could not open file '") + fileName + QStringLiteral("' for writing."));
        return -1;
    }
    return 0;
}

int RTheme::Import(const QString& fileName)
{
    FilePtr file(R_FOpen(fileName, "rb"));
    if (!file) {
        R_ShowError(QStringLiteral("Could not open file '") + fileName + QStringLiteral("'."));
        return -1;
    }
    char tag[4] = {};
    int version = 0;
    if (std::fread(tag, 1, 4, file.get()) != 4 || std::memcmp(tag, "%THM", 4) != 0) {
        R_ShowError(QStringLiteral("The file '") + fileName +
                    QStringLiteral("' does not seem to be a valid theme file. No data could be imported."));
        return -1;
    }
    if (!R_ReadInt(&version, file.get())) {
        R_ShowError(QStringLiteral("The file '") + fileName + QStringLiteral("' does not contain any valid records."));
        return -1;
    }
    if (version < 1) {
        R_ShowError(QStringLiteral("The file '") + fileName +
                    QStringLiteral("' does not seem to be a valid theme file. No data could be imported."));
        return -1;
    }
    if (version > kFileVersion) {
        R_ShowError(QStringLiteral("The file '") + fileName +
                    QStringLiteral("' is from a newer version of Zyq Editor and cannot be read."));
        return -1;
    }
    // Theme files come from other people: the whole file is read and checked before the theme takes any of it.
    ThemeFileContents c;
    c.rounded = fCustomRounded;
    RConfigStream io(file.get(), true, version);
    if (!ReadContents(io, version, c)) {
        R_ShowError(QStringLiteral("The file '") + fileName + QStringLiteral("' does not contain any valid records."));
        return -1;
    }
    file.reset();

    ClearCustomArrays();
    fCustomCount = int(c.index.size());
    fCustomIndex = std::move(c.index);
    fCustomColor = std::move(c.color);
    fCustomNative = c.native;
    fCustomFlags = c.flags;
    fCustomRounded = c.rounded;
    fCustomBase = c.base;
    fCustomName = R_GetBaseNameNoExt(fileName);
    fCustomStyles = std::move(c.styles);
    return 0;
}
