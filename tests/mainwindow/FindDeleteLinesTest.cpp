// Deleting the lines with (or without) the hits of a Find Results record, and a bookmark on every hit: the text
// left, the counts, one undo step, the cursor kept, cancelling half-way, the refusals and the menu's entries.

#include "FindPanelsFixture.h"
#include "FormAddBookmark.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RTheme.h"
#include "RUndoRecord.h"
#include "RUndoStack.h"
#include "RVariable.h"
#include "RVariableFlags.h"

#include <QMenu>
#include <functional>

namespace {

// Called from the progress clock, that is at every step of a walk; the test decides there whether to cancel.
std::function<void()> gOnStep;

Ruint64 StepClock()
{
    static Ruint64 now = 0;
    if (gOnStep)
        gOnStep();
    return now += 1000;
}

class FindLinesFixture : public FindPanelsFixture
{
protected:
    void SetUp() override
    {
        FindPanelsFixture::SetUp();
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }
    void TearDown() override
    {
        R_SetProgressClock(nullptr);
        gOnStep = nullptr;
        FindPanelsFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // A text document holding bytes, with one record of the hits made the grid's current row.
    TFormEdit* OpenWithHits(const QByteArray& bytes, const Hits& hits, const QString& profile = "&Text",
                            const QString& name = "lines.txt")
    {
        TFormEdit* edit = Open(name, bytes, profile);
        if (!edit)
            return nullptr;
        AddRecord(edit->CreateFindRanges(), QStringLiteral("hit"), hits);
        FormOutputFind->Refresh();
        FindGrid()->setCurrentIndex(FindGrid()->model()->index(0, 0));
        return edit;
    }

    static QByteArray Contents(TFormEdit* edit)
    {
        RFile* file = edit->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 0);
        return bytes;
    }

    // Cancels the walk at the first step where the condition holds.
    static void CancelWhen(std::function<bool()> condition)
    {
        gOnStep = [condition] {
            if (gProgressMain && condition())
                gProgressMain->cancelState = 1;
        };
        R_SetProgressClock(&StepClock);
    }

