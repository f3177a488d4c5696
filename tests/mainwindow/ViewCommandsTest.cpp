// The View commands on documents over real files: hex and text layout, fonts, profiles, character sets,
// highlight rules, syntaxes and the lists of the View menu.

#include "FormEdit.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RFile.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RSyntaxMenuList.h"
#include "RTemplate.h"
#include "RTheme.h"
#include "RViewLists.h"
#include "ScopedSyntaxes.h"
#include "ViewCommandsFixture.h"

#include <ostream>

namespace {

const QString kHex = QStringLiteral("&Hex");
const QString kText = QStringLiteral("&Text");

QString Range(int low, int high)
{
    return QStringLiteral("Error: Please enter a valid integer in the range %1 to %2.").arg(low).arg(high);
}

} // namespace

// ---- hex layout ----

class ViewHexLayout : public ViewCommandsFixture
{
};

// A width preset reaches every document of the profile and no other; a document's own width changes alone.
TEST_F(ViewHexLayout, WidthFollowsTheProfileOrTheDocument)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    TFormEdit* b = OpenBytes(QStringLiteral("b.bin"), kHex);
    TFormEdit* c = OpenBytes(QStringLiteral("c.dat"), kHex);
    ASSERT_TRUE(a && b && c);
    // c gets a profile of its own, a copy of "&Hex".
    fWindow->SelectFile(c);
    fWindow->ActionViewInterfacesCustom->trigger();
    ASSERT_NE(c->GetInterface(), a->GetInterface());
    RInterface* shared = a->GetInterface();
    const int before = c->GetInterface()->fBytesPerLine;

    fWindow->SelectFile(a);
    fWindow->ActionViewWidth8->trigger();
    EXPECT_EQ(shared->fBytesPerLine, 8);
    EXPECT_EQ(a->GetDataWidth(), 8);
    EXPECT_EQ(b->GetDataWidth(), 8);
    EXPECT_EQ(c->GetInterface()->fBytesPerLine, before);
    EXPECT_TRUE(fWindow->ActionViewWidth8->isChecked());

    // Unchecking Use Default copies the profile's width into the document.
    fWindow->ActionViewWidthDefault->setChecked(false);
    fWindow->ActionViewWidthDefault->triggered(false);
    EXPECT_EQ(a->GetBytesPerLine(), 8);
    fWindow->ActionViewWidth4->trigger();
    EXPECT_EQ(a->GetBytesPerLine(), 4);
    EXPECT_EQ(a->GetDataWidth(), 4);
    EXPECT_EQ(shared->fBytesPerLine, 8);
    EXPECT_EQ(b->GetDataWidth(), 8);
    // Checking it again returns to the profile's width at once.
    fWindow->ActionViewWidthDefault->triggered(true);
    EXPECT_EQ(a->GetBytesPerLine(), -1);
    EXPECT_EQ(a->GetDataWidth(), 8);

    fWindow->ActionViewWidthFixedAuto->trigger();
    EXPECT_EQ(shared->fBytesPerLine, 0);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

struct AreaCase
{
    const char* name;
    bool left;
    int type;
    const char* warning; // empty: accepted
};

void PrintTo(const AreaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewHexLayoutAreas : public ViewCommandsFixture, public ::testing::WithParamInterface<AreaCase>
{
};

// A text document takes only a char left area and a hidden right area; the checks stay where they were.
TEST_P(ViewHexLayoutAreas, TextDocumentAreas)
{
    const AreaCase& c = GetParam();
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    RInterface* profile = text->GetInterface();
    const int left = profile->fTypeLeft;
    const int right = profile->fTypeRight;
    if (c.left)
        fWindow->ViewSetLeftArea(c.type);
    else
        fWindow->ViewSetRightArea(c.type);
    if (*c.warning) {
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Warning: ") + QString::fromUtf8(c.warning)});
        EXPECT_EQ(profile->fTypeLeft, left);
        EXPECT_EQ(profile->fTypeRight, right);
        EXPECT_TRUE((c.left ? fWindow->ActionViewLeftAreaChar : fWindow->ActionViewRightAreaHide)->isChecked());
    } else {
        EXPECT_TRUE(BoxTexts().isEmpty());
        EXPECT_EQ(c.left ? profile->fTypeLeft : profile->fTypeRight, c.type);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ViewHexLayoutAreas,
    ::testing::Values(AreaCase{"LeftChar", true, 1, ""},
                      AreaCase{"LeftHex", true, 0,
                               "Currently, text editing is only supported using the char data type."},
                      AreaCase{"RightHide", false, -1, ""},
                      AreaCase{"RightHex", false, 0,
                               "The right area must be hidden while in text editing mode. Choose another Edit As."}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST_F(ViewHexLayout, WidthOnTheTextProfileIsRefused)
{
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetInterface()->fName, kText);
    const int width = text->GetInterface()->fBytesPerLine;
    fWindow->ActionViewWidth8->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Linefeeds for the 'Text' Edit As must have a non-fixed "
                                                     "width. Choose another Edit As using 'View > Edit As'.")});
    EXPECT_EQ(text->GetInterface()->fBytesPerLine, width);
}

