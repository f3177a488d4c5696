// Range upkeep after edits: the fixed order in which a view's lists follow an edit of its file, what each list does
// for each kind of edit, the other compared document, bookmarks and their sets in the configuration, the per-view
// result objects, and an edit made on a worker thread.

#include "DocRangesFakes.h"
#include "DocumentFixture.h"
#include "RBookmark.h"
#include "RCompile.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RInterface.h"
#include "RQuickList.h"
#include "RRangeList.h"
#include "RVariable.h"
#include "RVariableFlags.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;
constexpr int kAscii = 1;
const RTextColor kBookmarkColor{0x010203, 0x040506};

RVariable* AddVariable(RCompile* compile, const char* name, Rint64 start, Rint64 size,
                       RTextColor color = kBookmarkColor, Ruint64 flags = 0)
{
    if (!compile->variables)
        compile->variables = std::make_unique<RQuickList>();
    auto* variable = new RVariable();
    variable->name = name;
    variable->start = start;
    variable->size = size;
    variable->color = color;
    variable->flags = flags;
    compile->variables->Add(variable->name.c_str(), variable, false);
    return variable;
}

std::vector<Rint64> Starts(const RCompile* compile)
{
    std::vector<Rint64> starts;
    for (int i = 0; compile && i < compile->GetNumVariables(); ++i)
        starts.push_back(compile->GetVariable(i)->start);
    return starts;
}

std::vector<std::pair<Rint64, Rint64>> Ranges(RRangeList* list)
{
    std::vector<std::pair<Rint64, Rint64>> ranges;
    for (int i = 0; list && i < list->GetCount(); ++i)
        ranges.emplace_back(list->Get(i)->start, list->Get(i)->size);
    return ranges;
}

class DocRanges : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        R_SetDocumentFrameLink(&fFrame);
        R_SetDocumentResultFactory(&fFactory);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        DocumentFixture::TearDown();
        R_SetDocumentResultFactory(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = fSavedConfig;
    }

    std::unique_ptr<RInterface> MakeProfile(int text, int charSet)
    {
        auto profile = std::make_unique<RInterface>();
        profile->fTextMode = text;
        profile->fCharSetID = charSet;
        profile->fID = 1;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        return profile;
    }

    // A document that takes on a profile before Initialize, as the frame opens one; text profiles build the
    // line index.
    TFormEdit* OpenWithProfile(RFile* file, int text, int charSet)
    {
        fProfiles.push_back(MakeProfile(text, charSet));
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(fProfiles.back().get(), 1);
        document->ApplyInterface(0);
        document->Initialize();
        return document;
    }

    TFormEdit* OpenWithProfile(const QByteArray& bytes, int text, int charSet)
    {
        return OpenWithProfile(OpenBytes(bytes), text, charSet);
    }

    static Rint64 Insert(TFormEdit* document, Rint64 pos, const QByteArray& bytes)
    {
        return document->GetFile()->InsertBytes(pos, bytes.size(), reinterpret_cast<const uchar*>(bytes.data()), 0, 1);
    }

    static Rint64 Change(TFormEdit* document, Rint64 pos, const QByteArray& bytes)
    {
        return document->GetFile()->ChangeBytes(pos, bytes.size(), reinterpret_cast<const uchar*>(bytes.data()), 0, 1);
    }

    // Runs one edit of kind (1 delete, 2 insert, 3 change) through the file.
    static void Edit(TFormEdit* document, int kind, Rint64 pos, Rint64 count)
    {
        RFile* file = document->GetFile();
        if (kind == 1) {
            ASSERT_EQ(count, file->DeleteBytes(pos, count, 1));
        } else if (kind == 2) {
            ASSERT_EQ(count, file->InsertBytes(pos, count, nullptr, 0x55, 1));
        } else {
            ASSERT_EQ(count, file->ChangeBytes(pos, count, nullptr, 0x55, 1));
        }
    }

    CallLog fLog;
    RangesFrame fFrame{&fLog};
    FakeResultFactory fFactory{&fLog};
    RConfig fConfig;
    std::vector<std::unique_ptr<RInterface>> fProfiles;

private:
    RConfig* fSavedConfig = nullptr;
};

