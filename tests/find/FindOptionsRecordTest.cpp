// The find options record: defaults, its stored form by version, comparison and damaged input.

#include "RFindOptions.h"
#include "RSettingsStream.h"

#include <QByteArray>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The stored form of options.
QByteArray Written(const RFindOptions& options, int version = 17013)
{
    File f(std::tmpfile());
    EXPECT_EQ(0, options.WriteOptions(f.get(), version));
    const long size = std::ftell(f.get());
    std::rewind(f.get());
    QByteArray bytes(size, '\0');
    EXPECT_EQ(size_t(size), std::fread(bytes.data(), 1, size_t(size), f.get()));
    return bytes;
}

// Reads bytes into options; the result and how many bytes were consumed.
int ReadInto(RFindOptions& options, const QByteArray& bytes, int version, long* consumed = nullptr)
{
    File f(std::tmpfile());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f.get());
    std::rewind(f.get());
    const int result = options.ReadOptions(f.get(), version);
    if (consumed)
        *consumed = std::ftell(f.get());
    return result;
}

// Every field set apart from its default.
RFindOptions Changed()
{
    RFindOptions o(0);
    o.fPadWithZeros = 1;
    o.fShowAllReplacements = 0;
    o.fMatchCase = 1;
    o.fWholeWord = 1;
    o.fFindAllOccurrences = 0;
    o.fReserved = 7;
    o.fDirection = 0;
    o.fTolerance = QStringLiteral("0.5");
    o.fMethod = 2;
    o.fMaxWildcardLength = QStringLiteral("99");
    o.fMultipleRanges = 1;
    o.fCustomColor = 1;
    o.fColor = RTextColor(0x123456, 0x654321);
    o.fAllOpenFiles = 1;
    o.fCurrentProject = 1;
    o.fSubdirectories = 0;
    o.fSymbolicLinks = 0;
    o.fWrap = 0;
    o.fTypeSpecifiers = 0;
    o.fListAllFiles = 1;
    o.fHideAfterSearch = 0;
    o.fMaxOccurrences = 5;
    o.fIncremental = 0;
    o.fQuickFindNext = 0;
    return o;
}

// The 25 stored items in stored order: how to copy each from one record to another and how a record of any age
// wrote it.
struct Item
{
    const char* name;
    std::function<void(RFindOptions&, const RFindOptions&)> copy;
    std::function<void(FILE*, const RFindOptions&)> write;
};

std::vector<Item> Items()
{
#define ZYQ_COPY(field) [](RFindOptions& to, const RFindOptions& from) { to.field = from.field; }
#define ZYQ_INT(field)                                                                                                 \
    {                                                                                                                  \
#field, ZYQ_COPY(field), [](FILE * f, const RFindOptions& o) { R_WriteInt(o.field, f); }                       \
    }
#define ZYQ_TEXT(field)                                                                                                \
    {                                                                                                                  \
#field, ZYQ_COPY(field), [](FILE * f, const RFindOptions& o) { R_WriteString(o.field, f); }                    \
    }
    std::vector<Item> items = {ZYQ_INT(fPadWithZeros),
                               ZYQ_INT(fMatchCase),
                               ZYQ_INT(fWholeWord),
                               ZYQ_INT(fFindAllOccurrences),
                               ZYQ_INT(fShowAllReplacements),
                               ZYQ_INT(fReserved),
                               ZYQ_INT(fDirection),
                               ZYQ_TEXT(fTolerance),
                               ZYQ_INT(fMethod),
                               ZYQ_TEXT(fMaxWildcardLength),
                               ZYQ_INT(fMultipleRanges),
                               ZYQ_INT(fCustomColor),
                               {"fColor", ZYQ_COPY(fColor),
                                [](FILE* f, const RFindOptions& o) {
                                    R_WriteInt(o.fColor.fore, f);
                                    R_WriteInt(o.fColor.back, f);
                                }},
                               ZYQ_INT(fAllOpenFiles),
                               ZYQ_INT(fCurrentProject),
                               ZYQ_INT(fSubdirectories),
                               ZYQ_INT(fSymbolicLinks),
                               ZYQ_INT(fTypeSpecifiers),
                               ZYQ_INT(fListAllFiles),
                               ZYQ_INT(fWrap),
                               ZYQ_INT(fHideAfterSearch),
                               ZYQ_INT(fLimitOccurrences),
                               {"fMaxOccurrences", ZYQ_COPY(fMaxOccurrences),
                                [](FILE* f, const RFindOptions& o) { R_WriteInt64(o.fMaxOccurrences, f); }},
                               ZYQ_INT(fIncremental),
                               ZYQ_INT(fQuickFindNext)};
#undef ZYQ_TEXT
#undef ZYQ_INT
#undef ZYQ_COPY
    return items;
}

} // namespace