struct DialogCase
{
    const char* name;
    QAction* TFormZyqEd::*action;
    QStringList answers;
    int low;
    int high;
    int refused;            // how many answers the dialog refused
    int RInterface::*field; // null: nothing read back
    int expected;           // the field after the dialog
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewHexLayoutDialogs : public ViewCommandsFixture, public ::testing::WithParamInterface<DialogCase>
{
};

// Every custom dialog refuses text, a negative value and one past its largest value, staying open; Cancel changes
// nothing.
TEST_P(ViewHexLayoutDialogs, RangesAndCancel)
{
    const DialogCase& c = GetParam();
    TFormEdit* document =
        c.field == &RInterface::fTabSize || c.field == &RInterface::fIndentSize || c.field == &RInterface::fWrapWidth
            ? OpenText()
            : OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(document, nullptr);
    RInterface* profile = document->GetInterface();
    if (c.field == &RInterface::fWrapWidth)
        profile->fWrapWidth = -1;
    AnswerInput(c.answers);
    (fWindow->*c.action)->trigger();
    EXPECT_TRUE(fAnswers.isEmpty());
    QStringList expected;
    for (int i = 0; i < c.refused; ++i)
        expected << Range(c.low, c.high);
    EXPECT_EQ(BoxTexts(), expected);
    if (c.field) {
        EXPECT_EQ(profile->*c.field, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ViewHexLayoutDialogs,
    ::testing::Values(
        DialogCase{"WidthRefusesThenCancels",
                   &TFormZyqEd::ActionViewWidthCustom,
                   {"abc", "-1", "16385", "99999", "<cancel>"},
                   0,
                   16384,
                   4,
                   &RInterface::fBytesPerLine,
                   16},
        DialogCase{
            "WidthAccepts", &TFormZyqEd::ActionViewWidthCustom, {"6"}, 0, 16384, 0, &RInterface::fBytesPerLine, 6},
        DialogCase{"GroupByRefusesZero",
                   &TFormZyqEd::ActionViewGroupByCustom,
                   {"0", "4"},
                   1,
                   16384,
                   1,
                   &RInterface::fGroupBy,
                   4},
        DialogCase{"DivisionLines",
                   &TFormZyqEd::ActionViewDivisionCustom,
                   {"2147483648", "-1", "5"},
                   0,
                   2147483647,
                   2,
                   &RInterface::fDivisionLines,
                   5},
        DialogCase{"SectorSizeAcceptsOne",
                   &TFormZyqEd::ActionViewSectorLinesSetSize,
                   {"0", "1"},
                   1,
                   2147483647,
                   1,
                   &RInterface::fSectorSize,
                   1},
        DialogCase{"SectorOffset",
                   &TFormZyqEd::ActionViewSectorLinesSetOffset,
                   {"abc", "7"},
                   0,
                   2147483647,
                   1,
                   &RInterface::fSectorLinesOffset,
                   7},
        DialogCase{"TabSizeSmallestOne",
                   &TFormZyqEd::ActionViewTabsCustom,
                   {"0", "65536", "6"},
                   1,
                   65535,
                   2,
                   &RInterface::fTabSize,
                   6},
        DialogCase{"IndentSize",
                   &TFormZyqEd::ActionViewTabsIndentCustom,
                   {"-1", "0"},
                   0,
                   65535,
                   1,
                   &RInterface::fIndentSize,
                   0},
        DialogCase{"WrapColumnRefusesZero",
                   &TFormZyqEd::ActionViewWordWrapCustomCol,
                   {"0", "72"},
                   1,
                   65535,
                   1,
                   &RInterface::fWrapWidth,
                   72}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(ViewHexLayout, WrapColumnProposesEighty)
{
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    text->GetInterface()->fWrapWidth = -1;
    AnswerInput({"<cancel>"});
    fWindow->ActionViewWordWrapCustomCol->trigger();
    EXPECT_EQ(fOffered, QStringList{"80"});
    EXPECT_EQ(fTitles, QStringList{"Custom Wrap Width"});
    EXPECT_EQ(text->GetInterface()->fWrapWidth, -1);
}

TEST_F(ViewHexLayout, ToggleEndianTwiceReturnsTheDocumentsOrder)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    const int first = a->GetEndian();
    fWindow->ActionViewEndianToggle->trigger();
    EXPECT_EQ(a->GetEndian(), 1 - first);
    EXPECT_EQ(a->GetInterface()->fEndian, 1 - first);
    fWindow->ActionViewEndianToggle->trigger();
    EXPECT_EQ(a->GetEndian(), first);
    EXPECT_EQ(a->GetInterface()->fEndian, first);
}

TEST_F(ViewHexLayout, ClearStartingAddressReachesEveryView)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    a->SetStartingAddress(4096, 0);
    fWindow->ApplyStartingAddress();
    EXPECT_EQ(a->GetStartingAddress(), 4096);
    fWindow->ActionViewClearStartingAddress->trigger();
    EXPECT_EQ(a->GetStartingAddress(), 0);
    EXPECT_EQ(a->GetFile()->GetStartingAddress(), 0);
}

TEST_F(ViewHexLayout, NothingWithoutADocument)
{
    for (QAction* action :
         {fWindow->ActionViewWidth8, fWindow->ActionViewWidthCustom, fWindow->ActionViewSectorLinesSetSize,
          fWindow->ActionViewStartingAddress, fWindow->ActionViewEndianToggle, fWindow->ActionViewFont})
        action->trigger();
    EXPECT_TRUE(BoxTexts().isEmpty());
}

// ---- text layout ----

class ViewTextLayout : public ViewCommandsFixture
{
};

TEST_F(ViewTextLayout, ProfileSettingsAndTheirLimits)
{
    TFormEdit* text = OpenText();
    TFormEdit* hex = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_TRUE(text && hex);
    fWindow->SelectFile(text);
    RInterface* profile = text->GetInterface();

    fWindow->ActionViewTabs8->trigger();
    EXPECT_EQ(profile->fTabSize, 8);
    EXPECT_TRUE(fWindow->ActionViewTabs8->isChecked());
    fWindow->ActionViewTabsInsertTabs->setChecked(true);
    fWindow->ActionViewTabsInsertTabs->triggered(true);
    EXPECT_EQ(profile->fInsertSpaces, 0);
    fWindow->ActionViewTabsInsertSpaces->triggered(true);
    EXPECT_EQ(profile->fInsertSpaces, 1);

    // The initial wrap state is for documents opened later.
    const int wrapped = text->GetWordWrap();
    fWindow->ActionViewWordWrapOn->trigger();
    EXPECT_EQ(profile->fWordWrap, 1);
    EXPECT_EQ(text->GetWordWrap(), wrapped);

    fWindow->ActionViewWordWrap->trigger();
    EXPECT_NE(text->GetWordWrap(), wrapped);
    fWindow->SelectFile(hex);
    const int hexWrap = hex->GetWordWrap();
    fWindow->ActionViewWordWrap->trigger();
    EXPECT_EQ(hex->GetWordWrap(), hexWrap);
}

// Word Wrap lays a document of long lines out in more rows, and back.
TEST_F(ViewTextLayout, WordWrapChangesTheRows)
{
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += QByteArray(300, char('a' + i % 26)) + '\n';
    TFormEdit* text = OpenAs(QStringLiteral("long.txt"), lines, kText);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetLinefeeds(), nullptr);
    fWindow->SelectFile(text);
    if (text->GetWordWrap())
        fWindow->ActionViewWordWrap->trigger();
    const Rint64 rows = text->GetLinefeeds()->GetNumRows(0);
    EXPECT_EQ(rows, 101);
    fWindow->ActionViewWordWrap->trigger();
    EXPECT_GT(text->GetLinefeeds()->GetNumRows(0), rows);
    fWindow->ActionViewWordWrap->trigger();
    EXPECT_EQ(text->GetLinefeeds()->GetNumRows(0), rows);
}

TEST_F(ViewTextLayout, LineSpacingRange)
{
    TFormEdit* hex = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(hex, nullptr);
    ASSERT_EQ(hex->GetInterface()->fUseDefaultFont, 1);
    AnswerInput({"101", "0"});
    fWindow->ActionViewFontLineSpacing->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{Range(0, 100)});
    EXPECT_EQ(fTitles.value(0), QStringLiteral("Default Hex Line Spacing"));
    EXPECT_EQ(gConfig->fLineSpacingHex, 0);
    AnswerInput({"100"});
    fWindow->ActionViewFontLineSpacing->trigger();
    EXPECT_EQ(gConfig->fLineSpacingHex, 100);
}

// Show Old File Bar in a script changes only the setting of scripts and templates, elsewhere only the other one.
TEST_F(ViewTextLayout, OldFileBarSettingFollowsTheDocumentKind)
{
    ASSERT_NE(gConfig->GetScriptInterface(), nullptr);
    TFormEdit* script = OpenAs(QStringLiteral("s.1sc"), QByteArray("int x;\n"), gConfig->GetScriptInterface()->fName);
    TFormEdit* text = OpenText();
    ASSERT_TRUE(script && text);
    ASSERT_TRUE(script->IsScript());
    const int ordinary = gConfig->fOldFileBar;
    const int scripts = gConfig->fOldFileBarScripts;
    fWindow->SelectFile(script);
    fWindow->ActionViewFileBarOld->trigger();
    EXPECT_EQ(gConfig->fOldFileBar, ordinary);
    EXPECT_EQ(gConfig->fOldFileBarScripts, 1 - scripts);
    fWindow->SelectFile(text);
    fWindow->ActionViewFileBarOld->trigger();
    EXPECT_EQ(gConfig->fOldFileBar, 1 - ordinary);
    EXPECT_EQ(gConfig->fOldFileBarScripts, 1 - scripts);
}

// ---- fonts ----

struct FontCase
{
    const char* name;
    int size;
    QAction* TFormZyqEd::*action;
    int expected;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewFonts : public ViewCommandsFixture, public ::testing::WithParamInterface<FontCase>
{
};

TEST_P(ViewFonts, SizeStepsOnTheDefaultHexFont)
{
    const FontCase& c = GetParam();
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    TFormEdit* b = OpenBytes(QStringLiteral("b.bin"), kHex);
    ASSERT_TRUE(a && b);
    gConfig->fHexFont.setPointSize(c.size);
    (fWindow->*c.action)->trigger();
    EXPECT_EQ(gConfig->fHexFont.pointSize(), c.expected);
    EXPECT_EQ(
        Status(),
        QStringLiteral("Changed default hex editor font to '%1 %2'.").arg(gConfig->fHexFont.family()).arg(c.expected));
}

INSTANTIATE_TEST_SUITE_P(, ViewFonts,
                         ::testing::Values(FontCase{"ShrinkThree", 3, &TFormZyqEd::ActionViewFontShrink, 2},
                                           FontCase{"ShrinkTwoStays", 2, &TFormZyqEd::ActionViewFontShrink, 2},
                                           FontCase{"EnlargeHasNoLimit", 400, &TFormZyqEd::ActionViewFontEnlarge, 401},
                                           FontCase{"ResetSize", 17, &TFormZyqEd::ActionViewFontResetSize, 10}),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(ViewFonts, OwnFontChangesOnlyItsProfile)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    a->GetInterface()->fUseDefaultFont = 0;
    QFont font = a->GetInterface()->fFont;
    font.setPointSize(9);
    a->GetInterface()->SetFont(font);
    const QFont hexDefault = gConfig->fHexFont;
    fWindow->ActionViewFontEnlarge->trigger();
    EXPECT_EQ(a->GetInterface()->fFont.pointSize(), 10);
    EXPECT_EQ(gConfig->fHexFont, hexDefault);
    EXPECT_EQ(Status(), QStringLiteral("Changed font to '%1 10'.").arg(font.family()));
}

TEST_F(ViewFonts, ResetFontTakesTheBaseFamilyToo)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    gConfig->fHexFont = QFont(QStringLiteral("Serif"), 21);
    fWindow->ActionViewFontReset->trigger();
    EXPECT_EQ(gConfig->fHexFont, gConfig->GetBaseHexFont(0));
}

// ---- profiles ----

class ViewProfiles : public ViewCommandsFixture
{
};

TEST_F(ViewProfiles, ToggleHexGoesToTextAndBackToTheOwnProfile)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    fWindow->ActionViewInterfacesCustom->trigger();
    RInterface* own = a->GetInterface();
    ASSERT_EQ(own->fName, QStringLiteral("bin"));
    fWindow->ActionViewInterfacesToggleHex->trigger();
    EXPECT_EQ(a->GetInterface()->fName, kText);
    fWindow->ActionViewInterfacesToggleHex->trigger();
    EXPECT_EQ(a->GetInterface(), own);
}

