// The Search menu's commands through the catalogue's actions: sector and brace jumps, the find and go-to bars,
// bookmarks, Find Strings and the result-panel relays.

#include "FormBookmarks.h"
#include "FormVariables.h"
#include "FormZyqEdWindow.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RFile.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RResultRelays.h"
#include "RTabWidgetStack.h"
#include "RVariable.h"
#include "SearchCommandsFixture.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <thread>

namespace {

struct SectorCase
{
    const char* name;
    int sectorSize;
    int sectorOffset;
    int fileSize;
    Rint64 from;
    int direction;
    Rint64 to;
    const char* message;
};

const SectorCase kSectorCases[] = {
    {"PreviousFromInsideASector", 512, 0, 4096, 1000, -1, 512, "Jumped to sector 1 [1h]"},
    {"PreviousFromASectorStart", 512, 0, 4096, 512, -1, 0, "Jumped to sector 0 [0h]"},
    {"NextFromInsideASector", 512, 0, 4096, 1000, 1, 1024, "Jumped to sector 2 [2h]"},
    {"NextShowsTheSectorInHex", 16, 0, 4096, 150, 1, 160, "Jumped to sector 10 [Ah]"},
    {"NextBeforeTheOffsetGoesToIt", 512, 100, 4096, 50, 1, 100, "Jumped to sector 0 [0h]"},
    {"PreviousBeforeTheOffsetIsAnAddress", 512, 100, 4096, 50, -1, 0, "Jumped to address 0 [0h]"},
    {"NextAfterTheOffset", 512, 100, 4096, 700, 1, 1124, "Jumped to sector 2 [2h]"},
    {"PreviousBeforeAnOffsetOfWholeSectors", 512, 1024, 4096, 100, -1, 0, "Jumped to address 0 [0h]"},
    {"PreviousAtTheStartStays", 512, 0, 4096, 0, -1, 0, "Jumped to sector 0 [0h]"},
    {"NextNearTheEndStopsThere", 512, 0, 1500, 1200, 1, 1500, "Jumped to address 1500 [5DCh]"},
    {"NextToAnEndOnASectorStart", 512, 0, 2048, 1600, 1, 2048, "Jumped to sector 4 [4h]"},
};

struct BraceCase
{
    const char* name;
    const char* text;
    Rint64 openStart, openSize, closeStart, closeSize;
    Rint64 selStart, selSize; // before the jump; the cursor is at the selection's end
    Rint64 to;
    Rint64 newSelStart, newSelSize;
};

const BraceCase kBraceCases[] = {
    {"BeforeOpeningGoesBeforeClosing", "a{bc}d", 1, 1, 4, 1, 1, 0, 4, 4, 0},
    {"AfterOpeningGoesAfterClosing", "a{bc}d", 1, 1, 4, 1, 2, 0, 5, 5, 0},
    {"InsideGoesToTheClosingStart", "a{bc}d", 1, 1, 4, 1, 3, 0, 4, 4, 0},
    {"BeforeClosingGoesBeforeOpening", "a{bc}d", 1, 1, 4, 1, 4, 0, 1, 1, 0},
    {"AfterClosingGoesAfterOpening", "a{bc}d", 1, 1, 4, 1, 5, 0, 2, 2, 0},
    {"InsideATagKeepsItsPlace", "<div>x</div>", 0, 5, 6, 6, 2, 0, 8, 8, 0},
    {"SelectedOpeningTagSelectsTheClosingTag", "<div>x</div>", 0, 5, 6, 6, 0, 5, 12, 6, 6},
    {"SelectedClosingTagSelectsTheOpeningTag", "<div>x</div>", 0, 5, 6, 6, 6, 6, 5, 0, 5},
};

void PrintTo(const SectorCase& c, std::ostream* os)
{
    *os << c.name;
}

void PrintTo(const BraceCase& c, std::ostream* os)
{
    *os << c.name;
}

template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace

// ---- Sectors ----

class SearchCommandsSector : public SearchCommandsFixture, public ::testing::WithParamInterface<SectorCase>
{
};

TEST_P(SearchCommandsSector, JumpsToTheSectorStartAndReportsIt)
{
    const SectorCase& c = GetParam();
    TFormEdit* edit = OpenBytes(c.fileSize);
    ASSERT_TRUE(edit);
    edit->GetInterface()->fSectorSize = c.sectorSize;
    edit->GetInterface()->fSectorLinesOffset = c.sectorOffset;
    MoveTo(edit, c.from);
    ASSERT_EQ(edit->GetCursorPos(), c.from);

    (c.direction < 0 ? fWindow->ActionSearchPreviousSector : fWindow->ActionSearchNextSector)->trigger();

    EXPECT_EQ(edit->GetCursorPos(), c.to);
    EXPECT_EQ(Status(), QString::fromLatin1(c.message));
    EXPECT_FALSE(fWindow->GetHighlightStatusBar());
}

INSTANTIATE_TEST_SUITE_P(, SearchCommandsSector, ::testing::ValuesIn(kSectorCases), CaseName<SectorCase>);

class SearchCommandsNoSector : public SearchCommandsFixture, public ::testing::WithParamInterface<int>
{
};

// A damaged profile's negative size counts as none, as 0 does, in both directions.
TEST_P(SearchCommandsNoSector, WarnsAndLeavesTheCursor)
{
    TFormEdit* edit = OpenBytes(4096);
    ASSERT_TRUE(edit);
    edit->GetInterface()->fSectorSize = GetParam();
    edit->GetInterface()->fSectorLinesOffset = 0;
    for (QAction* action : {fWindow->ActionSearchNextSector, fWindow->ActionSearchPreviousSector}) {
        MoveTo(edit, 1000);
        action->trigger();
        EXPECT_EQ(edit->GetCursorPos(), 1000) << action->objectName().toStdString();
        EXPECT_EQ(Status(), QStringLiteral("The current file has no sector size."));
        EXPECT_TRUE(fWindow->GetHighlightStatusBar());
    }
}

INSTANTIATE_TEST_SUITE_P(, SearchCommandsNoSector, ::testing::Values(0, -512, -1));

// ---- Matching brace or tag ----

class SearchCommandsBrace : public SearchCommandsFixture, public ::testing::WithParamInterface<BraceCase>
{
};

TEST_P(SearchCommandsBrace, MovesToTheOtherBraceOfThePair)
{
    const BraceCase& c = GetParam();
    TFormEdit* edit = Open(QStringLiteral("a.txt"), QByteArray(c.text), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    edit->SetSyntaxID(0, 0);
    edit->SetSyntaxTree(new BracePairTree(c.openStart, c.openSize, c.closeStart, c.closeSize));
    edit->SetSelection(c.selStart, c.selSize, 0, 0, -1000000.0, -1000000.0);
    edit->SetCursor(c.selStart + c.selSize, 0, -1, 0, -1);
    ASSERT_EQ(edit->GetSelSize(), c.selSize);

    fWindow->ActionSearchJumpToMatchingBrace->trigger();

    EXPECT_EQ(edit->GetCursorPos(), c.to);
    EXPECT_EQ(edit->GetSelSize(), c.newSelSize);
    if (c.newSelSize > 0) {
        EXPECT_EQ(edit->GetSelStart(), c.newSelStart);
    }
    EXPECT_EQ(Status(), QStringLiteral("Jumped to matching brace/tag."));
}

INSTANTIATE_TEST_SUITE_P(, SearchCommandsBrace, ::testing::ValuesIn(kBraceCases), CaseName<BraceCase>);

struct BraceErrorCase
{
    const char* name;
    int syntaxID;
    Rint64 openSize; // 0: the tree holds no pair
    const char* message;
    bool warning;
};

void PrintTo(const BraceErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

const BraceErrorCase kBraceErrorCases[] = {
    {"NoSyntax", -1, 1, "A syntax using tree-sitter is required to locate a brace/tag.", true},
    {"NoPair", 0, 0, "No matching brace/tag found.", false},
};

class SearchCommandsBraceErrors : public SearchCommandsFixture, public ::testing::WithParamInterface<BraceErrorCase>
{
};

TEST_P(SearchCommandsBraceErrors, ReportAndLeaveTheCursor)
{
    const BraceErrorCase& c = GetParam();
    TFormEdit* edit = Open(QStringLiteral("a.txt"), QByteArray("a{bc}d"), QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    MoveTo(edit, 1);
    edit->SetSyntaxID(c.syntaxID, 0);
    edit->SetSyntaxTree(new BracePairTree(1, c.openSize, 4, c.openSize));

    fWindow->ActionSearchJumpToMatchingBrace->trigger();

    EXPECT_EQ(Status(), QString::fromLatin1(c.message));
    EXPECT_EQ(fWindow->GetHighlightStatusBar(), c.warning);
    EXPECT_EQ(edit->GetCursorPos(), 1);
}

INSTANTIATE_TEST_SUITE_P(, SearchCommandsBraceErrors, ::testing::ValuesIn(kBraceErrorCases), CaseName<BraceErrorCase>);

// ---- Find, replace and go-to bars ----

using SearchCommandsBars = SearchCommandsFixture;

TEST_F(SearchCommandsBars, FindAndReplaceOpenTheBarInTheirModes)
{
    ASSERT_TRUE(OpenBytes(64));
    const struct
    {
        QAction* action;
        int mode;
    } cases[] = {{fWindow->ActionSearchFind, 0},
                 {fWindow->ActionSearchReplace, 1},
                 {fWindow->ActionSearchFindInFiles, 2},
                 {fWindow->ActionSearchReplaceInFiles, 3}};
    for (const auto& c : cases) {
        c.action->trigger();
        ASSERT_TRUE(FormFindBar);
        EXPECT_EQ(FormFindBar->GetMode(), c.mode);
        EXPECT_FALSE(FormFindBar->isHidden());
        EXPECT_EQ(fWindow->fAppBar, FormFindBar);
    }
}

TEST_F(SearchCommandsBars, WithoutADocumentOnlyTheInFilesCommandsOpenTheBar)
{
    for (QAction* action :
         {fWindow->ActionSearchFind, fWindow->ActionSearchReplace, fWindow->ActionSearchGoto,
          fWindow->ActionSearchGotoAgain, fWindow->ActionSearchFindNext, fWindow->ActionSearchReplaceNext})
        action->trigger();
    EXPECT_EQ(FormFindBar, nullptr);
    EXPECT_EQ(FormGotoBar, nullptr);

    fWindow->ActionSearchFindInFiles->trigger();
    ASSERT_TRUE(FormFindBar);
    EXPECT_FALSE(FormFindBar->isHidden());
    EXPECT_EQ(FormFindBar->GetMode(), TFormFindBar::kFindInFiles);
}

TEST_F(SearchCommandsBars, ReplaceOnAReadOnlyFileHidesTheBarAreaAndRefuses)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    for (QAction* action :
         {fWindow->ActionSearchReplace, fWindow->ActionSearchReplaceNext, fWindow->ActionSearchReplacePrevious}) {
        edit->GetFile()->SetReadOnly(0);
        fWindow->ActionSearchFind->trigger();
        ASSERT_TRUE(FormFindBar && !FormFindBar->isHidden());
        edit->GetFile()->SetReadOnly(1);
        CloseBoxes();

        action->trigger();

        EXPECT_TRUE(FormFindBar->isHidden()) << action->objectName().toStdString();
        EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Replace not allowed. File is read only.")});
        EXPECT_FALSE(FormFindBar->GetReplaceExecuted());
    }
}

TEST_F(SearchCommandsBars, ReplaceNextOpensTheBarUntilAReplaceHasRun)
{
    ASSERT_TRUE(OpenBytes(64));
    fWindow->ActionSearchReplaceNext->trigger();
    ASSERT_TRUE(FormFindBar);
    EXPECT_FALSE(FormFindBar->isHidden());
    EXPECT_EQ(FormFindBar->GetMode(), TFormFindBar::kReplace);
}

TEST_F(SearchCommandsBars, FindNextOpensTheBarUntilAFindHasRun)
{
    ASSERT_TRUE(OpenBytes(64));
    fWindow->ActionSearchFindPrevious->trigger();
    ASSERT_TRUE(FormFindBar);
    EXPECT_FALSE(FormFindBar->isHidden());
    EXPECT_EQ(FormFindBar->GetMode(), TFormFindBar::kFind);
}

TEST_F(SearchCommandsBars, GotoAgainOpensTheBarUntilAGotoSucceeded)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    fWindow->ActionSearchGotoAgain->trigger();
    ASSERT_TRUE(FormGotoBar);
    EXPECT_FALSE(FormGotoBar->isHidden());
    EXPECT_EQ(fWindow->fAppBar, FormGotoBar);

    // The bar's own go-to; Goto Again then repeats its text after the cursor moved.
    ASSERT_EQ(FormGotoBar->GotoAddress(QStringLiteral("+0x20,b"), TFormGotoBar::kCurrentType, false), 0);
    EXPECT_EQ(edit->GetCursorPos(), 0x20);
    FormGotoBar->hide();
    fWindow->ActionSearchGotoAgain->trigger();
    EXPECT_EQ(edit->GetCursorPos(), 0x40);
    EXPECT_TRUE(FormGotoBar->isHidden());
}

TEST_F(SearchCommandsBars, OneBarShowsAtATimeAboveOrBelowTheEditors)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    auto* layout = qobject_cast<QBoxLayout*>(edit->GetTabWidgetStack()->layout());
    ASSERT_TRUE(layout);

    gConfig->fBarsAbove = 0;
    fWindow->ActionSearchFind->trigger();
    EXPECT_EQ(layout->indexOf(FormFindBar), layout->count() - 1);

    gConfig->fBarsAbove = 1;
    fWindow->ActionSearchGoto->trigger();
    EXPECT_EQ(layout->indexOf(FormGotoBar), 0);
    EXPECT_FALSE(FormGotoBar->isHidden());
    EXPECT_TRUE(FormFindBar->isHidden());
}

// ---- Bookmarks ----

using SearchCommandsBookmarks = SearchCommandsFixture;

TEST_F(SearchCommandsBookmarks, ToggleAddsAtTheSelectionOrCursorAndRemovesTheCoveringOne)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    edit->SetSelection(4, 3, 0, 0, -1000000.0, -1000000.0);
    fWindow->ActionSearchToggleBookmark->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Added bookmark"));
    MoveTo(edit, 20);
    fWindow->ActionSearchToggleBookmark->trigger();
    EXPECT_EQ(BookmarkStarts(edit), (std::vector<Rint64>{4, 20}));
    EXPECT_EQ(edit->GetBookmarks()->GetVariable(0)->size, 3);
    EXPECT_EQ(edit->GetBookmarks()->GetVariable(1)->size, 1);