    bool fOwnProgress = false;
};

using FindDeleteLines = FindLinesFixture;
using FindBookmarkAll = FindLinesFixture;

// Lines: 0 "aa\n" at 0, 1 "bXb\n" at 3, 2 "cc\n" at 7, 3 "dXd\n" at 10, 4 "ee" at 14 (no linefeed).
const QByteArray kFive("aa\nbXb\ncc\ndXd\nee");

struct LinesCase
{
    const char* name;
    const char* text; // null: the five lines above
    int mode;
    std::vector<std::pair<Rint64, Rint64>> hits;
    const char* left;
    int deleted;
};

const LinesCase kLinesCases[] = {
    {"hits on lines 2 and 4, with", nullptr, 1, {{4, 1}, {11, 1}}, "aa\ncc\nee", 2},
    {"hits on lines 2 and 4, without", nullptr, 0, {{4, 1}, {11, 1}}, "bXb\ndXd\n", 3},
    {"two hits on one line, with", nullptr, 1, {{3, 1}, {5, 1}}, "aa\ncc\ndXd\nee", 1},
    {"two hits on one line, without", nullptr, 0, {{3, 1}, {5, 1}}, "bXb\n", 4},
    {"neighbouring lines, with", nullptr, 1, {{4, 1}, {7, 1}}, "aa\ndXd\nee", 2},
    {"a hit over two lines, with", nullptr, 1, {{5, 3}}, "aa\ndXd\nee", 2},
    {"a hit over two lines, without", nullptr, 0, {{5, 3}}, "bXb\ncc\n", 3},
    {"a hit ending at a line start, with", nullptr, 1, {{4, 3}}, "aa\ncc\ndXd\nee", 1},
    {"a hit ending at a line start, without", nullptr, 0, {{4, 3}}, "bXb\n", 4},
    {"a hit on the last line, with", nullptr, 1, {{14, 2}}, "aa\nbXb\ncc\ndXd\n", 1},
    {"a hit on the last line, without", nullptr, 0, {{14, 2}}, "ee", 4},
    {"hits on the first and last lines, with", nullptr, 1, {{0, 1}, {15, 1}}, "bXb\ncc\ndXd\n", 2},
    {"a hit up to the final linefeed, with", "aa\nbXb\n", 1, {{4, 3}}, "aa\n", 1},
    {"a hit up to the final linefeed, without", "aa\nbXb\n", 0, {{4, 3}}, "bXb\n", 1},
};

TEST_F(FindDeleteLines, LeavesTheRightLinesAndCountsThem)
{
    for (const LinesCase& c : kLinesCases) {
        SCOPED_TRACE(c.name);
        TFormEdit* edit = OpenWithHits(c.text ? QByteArray(c.text) : kFive, c.hits);
        ASSERT_TRUE(edit);
        EXPECT_EQ(FormOutputFind->DeleteLines(c.mode), 0);
        EXPECT_EQ(Contents(edit), QByteArray(c.left));
        EXPECT_EQ(Status(), QStringLiteral("Deleted %1 lines.").arg(c.deleted));
        fWindow->MainSaveClose()->CloseAll(0);
    }
}

TEST_F(FindDeleteLines, NeighbouringMatchedLinesGoInOneDeletion)
{
    // Lines 1 to 3 of six hold hits: one deletion, so the undo group holds one record.
    TFormEdit* edit = OpenWithHits("l0\nl1\nl2\nl3\nl4\nl5\n", {{3, 1}, {6, 1}, {9, 1}});
    ASSERT_TRUE(edit);
    ASSERT_EQ(FormOutputFind->DeleteLines(1), 0);
    EXPECT_EQ(Contents(edit), QByteArray("l0\nl4\nl5\n"));
    const RUndoRecord* newest = edit->GetFile()->GetUndoStack()->GetUndoList();
    ASSERT_TRUE(newest);
    int records = 1;
    for (const RUndoRecord* older = newest->next; older && older->status == 255; older = older->next)
        ++records;
    EXPECT_EQ(records, 1);
}

TEST_F(FindDeleteLines, OneUndoBringsEverythingBackAndTheSelectionStays)
{
    TFormEdit* edit = OpenWithHits("aa\nbXb\ncc\ndXd\neXe\nff\n", {{4, 1}, {11, 1}, {15, 1}});
    ASSERT_TRUE(edit);
    const QByteArray before = Contents(edit);
    edit->SetSelection(0, 2, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    ASSERT_EQ(FormOutputFind->DeleteLines(0), 0);
    EXPECT_EQ(Contents(edit), QByteArray("bXb\ndXd\neXe\n"));
    EXPECT_EQ(Status(), QStringLiteral("Deleted 3 lines."));
    EXPECT_EQ(edit->GetSelSize(), 0) << "the selected line was deleted";

    fWindow->On_EditorUpdate();
    EXPECT_EQ(fWindow->ActionEditUndo->text(), QStringLiteral("&Undo Delete Lines"));
    fWindow->on_ActionEditUndo_triggered();
    EXPECT_EQ(Contents(edit), before);

    // Lines after the selection go; the selection and cursor stay where they were.
    ASSERT_EQ(FormOutputFind->DeleteLines(1), 0);
    EXPECT_EQ(Contents(edit), QByteArray("aa\ncc\nff\n"));
    fWindow->on_ActionEditUndo_triggered();
    EXPECT_EQ(Contents(edit), before);
}

TEST_F(FindDeleteLines, TheSelectionBeforeTheLinesIsKept)
{
    TFormEdit* edit = OpenWithHits(kFive, {{11, 1}});
    ASSERT_TRUE(edit);
    edit->SetSelection(3, 3, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const Rint64 cursor = edit->GetCursorPos();
    ASSERT_EQ(FormOutputFind->DeleteLines(1), 0);
    EXPECT_EQ(Contents(edit), QByteArray("aa\nbXb\ncc\nee"));
    EXPECT_EQ(edit->GetSelStart(), 3);
    EXPECT_EQ(edit->GetSelSize(), 3);
    EXPECT_EQ(edit->GetCursorPos(), cursor);
}

TEST_F(FindDeleteLines, ACancelKeepsWhatWentAsOneStepAndTheGridListsHeadersMeanwhile)
{
    // Sixty lines, a hit on every third: without matches each step deletes the two lines after its hit.
    QByteArray bytes;
    Hits hits;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0)
            hits.push_back({bytes.size(), 1});
        bytes += QStringLiteral("line %1\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
    }
    TFormEdit* edit = OpenWithHits(bytes, hits);
    ASSERT_TRUE(edit);
    const Rint64 lines = edit->GetLinefeeds()->GetNumLines();
    int mostRows = 0;
    CancelWhen([&] {
        mostRows = std::max(mostRows, FindGrid()->model()->rowCount());
        return lines - edit->GetLinefeeds()->GetNumLines() >= 4;
    });
    ASSERT_EQ(FormOutputFind->DeleteLines(0), 0);
    EXPECT_EQ(Status(), QStringLiteral("Cancelled. Deleted 4 lines."));
    EXPECT_EQ(mostRows, 1) << "only the record's header row while the walk runs";
    EXPECT_GT(FindGrid()->model()->rowCount(), 1) << "the hit rows come back at the end";
    EXPECT_EQ(Contents(edit).size(), bytes.size() - 4 * 8);
    fWindow->on_ActionEditUndo_triggered();
    EXPECT_EQ(Contents(edit), bytes);
}

TEST_F(FindDeleteLines, RefusalsChangeNothing)
{
    // No hits.
    TFormEdit* edit = OpenWithHits(kFive, {});
    ASSERT_TRUE(edit);
    EXPECT_EQ(FormOutputFind->DeleteLines(1), -1);
    EXPECT_EQ(Status(), QStringLiteral("Could not delete lines. No matches were found."));
    fWindow->MainSaveClose()->CloseAll(0);

    // A read-only file: its own message.
    edit = OpenWithHits(kFive, {{4, 1}});
    ASSERT_TRUE(edit);
    edit->GetFile()->SetReadOnly(1);
    CloseBoxes();
    EXPECT_EQ(FormOutputFind->DeleteLines(1), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: File is read only.")});
    EXPECT_EQ(Contents(edit), kFive);
    edit->GetFile()->SetReadOnly(0);
    fWindow->MainSaveClose()->CloseAll(0);

    // A hex view has no lines: the entries are hidden and a direct call does nothing.
    edit = OpenWithHits(kFive, {{4, 1}}, QStringLiteral("&Hex"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(FormOutputFind->DeleteLines(1), -1);
    EXPECT_EQ(Contents(edit), kFive);
    FormOutputFind->CreateContextMenu();
    FormOutputFind->ConfigureContextMenu();
    EXPECT_FALSE(FormOutputFind->ActionDeleteLinesWithMatches->isVisible());
    EXPECT_FALSE(FormOutputFind->ActionDeleteLinesWithoutMatches->isVisible());
    EXPECT_TRUE(FormOutputFind->ActionBookmarkAllMatches->isVisible());
}

TEST_F(FindDeleteLines, TheEntriesAreOnExactlyWhenTheRowsRecordHasHits)
{
    TFormEdit* edit = Open(QStringLiteral("lines.txt"), kFive, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    RFindRanges* ranges = edit->CreateFindRanges();
    AddRecord(ranges, QStringLiteral("none"), {});
    AddRecord(ranges, QStringLiteral("hit"), {{4, 1}});
    FormOutputFind->Refresh();
    FormOutputFind->CreateContextMenu();
    for (int row = 0; row < FindGrid()->model()->rowCount(); ++row) {
        FindGrid()->setCurrentIndex(FindGrid()->model()->index(row, 0));
        const RFindRecord* record = FormOutputFind->GetCurrentFindRecord();
        ASSERT_TRUE(record);
        FormOutputFind->ConfigureContextMenu();
        const bool hits = !record->fHits.IsEmpty();
        for (QAction* action :
             {FormOutputFind->ActionDeleteLinesWithMatches, FormOutputFind->ActionDeleteLinesWithoutMatches,
              FormOutputFind->ActionBookmarkAllMatches}) {
            EXPECT_TRUE(action->isVisible());
            EXPECT_EQ(action->isEnabled(), hits) << row << action->text().toStdString();
        }
    }
}

TEST_F(FindBookmarkAll, EveryHitGetsACharArrayBookmark)
{
    TFormEdit* edit = OpenWithHits(kFive, {{0, 2}, {4, 1}, {10, 4}});
    ASSERT_TRUE(edit);
    edit->SetSelection(7, 2, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    const Rint64 cursor = edit->GetCursorPos();
    FormOutputFind->ActionBookmarkAllMatches->trigger();
    EXPECT_EQ(Status(), QStringLiteral("Added 3 bookmarks."));
    RQuickList* list = TFormAddBookmark::GetBookmarkList(edit);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 3);
    const std::pair<Rint64, Rint64> want[] = {{0, 2}, {4, 1}, {10, 4}};
    const RTextColor color = gTheme->GetBookmarkColor();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* mark = static_cast<const RVariable*>(list->Get(i));
        EXPECT_EQ(mark->start, want[i].first);
        EXPECT_EQ(mark->size, want[i].second);
        EXPECT_EQ(mark->count, want[i].second);
        EXPECT_EQ(mark->typeId, 0);
        EXPECT_EQ(mark->color, color);
        EXPECT_EQ((mark->flags & FLAG_BIG_ENDIAN) != 0, edit->GetEndian() != 0);
        EXPECT_EQ(TFormAddBookmark::IsFloating(mark), 0);
    }
    EXPECT_EQ(edit->GetSelStart(), 7);
    EXPECT_EQ(edit->GetSelSize(), 2);
    EXPECT_EQ(edit->GetCursorPos(), cursor);
}

TEST_F(FindBookmarkAll, ACancelKeepsTheBookmarksMadeAndNoHitsIsAWarning)
{
    QByteArray bytes(4000, 'a');
    Hits hits;
    for (int i = 0; i < 1000; ++i)
        hits.push_back({Rint64(i) * 4, 2});
    TFormEdit* edit = OpenWithHits(bytes, hits);
    ASSERT_TRUE(edit);
    CancelWhen([edit] {
        RQuickList* list = TFormAddBookmark::GetBookmarkList(edit);
        return list && list->GetCount() >= 10;
    });
    FormOutputFind->on_ActionBookmarkAllMatches_triggered();
    EXPECT_EQ(Status(), QStringLiteral("Cancelled. Added 10 bookmarks."));
    ASSERT_TRUE(TFormAddBookmark::GetBookmarkList(edit));
    EXPECT_EQ(TFormAddBookmark::GetBookmarkList(edit)->GetCount(), 10);
    R_SetProgressClock(nullptr);
    gOnStep = nullptr;
    fWindow->MainSaveClose()->CloseAll(0);

    edit = OpenWithHits(kFive, {}, QStringLiteral("&Text"), QStringLiteral("none.txt"));
    ASSERT_TRUE(edit);
    FormOutputFind->on_ActionBookmarkAllMatches_triggered();
    EXPECT_EQ(Status(), QStringLiteral("Could not add bookmarks. No matches were found."));
    EXPECT_FALSE(TFormAddBookmark::GetBookmarkList(edit) && TFormAddBookmark::GetBookmarkList(edit)->GetCount());
}

} // namespace
