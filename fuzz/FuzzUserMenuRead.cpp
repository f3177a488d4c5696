#include "FuzzUserMenuRead.h"

#include "RConfig.h"
#include "RCustomMenu.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailMenus(const char* what)
{
    std::fprintf(stderr, "user menu reader contract broken: %s\n", what);
    std::abort();
}

struct Scratch
{
    Scratch() : file(std::tmpfile())
    {
        if (!file)
            FailMenus("cannot open a scratch file");
    }
    ~Scratch() { std::fclose(file); }
    FILE* file;
};

int ReadBytes(RCustomMenu& menu, const char* data, size_t size, long* used = nullptr)
{
    Scratch scratch;
    if (size && std::fwrite(data, 1, size, scratch.file) != size)
        FailMenus("cannot write the scratch file");
    std::rewind(scratch.file);
    const int result = menu.Read(scratch.file, RConfig::kVersion);
    if (used)
        *used = std::ftell(scratch.file);
    return result;
}

QByteArray WriteBytes(const RCustomMenu& menu)
{
    Scratch scratch;
    if (menu.Write(scratch.file) < 0)
        FailMenus("an accepted record could not be written");
    const long size = std::ftell(scratch.file);
    QByteArray bytes(size, '\0');
    std::rewind(scratch.file);
    if (std::fread(bytes.data(), 1, size_t(size), scratch.file) != size_t(size))
        FailMenus("cannot read the scratch file back");
    return bytes;
}

// Entries and depth of a tree, checking the links on the way.
void Measure(const RCustomMenuRecordList& list, const RCustomMenuRecord* parent, const RCustomMenu* owner, int depth,
             long& entries, int& deepest)
{
    deepest = std::max(deepest, depth);
    for (const auto& record : list) {
        if (record->parent != parent || record->owner != owner)
            FailMenus("a record names the wrong parent or owner");
        ++entries;
        if (record->children)
            Measure(*record->children, record.get(), owner, depth + 1, entries, deepest);
    }
}

} // namespace

int FuzzUserMenuRead(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    RCustomMenu menu;
    long used = 0;
    if (ReadBytes(menu, bytes, size, &used) < 0)
        return 0;
    long entries = 0;
    int deepest = 0;
    for (const RCustomMenuRecordList* list : {&menu.records, &menu.resetRecords})
        Measure(*list, nullptr, &menu, 1, entries, deepest);
    if (entries * 8 > long(size))
        FailMenus("more entries than the bytes hold");
    if (deepest > RCustomMenu::kMaxDepth)
        FailMenus("entries nested deeper than the bound");
    if (used > 0) {
        RCustomMenu cut;
        if (ReadBytes(cut, bytes, size_t(used - 1)) >= 0)
            FailMenus("a record cut short was accepted");
    }
    const QByteArray written = WriteBytes(menu);
    RCustomMenu again;
    if (ReadBytes(again, written.constData(), size_t(written.size())) < 0)
        FailMenus("a written record was refused");
    if (WriteBytes(again) != written)
        FailMenus("a written record read back as another");
    return 0;
}