struct NameCase
{
    const char* name;
    const char* file;
    QStringList profiles; // names of the profiles made by three uses
    const char* mask;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewProfilesNames : public ViewCommandsFixture, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ViewProfilesNames, CreateNewEditAsNamesAreUnique)
{
    const NameCase& c = GetParam();
    TFormEdit* document = OpenBytes(QString::fromUtf8(c.file), kHex, 64);
    ASSERT_NE(document, nullptr);
    QStringList made;
    for (int i = 0; i < 3; ++i) {
        const int before = gConfig->fInterfaces.GetCount();
        fWindow->ActionViewInterfacesCustom->trigger();
        ASSERT_EQ(gConfig->fInterfaces.GetCount(), before + 1);
        made << document->GetInterface()->fName;
        EXPECT_EQ(document->GetInterface()->fFileMask, QString::fromUtf8(c.mask));
        EXPECT_EQ(document->GetInterface()->fStandard, 0);
    }
    EXPECT_EQ(made, c.profiles);
}

INSTANTIATE_TEST_SUITE_P(, ViewProfilesNames,
                         ::testing::Values(NameCase{"LastExtension", "archive.tar.gz", {"gz", "gz1", "gz2"}, "*.gz"},
                                           NameCase{
                                               "NoExtension", "README", {"README", "README1", "README2"}, "README"},
                                           NameCase{"TrailingDot", "notes.", {"notes", "notes1", "notes2"}, "notes."}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// An Edit As entry changes the active document alone; Swap and Show Mini Map change the whole profile.
TEST_F(ViewProfiles, EntryChangesOneDocumentProfileSwitchesChangeAll)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    TFormEdit* b = OpenBytes(QStringLiteral("b.bin"), kHex);
    ASSERT_TRUE(a && b);
    fWindow->UpdateMenuView(1);
    QAction* textEntry = nullptr;
    for (QAction* action : fWindow->MenuInterfaces->actions())
        if (action->text() == kText)
            textEntry = action;
    ASSERT_NE(textEntry, nullptr);
    fWindow->SelectFile(a);
    RInterface* hex = b->GetInterface();
    textEntry->trigger();
    EXPECT_EQ(a->GetInterface()->fName, kText);
    EXPECT_EQ(b->GetInterface(), hex);

    fWindow->SelectFile(b);
    hex->fGroupBy = 1;
    fWindow->ActionViewSwapLittleHexBytes->setChecked(true);
    fWindow->ActionViewSwapLittleHexBytes->triggered(true);
    EXPECT_EQ(hex->fSwapLittleHexBytes, 1);
    EXPECT_EQ(Status(), QStringLiteral("No bytes are swapped unless byte-grouping is used (see 'View > Group By')."));

    hex->fMiniMapShow = 0;
    hex->fMiniMapWidth = 3;
    fWindow->ActionViewMiniMapShow->trigger();
    EXPECT_EQ(hex->fMiniMapShow, 1);
    EXPECT_EQ(hex->fMiniMapWidth, RInterface::GetMiniMapDefaultWidth(0));
    hex->fMiniMapShow = 0;
    hex->fMiniMapWidth = 4;
    fWindow->ActionViewMiniMapShow->trigger();
    EXPECT_EQ(hex->fMiniMapWidth, 4);
}

// ---- character sets ----

struct RecentCase
{
    const char* name;
    int count;
    int keepOnTopOfB;
    int include;
    QStringList expected;
};

void PrintTo(const RecentCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewCharSets : public ViewCommandsFixture, public ::testing::WithParamInterface<RecentCase>
{
};

TEST_P(ViewCharSets, RecentListRanks)
{
    const RecentCase& c = GetParam();
    ASSERT_GE(gCharSetList->GetCount(), 4);
    for (int i = 0; i < gCharSetList->GetCount(); ++i) {
        gCharSetList->Get(i)->fRecent = 0;
        gCharSetList->Get(i)->fKeepOnTop = 0;
    }
    RCharSet* sets[4] = {gCharSetList->Get(0), gCharSetList->Get(1), gCharSetList->Get(2), gCharSetList->Get(3)};
    const int ranks[4] = {2, 1, 3, 0};
    for (int i = 0; i < 4; ++i)
        sets[i]->fRecent = ranks[i];
    sets[1]->fKeepOnTop = c.keepOnTopOfB;
    QStringList expected;
    for (const QString& letter : c.expected)
        expected << sets[letter[0].unicode() - 'A']->fName;
    EXPECT_EQ(gConfig->GetRecentCharSetList(0, c.count, c.include), expected);
}

INSTANTIATE_TEST_SUITE_P(, ViewCharSets,
                         ::testing::Values(RecentCase{"ByRank", 4, 0, 0, {"B", "A", "C"}},
                                           RecentCase{"Count", 2, 0, 0, {"B", "A"}},
                                           RecentCase{"KeepOnTopLeftOut", 4, 1, 0, {"A", "C"}},
                                           RecentCase{"KeepOnTopIncluded", 4, 1, 1, {"B", "A", "C"}}),
                         [](const ::testing::TestParamInfo<RecentCase>& info) { return std::string(info.param.name); });

// A set chosen from the menu moves to the top of the recent list and is checked wherever listed; a set shown at
// top level is never listed as recent.
TEST_F(ViewCharSets, ChosenSetMovesToTheRecentTop)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    TFormEdit* b = OpenBytes(QStringLiteral("b.bin"), kHex);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->GetUseDefaultCharSet());
    for (int i = 0; i < gCharSetList->GetCount(); ++i) {
        gCharSetList->Get(i)->fRecent = 0;
        gCharSetList->Get(i)->fKeepOnTop = 0;
    }
    RCharSet* top = gCharSetList->Get(0);
    top->fKeepOnTop = 1;
    RCharSet* chosen = gCharSetList->Get(2);
    fWindow->UpdateMenuView(1);
    QAction* entry = nullptr;
    for (QAction* action : fWindow->MenuCharSetStandard->actions())
        if (action->text() == chosen->fName)
            entry = action;
    if (!entry)
        for (QAction* action : fWindow->MenuCharSetInternational->actions())
            if (action->text() == chosen->fName)
                entry = action;
    ASSERT_NE(entry, nullptr);
    fWindow->SelectFile(a);
    entry->trigger();
    EXPECT_EQ(chosen->fRecent, 1);
    EXPECT_EQ(a->GetInterface()->fCharSetID, chosen->GetID());
    EXPECT_EQ(b->GetCharSet(), chosen);
    const QStringList texts = Texts(fWindow->MenuCharacterSet);
    EXPECT_EQ(texts.value(0), top->fName);
    EXPECT_EQ(texts.value(2), chosen->fName);
    EXPECT_TRUE(fWindow->MenuCharacterSet->actions().value(2)->isChecked());
    EXPECT_TRUE(entry->isChecked());

    // The top-level set chosen: never recent.
    for (QAction* action : fWindow->MenuCharacterSet->actions())
        if (action->text() == top->fName) {
            action->trigger();
            break;
        }
    EXPECT_EQ(Texts(fWindow->MenuCharacterSet).count(top->fName), 1);
    gConfig->fCharSetsRecent = 0;
    fWindow->ViewLists()->UpdateCharSets(1);
    EXPECT_EQ(Texts(fWindow->MenuCharacterSet).value(2), QStringLiteral("-"));
}

