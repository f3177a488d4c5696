// Bookmarks as typed variables of a document: their order, finding the covering one, stepping through them,
// sizes from type and array count, removal, floating bookmarks and bookmarks of template types.

#include "BookmarkTestSupport.h"
#include "RTypedef.h"

#include <limits>

using TypedBookmarks = BookmarkFixture;

TEST_F(TypedBookmarks, FixedOnesAreOrderedByStartAndFloatingOnesGoLast)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 30, "c", "int"), 0);
    ASSERT_EQ(Add(document, 10, "a", "int"), 0);
    ASSERT_EQ(Add(document, 5, "f", "int", -1, 1), 0);
    ASSERT_EQ(Add(document, 20, "b", "int"), 0);
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{10, 20, 30, 5}));
}

struct BookmarkStepCase
{
    const char* what;
    int next;
    Rint64 cursor;
    Rint64 selected;
    const char* message; // status message, or empty when a warning is expected
    const char* warning;
};

class TypedBookmarksStep : public BookmarkFixture, public ::testing::WithParamInterface<BookmarkStepCase>
{
};

TEST_P(TypedBookmarksStep, SelectsTheNextOrPreviousFixedBookmarkAndWraps)
{
    const BookmarkStepCase& c = GetParam();
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 30, "", "int"), 0);
    ASSERT_EQ(Add(document, 10, "", "int"), 0);
    ASSERT_EQ(Add(document, 20, "x", "int"), 0);
    ASSERT_EQ(Add(document, 40, "", "int", -1, 1), 0);
    document->SetCursor(c.cursor, 0, -1, 0, 0);
    driver.window.statusMessages.clear();
    driver.window.statusWarnings.clear();
    dialog->GotoBookmark(c.next);
    EXPECT_EQ(document->GetSelStart(), c.selected);
    EXPECT_EQ(document->GetSelSize(), 4);
    EXPECT_EQ(document->GetCursorPos(), c.selected);
    if (*c.message) {
        EXPECT_EQ(LastStatus(), QString::fromLatin1(c.message));
    } else {
        EXPECT_EQ(LastWarning(), QString::fromLatin1(c.warning));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedBookmarksStep,
    ::testing::Values(BookmarkStepCase{"next from between", 1, 15, 20, "Found bookmark 'x'.", ""},
                      BookmarkStepCase{"next unnamed", 1, 20, 30, "Found bookmark.", ""},
                      BookmarkStepCase{"next past the last fixed wraps", 1, 35, 10, "", "Search wrapped to bookmark."},
                      BookmarkStepCase{"previous from the start wraps", 0, 0, 30, "", "Search wrapped to bookmark."},
                      BookmarkStepCase{"previous from between", 0, 25, 20, "Found bookmark 'x'.", ""}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TypedBookmarks, FindTakesTheLaterCoveringBookmarkAndAZeroSizeOneOnlyAtItsStart)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 12, "inner", "int"), 0);
    // At 10 nothing covers yet: a second bookmark that covers the first one's bytes as well.
    ASSERT_EQ(Add(document, 10, "wide", "char", 16), 0);
    ASSERT_EQ(Add(document, 100, "empty", "int", -2), 0);
    ASSERT_EQ(Starts(document), (std::vector<Rint64>{10, 12, 100}));
    int index = -1;
    RVariable* found = dialog->FindBookmark(document, 13, &index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "inner");
    EXPECT_EQ(index, 1);
    found = dialog->FindBookmark(document, 20, &index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "wide");
    EXPECT_EQ(index, 0);
    found = dialog->FindBookmark(document, 100, &index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "empty");
    EXPECT_EQ(found->size, 0);
    EXPECT_EQ(dialog->FindBookmark(document, 101, &index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(TypedBookmarks, SizeFollowsTypeAndArrayCountAndOverflowGivesZero)
{
    const struct
    {
        Rint64 arraySize;
        Rint64 size;
    } cases[] = {{4, 16}, {-1, 4}, {-2, 0}, {std::numeric_limits<Rint64>::max() / 2, 0}};
    TFormEdit* document = OpenCounting();
    Rint64 start = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(Add(document, start, "n", "int", c.arraySize), 0);
        RVariable* bookmark = dialog->FindBookmark(document, start, nullptr);
        ASSERT_TRUE(bookmark);
        EXPECT_EQ(bookmark->size, c.size) << c.arraySize;
        EXPECT_EQ(bookmark->count, c.arraySize);
        start += 50;
    }
}

TEST_F(TypedBookmarks, ToggleMakesACharArrayInTheThemeColourAndTakesItAwayAgain)
{
    TFormEdit* document = OpenCounting();
    RVariable* bookmark = dialog->AddSimpleBookmark(8, 5);
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(LastStatus(), QStringLiteral("Added bookmark"));
    EXPECT_EQ(bookmark->typeId, 0);
    EXPECT_EQ(bookmark->count, 5);
    EXPECT_EQ(bookmark->size, 5);
    EXPECT_EQ(bookmark->color, gTheme->GetBookmarkColor());
    EXPECT_EQ(document->GetBookmarks()->GetVariableTypeName(bookmark), QStringLiteral("char"));

    RVariable* single = dialog->AddSimpleBookmark(40, 0);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->count, -1);
    EXPECT_EQ(single->size, 1);

    EXPECT_EQ(dialog->RemoveBookmark(Rint64(10)), 1);
    EXPECT_EQ(LastStatus(), QStringLiteral("Removed bookmark."));
    EXPECT_EQ(Starts(document), std::vector<Rint64>{40});
    EXPECT_EQ(dialog->RemoveBookmark(Rint64(10)), 0);
}

