#include "FuzzToolbarLayoutRead.h"

#include "RConfig.h"
#include "RToolBarInfo.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "toolbar layout reader contract broken: %s\n", what);
    std::abort();
}

// The reader measures the rest of its file, so it gets a real one.
FILE* FileOf(const uint8_t* data, size_t size)
{
    FILE* file = std::tmpfile();
    if (file && size > 0)
        std::fwrite(data, 1, size, file);
    if (file)
        std::rewind(file);
    return file;
}

struct Outcome
{
    int result = 0;
    QString name;
    QStringList entries;
    QStringList resetNames;
    int flags[3] = {};

    bool operator==(const Outcome& other) const
    {
        return result == other.result && name == other.name && entries == other.entries &&
               resetNames == other.resetNames && std::equal(flags, flags + 3, other.flags);
    }
};

Outcome Read(const uint8_t* data, size_t size, int version, std::unique_ptr<RToolBarInfo>* keep = nullptr)
{
    Outcome outcome;
    FILE* file = FileOf(data, size);
    if (!file)
        return outcome;
    auto layout = std::make_unique<RToolBarInfo>();
    outcome.result = layout->Read(file, version);
    std::fclose(file);
    outcome.name = layout->name;
    outcome.entries = layout->GetRecordNames();
    outcome.resetNames = layout->resetNames;
    outcome.flags[0] = layout->isBuiltIn;
    outcome.flags[1] = layout->isCustomized;
    outcome.flags[2] = layout->isDeleted;
    if (keep)
        *keep = std::move(layout);
    return outcome;
}

} // namespace

int FuzzToolbarLayoutRead(const uint8_t* data, size_t size)
{
    for (int version : {RConfig::kVersion, 48}) {
        std::unique_ptr<RToolBarInfo> layout;
        const Outcome first = Read(data, size, version, &layout);
        if (!(Read(data, size, version) == first))
            Fail("the same bytes read differently");
        if (first.result < 0)
            continue;
        FILE* file = std::tmpfile();
        if (!file)
            continue;
        if (layout->Write(file) != 0)
            Fail("an accepted layout could not be written");
        const long length = std::ftell(file);
        std::rewind(file);
        QByteArray bytes(length, '\0');
        if (std::fread(bytes.data(), 1, size_t(length), file) != size_t(length))
            Fail("the written layout could not be read back from its file");
        std::fclose(file);
        Outcome back =
            Read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), RConfig::kVersion);
        // An untouched built-in layout stores no entries; anything else keeps them.
        Outcome expected = first;
        if (first.flags[0] && !first.flags[1]) {
            expected.entries.clear();
            expected.resetNames.clear();
        }
        if (!(back == expected))
            Fail("a written layout read back as another");
    }
    return 0;
}