TEST_F(ViewCharSets, StatusMenuHoldsDefaultAndTheGroups)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    fWindow->On_StatusBar_CharSetsAboutToShow();
    QMenu* menu = fWindow->fStatusMenus[TFormZyqEd::kMenuCharSets];
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().value(0), fWindow->ActionViewCharSetDefault);
    EXPECT_TRUE(menu->actions().contains(fWindow->MenuCharSetStandard->menuAction()));
    EXPECT_TRUE(menu->actions().contains(fWindow->MenuCharSetInternational->menuAction()));
    EXPECT_TRUE(menu->actions().contains(fWindow->MenuCharSetCustom->menuAction()));
}

namespace {

QByteArray FileBytes(TFormEdit* window)
{
    RFile* file = window->GetFile();
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
    return bytes;
}

QAction* EntryByText(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

constexpr int kSetAnsi = 1;
constexpr int kSetUtf8 = 20;

} // namespace

// The status bar's "Convert to" list holds the top-level sets, then the recent ones, then "More..."; an entry
// rewrites the document's bytes in that set, and a name no longer known changes nothing.
TEST_F(ViewCharSets, StatusConvertEntriesRewriteTheBytes)
{
    for (int i = 0; i < gCharSetList->GetCount(); ++i) {
        gCharSetList->Get(i)->fRecent = 0;
        gCharSetList->Get(i)->fKeepOnTop = 0;
    }
    RCharSet* utf8 = gCharSetList->FindCharSetByID(kSetUtf8);
    RCharSet* ansi = gCharSetList->FindCharSetByID(kSetAnsi);
    ASSERT_TRUE(utf8 && ansi);
    utf8->fKeepOnTop = 1;
    ansi->fRecent = 1;
    gConfig->fCharSetsRecent = 1;
    TFormEdit* text = OpenAs(QStringLiteral("c.txt"), QByteArray("caf\xE9\n"), kText);
    ASSERT_NE(text, nullptr);
    fWindow->MainDocumentNew()->SetEditorInterface(text, text->GetInterface(), -1, -1, -1, kSetAnsi, -1);
    ASSERT_EQ(text->GetCharSetID(), kSetAnsi);

    fWindow->On_StatusBar_CharSetsAboutToShow();
    QMenu* menu = fWindow->fStatusMenus[TFormZyqEd::kMenuCharSets];
    ASSERT_FALSE(menu->actions().isEmpty());
    QMenu* convert = menu->actions().last()->menu();
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->title(), QStringLiteral("&Convert to"));
    EXPECT_EQ(Texts(convert), (QStringList{QStringLiteral("Convert to ") + utf8->fName, QStringLiteral("-"),
                                           QStringLiteral("Convert to ") + ansi->fName, QStringLiteral("-"),
                                           QStringLiteral("More...")}));
    EXPECT_TRUE(fWindow->ActionViewCharSetMore->isEnabled());