    // Inside the first bookmark but not at its start: it goes, and the cursor stays there without a selection.
    edit->SetSelection(5, 0, 0, 0, -1000000.0, -1000000.0);
    edit->SetCursor(5, 0, -1, 0, -1);
    fWindow->ActionSearchToggleBookmark->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Removed bookmark."));
    EXPECT_EQ(BookmarkStarts(edit), std::vector<Rint64>{20});
    EXPECT_EQ(edit->GetCursorPos(), 5);
    EXPECT_EQ(edit->GetSelSize(), 0);
}

TEST_F(SearchCommandsBookmarks, AddEditAndTheBookmarkStepsReachTheDialog)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    MoveTo(edit, 9);
    QStringList seen;
    auto answer = [&seen](bool add) {
        QTimer::singleShot(0, [&seen, add] {
            ASSERT_TRUE(FormAddBookmark);
            seen << QStringLiteral("%1 %2 %3")
                        .arg(FormAddBookmark->windowTitle())
                        .arg(FormAddBookmark->GetRangeStart())
                        .arg(FormAddBookmark->GetRangeSize());
            if (add)
                FormAddBookmark->GetAddButton()->click();
            else
                FormAddBookmark->reject();
        });
    };
    answer(false);
    fWindow->ActionSearchAddBookmark->trigger();
    edit->SetSelection(12, 8, 0, 0, -1000000.0, -1000000.0);
    answer(true);
    fWindow->ActionSearchAddBookmark->trigger();
    MoveTo(edit, 14);
    answer(false);
    fWindow->ActionSearchAddBookmark->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Add Bookmark 9 1"), QStringLiteral("Add Bookmark 12 8"),
                                 QStringLiteral("Edit Bookmark 12 8")}));
    MoveTo(edit, 0);
    fWindow->ActionSearchNextBookmark->trigger();
    EXPECT_EQ(edit->GetSelStart(), 12);
    fWindow->ActionSearchPreviousBookmark->trigger();
    EXPECT_EQ(edit->GetCursorPos(), 12);
    ASSERT_TRUE(FormAddBookmark);
    EXPECT_EQ(FormAddBookmark->parentWidget(), FormZyqEdWindow);
}

