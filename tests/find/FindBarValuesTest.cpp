// The find bar's values: type names and suffixes, input checks with their messages, hex previews, the selection
// as the find value, shortened values and highlight rules; and its four histories.

#include "FindBarFixture.h"
#include "FormFloatingList.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using FindBarValues = FindBarFixture;
using FindBarHistory = FindBarFixture;

TEST_F(FindBarValues, TypeNamesAndTheFinalType)
{
    EXPECT_EQ(TFormFindBar::GetFindTypeText(9, 0, 1), QStringLiteral("Signed Int (i32)"));
    EXPECT_EQ(TFormFindBar::GetFindTypeText(9, 1, 0), QStringLiteral("Int"));
    EXPECT_EQ(TFormFindBar::GetFindTypeText(17, 0, 0), QStringLiteral("Variable Comment"));
    EXPECT_EQ(TFormFindBar::GetFindTypeText(18, 0, 1), QString());
    EXPECT_EQ(TFormFindBar::GetFindTypeSpecifier(-1), QString());

    OpenActive("text");
    fBar->Setup(0);
    Type(QStringLiteral("100,i32"));
    TFormFindBar::fOptions.fTypeSpecifiers = 1;
    EXPECT_EQ(fBar->GetFinalFindType(), 9);
    TFormFindBar::fOptions.fTypeSpecifiers = 0;
    EXPECT_EQ(fBar->GetFinalFindType(), TFormFindBar::fFindType[fBar->GetFindGroup()]);
}

TEST_F(FindBarValues, PreviewsShowTheBytesAndPaddingOnlyInReplaceModes)
{
    OpenActive("text");
    fBar->Setup(0);
    Type(QStringLiteral("abc"));
    EXPECT_EQ(fBar->EditFindHexBytes->text(), QStringLiteral("61 62 63"));

    TFormFindBar::fOptions.fPadWithZeros = 1;
    for (int mode : {0, 1, 2, 3}) {
        fBar->Setup(mode);
        Type(QStringLiteral("x"), fBar->EditReplaceValue);
        fBar->EditReplaceHexBytes->clear();
        Type(QStringLiteral("abcd"));
        const bool replaceMode = mode == 1 || mode == 3;
        EXPECT_EQ(fBar->EditReplaceHexBytes->text().isEmpty(), !replaceMode) << mode;
        if (replaceMode) {
            EXPECT_EQ(fBar->EditReplaceHexBytes->text(), QStringLiteral("78 00 00 00")) << mode;
        }
    }
}

struct ValidateCase
{
    const char* name;
    int mode;
    const char* find;
    const char* replace;
    const char* folder; // "@" the temporary folder
    int method;
    const char* message; // empty: passes
};

const ValidateCase kValidateCases[] = {
    {"EmptyFind", 0, "", "", "", 0, "Please enter a value to find."},
    {"BadRegex", 0, "a(b", "", "", 2, "Invalid regular expression ("},
    {"BadHex", 0, "zz,h", "", "", 0, "Invalid find value."},
    {"OnlyWildcards", 0, "*", "", "", 1, "Find value must contain some non-wildcards."},
    {"BadReplace", 1, "abc", "zz,h", "", 0, "Invalid replace value."},
    {"NoFolder", 2, "abc", "", "", 0, "Please enter a directory to search."},
    {"FolderPrompt", 2, "abc", "", "(enter a directory)", 0, "Please enter a directory to search."},
    {"MissingFolder", 2, "abc", "", "/no/such", 0, "Directory '/no/such' does not exist."},
    {"AllOpenFiles", 2, "abc", "", "All Open Files", 0, ""},
    {"CurrentProject", 3, "abc", "xyz", "Current Project", 0, ""},
    {"Folder", 2, "abc", "", "@", 0, ""},
    {"Good", 1, "abc", "xyz", "", 0, ""},
};

class FindBarValuesValidate : public FindBarFixture, public ::testing::WithParamInterface<ValidateCase>
{
};