    // A set no longer in the configuration: nothing happens.
    QAction* stale = EntryByText(convert, QStringLiteral("Convert to ") + ansi->fName);
    ASSERT_NE(stale, nullptr);
    stale->setText(QStringLiteral("Convert to No Such Set"));
    stale->trigger();
    EXPECT_EQ(FileBytes(text), QByteArray("caf\xE9\n"));

    QAction* entry = EntryByText(convert, QStringLiteral("Convert to ") + utf8->fName);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(FileBytes(text), QByteArray("caf\xC3\xA9\n"));
    EXPECT_EQ(text->GetCharSetID(), kSetUtf8);
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Converted character set to UTF-8."));

    // Showing the menu again rebuilds the lists: the recent one now leads with the converted-to set only when
    // it is not already at top level.
    utf8->fKeepOnTop = 0;
    fWindow->On_StatusBar_CharSetsAboutToShow();
    EXPECT_EQ(Texts(convert).value(0), QStringLiteral("-"));
    EXPECT_EQ(Texts(convert).value(1), QStringLiteral("Convert to ") + utf8->fName);
}

struct LinefeedCase
{
    const char* name;
    const char* before;
    const char* entry;
    const char* after;
};

void PrintTo(const LinefeedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewCharSetsLinefeeds : public ViewCommandsFixture, public ::testing::WithParamInterface<LinefeedCase>
{
};

// The linefeed field's menu lists the kinds of the set's group; an entry rewrites every line end of the document.
TEST_P(ViewCharSetsLinefeeds, EntryConvertsEveryLineEnd)
{
    const LinefeedCase& c = GetParam();
    TFormEdit* text = OpenAs(QStringLiteral("l.txt"), QByteArray(c.before), kText);
    ASSERT_NE(text, nullptr);
    fWindow->MainDocumentNew()->SetEditorInterface(text, text->GetInterface(), -1, -1, -1, kSetAnsi, -1);
    fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusLinefeeds);
    QMenu* menu = fWindow->fStatusMenus[TFormZyqEd::kMenuLinefeeds];
    EXPECT_EQ(Texts(menu), (QStringList{QStringLiteral("Convert to CRLF (DOS)"), QStringLiteral("Convert to LF (Unix)"),
                                        QStringLiteral("Convert to CR (Mac)")}));
    QAction* entry = EntryByText(menu, QString::fromLatin1(c.entry));
    ASSERT_NE(entry, nullptr);
    if (!*c.after) {
        // A kind outside the group: nothing changes and no message is shown.
        entry->setText(QStringLiteral("Convert to NEL (U+0085)"));
        const QString message = fWindow->GetStatusMessage();
        entry->trigger();
        EXPECT_EQ(FileBytes(text), QByteArray(c.before));
        EXPECT_EQ(fWindow->GetStatusMessage(), message);
        return;
    }
    entry->trigger();
    EXPECT_EQ(FileBytes(text), QByteArray(c.after));
    EXPECT_EQ(fWindow->GetStatusMessage(),
              QStringLiteral("Converted linefeeds to %1.").arg(QString::fromLatin1(c.entry).mid(11)));
}