TEST_F(SearchCommandsBookmarks, ClearAllWithoutBookmarksAsksNothing)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    ASSERT_FALSE(edit->HasBookmarks());
    CloseBoxes();
    fWindow->ActionSearchClearAllBookmarks->trigger();
    EXPECT_EQ(Status(), QStringLiteral("No bookmarks exist to delete."));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(SearchCommandsBookmarks, ClearAllAsksAndClearsOnlyOnClear)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    fWindow->ActionSearchToggleBookmark->trigger();
    ASSERT_TRUE(edit->HasBookmarks());
    ASSERT_TRUE(FormBookmarks);
    FormBookmarks->Refresh();
    EXPECT_EQ(FormBookmarks->GridBookmarks->GetCompile(), edit->GetBookmarks());
    fWindow->ShowStatusMessage(QStringLiteral("before"), 0);

    CloseBoxes(Press(QStringLiteral("&Cancel")));
    fWindow->ActionSearchClearAllBookmarks->trigger();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Are you sure you want to clear all bookmarks?")});
    EXPECT_TRUE(edit->HasBookmarks());
    EXPECT_EQ(Status(), QStringLiteral("before"));

    CloseBoxes(Press(QStringLiteral("C&lear")));
    fWindow->ActionSearchClearAllBookmarks->trigger();
    EXPECT_FALSE(edit->HasBookmarks());
    EXPECT_EQ(Status(), QStringLiteral("Cleared all bookmarks."));
    EXPECT_EQ(FormBookmarks->GridBookmarks->GetCompile(), nullptr);
}