// ---- Order ----

TEST_F(DocRanges, OneInsertMovesEveryListInTheFixedOrder)
{
    TFormEdit* document = OpenWithProfile(QByteArray("one\ntwo\nthree\n"), 1, kAscii);
    document->SetSyntaxTree(new LoggingSyntaxTree(&fLog));
    document->SetSymbolTable(0, new LoggingSymbols(&fLog, "symbols"));
    document->SetSymbolTable(1, new LoggingSymbols(&fLog, "folds"));
    SetHits(*document->CreateFindRanges(), {{{8, 3}}});
    RFindRanges findInFiles;
    SetHits(findInFiles, {{}, {{8, 3}}});
    fFrame.findInFiles = &findInFiles;
    document->CopyFindInFilesRanges(&findInFiles, 1);
    RCompareRanges* compare = document->CreateCompareRanges();
    compare->SetDocument(0, document);
    AddVariable(document->CreateBookmarks(), "mark", 8, 2);
    RBreakpoints breakpoints(QStringLiteral("doc"));
    breakpoints.SetBreakpoint(1);
    breakpoints.SetBreakpoint(0);
    document->SetBreakpoints(&breakpoints);
    fLog.clear();

    const Rint64 lines = document->GetNumLines();
    ASSERT_EQ(2, Insert(document, 1, "x\n"));

    const CallLog expected = {"syntax insert",     "symbols",          "folds",
                              "compare first",     "compare panel",    "bookmarks panel",
                              "breakpoints panel", "navigation insert"};
    EXPECT_EQ(expected, fLog);
    EXPECT_EQ(breakpoints.GetBreakpointLine(0), 0) << "the insert is within line 0";
    EXPECT_EQ(breakpoints.GetBreakpointLine(1), 2);
    EXPECT_EQ((std::vector<Rint64>{10}), Starts(document->GetBookmarks()));
    EXPECT_EQ(lines + 1, document->GetNumLines());
    document->SetBreakpoints(nullptr);
}

struct ResultCase
{
    const char* name;
    int text;
    int kind;
    QByteArray inserted; // for kind 2
    int expected;
};

void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocRangesResult : public DocRanges, public ::testing::WithParamInterface<ResultCase>
{
};

// The result tells the file to repaint to the end: a reload of a view with a line index, or a change of lines.
TEST_P(DocRangesResult, ReportsWhetherTheLinesChanged)
{
    const ResultCase& c = GetParam();
    TFormEdit* document = OpenWithProfile(QByteArray("one\ntwo\n"), c.text, kAscii);
    if (c.kind == 2) {
        document->GetFile()->RemoveView(document);
        ASSERT_EQ(c.inserted.size(), Insert(document, 0, c.inserted));
        document->GetFile()->AddView(document);
        EXPECT_EQ(c.expected, document->UpdateRanges(2, 0, c.inserted.size()));
    } else {
        EXPECT_EQ(c.expected, document->UpdateRanges(c.kind, 0, document->GetFile()->GetSize()));
    }
}