INSTANTIATE_TEST_SUITE_P(, ViewCharSetsLinefeeds,
                         ::testing::Values(LinefeedCase{"DosToUnix", "a\r\nb\r\n", "Convert to LF (Unix)", "a\nb\n"},
                                           LinefeedCase{"UnixToDos", "a\nb\nc", "Convert to CRLF (DOS)", "a\r\nb\r\nc"},
                                           LinefeedCase{"UnixToMac", "a\nb\n", "Convert to CR (Mac)", "a\rb\r"},
                                           LinefeedCase{"KindOfAnotherGroup", "a\nb\n", "Convert to LF (Unix)", ""}),
                         [](const ::testing::TestParamInfo<LinefeedCase>& info) {
                             return std::string(info.param.name);
                         });

// A hex document has no line ends to convert: the menu keeps what it had.
TEST_F(ViewCharSets, LinefeedMenuIgnoresHexDocuments)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    fWindow->Status()->FieldMenuAboutToShow(RStatusBar::kStatusLinefeeds);
    EXPECT_TRUE(fWindow->fStatusMenus[TFormZyqEd::kMenuLinefeeds]->isEmpty());
}

// ---- highlights ----

class ViewHighlights : public ViewCommandsFixture
{
};

TEST_F(ViewHighlights, ScopeDecidesWhichListGetsTheRule)
{
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    ASSERT_GE(gConfig->fHighlights.GetCount(), 2);
    auto* fileRule = static_cast<RHighlight*>(gConfig->fHighlights.Get(0));
    auto* profileRule = static_cast<RHighlight*>(gConfig->fHighlights.Get(1));
    fileRule->fScope = 0;
    profileRule->fScope = 1;
    RInterface* profile = a->GetInterface();
    // A scope-0 rule also among the profile's rules goes out of both lists.
    profile->AddHighlight(fileRule->fID);
    a->AddFileHighlight(fileRule->fID);
    fWindow->ViewCommands()->ToggleHighlight(fileRule->fName);
    EXPECT_EQ(profile->FindHighlight(fileRule->fID), -1);
    EXPECT_EQ(a->FindFileHighlight(fileRule->fID), -1);
    fWindow->ViewCommands()->ToggleHighlight(fileRule->fName);
    EXPECT_EQ(profile->FindHighlight(fileRule->fID), -1);
    EXPECT_NE(a->FindFileHighlight(fileRule->fID), -1);

    fWindow->ViewCommands()->ToggleHighlight(profileRule->fName);
    EXPECT_NE(profile->FindHighlight(profileRule->fID), -1);
    fWindow->ActionViewHighlightClear->trigger();
    EXPECT_EQ(a->GetNumFileHighlights(), 0);
    EXPECT_NE(profile->FindHighlight(profileRule->fID), -1);

    const int count = profile->GetNumHighlights();
    fWindow->ViewCommands()->ToggleHighlight(QStringLiteral("no such rule"));
    EXPECT_EQ(profile->GetNumHighlights(), count);
}