// ---- Template variable ----

class SearchCommandsTemplateVariable : public SearchCommandsFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SearchCommandsTemplateVariable, NeedsATemplateRun)
{
    if (GetParam()) {
        TFormEdit* edit = OpenBytes(64);
        ASSERT_TRUE(edit);
        ASSERT_EQ(edit->GetTemplate(), nullptr);
    }
    fWindow->ActionSearchJumpToTemplateVariable->trigger();
    EXPECT_EQ(Status(), QStringLiteral("No template has been run on the current file. Could not jump to a variable."));
    EXPECT_TRUE(fWindow->GetHighlightStatusBar());
}

INSTANTIATE_TEST_SUITE_P(, SearchCommandsTemplateVariable, ::testing::Bool());

class VariablesPanelDouble : public TFormVariables
{
public:
    VariablesPanelDouble(SearchLog* log, int place) : fLog(log), fPlace(place) {}
    int DetermineWhichTemplateGrid(int show) override
    {
        *fLog << QStringLiteral("which grid %1").arg(show);
        return fPlace;
    }
    int JumpToTemplateVariable(Rint64 position, int subPos, int showStatus) override
    {
        *fLog << QStringLiteral("panel jump %1 %2 %3").arg(position).arg(subPos).arg(showStatus);
        return 0;
    }

private:
    SearchLog* fLog;
    int fPlace;
};

