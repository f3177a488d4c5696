#include "RStringList.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Texts(const RStringList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out << *list.Get(i);
    return out;
}

void Fill(RStringList& list, const QStringList& texts)
{
    for (const QString& text : texts)
        list.Add(text);
}

TEST(ListsStringList, StoresCopiesAndNullAsEmpty)
{
    RStringList list;
    QString text = QStringLiteral("one");
    list.Add(&text);
    list.Add(nullptr);
    list.Insert(0, &text);
    list.Insert(-1, nullptr);
    text = QStringLiteral("changed");
    EXPECT_EQ(Texts(list), (QStringList{"one", "one", "", ""}));
    EXPECT_NE(list.Get(0), &text);
    EXPECT_EQ(list.GetCapacity(), 4);
}

TEST(ListsStringList, EveryCountedSlotHoldsAString)
{
    RStringList list;
    Fill(list, {"a", "b", "c"});
    list.InsertRange(1, 2);
    EXPECT_EQ(Texts(list), (QStringList{"a", "", "", "b", "c"}));
    list.SetCount(7);
    EXPECT_EQ(list.GetCapacity(), 8);
    EXPECT_EQ(Texts(list), (QStringList{"a", "", "", "b", "c", "", ""}));
    list.Set(6, QStringLiteral("g"));
    list.SetCount(2);
    EXPECT_EQ(Texts(list), (QStringList{"a", ""}));
    list.SetCount(12);
    EXPECT_EQ(list.GetCapacity(), 12);
    list.SetCapacity(1);
    EXPECT_EQ(Texts(list), (QStringList{"a"}));
    Fill(list, {"x", "y", "z"});
    list.DeleteRange(1, 2);
    list.Delete(0);
    EXPECT_EQ(Texts(list), (QStringList{"z"}));
    list.Clear();
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.Items(), nullptr);
}

TEST(ListsStringList, FindIsCaseSensitive)
{
    RStringList list;
    Fill(list, {"Alpha", "alpha", "", "alpha"});
    const QString lower = QStringLiteral("alpha");
    const QString upper = QStringLiteral("ALPHA");
    const QString empty;
    EXPECT_EQ(list.Find(&lower), 1);
    EXPECT_EQ(list.Find(&upper), -1);
    EXPECT_EQ(list.Find(&empty), 2);
    EXPECT_EQ(list.Find(nullptr), 2);
}

TEST(ListsStringList, SortOrdersByUtf16CodeUnits)
{
    RStringList list;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString replacement(QChar(0xFFFD));
    Fill(list, {"b", "B", replacement, "a", smile, QString::fromUtf8("é"), "Z", "", "ab"});
    list.Sort();
    // A surrogate pair (D83D DE00) comes before U+FFFD, unlike in code point order.
    EXPECT_EQ(Texts(list), (QStringList{"", "B", "Z", "a", "ab", "b", QString::fromUtf8("é"), smile, replacement}));
}

struct CompareCase
{
    const char* name;
    QStringList a;
    QStringList b;
    int expected;
};

TEST(ListsStringList, CompareTellsWhetherListsDiffer)
{
    const CompareCase cases[] = {
        {"one letter's case", {"a", "b"}, {"a", "B"}, 1},
        {"both empty", {}, {}, 0},
        {"equal", {"a", "", "c"}, {"a", "", "c"}, 0},
        {"a prefix list", {"a"}, {"a", "b"}, 1},
        {"same text split differently", {"ab"}, {"a", "b"}, 1},
        {"same strings in another order", {"a", "b"}, {"b", "a"}, 1},
        {"a trailing space", {"a"}, {"a "}, 1},
    };
    for (const CompareCase& c : cases) {
        RStringList a;
        RStringList b;
        Fill(a, c.a);
        Fill(b, c.b);
        EXPECT_EQ(a.Compare(b), c.expected) << c.name;
        EXPECT_EQ(b.Compare(a), c.expected) << c.name;
    }
}

TEST(ListsStringList, CopyReplacesTheContentWithCopies)
{
    RStringList source;
    Fill(source, {"x", "y", "z"});
    RStringList target;
    Fill(target, {"old"});
    target.Copy(source);
    EXPECT_EQ(target.Compare(source), 0);
    EXPECT_NE(target.Get(0), source.Get(0));
    target.Set(0, QStringLiteral("changed"));
    EXPECT_EQ(*source.Get(0), QStringLiteral("x"));
    target.Copy(target);
    EXPECT_EQ(Texts(target), (QStringList{"changed", "y", "z"}));
}

} // namespace