TEST_P(FindBarValuesValidate, ReportsTheFirstProblem)
{
    const ValidateCase& c = GetParam();
    QTemporaryDir folder;
    OpenActive("text");
    fBar->show();
    fBar->Setup(c.mode);
    TFormFindBar::fOptions.fMethod = c.method;
    Type(QString::fromLatin1(c.find));
    Type(QString::fromLatin1(c.replace), fBar->EditReplaceValue);
    const QString place = QString::fromLatin1(c.folder);
    Type(place == QLatin1String("@") ? folder.path() : place, fBar->EditFindIn);

    BoxCloser closer;
    const int result = fBar->ValidateInput(0);
    const QString expected = QString::fromLatin1(c.message);
    if (expected.isEmpty()) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(closer.seen.empty());
        return;
    }
    EXPECT_EQ(result, -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.startsWith(QStringLiteral("Error: ") + expected))
        << closer.seen[0].text.toStdString();
    // Silent checks show nothing.
    EXPECT_EQ(fBar->ValidateInput(1), -1);
    EXPECT_EQ(closer.seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, FindBarValuesValidate, ::testing::ValuesIn(kValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindBarValues, TheSelectionBecomesTheValueWhenItQualifies)
{
    TFormEdit* edit = OpenActive(QByteArray(1100, 'q') + "abc");
    fBar->Setup(0);
    const struct
    {
        Rint64 start, size;
        bool taken;
    } sizes[] = {{0, 1024, true}, {0, 1025, false}, {0, 0, false}};
    for (const auto& s : sizes) {
        Type(QStringLiteral("old"));
        edit->SetSelection(s.start, s.size, 0, -1, -1000000.0, -1000000.0);
        EXPECT_EQ(fBar->GrabCurrentSelection(), s.taken) << s.size;
        EXPECT_EQ(fBar->EditFindValue->text().size(), s.taken ? s.size : 3);
    }

    // With expressions on, a pattern that matches the selection stays; a plain word gives way.
    TFormFindBar::fOptions.fMethod = RFindOptions::kMethodRegex;
    edit->SetSelection(1100, 3, 0, -1, -1000000.0, -1000000.0);
    Type(QStringLiteral("a.c"));
    EXPECT_FALSE(fBar->GrabCurrentSelection());
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("a.c"));
    Type(QStringLiteral("xyz"));
    EXPECT_TRUE(fBar->GrabCurrentSelection());
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("abc"));
}

TEST_F(FindBarValues, AHexSelectionIsWrittenAsHexOrAsEscapes)
{
    TFormEdit* edit = OpenActive(QByteArray("\x0A\xFF", 2), 0);
    fBar->Setup(0);
    edit->SetSelection(0, 2, 0, -1, -1000000.0, -1000000.0);
    EXPECT_TRUE(fBar->GrabCurrentSelection());
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("0A FF"));
    TFormFindBar::fOptions.fMethod = RFindOptions::kMethodRegex;
    EXPECT_TRUE(fBar->GrabCurrentSelection());
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("\\x0A\\xFF"));
}