// ---- syntax ----

class ViewSyntax : public ViewCommandsFixture
{
protected:
    ScopedSyntaxes fSyntaxes;
};

TEST_F(ViewSyntax, ChoosingAndClearing)
{
    fSyntaxes.AddNamed(1001, QStringLiteral("&C"), QStringLiteral("/x/c.syntaxzyq"));
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    text->SetActiveTemplate(QStringLiteral("/t/a.bt"));
    fWindow->FormatCommands()->ActivateSyntax(QStringLiteral("C"), 1);
    EXPECT_EQ(text->GetSyntaxID(), 1001);
    EXPECT_EQ(text->GetActiveTemplate(), QStringLiteral("/t/a.bt"));
    EXPECT_EQ(Texts(fWindow->MenuViewSyntax).value(2), QStringLiteral("C"));
    EXPECT_TRUE(fWindow->MenuViewSyntax->actions().value(2)->isChecked());
    EXPECT_FALSE(fWindow->ActionViewSyntaxNone->isChecked());

    fWindow->ActionViewSyntaxNone->trigger();
    EXPECT_EQ(text->GetSyntaxID(), 0);
    EXPECT_TRUE(text->GetActiveTemplate().isEmpty());
    EXPECT_TRUE(fWindow->ActionViewSyntaxNone->isChecked());
}