TEST(FindOptionsRecord, ConstructionGivesTheDefaults)
{
    const RFindOptions o(1);
    EXPECT_EQ(0, o.fPadWithZeros);
    EXPECT_EQ(1, o.fShowAllReplacements);
    EXPECT_EQ(0, o.fMatchCase);
    EXPECT_EQ(0, o.fWholeWord);
    EXPECT_EQ(1, o.fFindAllOccurrences);
    EXPECT_EQ(0, o.fReserved);
    EXPECT_EQ(1, o.fDirection);
    EXPECT_EQ(QStringLiteral(".01"), o.fTolerance);
    EXPECT_EQ(0, o.fMethod);
    EXPECT_EQ(QStringLiteral("24"), o.fMaxWildcardLength);
    EXPECT_EQ(0, o.fMultipleRanges);
    EXPECT_EQ(0, o.fCustomColor);
    EXPECT_EQ(RTextColor(-1, 0xffe0e0), o.fColor);
    EXPECT_EQ(0, o.fAllOpenFiles);
    EXPECT_EQ(0, o.fCurrentProject);
    EXPECT_EQ(1, o.fSubdirectories);
    EXPECT_EQ(1, o.fSymbolicLinks);
    EXPECT_EQ(1, o.fWrap);
    EXPECT_EQ(1, o.fTypeSpecifiers);
    EXPECT_EQ(0, o.fListAllFiles);
    EXPECT_EQ(1, o.fHideAfterSearch);
    EXPECT_EQ(1, o.fLimitOccurrences);
    EXPECT_EQ(10000000, o.fMaxOccurrences);
    EXPECT_EQ(1, o.fIncremental);
    EXPECT_EQ(1, o.fQuickFindNext);

    // Without the limit only the limit differs.
    RFindOptions off(0);
    EXPECT_EQ(0, off.fLimitOccurrences);
    off.fLimitOccurrences = 1;
    EXPECT_EQ(1, off.Compare(o));
}

TEST(FindOptionsRecord, EveryItemComesBackAndCompareSeesEachField)
{
    const RFindOptions changed = Changed();
    RFindOptions read(1);
    long consumed = 0;
    const QByteArray bytes = Written(changed);
    // 21 int items, the colour's two ints, two texts of 3 and 2 units and the 8-byte limit.
    EXPECT_EQ(21 * 4 + 2 * 4 + (4 + 6) + (4 + 4) + 8, bytes.size());
    ASSERT_EQ(0, ReadInto(read, bytes, 17013, &consumed));
    EXPECT_EQ(bytes.size(), consumed);
    EXPECT_EQ(1, read.Compare(changed));

    const RFindOptions defaults(1);
    EXPECT_EQ(1, defaults.Compare(RFindOptions(defaults)));
    for (const Item& item : Items()) {
        SCOPED_TRACE(item.name);
        RFindOptions one = defaults;
        item.copy(one, changed);
        EXPECT_EQ(0, one.Compare(defaults));
        EXPECT_EQ(0, defaults.Compare(one));
    }
    // Each colour value on its own.
    RFindOptions fore = defaults;
    fore.fColor.fore = 5;
    EXPECT_EQ(0, fore.Compare(defaults));
    RFindOptions back = defaults;
    back.fColor.back = 5;
    EXPECT_EQ(0, back.Compare(defaults));
}

TEST(FindOptionsRecord, OlderVersionsReadTheirItemsOnly)
{
    // Items by stored number (1-based) that each version holds, in stored order.
    const struct
    {
        int version;
        std::vector<int> items;
    } cases[] = {
        {24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 19}},
        {11000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23}},
        {16016, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {16017, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    const std::vector<Item> items = Items();
    const RFindOptions changed = Changed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // A stream of just the items that version holds, as a record of that age was written.
        File f(std::tmpfile());
        for (int n : c.items)
            items[size_t(n - 1)].write(f.get(), changed);
        R_WriteInt(0x7777, f.get()); // what follows the record stays unread
        const long end = std::ftell(f.get()) - 4;
        std::rewind(f.get());

        RFindOptions read(1);
        ASSERT_EQ(0, read.ReadOptions(f.get(), c.version));
        EXPECT_EQ(end, std::ftell(f.get()));
        RFindOptions expected(1);
        for (int n : c.items)
            items[size_t(n - 1)].copy(expected, changed);
        EXPECT_EQ(1, read.Compare(expected));
    }
}

TEST(FindOptionsRecord, ACutRecordFailsAtEveryByte)
{
    const QByteArray bytes = Written(Changed());
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        RFindOptions read(1);
        EXPECT_LT(ReadInto(read, bytes.left(cut), 17013), 0) << "cut at " << cut;
    }
}

TEST(FindOptionsRecord, ValuesNoSearchCouldUseKeepTheDefaults)
{
    const struct
    {
        const char* name;
        std::function<void(RFindOptions&)> damage;
    } cases[] = {
        {"method below 0", [](RFindOptions& o) { o.fMethod = -1; }},
        {"method above 2", [](RFindOptions& o) { o.fMethod = 3; }},
        {"wildcard length 0", [](RFindOptions& o) { o.fMaxWildcardLength = QStringLiteral("0"); }},
        {"wildcard length not a number", [](RFindOptions& o) { o.fMaxWildcardLength = QStringLiteral("x1"); }},
        {"wildcard length empty", [](RFindOptions& o) { o.fMaxWildcardLength.clear(); }},
        {"limit 0", [](RFindOptions& o) { o.fMaxOccurrences = 0; }},
        {"limit negative", [](RFindOptions& o) { o.fMaxOccurrences = -4; }},
    };
    const RFindOptions defaults(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFindOptions damaged(1);
        damaged.fMatchCase = 1;
        c.damage(damaged);
        RFindOptions read(1);
        ASSERT_EQ(0, ReadInto(read, Written(damaged), 17013));
        EXPECT_EQ(defaults.fMethod, read.fMethod);
        EXPECT_EQ(defaults.fMaxWildcardLength, read.fMaxWildcardLength);
        EXPECT_EQ(defaults.fMaxOccurrences, read.fMaxOccurrences);
        // The sound items of the same record are taken.
        EXPECT_EQ(1, read.fMatchCase);
    }
}