TEST_F(FindBarValues, ShortenedValuesAndHighlightRules)
{
    const QString longValue(200, QLatin1Char('v'));
    EXPECT_EQ(TFormFindBar::ShortenFindValue(longValue), QString(128, QLatin1Char('v')) + QStringLiteral("..."));
    EXPECT_EQ(TFormFindBar::ShortenFindValue(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(TFormFindBar::ShortenFindValue(QStringLiteral("short")), QStringLiteral("short"));

    OpenActive("text");
    fBar->Setup(0);
    Type(QStringLiteral("abc"));
    const struct
    {
        int matchCase, wholeWord, flags;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
    for (const auto& c : cases) {
        TFormFindBar::fOptions.fMatchCase = c.matchCase;
        TFormFindBar::fOptions.fWholeWord = c.wholeWord;
        int ok = -1, flags = -1;
        EXPECT_EQ(fBar->BuildRegExForHighlighter(&ok, &flags), QStringLiteral("abc"));
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(flags, c.flags);
    }
    TFormFindBar::fFindType[fBar->GetFindGroup()] = 9;
    int ok = -1, flags = -1;
    EXPECT_EQ(fBar->BuildRegExForHighlighter(&ok, &flags), QStringLiteral("abc,i32"));
    TFormFindBar::fFindType[fBar->GetFindGroup()] = 16;
    EXPECT_EQ(fBar->BuildRegExForHighlighter(&ok, &flags), QString());
    EXPECT_EQ(ok, 0);
}

// ---- Histories ----

TEST_F(FindBarHistory, ValuesAreStoredWithTheirSuffixAndShownWithout)
{
    fBar->AddToHistoryList(0, QStringLiteral("abc"), 0);
    fBar->AddToHistoryList(0, QStringLiteral("abc,h"), 0);
    fBar->AddToHistoryList(0, QString(4094, QLatin1Char('x')), 0);
    fBar->AddToHistoryList(1, QStringLiteral("xyz"), 1);
    fBar->AddToHistoryList(2, QStringLiteral("ignored"), 0);
    ASSERT_EQ(fConfig.fFindHistory.GetCount(), 2);
    EXPECT_EQ(fConfig.fFindHistory.Get(0), QStringLiteral("abc,h"));
    EXPECT_EQ(fConfig.fFindHistory.Get(1), QStringLiteral("abc,t"));
    EXPECT_EQ(fBar->GetFindHistoryList(), (QStringList{QStringLiteral("abc"), QStringLiteral("abc")}));
    EXPECT_EQ(fConfig.fReplaceHistory.Get(0), QStringLiteral("xyz,h"));
}

TEST_F(FindBarHistory, ArrowsStepThroughTheListAndATypeChangeResets)
{
    for (const char* value : {"one", "two", "three"})
        fBar->AddToHistoryList(0, QString::fromLatin1(value), 0);
    OpenActive("x");
    fBar->Setup(0);
    // Setup took the newest entry into the empty field.
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("three"));
    EXPECT_EQ(fBar->GetFindHistoryIndex(), 0);
    fBar->SelectHistory(fBar->EditFindValue, -1);
    EXPECT_EQ(fBar->GetFindHistoryIndex(), 0);
    const struct
    {
        int step;
        const char* text;
    } steps[] = {{1, "two"}, {1, "one"}, {1, "one"}, {-1, "two"}};
    for (const auto& s : steps) {
        fBar->SelectHistory(fBar->EditFindValue, s.step);
        EXPECT_EQ(fBar->EditFindValue->text(), QLatin1String(s.text));
    }
    fBar->On_ListFindType_selected(QString(), 2);
    EXPECT_EQ(fBar->GetFindHistoryIndex(), -1);
    fBar->SelectHistory(fBar->EditFindValue, 1);
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("three"));
}

TEST_F(FindBarHistory, TheDropDownEndsWithTheClearEntry)
{
    for (const char* value : {"one", "two", "three"})
        fBar->AddToHistoryList(0, QString::fromLatin1(value), 0);
    OpenActive("x");
    fBar->show();
    fBar->Setup(0);
    fBar->On_EditFindValue_popup();
    ASSERT_TRUE(FormFloatingList);
    ASSERT_EQ(FormFloatingList->ListInspector->count(), 4);
    EXPECT_EQ(FormFloatingList->ListInspector->item(0)->text(), QStringLiteral("three"));
    EXPECT_EQ(FormFloatingList->ListInspector->item(3)->text(), QStringLiteral("(clear find history)"));
    FormFloatingList->HideWindow();
    fBar->On_ListFindHistory_selected(QStringLiteral("one"), 2);
    EXPECT_EQ(fBar->EditFindValue->text(), QStringLiteral("one"));
    EXPECT_EQ(fBar->GetFindHistoryIndex(), 2);
}

TEST_F(FindBarHistory, TheFolderListStartsWithTheSpecialPlaces)
{
    fConfig.fFindInFilesDirHistory.Add(QStringLiteral("/b"));
    fConfig.fFindInFilesDirHistory.Add(QStringLiteral("All Open Files"));
    fConfig.fFindInFilesDirHistory.Add(QStringLiteral("/a"));
    EXPECT_EQ(fBar->GetFindInHistoryList(),
              (QStringList{QStringLiteral("All Open Files"), QStringLiteral("Current Project"), QStringLiteral("/a"),
                           QStringLiteral("/b")}));
}

} // namespace