INSTANTIATE_TEST_SUITE_P(DocRanges, DocRangesResult,
                         ::testing::Values(ResultCase{"ReloadText", 1, 0, {}, 1}, ResultCase{"ReloadHex", 0, 0, {}, 0},
                                           ResultCase{"UnknownKind", 1, 7, {}, 0},
                                           ResultCase{"NewLine", 1, 2, QByteArray("\n"), 1},
                                           ResultCase{"HexInsert", 0, 2, QByteArray("\n"), 0}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(DocRanges, ReloadRereadsTheMarkAndMovesNoList)
{
    TFormEdit* document = OpenWithProfile(QByteArray("\xFF\xFE"
                                                     "a\0b\0",
                                                     6),
                                          1, kUtf16);
    ASSERT_EQ(2, document->GetBOMSize());
    RFindRanges* hits = document->CreateFindRanges();
    SetHits(*hits, {{{2, 2}}});
    AddVariable(document->CreateBookmarks(), "mark", 2, 2);

    // The file is replaced behind the view's back, as a reload does, then the view hears of it.
    RFile* file = document->GetFile();
    file->RemoveView(document);
    ASSERT_EQ(2, Change(document, 0, QByteArray("c\0", 2)));
    file->AddView(document);
    fLog.clear();
    EXPECT_EQ(1, document->UpdateRanges(0, 0, file->GetSize()));

    EXPECT_EQ(0, document->GetBOMSize());
    EXPECT_EQ((CallLog{"navigation reload"}), fLog);
    EXPECT_EQ((HitRecord{{2, 2}}), HitsOf(*hits, 0));
    EXPECT_EQ((std::vector<Rint64>{2}), Starts(document->GetBookmarks()));
}

// ---- Find hits ----

struct HitCase
{
    const char* name;
    int kind;
    Rint64 pos, count;
    HitRecord expected;
    bool panel;
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocRangesHits : public DocRanges, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(DocRangesHits, FollowTheEditAndRefreshThePanel)
{
    const HitCase& c = GetParam();
    TFormEdit* document = OpenDocument(Counting(64));
    RFindRanges* hits = document->CreateFindRanges();
    SetHits(*hits, {{{20, 4}, {40, 2}}});
    fLog.clear();

    Edit(document, c.kind, c.pos, c.count);

    EXPECT_EQ(c.expected, HitsOf(*hits, 0));
    EXPECT_EQ(c.panel, std::count(fLog.begin(), fLog.end(), "find panel") == 1);
}

INSTANTIATE_TEST_SUITE_P(DocRanges, DocRangesHits,
                         ::testing::Values(HitCase{"InsertBefore", 2, 10, 4, {{24, 4}, {44, 2}}, false},
                                           HitCase{"InsertAfterBoth", 2, 50, 4, {{20, 4}, {40, 2}}, false},
                                           HitCase{"DeleteBefore", 1, 0, 5, {{15, 4}, {35, 2}}, false},
                                           HitCase{"DeleteInside", 1, 21, 1, {{39, 2}}, true},
                                           HitCase{"ChangeInside", 3, 22, 1, {{40, 2}}, true},
                                           HitCase{"ChangeElsewhere", 3, 30, 4, {{20, 4}, {40, 2}}, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(DocRanges, FindInFilesHitsFollowOnlyTheirOwnRecord)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RFindRanges source;
    SetHits(source, {{{5, 1}}, {{20, 4}, {30, 2}}});
    source.fTextMode = 1;
    fFrame.findInFiles = &source;
    document->CopyFindInFilesRanges(&source, 1);
    RFindRanges* hits = document->GetFindRanges();
    ASSERT_NE(nullptr, hits);
    ASSERT_EQ(1, hits->GetNumRecords());
    EXPECT_EQ((HitRecord{{20, 4}, {30, 2}}), HitsOf(*hits, 0));
    EXPECT_EQ(1, hits->fTextMode);
    EXPECT_EQ(3, hits->GetNumFindViews());
    EXPECT_EQ(1, document->GetFindInFilesIndex());

    Edit(document, 2, 0, 4);
    EXPECT_EQ((HitRecord{{5, 1}}), HitsOf(source, 0));
    EXPECT_EQ((HitRecord{{24, 4}, {34, 2}}), HitsOf(source, 1));
    // Only a removed hit refreshes the panel.
    EXPECT_EQ(0, std::count(fLog.begin(), fLog.end(), "find in files panel"));
    Edit(document, 3, 35, 1);
    EXPECT_EQ((HitRecord{{24, 4}}), HitsOf(source, 1));
    EXPECT_EQ(1, std::count(fLog.begin(), fLog.end(), "find in files panel"));

    // Once the document leaves the search, the search's records stay put; its own copy still follows.
    document->ClearFindInFilesRanges();
    Edit(document, 2, 0, 4);
    EXPECT_EQ((HitRecord{{24, 4}}), HitsOf(source, 1));
    EXPECT_EQ((HitRecord{{28, 4}}), HitsOf(*hits, 0));
}

// ---- Comparison ----

TEST_F(DocRanges, DeletingInOneComparedDocumentRepaintsTheOther)
{
    TFormEdit* first = OpenDocument(Counting(64));
    TFormEdit* second = OpenDocument(Counting(64));
    RCompareRanges* compare = first->CreateCompareRanges();
    compare->SetDocument(0, first);
    compare->SetDocument(1, second);
    second->SetCompare(compare);
    QSignalSpy repaints(second, &TFormEdit::onInvalidateRange);
    second->SetDirty(false);
    fLog.clear();

    Edit(first, 1, 20, 10);

    ASSERT_EQ(1, repaints.count());
    EXPECT_EQ((QList<QVariant>{qint64(20), qint64(30), 1}), repaints.takeFirst());
    EXPECT_TRUE(second->IsDataDirty());
    EXPECT_EQ(1, std::count(fLog.begin(), fLog.end(), "compare first"));
    EXPECT_EQ(1, std::count(fLog.begin(), fLog.end(), "compare panel"));

    // The second document's edits are reported as the second side's.
    QSignalSpy firstRepaints(first, &TFormEdit::onInvalidateRange);
    Edit(second, 3, 0, 1);
    EXPECT_EQ(1, std::count(fLog.begin(), fLog.end(), "compare second"));
    EXPECT_EQ(0, firstRepaints.count()) << "a change in place affects nothing on the other side";
    Edit(second, 2, 5, 2);
    ASSERT_EQ(1, firstRepaints.count());
    EXPECT_EQ((QList<QVariant>{qint64(5), qint64(7), 1}), firstRepaints.takeFirst());
}

TEST_F(DocRanges, ClearingTheComparisonLeavesTheOtherDocumentWithoutColours)
{
    TFormEdit* first = OpenDocument(Counting(64));
    TFormEdit* second = OpenDocument(Counting(64));
    RCompareRanges* compare = first->CreateCompareRanges();
    compare->SetDocument(0, first);
    compare->SetDocument(1, second);
    second->SetCompare(compare);
    QSignalSpy repaints(second, &TFormEdit::onInvalidateAll);

    first->ClearCompareRanges();

    EXPECT_EQ(compare, first->GetCompare()) << "this document keeps the emptied object";
    EXPECT_TRUE(static_cast<LoggingCompare*>(compare)->cleared);
    EXPECT_EQ(nullptr, second->GetCompare());
    ASSERT_EQ(1, repaints.count());
    EXPECT_EQ(1, repaints.takeFirst().at(0).toInt());
    RTextColor colors[4];
    const uchar bytes[4] = {};
    second->ApplyColors(0, 4, bytes, colors);
    for (const RTextColor& color : colors)
        EXPECT_NE(0x444444, color.back);

    // The object goes with the last document that holds it, and only once.
    Close(second);
    EXPECT_EQ(0, fFactory.comparesDeleted);
    Close(first);
    EXPECT_EQ(1, fFactory.comparesDeleted);
}

// ---- Bookmarks ----

struct BookmarkCase
{
    const char* name;
    int kind;
    Rint64 pos, count;
    int keep;
    std::vector<Rint64> expected; // starts of "a" at 10, "b" at 20 and the cursor-bound "c" at 30
};

void PrintTo(const BookmarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocRangesBookmarks : public DocRanges, public ::testing::WithParamInterface<BookmarkCase>
{
};

TEST_P(DocRangesBookmarks, FollowTheEditUnlessKept)
{
    const BookmarkCase& c = GetParam();
    TFormEdit* document = OpenDocument(Counting(64));
    RCompile* bookmarks = document->CreateBookmarks();
    AddVariable(bookmarks, "a", 10, 4);
    AddVariable(bookmarks, "b", 20, 4);
    AddVariable(bookmarks, "c", 30, 4, kBookmarkColor, FLAG_MOVE_WITH_CURSOR);
    document->BuildBookmarkRanges();
    document->SetKeepBookmarks(c.keep);

    Edit(document, c.kind, c.pos, c.count);

    EXPECT_EQ(c.expected, Starts(document->GetBookmarks()));
    // The colours move with them.
    std::vector<std::pair<Rint64, Rint64>> ranges;
    for (Rint64 start : c.expected)
        ranges.emplace_back(start, 4);
    EXPECT_EQ(ranges, Ranges(document->GetBookmarkRanges()));
    document->SetKeepBookmarks(0);
}

INSTANTIATE_TEST_SUITE_P(DocRanges, DocRangesBookmarks,
                         ::testing::Values(BookmarkCase{"InsertBefore", 2, 0, 4, 0, {14, 24, 30}},
                                           BookmarkCase{"InsertAtStart", 2, 20, 2, 0, {10, 22, 30}},
                                           BookmarkCase{"InsertInside", 2, 11, 2, 0, {10, 22, 30}},
                                           BookmarkCase{"DeleteFirstByte", 1, 10, 1, 0, {19, 30}},
                                           BookmarkCase{"DeleteEndingInside", 1, 8, 3, 0, {17, 30}},
                                           BookmarkCase{"DeleteLastBytes", 1, 12, 2, 0, {10, 18, 30}},
                                           BookmarkCase{"Change", 3, 10, 20, 0, {10, 20, 30}},
                                           BookmarkCase{"KeptInsert", 2, 0, 4, 1, {10, 20, 30}},
                                           BookmarkCase{"KeptDelete", 1, 10, 1, 1, {10, 20, 30}}),
                         [](const ::testing::TestParamInfo<BookmarkCase>& info) { return info.param.name; });

TEST_F(DocRanges, DeletingTheLastBookmarkDeletesTheDefinition)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RCompile* bookmarks = document->CreateBookmarks();
    ASSERT_NE(nullptr, bookmarks);
    ASSERT_EQ(1, fConfig.GetNumBookmarks());
    EXPECT_EQ(fConfig.FindBookmark(document->GetFilename()), document->GetBookmark());
    EXPECT_EQ(bookmarks, document->CreateBookmarks()) << "the second call gives the same compile";
    AddVariable(bookmarks, "only", 10, 4);
    document->BuildBookmarkRanges();
    fLog.clear();
    QSignalSpy repaints(document, &TFormEdit::onInvalidateAll);

    Edit(document, 1, 9, 2);

    EXPECT_EQ(0, fConfig.GetNumBookmarks());
    EXPECT_EQ(nullptr, document->GetBookmark());
    EXPECT_EQ(nullptr, document->GetBookmarks());
    EXPECT_EQ(nullptr, document->GetBookmarkRanges());
    EXPECT_EQ(0, document->HasBookmarks());
    EXPECT_EQ(1, repaints.count());
    EXPECT_EQ((CallLog{"bookmarked files", "bookmarks panel", "navigation delete"}), fLog);
}

TEST_F(DocRanges, AFileOpensWithTheFirstFreeSetOfItsName)
{
    RFile* file = OpenBytes(Counting(64));
    RBookmark* set = fConfig.NewBookmark(file->GetName());
    fConfig.NewBookmark(QStringLiteral("/elsewhere/other.bin"));
    AddVariable(set->GetCompile(), "stored", 8, 4);

    TFormEdit* first = Attach(file);
    EXPECT_EQ(set, first->GetBookmark());
    EXPECT_EQ(set->GetCompile(), first->GetBookmarks());
    EXPECT_EQ(first, set->owner);
    EXPECT_EQ((std::vector<std::pair<Rint64, Rint64>>{{8, 4}}), Ranges(first->GetBookmarkRanges()));

    // A second view of the same file finds the set taken.
    TFormEdit* second = Attach(file);
    EXPECT_EQ(nullptr, second->GetBookmark());
    EXPECT_EQ(nullptr, second->GetBookmarks());

    // Closing the first view frees the set for the next one; the set stays in the configuration.
    Close(first);
    EXPECT_EQ(nullptr, set->owner);
    EXPECT_EQ(2, fConfig.GetNumBookmarks());
    TFormEdit* third = Attach(file);
    EXPECT_EQ(set, third->GetBookmark());

    third->ClearBookmarks();
    EXPECT_EQ(nullptr, fConfig.FindBookmark(file->GetName()));
    EXPECT_EQ(1, fConfig.GetNumBookmarks());
}

TEST_F(DocRanges, ASetOfANeverSavedFileGoesWithItsView)
{
    RFile* file = OpenBytes(Counting(16));
    file->SetNew(1);
    TFormEdit* document = Attach(file);
    AddVariable(document->CreateBookmarks(), "a", 0, 1);
    ASSERT_EQ(1, fConfig.GetNumBookmarks());
    Close(document);
    EXPECT_EQ(0, fConfig.GetNumBookmarks());
}

// ---- Byte-order mark, selections ----

struct MarkCase
{
    const char* name;
    int charSet;
    QByteArray bytes;
    Rint64 pos;
    QByteArray inserted;
    int expected;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocRangesMark : public DocRanges, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(DocRangesMark, IsReadAgainAfterAnEditOfItsBytes)
{
    const MarkCase& c = GetParam();
    TFormEdit* document = OpenWithProfile(c.bytes, 1, c.charSet);
    ASSERT_EQ(c.inserted.size(), Insert(document, c.pos, c.inserted));
    EXPECT_EQ(c.expected, document->GetBOMSize());
}

INSTANTIATE_TEST_SUITE_P(DocRanges, DocRangesMark,
                         ::testing::Values(MarkCase{"Utf16MarkMade", kUtf16, QByteArray("a\0b\0", 4), 0,
                                                    QByteArray("\xFF\xFE", 2), 2},
                                           MarkCase{"Utf16MarkSplitAt1", kUtf16,
                                                    QByteArray("\xFF\xFE"
                                                               "a\0",
                                                               4),
                                                    1, QByteArray("b\0", 2), 0},
                                           MarkCase{"Utf8MarkCompletedAt2", kUtf8,
                                                    QByteArray("\xEF\xBB"
                                                               "a",
                                                               3),
                                                    2, QByteArray("\xBF"), 3},
                                           MarkCase{"OtherSetHasNone", kAscii,
                                                    QByteArray("\xEF\xBB"
                                                               "a",
                                                               3),
                                                    2, QByteArray("\xBF"), 0}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

TEST_F(DocRanges, AnEditPastTheMarkDoesNotReadIt)
{
    TFormEdit* document = OpenWithProfile(QByteArray("\xFF\xFE"
                                                     "a\0b\0",
                                                     6),
                                          1, kUtf16);
    ASSERT_EQ(2, document->GetBOMSize());
    // The mark is destroyed behind the view's back: only a read would notice.
    RFile* file = document->GetFile();
    file->RemoveView(document);
    ASSERT_EQ(2, Change(document, 0, QByteArray("c\0", 2)));
    file->AddView(document);

    ASSERT_EQ(2, Insert(document, 3, QByteArray("d\0", 2)));
    EXPECT_EQ(2, document->GetBOMSize());
    ASSERT_EQ(2, Insert(document, 2, QByteArray("e\0", 2)));
    EXPECT_EQ(0, document->GetBOMSize());
}

struct SelectionCase
{
    const char* name;
    int kind;
    Rint64 pos, count;
    Rint64 expectedStart;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocRangesSelection : public DocRanges, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(DocRangesSelection, OnlyMovesWithInsertsAndDeletes)
{
    const SelectionCase& c = GetParam();
    TFormEdit* document = OpenDocument(Counting(64));
    document->show();
    document->ScrollAreaTop->show();
    document->SplitterTop->setSizes({200, 200});
    ASSERT_TRUE(document->IsSplitVisible());
    ASSERT_EQ(document->GetMainEditor(), document->GetCurrentEditor());
    REditZyq* other = document->GetSplitEditor();
    other->SetSelection(20, 4, 0, 0);
    document->GetMainEditor()->SetSelection(20, 4, 0, 0);

    Edit(document, c.kind, c.pos, c.count);

    EXPECT_EQ(c.expectedStart, other->GetSelStart());
    EXPECT_EQ(4, other->GetSelSize());
    EXPECT_EQ(20, document->GetMainEditor()->GetSelStart()) << "the edited view moves its own selection";
}

INSTANTIATE_TEST_SUITE_P(DocRanges, DocRangesSelection,
                         ::testing::Values(SelectionCase{"InsertBefore", 2, 0, 4, 24},
                                           SelectionCase{"DeleteBefore", 1, 0, 4, 16},
                                           SelectionCase{"ChangeInside", 3, 20, 4, 20},
                                           SelectionCase{"ChangeBefore", 3, 0, 4, 20}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

// ---- Result objects ----

TEST_F(DocRanges, CreateGivesTheObjectThereIsAndClearForgetsIt)
{
    TFormEdit* document = OpenDocument(Counting(16));
    RHistogramResults* histogram = document->CreateHistogram();
    ASSERT_NE(nullptr, histogram);
    EXPECT_EQ(histogram, document->CreateHistogram());
    document->ClearHistogram();
    EXPECT_EQ(nullptr, document->GetHistogram());
    document->ClearHistogram();

    RChecksumPass* checksum = document->CreateChecksum();
    ASSERT_NE(nullptr, checksum);
    EXPECT_EQ(checksum, document->CreateChecksum());
    document->ClearChecksum();
    EXPECT_EQ(nullptr, document->GetChecksum());

    RFindRanges* hits = document->CreateFindRanges();
    EXPECT_EQ(hits, document->CreateFindRanges());
    document->ClearFindRanges();
    EXPECT_EQ(nullptr, document->GetFindRanges());
    EXPECT_NE(nullptr, document->CreateFindCountRanges());
    // The find thread comes from the find engine's maker, which this layer's tests do not install.
    EXPECT_EQ(nullptr, document->CreateThreadFind());

    RCompile* disasm = document->CreateDisasmResults();
    ASSERT_NE(nullptr, disasm);
    EXPECT_EQ(0, disasm->scriptMode);
    EXPECT_EQ(document->GetFile(), disasm->targetFile);
    EXPECT_EQ(disasm, document->CreateDisasmResults());
    document->ClearDisasmResults();
    EXPECT_EQ(nullptr, document->GetDisasmResults());

    RCompile* script = document->CreateScript();
    EXPECT_EQ(script, document->CreateScript());
    fLog.clear();
    document->ClearScript();
    EXPECT_EQ(nullptr, document->GetScript());
    EXPECT_EQ((CallLog{"variables panel"}), fLog);

    // Without the engines' factory there is nothing to create.
    R_SetDocumentResultFactory(nullptr);
    TFormEdit* bare = OpenDocument(Counting(16));
    EXPECT_EQ(nullptr, bare->CreateHistogram());
    EXPECT_EQ(nullptr, bare->CreateCompareRanges());
    // The find ranges live in the document itself; the checksum engine comes only through the factory.
    EXPECT_NE(nullptr, bare->CreateFindRanges());
    EXPECT_EQ(nullptr, bare->CreateChecksum());
}

TEST_F(DocRanges, ACachedTemplateIsNeverTheDocumentsToFree)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RCompile cached;
    cached.cached = 1;
    AddVariable(&cached, "header", 4, 8);
    document->SetTemplate(&cached);

    // Creating gives a compile of the document's own; the cached one stays the cache's.
    RCompile* own = document->CreateTemplate();
    ASSERT_NE(&cached, own);
    EXPECT_EQ(own, document->CreateTemplate());
    EXPECT_EQ(own, document->GetTemplate());

    document->SetTemplate(&cached);
    document->BuildTemplateRanges();
    QSignalSpy repaints(document, &TFormEdit::onInvalidateAll);
    fLog.clear();
    document->ClearTemplate();
    EXPECT_EQ(nullptr, document->GetTemplate());
    EXPECT_EQ(nullptr, document->GetTemplateRanges(0));
    EXPECT_EQ((CallLog{"variables panel"}), fLog);
    ASSERT_EQ(1, repaints.count());
    // Still usable: the document did not free it.
    EXPECT_EQ(1, cached.GetNumVariables());
    document->ClearTemplate();
}

TEST_F(DocRanges, TemplateColoursStayWhereTheRunPutThem)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RCompile* compile = document->CreateTemplate();
    AddVariable(compile, "header", 4, 8, RTextColor{gColorNone, 0x00FF00});
    AddVariable(compile, "plain", 12, 8, RTextColor{gColorNone, gColorNone});
    AddVariable(compile, "body", 20, 8, RTextColor{0xFF0000, gColorNone});

    document->BuildTemplateRanges();
    const std::vector<std::pair<Rint64, Rint64>> built{{4, 8}, {20, 8}};
    EXPECT_EQ(built, Ranges(document->GetTemplateRanges(0)));

    Edit(document, 2, 0, 4);
    Edit(document, 1, 0, 2);
    EXPECT_EQ(built, Ranges(document->GetTemplateRanges(0)));

    // Building again replaces what was there.
    compile->GetVariable(0)->start = 30;
    document->BuildTemplateRanges();
    EXPECT_EQ((std::vector<std::pair<Rint64, Rint64>>{{20, 8}, {30, 8}}), Ranges(document->GetTemplateRanges(0)));
}

// A document switched to another finished run (the template cache's newer instance) shows that run's colours.
TEST_F(DocRanges, SwitchingTheTemplateBuildsItsColours)
{
    TFormEdit* document = OpenDocument(Counting(64));
    RCompile* own = document->CreateTemplate();
    AddVariable(own, "old", 4, 8, RTextColor{gColorNone, 0x00FF00});
    document->BuildTemplateRanges();

    RCompile cached;
    cached.cached = 1;
    AddVariable(&cached, "new", 30, 2, RTextColor{0xFF0000, gColorNone});
    document->SwitchTemplate(&cached);
    EXPECT_EQ((std::vector<std::pair<Rint64, Rint64>>{{30, 2}}), Ranges(document->GetTemplateRanges(0)));
    document->ClearTemplate();
}

// ---- Threads ----

TEST_F(DocRanges, AnInsertOnAWorkerThreadMovesBookmarksOnTheMainThreadBeforeItReturns)
{
    TFormEdit* document = OpenDocument(Counting(64));
    document->show();
    AddVariable(document->CreateBookmarks(), "a", 10, 4);
    document->BuildBookmarkRanges();
    RFile* file = document->GetFile();
    RCompile* bookmarks = document->GetBookmarks();
    fFrame.navigationThreads.clear();

    Rint64 inserted = 0;
    Rint64 startSeen = -1;
    QThread* worker = QThread::create([&] {
        inserted = file->InsertBytes(0, 4, nullptr, 0, 1);
        // The insert has returned: the main thread has finished the upkeep by now.
        startSeen = bookmarks->GetVariable(0)->start;
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;

    EXPECT_EQ(4, inserted);
    EXPECT_EQ(14, startSeen);
    ASSERT_EQ(1u, fFrame.navigationThreads.size());
    EXPECT_EQ(QThread::currentThread(), fFrame.navigationThreads[0]);
    EXPECT_EQ((std::vector<std::pair<Rint64, Rint64>>{{14, 4}}), Ranges(document->GetBookmarkRanges()));
}

// ---- Undo of an overwrite step ----

class DocUndoBookmarks : public DocRanges
{
};

TEST_F(DocUndoBookmarks, AnOverwriteStepKeepsBookmarksInsideItInEveryView)
{
    const struct
    {
        const char* name;
        int deleted; // joined delete before the insert
        int inserted;
        bool otherView; // the bookmarks belong to a second view of the file
        std::vector<Rint64> expected;
    } cases[] = {
        {"4 over 4", 4, 4, false, {10}},
        {"4 over 4, bookmarks in the other view", 4, 4, true, {10}},
        {"5 over 4", 4, 5, false, {}},
        {"plain insert", 0, 4, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormEdit* document = OpenDocument(Counting(64));
        RFile* file = document->GetFile();
        TFormEdit* holder = c.otherView ? Attach(file) : document;
        if (c.deleted) {
            ASSERT_EQ(c.deleted, file->DeleteBytes(8, c.deleted, 0));
        }
        ASSERT_EQ(c.inserted, file->InsertBytes(8, c.inserted, nullptr, 0x41, 1));
        // A bookmark on the new bytes: taking back a plain insert takes it too.
        AddVariable(holder->CreateBookmarks(), "inside", 10, 2);

        document->EditorUndo();
        EXPECT_EQ(c.expected, Starts(holder->GetBookmarks()));
        document->EditorRedo();
        EXPECT_EQ(c.expected, Starts(holder->GetBookmarks()));
        EXPECT_EQ(0, document->GetKeepBookmarks());
        EXPECT_EQ(0, holder->GetKeepBookmarks());
        holder->ClearBookmarks();
        if (holder != document)
            Close(holder);
        Close(document);
    }
}

} // namespace
