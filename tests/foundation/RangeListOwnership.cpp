#include "RRangeList.h"

#include <gtest/gtest.h>
#include <memory>

// Leaks and double frees show up as ASan/LSan reports; these tests also check what each kind keeps.
namespace {

const RTextColor kA(1, 2);

TEST(RangeListOwnership, EachKindKeepsOnlyItsOwnData)
{
    QString text = "hit";
    int user = 7;

    RRangeList texts(1);
    texts.AddRange(0, 1, kA, -1, &text, &user);
    text = "changed";
    ASSERT_NE(texts.GetText(0), nullptr);
    EXPECT_EQ(*texts.GetText(0), "hit");
    EXPECT_NE(texts.Get(0)->data, static_cast<void*>(&text));

    RRangeList users(2);
    users.AddRange(0, 1, kA, -1, &text, &user);
    EXPECT_EQ(users.Get(0)->data, &user);
    EXPECT_EQ(users.GetText(0), nullptr);

    RRangeList plain(0);
    plain.AddRange(0, 1, kA, -1, &text, &user);
    EXPECT_EQ(plain.Get(0)->data, nullptr);

    texts.AddRange(5, 1, kA);
    EXPECT_EQ(texts.GetText(1), nullptr);
}

TEST(RangeListOwnership, CopyDeepCopiesTextsAndSharesUserPointers)
{
    RRangeList copy(1);
    {
        RRangeList source(1);
        const QString a = "first";
        const QString b = "second";
        source.AddRange(0, 2, kA, -1, &a);
        source.AddRange(4, 2, kA, -1, &b);
        copy.AddRange(50, 1, kA, -1, &a); // freed by the Copy below
        copy.Copy(source);
        ASSERT_EQ(copy.GetCount(), 2);
        EXPECT_NE(copy.Get(0)->data, source.Get(0)->data);
    }
    // The source and its texts are gone; the copy's must still be readable.
    EXPECT_EQ(*copy.GetText(0), "first");
    EXPECT_EQ(*copy.GetText(1), "second");

    int x = 1;
    RRangeList users(2);
    users.AddRange(0, 1, kA, -1, nullptr, &x);
    RRangeList shared(2);
    shared.Copy(users);
    EXPECT_EQ(shared.Get(0)->data, &x);
    shared.Clear(); // must not free a user pointer (a stack address here)
    EXPECT_EQ(users.Get(0)->data, &x);

    copy.Copy(copy);
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST(RangeListOwnership, CopyBetweenKindsCarriesNoData)
{
    int x = 1;
    const QString text = "t";
    RRangeList users(2);
    users.AddRange(0, 1, kA, -1, nullptr, &x);
    RRangeList texts(1);
    texts.AddRange(0, 1, kA, -1, &text);

    // A user pointer read as an owned text would be freed as one; an owned text shared as a user pointer would
    // dangle once its list freed it.
    RRangeList textsFromUsers(1);
    textsFromUsers.Copy(users);
    EXPECT_EQ(textsFromUsers.Get(0)->data, nullptr);
    RRangeList usersFromTexts(2);
    usersFromTexts.Copy(texts);
    EXPECT_EQ(usersFromTexts.Get(0)->data, nullptr);
    EXPECT_EQ(usersFromTexts.GetCount(), 1);
}

TEST(RangeListOwnership, EditsFreeTheTextsOfDeletedRecordsOnly)
{
    const QString hit = "hit";
    RRangeList list(1);
    for (int i = 0; i < 6; ++i)
        list.AddRange(i * 10, 5, kA, -1, &hit);

    EXPECT_EQ(list.DeleteRange(0), 0);    // [10,15) [20,25) [30,35) [40,45) [50,55)
    EXPECT_TRUE(list.ClearBytes(10, 5));  // [20,25) ...
    EXPECT_FALSE(list.ClearBytes(22, 1)); // split: the new tail carries no text
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(*list.GetText(0), "hit");
    EXPECT_EQ(list.GetText(1), nullptr);
    EXPECT_FALSE(list.ClearBytes(33, 10)); // [30,33) keeps its text, [40,45) trimmed keeps its own
    EXPECT_EQ(*list.GetText(2), "hit");
    EXPECT_EQ(*list.GetText(3), "hit");
    EXPECT_TRUE(list.DeleteBytes(31, 1, true));      // whole find hit
    EXPECT_EQ(list.ChangeBytes(0, 60, kA, true), 0); // replaces everything with one record without text
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetText(0), nullptr);

    list.AddRange(70, 1, kA, -1, &hit);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    list.AddRange(80, 1, kA, -1, &hit); // the destructor frees this one
}

TEST(RangeListOwnership, DestructorFreesTexts)
{
    auto list = std::make_unique<RRangeList>(1);
    const QString text(1000, QChar('x'));
    for (int i = 0; i < 100; ++i)
        list->AddRange(i, 1, kA, -1, &text);
    list.reset();
    SUCCEED();
}

} // namespace
