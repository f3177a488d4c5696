// The results list: records, counting mode, colours, copies, edit tracking and its use from two threads.

#include "RFindRanges.h"

#include <QString>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

struct Span
{
    Rint64 start, size;
    bool operator==(const Span&) const = default;
};

void PrintTo(const Span& s, std::ostream* os)
{
    *os << "(" << s.start << ", " << s.size << ")";
}

const RTextColor kFind(0x10, 0x20);

int AddRecord(RFindRanges& ranges, int index, const QString& findText = QStringLiteral("abc"))
{
    return ranges.AddFindRecord(index, QStringLiteral("x.bin"), findText, 100, 0, QString(), 0, 1, 0, 0);
}

std::vector<Span> Spans(RFindRanges& ranges, int record)
{
    std::vector<Span> spans;
    RFindRecord* r = ranges.GetRecord(record);
    for (int i = 0; r && i < r->fHits.GetCount(); ++i)
        spans.push_back({r->fHits.Get(i)->start, r->fHits.Get(i)->size});
    return spans;
}

} // namespace

TEST(FindRanges, CallSequencesGiveTheirCounts)
{
    const struct
    {
        const char* name;
        std::function<int(RFindRanges&)> steps; // the last call's result
        int result;
        Rint64 current, total;
        int records;
    } cases[] = {
        {"a new list", [](RFindRanges& r) { return r.GetTooManyFound(); }, 0, 0, 0, 0},
        {"a hit before any record", [](RFindRanges& r) { return r.AddRange(1, 2, kFind); }, -1, 0, 0, 0},
        {"hits of two records",
         [](RFindRanges& r) {
             AddRecord(r, 0);
             r.AddRange(1, 2, kFind);
             r.AddRange(5, 2, kFind);
             AddRecord(r, 1);
             return r.AddRange(9, 1, kFind);
         },
         0, 1, 3, 2},
        {"deleting the only record leaves none current",
         [](RFindRanges& r) {
             AddRecord(r, 0);
             r.AddRange(1, 2, kFind);
             EXPECT_EQ(0, r.DeleteFindRecord(0));
             return r.AddRange(3, 1, kFind);
         },
         -1, 0, 0, 0},
        {"deleting the last current record makes the one before current",
         [](RFindRanges& r) {
             AddRecord(r, 0);
             r.AddRange(1, 2, kFind);
             AddRecord(r, 1);
             EXPECT_EQ(0, r.DeleteFindRecord(1));
             return r.AddRange(7, 1, kFind);
         },
         0, 2, 2, 1},
        {"deleting past the last record",
         [](RFindRanges& r) {
             AddRecord(r, 0);
             return r.DeleteFindRecord(1);
         },
         -1, 0, 0, 1},
        {"counting mode counts and stores nothing",
         [](RFindRanges& r) {
             r.fCountOnly = 1;
             AddRecord(r, 0);
             for (int i = 0; i < 3; ++i)
                 r.AddRange(i, 1, kFind);
             EXPECT_EQ(3, r.GetCurNumRanges());
             return AddRecord(r, 0);
         },
         0, 0, 3, 0},
        {"too many found on the current record",
         [](RFindRanges& r) {
             AddRecord(r, 0);
             AddRecord(r, 1);
             r.SetTooManyFound(1);
             return r.GetTooManyFound();
         },
         1, 0, 0, 2},
        {"too many found without a record does nothing",
         [](RFindRanges& r) {
             r.SetTooManyFound(1);
             return r.GetTooManyFound();
         },
         0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFindRanges ranges;
        EXPECT_EQ(c.result, c.steps(ranges));
        EXPECT_EQ(c.current, ranges.GetCurNumRanges());
        EXPECT_EQ(c.total, ranges.GetTotalFindResults());
        EXPECT_EQ(c.records, ranges.GetNumRecords());
        if (ranges.fCountOnly) {
            EXPECT_EQ(2, ranges.fFileCount);
        }
    }
}

TEST(FindRanges, LongTextsAreCut)
{
    RFindRanges ranges;
    const QString find(9000, QLatin1Char('f'));
    const QString replace(8195, QLatin1Char('r'));
    ranges.AddFindRecord(0, QStringLiteral("x"), find, 1, 0, replace, 0, 1, 0, 0);
    const RFindRecord* record = ranges.GetRecord(0);
    EXPECT_EQ(find.left(8196) + QStringLiteral("..."), record->fFindText);
    EXPECT_EQ(replace, record->fReplaceText);
    EXPECT_EQ(1, record->fOpen);
}

TEST(FindRanges, CopiesAreDeepAndColoursLayerFromTheFirstRecord)
{
    RFindRanges source;
    AddRecord(source, 0);
    const QString value = QStringLiteral("v");
    source.AddRange(2, 3, kFind, &value);
    source.GetRecord(0)->fTooManyFound = 1;

    RFindRanges copy;
    AddRecord(copy, 0);
    ASSERT_EQ(0, copy.CopyRanges(*source.GetRecord(0)));
    ASSERT_EQ(2, copy.GetNumRecords());
    RFindRecord* copied = copy.GetRecord(1);
    EXPECT_EQ(1, copied->fTooManyFound);
    EXPECT_EQ(value, *copied->fHits.GetText(0));
    // The current record is still the first one.
    copy.AddRange(0, 1, kFind);
    EXPECT_EQ(1, copy.GetRecord(0)->fHits.GetCount());

    copied->fHits.DeleteBytes(0, 10);
    copied->fFindText = QStringLiteral("changed");
    EXPECT_EQ((std::vector<Span>{{2, 3}}), Spans(source, 0));
    EXPECT_EQ(QStringLiteral("abc"), source.GetRecord(0)->fFindText);

    // Record 0 lies over record 1 where both have hits.
    RFindRanges layered;
    AddRecord(layered, 0);
    layered.AddRange(0, 2, RTextColor(1, 2));
    AddRecord(layered, 1);
    layered.AddRange(1, 2, RTextColor(3, 4));
    std::vector<RTextColor> colors(4, RTextColor(-1, -1));
    layered.ColorArea(0, 4, colors.data());
    EXPECT_EQ((std::vector<RTextColor>{{1, 2}, {1, 2}, {3, 4}, {-1, -1}}), colors);

    // Only hits of the old pair change.
    layered.SetAllColors(RTextColor(3, 4), RTextColor(5, 6));
    EXPECT_EQ(RTextColor(1, 2), layered.GetRecord(0)->fHits.Get(0)->color);
    EXPECT_EQ(RTextColor(5, 6), layered.GetRecord(1)->fHits.Get(0)->color);
}

TEST(FindRanges, EditsMoveRemoveOrStretchHits)
{
    const std::vector<Span> hits = {{10, 4}, {20, 2}, {30, 0}};
    const struct
    {
        const char* name;
        int kind; // 1 delete, 2 insert, 3 change
        Rint64 pos, size;
        int keepEmpty;
        int oneRecord;
        std::vector<Span> expected;
        int rebuilt;
    } cases[] = {
        {"delete over part of a hit", 1, 12, 4, 0, 0, {{16, 2}, {26, 0}}, 1},
        {"delete before every hit", 1, 0, 5, 0, 0, {{5, 4}, {15, 2}, {25, 0}}, 0},
        {"delete between hits", 1, 15, 3, 0, 0, {{10, 4}, {17, 2}, {27, 0}}, 0},
        {"insert inside a hit", 2, 11, 3, 0, 0, {{10, 7}, {23, 2}, {33, 0}}, 0},
        {"insert at a hit's start moves it", 2, 20, 3, 0, 0, {{10, 4}, {23, 2}, {33, 0}}, 0},
        {"change inside a hit", 3, 21, 1, 0, 0, {{10, 4}, {30, 0}}, 1},
        {"change beside hits", 3, 14, 6, 0, 0, {{10, 4}, {20, 2}, {30, 0}}, 0},
        {"delete at an empty hit keeps it when asked", 1, 30, 2, 1, 0, {{10, 4}, {20, 2}, {30, 0}}, 0},
        {"delete at an empty hit removes it otherwise", 1, 30, 2, 0, 0, {{10, 4}, {20, 2}}, 1},
        {"the one-record form never keeps it", 1, 30, 2, 1, 1, {{10, 4}, {20, 2}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFindRanges ranges;
        AddRecord(ranges, 0);
        for (const Span& s : hits)
            ranges.AddRange(s.start, s.size, kFind);
        ranges.BuildFindViews();
        ranges.fKeepEmptyHits = c.keepEmpty;
        int result = 0;
        if (c.oneRecord)
            result = c.kind == 1   ? ranges.DeleteBytes(c.pos, c.size, 0)
                     : c.kind == 2 ? ranges.InsertBytes(c.pos, c.size, 0)
                                   : ranges.ChangeBytes(c.pos, c.size, 0);
        else
            result = c.kind == 1   ? ranges.DeleteBytes(c.pos, c.size)
                     : c.kind == 2 ? ranges.InsertBytes(c.pos, c.size)
                                   : ranges.ChangeBytes(c.pos, c.size);
        EXPECT_EQ(c.expected, Spans(ranges, 0));
        EXPECT_EQ(c.rebuilt, result);
        // A rebuilt index lists exactly the hits left; an index not rebuilt still has the old count.
        EXPECT_EQ(1 + int(c.rebuilt ? c.expected.size() : hits.size()), ranges.GetNumFindViews());
    }
    // A record index outside the list does nothing.
    RFindRanges one;
    AddRecord(one, 0);
    one.AddRange(5, 5, kFind);
    EXPECT_EQ(0, one.DeleteBytes(0, 20, 3));
    EXPECT_EQ((std::vector<Span>{{5, 5}}), Spans(one, 0));
}

TEST(FindRanges, RandomEditsAgreeWithAPlainList)
{
    std::mt19937 random(69);
    RFindRanges ranges;
    AddRecord(ranges, 0);
    std::vector<Span> model;
    Rint64 size = 4000;
    for (Rint64 at = 0; at < size;) {
        at += 1 + Rint64(random() % 40);
        const Rint64 length = 1 + Rint64(random() % 12);
        if (at + length > size)
            break;
        model.push_back({at, length});
        ranges.AddRange(at, length, kFind);
        at += length;
    }
    for (int step = 0; step < 10000; ++step) {
        const int kind = 1 + int(random() % 3);
        const Rint64 pos = Rint64(random() % Ruint64(size + 1));
        Rint64 count = 1 + Rint64(random() % 30);
        if (kind != 2)
            count = std::min(count, size - pos);
        if (count <= 0)
            continue;
        const Rint64 end = pos + count;
        std::vector<Span> next;
        for (const Span& s : model) {
            const bool overlaps = s.start < end && s.start + s.size > pos;
            if (kind == 2) {
                if (s.start >= pos)
                    next.push_back({s.start + count, s.size});
                else if (s.start + s.size > pos)
                    next.push_back({s.start, s.size + count});
                else
                    next.push_back(s);
            } else if (!overlaps) {
                next.push_back(kind == 1 && s.start >= end ? Span{s.start - count, s.size} : s);
            }
        }
        const bool removed = next.size() != model.size();
        model = next;
        size += kind == 2 ? count : kind == 1 ? -count : 0;
        const int result = kind == 1   ? ranges.DeleteBytes(pos, count)
                           : kind == 2 ? ranges.InsertBytes(pos, count)
                                       : ranges.ChangeBytes(pos, count);
        ASSERT_EQ(removed ? 1 : 0, result) << "step " << step;
        ASSERT_EQ(model, Spans(ranges, 0))
            << "step " << step << " kind " << kind << " at " << pos << " count " << count;
        // New hits keep the list from running dry.
        if (model.size() < 20) {
            const Rint64 at = Rint64(random() % Ruint64(size));
            const Rint64 length = 1 + Rint64(random() % 8);
            bool free = at + length <= size;
            size_t index = 0;
            for (; index < model.size() && model[index].start < at; ++index) {
            }
            if (index > 0 && model[index - 1].start + model[index - 1].size > at)
                free = false;
            if (index < model.size() && model[index].start < at + length)
                free = false;
            if (free) {
                model.insert(model.begin() + Rint64(index), Span{at, length});
                ranges.AddRange(at, length, kFind, nullptr, int(index));
            }
        }
    }
}

// Run under ThreadSanitizer as well: a search fills the list while the window rebuilds and reads its rows.
TEST(FindRanges, RowsReadWhileAnotherThreadFillsStayInTheList)
{
    RFindRanges ranges;
    std::atomic<bool> done{false};
    std::thread finder([&] {
        for (int record = 0; record < 20; ++record) {
            AddRecord(ranges, record);
            for (int hit = 0; hit < 200; ++hit)
                ranges.AddRange(Rint64(hit) * 4, 2, kFind);
            if (record % 5 == 4)
                ranges.DeleteFindRecord(0);
        }
        done = true;
    });
    Rint64 seen = 0;
    while (!done) {
        ranges.BuildFindViews();
        const int rows = ranges.GetNumFindViews();
        for (int row = 0; row < rows; row += 7) {
            if (ranges.IsFindViewHeader(row)) {
                seen += ranges.GetFindViewCaption(row, 0).size();
            } else {
                const Rint64 size = ranges.GetFindViewSize(row);
                EXPECT_TRUE(size == 2 || size == 0);
                seen += ranges.GetFindViewStart(row) >= -1 ? 1 : 0;
                seen += ranges.GetFindViewValue(row).size();
            }
        }
        // Rows past the index read nothing.
        EXPECT_EQ(-1, ranges.GetFindViewStart(rows + 5));
    }
    finder.join();
    ranges.BuildFindViews();
    EXPECT_EQ(16 * 201, ranges.GetNumFindViews());
    EXPECT_GE(seen, 0);
}
