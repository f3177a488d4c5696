#include "RHistoryList.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <climits>
#include <gtest/gtest.h>

// The most-recent-first lists behind the remembering combo boxes.

namespace {

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Builds (c, b, a) with limit 3.
void FillCba(RHistoryList& list)
{
    for (const char* text : {"a", "b", "c"})
        list.Add(QString::fromUtf8(text));
}

struct AddCase
{
    const char* name;
    std::vector<const char*> adds;
    QStringList expected;
};

void PrintTo(const AddCase& c, std::ostream* os)
{
    *os << c.name;
}

class HistoryListAdd : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(HistoryListAdd, KeepsMostRecentFirstWithinTheLimit)
{
    RHistoryList list(3);
    FillCba(list);
    for (const char* text : GetParam().adds)
        list.Add(QString::fromUtf8(text));
    EXPECT_EQ(list.ToStringList(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(HistoryList, HistoryListAdd,
                         ::testing::Values(AddCase{"Filled", {}, L({"c", "b", "a"})},
                                           AddCase{"NewTextDropsTheOldest", {"d"}, L({"d", "c", "b"})},
                                           AddCase{"KnownTextMovesToTheFront", {"d", "b"}, L({"b", "d", "c"})},
                                           AddCase{"FrontTextStays", {"c"}, L({"c", "b", "a"})},
                                           AddCase{"CaseDiffersKeepsBoth", {"C"}, L({"C", "c", "b"})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryList, IgnoreCaseTreatsCaseVariantsAsOneEntry)
{
    RHistoryList list(5);
    list.ignoreCase = 1;
    FillCba(list);
    list.Add(QStringLiteral("B"));
    EXPECT_EQ(list.ToStringList(), L({"B", "c", "a"}));
    EXPECT_EQ(list.Find(QStringLiteral("C")), 1);
    list.ignoreCase = 0;
    EXPECT_EQ(list.Find(QStringLiteral("C")), -1);
}

TEST(HistoryList, SetMaxSizeCutsFromTheEnd)
{
    RHistoryList list(3);
    FillCba(list);
    list.Add(QStringLiteral("d"));
    list.SetMaxSize(1);
    EXPECT_EQ(list.ToStringList(), L({"d"}));
    EXPECT_EQ(list.GetMaxSize(), 1);
    list.SetMaxSize(0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(HistoryList, DeleteByIndexAndByText)
{
    RHistoryList list(3);
    FillCba(list);
    list.Delete(-1);
    EXPECT_EQ(list.GetCount(), 3);
    list.Delete(1);
    EXPECT_EQ(list.ToStringList(), L({"c", "a"}));
    EXPECT_EQ(list.Delete(QStringLiteral("a")), 1);
    EXPECT_EQ(list.Delete(QStringLiteral("a")), 0);
    EXPECT_EQ(list.ToStringList(), L({"c"}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(HistoryList, AddToComboReplacesTheItemsAndCanKeepTheTypedText)
{
    RHistoryList list(3);
    FillCba(list);
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems(L({"old1", "old2"}));
    combo.lineEdit()->setText(QStringLiteral("typed"));

    EXPECT_EQ(list.AddToCombo(&combo, 1), 0);
    ASSERT_EQ(combo.count(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(combo.itemText(i), list.Get(i));
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("typed"));

    list.AddToCombo(&combo, 0);
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("c"));
}

TEST(HistoryList, WriteAndReadRoundTrip)
{
    RHistoryList list(4);
    FillCba(list);
    list.Add(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    MemStream out;
    EXPECT_EQ(list.Write(out.f()), 0);

    MemStream in(out.Bytes());
    RHistoryList copy(10);
    EXPECT_EQ(copy.Read(in.f()), 0);
    EXPECT_EQ(copy.ToStringList(), list.ToStringList());
    EXPECT_EQ(copy.GetMaxSize(), 4);
    EXPECT_EQ(std::ftell(in.f()), long(out.Bytes().size()));
}

TEST(HistoryList, ReadOfACutRecordReportsIt)
{
    RHistoryList list(4);
    FillCba(list);
    MemStream out;
    list.Write(out.f());
    const QByteArray bytes = out.Bytes();
    MemStream in(bytes.left(bytes.size() - 2));
    RHistoryList copy(10);
    EXPECT_EQ(copy.Read(in.f()), -1);
    EXPECT_EQ(copy.GetMaxSize(), 10);
}

// A stored record whose limit is damaged: the list keeps its default limit, holds no more entries than that and
// writes the default back.
struct StoredLimitCase
{
    const char* name;
    int stored;
    int expectedLimit; // the list is made with limit 4 and the record holds 10 entries
};

void PrintTo(const StoredLimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class HistoryListLimits : public ::testing::TestWithParam<StoredLimitCase>
{
};

TEST_P(HistoryListLimits, ReadNeverHoldsMoreThanItsLimit)
{
    const StoredLimitCase& c = GetParam();
    RHistoryList source(100);
    for (int i = 9; i >= 0; i--)
        source.Add(QString::number(i));
    MemStream out;
    source.Write(out.f());
    QByteArray bytes = out.Bytes();
    // The limit is the record's last field, a little-endian 32-bit value.
    const quint32 stored = quint32(c.stored);
    for (int i = 0; i < 4; i++)
        bytes[bytes.size() - 4 + i] = char((stored >> (8 * i)) & 0xFF);

    MemStream in(bytes);
    RHistoryList list(4);
    EXPECT_EQ(list.Read(in.f()), 0);
    EXPECT_EQ(list.GetMaxSize(), c.expectedLimit);
    EXPECT_EQ(list.GetCount(), std::min(10, c.expectedLimit));
    EXPECT_EQ(list.Get(0), QStringLiteral("0"));
    // Adding keeps within the limit, and the record is written back with it.
    list.Add(QStringLiteral("new"));
    EXPECT_EQ(list.GetCount(), std::min(11, c.expectedLimit));
    EXPECT_EQ(list.Get(0), QStringLiteral("new"));
    MemStream again;
    list.Write(again.f());
    MemStream reread(again.Bytes());
    RHistoryList copy(50);
    EXPECT_EQ(copy.Read(reread.f()), 0);
    EXPECT_EQ(copy.GetMaxSize(), c.expectedLimit);
    EXPECT_EQ(copy.ToStringList(), list.ToStringList());
}

INSTANTIATE_TEST_SUITE_P(
    , HistoryListLimits,
    ::testing::Values(StoredLimitCase{"NegativeTakesTheDefault", -5, 4},
                      StoredLimitCase{"MostNegativeTakesTheDefault", INT_MIN, 4},
                      StoredLimitCase{"ZeroTakesTheDefault", 0, 4}, StoredLimitCase{"SmallerKeepsTheFirst", 3, 3},
                      StoredLimitCase{"LargerKeepsAll", 20, 20}, StoredLimitCase{"HugeKeepsAll", INT_MAX, INT_MAX}),
    [](const ::testing::TestParamInfo<StoredLimitCase>& info) { return std::string(info.param.name); });

TEST(HistoryListLimitsCut, ACutRecordStillKeepsTheLimit)
{
    RHistoryList source(100);
    for (int i = 0; i < 10; i++)
        source.Add(QString::number(i));
    MemStream out;
    source.Write(out.f());
    const QByteArray bytes = out.Bytes();
    MemStream in(bytes.left(bytes.size() - 2));
    RHistoryList list(4);
    EXPECT_EQ(list.Read(in.f()), -1);
    EXPECT_EQ(list.GetMaxSize(), 4);
    EXPECT_EQ(list.GetCount(), 4);
}

} // namespace