TEST_F(ViewSyntax, RefreshAndPrintMessages)
{
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    fWindow->ActionViewSyntaxTree->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{"Error: Could not output syntax tree. Select a syntax for the file."});

    // The message first: a held warning would keep it from showing.
    RSyntax* first = fSyntaxes.AddNamed(1001, QStringLiteral("&First"), QStringLiteral("/x/s.syntaxzyq"));
    RSyntax* second = fSyntaxes.AddNamed(1002, QStringLiteral("Second"), QStringLiteral("/x/s.syntaxzyq"));
    first->SetNeedRebuild(0);
    second->SetNeedRebuild(0);
    R_GetDocumentChromeLink()->RefreshSyntax(QStringLiteral("/x/s.syntaxzyq"));
    EXPECT_EQ(first->fNeedRebuild.load(), 1);
    EXPECT_EQ(second->fNeedRebuild.load(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Refreshed syntax 'First' with syntax file 's.syntaxzyq'."));
    R_GetDocumentChromeLink()->RefreshSyntax(QStringLiteral("/x/other.syntaxzyq"));
    EXPECT_EQ(Status(), QStringLiteral("Error. No syntax installed that uses the file '/x/other.syntaxzyq'."));
    // A later warning takes the place of a held one.
    fWindow->ActionViewSyntaxRun->trigger();
    EXPECT_EQ(Status(),
              QStringLiteral("Syntax could not be refreshed. The current file is not assigned a tree-sitter syntax."));
}

// The built-in list: a file gets its language by name, the status field names it, and a choice from the menus
// goes to the top of the recent entries.
TEST_F(ViewSyntax, BuiltInListChoosesByNameAndRanksTheChoice)
{
    R_SyntaxList().CreateDefaultSyntaxes();
    fWindow->SyntaxMenuList()->Update(1);
    EXPECT_FALSE(fWindow->MenuViewSyntaxAll->actions().value(1)->isEnabled()) << "no document open";
    const auto fieldAfterOpening = [this](const char* name) {
        TFormEdit* window = OpenAs(QString::fromLatin1(name), QByteArray("x = 1\n"), QStringLiteral("&Text"));
        EXPECT_NE(window, nullptr) << name;
        fWindow->UpdateStatusBarSyntax();
        return fWindow->Status()->GetStatusLabel(RStatusBar::kStatusSyntax)->text();
    };
    EXPECT_EQ(fieldAfterOpening("a.py"), QStringLiteral("Python"));
    EXPECT_EQ(fieldAfterOpening("Makefile"), QStringLiteral("Make"));
    EXPECT_EQ(fieldAfterOpening("x.json5"), QStringLiteral("Plain"));
    fWindow->SyntaxMenuList()->Update(1);
    const QStringList all = Texts(fWindow->MenuViewSyntaxAll, 1);
    ASSERT_GE(all.size(), 47);
    EXPECT_EQ(all.value(0), QStringLiteral("&Zyq"));
    EXPECT_EQ(all.value(4), QStringLiteral("&C/C++"));
    EXPECT_EQ(all.value(46), QStringLiteral("&Zig"));
    EXPECT_TRUE(fWindow->MenuViewSyntaxAll->actions().value(1)->isEnabled());
    EXPECT_EQ(Texts(fWindow->MenuViewSyntax).mid(2, 4), (QStringList{"C/C++", "HTML", "PHP", "XML"}));

    fWindow->FormatCommands()->ActivateSyntax(QStringLiteral("&Go"), 1);
    EXPECT_EQ(fWindow->Status()->GetStatusLabel(RStatusBar::kStatusSyntax)->text(), QStringLiteral("Go"));
    // The recent entries keep the list's order, not the order of use.
    EXPECT_EQ(Texts(fWindow->MenuViewSyntax).mid(2, 5), (QStringList{"C/C++", "Go", "HTML", "PHP", "XML"}));
    EXPECT_EQ(R_SyntaxList().FindSyntax(18)->fRecentRank, 1);
}

TEST_F(ViewSyntax, ListsFollowTheSwitchAndTemplates)
{
    fSyntaxes.AddNamed(1001, QStringLiteral("Shown"));
    fSyntaxes.AddNamed(1002, QStringLiteral("Hidden"), QString(), 0);
    auto* templ = new RTemplate;
    templ->fName = QStringLiteral("PNG");
    templ->fFilename = fDir.Write(QStringLiteral("PNG.bt"), "// png\n");
    templ->fCategory = QStringLiteral("Syntax");
    gConfig->fTemplates.Add(templ);
    TFormEdit* text = OpenText();
    ASSERT_NE(text, nullptr);
    text->SetSyntaxTemplate(templ->GetFullFilename());
    fWindow->SyntaxMenuList()->Update(1);
    EXPECT_EQ(Texts(fWindow->MenuViewSyntaxAll, 1).value(0), QStringLiteral("Shown"));
    EXPECT_FALSE(Texts(fWindow->MenuViewSyntaxAll).contains(QStringLiteral("Hidden")));
    EXPECT_EQ(fWindow->ActionViewSyntaxCurrent->text(), QStringLiteral("PNG (Template)"));
    EXPECT_TRUE(fWindow->ActionViewSyntaxCurrent->isChecked());
    EXPECT_FALSE(fWindow->ActionViewSyntaxNone->isChecked());
    EXPECT_TRUE(fWindow->MenuViewSyntaxTemplates->actions().value(1)->isChecked());

    gConfig->fSyntaxHighlighting = 0;
    fWindow->SyntaxMenuList()->Update(1);
    EXPECT_EQ(Texts(fWindow->MenuViewSyntaxAll, 1).value(0), QStringLiteral("-"));
    EXPECT_FALSE(fWindow->ActionViewSyntaxAllNone->isVisible());
    EXPECT_EQ(Texts(fWindow->MenuViewSyntaxTemplates, 1).value(0), QStringLiteral("PNG"));
}

// ---- lists ----

class ViewLists : public ViewCommandsFixture
{
protected:
    void SetUp() override
    {
        // The rule under test: entries are enabled only when they have a handler.
        fForgetActionsWithoutHandler = false;
        ViewCommandsFixture::SetUp();
    }
};

TEST_F(ViewLists, EntriesEnabledExactlyWithAProfile)
{
    const QList<QAction*> entries = {fWindow->ActionViewWidth8,
                                     fWindow->ActionViewWidthCustom,
                                     fWindow->MenuGroupBy->menuAction(),
                                     fWindow->ActionViewEndianToggle,
                                     fWindow->ActionViewFont,
                                     fWindow->ActionViewFontLineSpacing,
                                     fWindow->ActionViewMiniMapShow,
                                     fWindow->ActionViewInterfacesToggleHex,
                                     fWindow->ActionViewInterfacesCustom,
                                     fWindow->ActionViewHighlightAuto,
                                     fWindow->ActionViewSyntaxNone,
                                     fWindow->ActionViewCharSetDefault,
                                     fWindow->ActionViewCharSetMore,
                                     fWindow->ActionViewStartingAddress,
                                     fWindow->ActionViewTemplate};
    fWindow->UpdateMenus(1);
    for (QAction* action : entries)
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    TFormEdit* a = OpenBytes(QStringLiteral("a.bin"), kHex);
    ASSERT_NE(a, nullptr);
    fWindow->UpdateMenus(1);
    for (QAction* action : entries)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(ViewLists, NewFileMenuAndThemes)
{
    fWindow->UpdateMenus(1);
    QMenu* drop = fWindow->ViewLists()->NewFileMenu();
    const QList<QAction*> entries = drop->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[entries.size() - 1], fWindow->ActionTemplateNew);
    EXPECT_EQ(entries[entries.size() - 2], fWindow->ActionScriptNew);
    EXPECT_TRUE(entries[entries.size() - 3]->isSeparator());
    EXPECT_EQ(fWindow->MenuFileNew->actions().size(), entries.size() - 3);
    EXPECT_EQ(fWindow->MenuFileNew->actions().size(), gConfig->fNewFileOptions.GetCount());

    EXPECT_FALSE(fWindow->ActionViewThemeCustom->isVisible());
    const QList<QAction*> themes = {fWindow->ActionViewThemeDark1, fWindow->ActionViewThemeDark2,
                                    fWindow->ActionViewThemeLight1, fWindow->ActionViewThemeLight2};
    int checked = 0;
    for (QAction* theme : themes)
        checked += theme->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, gTheme && gTheme->GetThemeList(0, 0, 0, 0).contains(gTheme->fName) &&
                               !gTheme->GetThemeList(0, 0, 1, 0).contains(gTheme->fName)
                           ? 1
                           : 0);
}