using SearchCommandsTemplateVariablePlace = SearchCommandsFixture;

// The Variables panel decides where the results are; only when they are in the panel does it select there.
TEST_F(SearchCommandsTemplateVariablePlace, SelectsWhereTheResultsAreShown)
{
    TFormEdit* edit = OpenBytes(64);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->CreateTemplate());
    MoveTo(edit, 12);
    for (int place : {TFormVariables::kPanelGrid, TFormVariables::kDocumentGrid}) {
        VariablesPanelDouble panel(&fLog, place);
        FormVariables = &panel;
        fLog.clear();
        fWindow->ActionSearchJumpToTemplateVariable->trigger();
        QStringList expected{QStringLiteral("which grid 1")};
        if (place == TFormVariables::kPanelGrid)
            expected << QStringLiteral("panel jump 12 0 1");
        EXPECT_EQ(fLog, expected);
        FormVariables = nullptr;
    }
}

// ---- Find Strings ----

class SearchCommandsFindStrings : public SearchCommandsFixture
{
protected:
    void SetUp() override
    {
        SearchCommandsFixture::SetUp();
        ASSERT_TRUE(FormOutputFind) << "the main window builds the Find Results panel";
        // The application makes these at start-up; the scan reports through them.
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }
    void TearDown() override
    {
        SearchCommandsFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // Ten strings of eight letters, one at the start of every hundred bytes, zeros between.
    TFormEdit* OpenStrings()
    {
        QByteArray bytes(1000, '\0');
        for (int at = 0; at < 1000; at += 100)
            bytes.replace(at, 8, "abcdefgh");
        return Open(QStringLiteral("strings.bin"), bytes, QStringLiteral("&Hex"));
    }

    static std::vector<Rint64> Starts(RFindRanges* ranges)
    {
        std::vector<Rint64> starts;
        RFindRecord* record = ranges ? ranges->GetRecord(0) : nullptr;
        for (int i = 0; record && i < record->fHits.GetCount(); ++i)
            starts.push_back(record->fHits.Get(i)->start);
        return starts;
    }

    bool fOwnProgress = false;
};

TEST_F(SearchCommandsFindStrings, SearchesTheChosenRangeAndReportsTheCount)
{
    TFormEdit* edit = OpenStrings();
    ASSERT_TRUE(edit);
    TFormFindStrings::fAnswer = [](TFormFindStrings* dialog) { dialog->FindButton()->click(); };
    const std::vector<Rint64> all = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    const struct
    {
        int rangeIsSelection;
        Rint64 selStart, selSize;
        std::vector<Rint64> starts;
        const char* status;
    } cases[] = {
        {0, 0, 0, all, "Found 10 strings."},
        {0, 100, 300, all, "Found 10 strings."},
        {1, 100, 300, {100, 200, 300}, "Found 3 strings."},
        // A remembered selection range with nothing selected searches the whole file.
        {1, 0, 0, all, "Found 10 strings."},
    };
    for (const auto& c : cases) {
        TFormFindStrings::fRange = c.rangeIsSelection;
        edit->SetSelection(c.selStart, c.selSize, 0, 0, -1000000.0, -1000000.0);
        fLog.clear();

        fWindow->ActionSearchFindStrings->trigger();

        EXPECT_EQ(Starts(edit->GetFindRanges()), c.starts);
        // The panel shows the new results, its grid on a cell.
        EXPECT_EQ(FormOutputFind->LabelFind->text(), QString::number(c.starts.size()));
        EXPECT_TRUE(FormOutputFind->GridFind->currentIndex().isValid());
        EXPECT_EQ(Status(), QString::fromLatin1(c.status));
        EXPECT_TRUE(fWindow->DockOutputFind->isVisibleTo(fWindow));
        // A second run replaces the first run's results.
        EXPECT_EQ(edit->GetFindRanges()->GetNumRecords(), 1);
    }
}

TEST_F(SearchCommandsFindStrings, CancelSearchesNothing)
{
    TFormEdit* edit = OpenStrings();
    ASSERT_TRUE(edit);
    fWindow->ShowStatusMessage(QStringLiteral("before"), 0);
    TFormFindStrings::fAnswer = [](TFormFindStrings* dialog) { dialog->CancelButton()->click(); };

    fWindow->ActionSearchFindStrings->trigger();

    EXPECT_EQ(edit->GetFindRanges(), nullptr);
    EXPECT_EQ(Status(), QStringLiteral("before"));
}

TEST_F(SearchCommandsFindStrings, TheEntryFollowsTheActiveDocument)
{
    // As start-up leaves it.
    fWindow->UpdateMenuSearch();
    EXPECT_FALSE(fWindow->ActionSearchFindStrings->isEnabled());
    EXPECT_TRUE(fWindow->ActionSearchFindInFiles->isEnabled());
    TFormEdit* edit = OpenStrings();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(fWindow->ActionSearchFindStrings->isEnabled());
    EXPECT_TRUE(fWindow->ActionSearchGoto->isEnabled());
    fWindow->MainSaveClose()->CloseFile(edit, false, false, true);
    EXPECT_FALSE(fWindow->ActionSearchFindStrings->isEnabled());
    EXPECT_FALSE(fWindow->ActionSearchGoto->isEnabled());
    EXPECT_TRUE(fWindow->ActionSearchReplaceInFiles->isEnabled());
}

// ---- Result-panel relays ----

using SearchCommandsRelays = SearchCommandsFindStrings;

TEST_F(SearchCommandsRelays, RefreshesFromAnotherThreadRunOnTheMainThread)
{
    TFormEdit* edit = OpenBytes(16);
    ASSERT_TRUE(edit);
    fFrame->show();
    fWindow->ResultRelays()->On_ShowOutput(1);
    ASSERT_TRUE(FormOutputFind->isVisible());
    FormOutputFind->Refresh();
    RFindRanges* ranges = edit->CreateFindRanges();
    ranges->AddFindRecord(0, QString(), QStringLiteral("x"), 16, 0, QString(), 1, 0, 0, 1);
    ranges->AddRange(1, 1, RTextColor(-1, -1));
    ranges->AddRange(5, 1, RTextColor(-1, -1));
    ranges->BuildFindViews();
    const QString before = FormOutputFind->LabelFind->text();
    std::thread worker([this] {
        emit fWindow->ResultRelays()->onUpdateOutputFindResults();
        fWindow->RefreshFindResults();
    });
    worker.join();
    EXPECT_EQ(FormOutputFind->LabelFind->text(), before) << "queued until the main thread runs its events";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(FormOutputFind->LabelFind->text(), QStringLiteral("2"));

    fWindow->ActionSearchFindClear->trigger();
    EXPECT_EQ(edit->GetFindRanges(), nullptr);
    EXPECT_EQ(Status(), QStringLiteral("Cleared find."));

    // Absent panels are skipped.
    TFormOutputFind* const findPanel = FormOutputFind;
    TFormOutputFindInFiles* const filesPanel = FormOutputFindInFiles;
    FormOutputFind = nullptr;
    FormOutputFindInFiles = nullptr;
    fWindow->ActionSearchFindClear->trigger();
    fWindow->RefreshFindResults();
    fWindow->RefreshFindInFiles();
    fWindow->RefreshCompare();
    fWindow->RefreshBookmarks();
    fWindow->ResultRelays()->UpdateOutputFindPosition(4);
    EXPECT_EQ(fWindow->GetFindInFileRanges(0), nullptr);
    fWindow->ResultRelays()->ClearFindInFileRanges(0);
    FormOutputFind = findPanel;
    FormOutputFindInFiles = filesPanel;
}

// ---- Closing documents ----

using SearchCommandsClose = SearchCommandsFixture;

TEST_F(SearchCommandsClose, ClearsTheRunTargetOfTheSource)
{
    TFormEdit* data = OpenBytes(64);
    TFormEdit* source = Open(QStringLiteral("t.bt"), QByteArray("int x;\n"), QStringLiteral("&Text"));
    ASSERT_TRUE(data && source);
    source->SetFileTarget(data);
    RCompile* compile = source->CreateTemplate();
    ASSERT_TRUE(compile);
    compile->targetDocument = data;
    compile->templateDocument = data;

    ASSERT_EQ(fWindow->MainSaveClose()->CloseFile(data, false, false, true), 1);

    EXPECT_EQ(source->GetFileTarget(), nullptr);
    EXPECT_EQ(compile->targetDocument, nullptr);
    EXPECT_EQ(compile->templateDocument, nullptr);
    EXPECT_FALSE(gEditList.contains(data));
}