TEST_F(TypedBookmarks, RemovingTheOnlyBookmarkDropsTheFilesSet)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 4, "only", "int"), 0);
    EXPECT_EQ(config.GetNumBookmarks(), 1);
    EXPECT_EQ(dialog->RemoveBookmark(document, 1), -1);
    EXPECT_EQ(dialog->RemoveBookmark(document, -1), -1);
    EXPECT_EQ(dialog->RemoveBookmark(document, 0), 0);
    EXPECT_EQ(config.GetNumBookmarks(), 0);
    EXPECT_FALSE(document->GetBookmarks());
    EXPECT_EQ(dialog->RemoveBookmark(document, 0), -1);
    dialog->GotoBookmark(1);
    EXPECT_EQ(LastWarning(), QStringLiteral("No bookmarks exist."));
}

TEST_F(TypedBookmarks, ARedefinedBookmarkKeepsItsPlaceAndTakesTheNewName)
{
    TFormEdit* document = OpenCounting();
    ASSERT_EQ(Add(document, 10, "a", "int"), 0);
    ASSERT_EQ(Add(document, 20, "b", "int"), 0);
    ASSERT_EQ(Add(document, 11, "renamed", "short"), 0);
    ASSERT_EQ(Starts(document), (std::vector<Rint64>{11, 20}));
    EXPECT_EQ(At(document, 0)->name, "renamed");
    EXPECT_EQ(At(document, 0)->size, 2);
    // Removed by its place, whatever it was called before.
    ASSERT_EQ(dialog->RemoveBookmark(document, 0), 0);
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{20}));
    EXPECT_EQ(At(document, 0)->name, "b");
}

TEST_F(TypedBookmarks, AFloatingBookmarkFollowsTheCursor)
{
    TFormEdit* document = OpenCounting();
    RCompile* run = Run(document, "struct PAIR { uchar a; uchar b; }; PAIR p;");
    const int pair = run->FindType("PAIR", 1);
    ASSERT_GE(pair, TFormAddBookmark::kUserTypeBase);
    ASSERT_EQ(Add(document, 0, "n", "int", -1, 1), 0);
    ASSERT_EQ(dialog->AddBookmark(document, 8, QStringLiteral("s"), pair, -1, 0, -1, 0xFFFFC4, 1), 0);
    RVariable* structure = At(document, 1);
    ASSERT_TRUE(structure && structure->children);
    ASSERT_EQ(structure->children->GetCount(), 2);

    document->SetCursor(64, 0, -1, 0, 0);
    TFormAddBookmark::UpdateFloatingBookmarks();
    EXPECT_EQ(At(document, 0)->start, 64);
    EXPECT_EQ(At(document, 0)->size, 4);
    EXPECT_EQ(structure->start, 64);
    EXPECT_EQ(static_cast<RVariable*>(structure->children->Get(1))->start, 65);

    // Once the template's types differ, the structure is only shifted.
    Run(document, "struct OTHER { int x; }; OTHER o;");
    document->SetCursor(100, 0, -1, 0, 0);
    TFormAddBookmark::UpdateFloatingBookmarks();
    EXPECT_EQ(structure->start, 100);
    EXPECT_EQ(static_cast<RVariable*>(structure->children->Get(1))->start, 101);
    EXPECT_EQ(structure->size, 2);
}

TEST_F(TypedBookmarks, TypesOfAnotherTemplateAreDeletedOnlyWithConsent)
{
    TFormEdit* document = OpenCounting();
    RCompile* first = Run(document, "struct PAIR { uchar a; uchar b; }; PAIR p;");
    ASSERT_EQ(dialog->AddBookmark(document, 8, QStringLiteral("s"), first->FindType("PAIR", 1), -1, 0, -1, 0, 0), 0);
    ASSERT_EQ(Add(document, 20, "plain", "int"), 0);
    RCompile* second = Run(document, "typedef int COUNT; struct OTHER { COUNT x; }; OTHER o;");
    const int other = second->FindType("OTHER", 1);

    {
        BookmarkBoxAnswers answers;
        answers.Press(QStringLiteral("&Cancel"));
        EXPECT_EQ(dialog->AddBookmark(document, 40, QStringLiteral("o"), other, -1, 0, -1, 0, 0), -1);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].startsWith(
            QStringLiteral("This file contains bookmarks defined using types from a different template.")));
    }
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{8, 20}));
    {
        BookmarkBoxAnswers answers;
        answers.Press(QStringLiteral("&Delete"));
        EXPECT_EQ(dialog->AddBookmark(document, 40, QStringLiteral("o"), other, -1, 0, -1, 0, 0), 0);
    }
    EXPECT_EQ(Starts(document), (std::vector<Rint64>{20, 40}));
    EXPECT_EQ(At(document, 1)->size, 4);
}

TEST_F(TypedBookmarks, AStructureWithoutTemplateResultsIsRefused)
{
    TFormEdit* document = OpenCounting();
    // The built-in structure definitions need a template run to be laid out.
    int structure = -1;
    for (int i = 0; i < kBaseTypeCount && structure == -1; ++i)
        if (gBaseTypedefs[i].baseType == 200)
            structure = i;
    if (structure == -1)
        GTEST_SKIP() << "no built-in structure type";
    EXPECT_EQ(dialog->AddBookmark(document, 0, QStringLiteral("s"), structure, -1, 0, -1, 0, 0), -1);
    EXPECT_TRUE(Starts(document).empty());
}
