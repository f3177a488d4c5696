#include "LinefeedsFixture.h"
#include "RBreakpointManager.h"
#include "RBreakpoints.h"
#include "RFile.h"
#include "RLinefeeds.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::vector<Rint64> Lines(const RBreakpoints& breakpoints)
{
    std::vector<Rint64> lines;
    for (int i = 0; i < const_cast<RBreakpoints&>(breakpoints).GetNumBreakpoints(); ++i)
        lines.push_back(breakpoints.GetBreakpointLine(i));
    return lines;
}

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Set, clear and move keep the list sorted and free of duplicates.
TEST(DebugBreakpointsList, SetClearAndMoveKeepOneSortedEntryPerLine)
{
    struct
    {
        const char* name;
        std::vector<Rint64> set;
        void (*act)(RBreakpoints&);
        std::vector<Rint64> expected;
    } cases[] = {
        {"set twice on one line", {4, 4, 1}, [](RBreakpoints&) {}, {1, 4}},
        {"clear an absent line", {1, 4}, [](RBreakpoints& b) { b.ClearBreakpoint(3); }, {1, 4}},
        {"clear a present line", {1, 4, 9}, [](RBreakpoints& b) { b.ClearBreakpoint(4); }, {1, 9}},
        {"move forward drops the overtaken", {1, 4, 6, 9}, [](RBreakpoints& b) { b.MoveBreakpoint(0, 6); }, {6, 9}},
        {"move onto the next one", {1, 4}, [](RBreakpoints& b) { b.MoveBreakpoint(0, 4); }, {4}},
        {"move an invalid index", {1, 4}, [](RBreakpoints& b) { b.MoveBreakpoint(5, 0); }, {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RBreakpoints breakpoints(QStringLiteral("a.zsc"));
        for (Rint64 line : c.set)
            breakpoints.SetBreakpoint(line);
        c.act(breakpoints);
        EXPECT_EQ(Lines(breakpoints), c.expected);
        for (Rint64 line = 0; line < 11; ++line) {
            const bool expected = std::find(c.expected.begin(), c.expected.end(), line) != c.expected.end();
            EXPECT_EQ(breakpoints.HasBreakpoint(line) != 0, expected) << line;
        }
    }
}

TEST(DebugBreakpointsList, NoListMeansNoBreakpoints)
{
    RBreakpoints breakpoints;
    EXPECT_EQ(breakpoints.GetNumBreakpoints(), 0);
    EXPECT_EQ(breakpoints.GetBreakpointLine(0), -1);
    EXPECT_EQ(breakpoints.HasBreakpoint(0), 0);
    EXPECT_FALSE(breakpoints.InsertBytes(0, 5));
}

TEST(DebugBreakpointsManager, FilesByNameAndTheRunToCursorBreakpoint)
{
    RBreakpointManager manager;
    EXPECT_EQ(manager.GetBreakpointsForFile(QStringLiteral("a.zsc"), 0), nullptr);
    RBreakpoints* a = manager.GetBreakpointsForFile(QStringLiteral("a.zsc"), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.GetBreakpointsForFile(QStringLiteral("a.zsc"), 1), a);
    EXPECT_EQ(manager.GetBreakpointsForFile(QStringLiteral("A.zsc"), 0), nullptr) << "names are case-sensitive";
    EXPECT_FALSE(manager.HaveBreakpoints());
    a->SetBreakpoint(3);
    EXPECT_TRUE(manager.HaveBreakpoints());
    manager.ClearAllBreakpoints();
    EXPECT_FALSE(manager.HaveBreakpoints());
    EXPECT_EQ(manager.GetBreakpointsForFile(QStringLiteral("a.zsc"), 0), a) << "entries stay for their documents";

    manager.SetCursorLineBreakpoint(QStringLiteral("a.zsc"), 7);
    manager.SetCursorLineBreakpoint(QStringLiteral("b.zsc"), 2);
    EXPECT_EQ(manager.GetCursorLineBreakpointForFile(QStringLiteral("a.zsc")), nullptr);
    RBreakpoints* cursor = manager.GetCursorLineBreakpointForFile(QStringLiteral("b.zsc"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Lines(*cursor), std::vector<Rint64>{2});
    manager.ClearCursorLineBreakpoint();
    EXPECT_FALSE(manager.HaveCursorLineBreakpoint());
}

// Edits of "l0\nl1\nl2\nl3\nl4\n" (line k starts at 3k) with breakpoints on lines 2 and 4.
class DebugBreakpointsEdits : public LinefeedsFixture
{
};

TEST_F(DebugBreakpointsEdits, BreakpointsFollowTheEditsOfTheirFile)
{
    enum Kind
    {
        kDelete,
        kInsert,
        kChange
    };
    struct
    {
        const char* name;
        Kind kind;
        Rint64 pos;
        Rint64 count;
        QByteArray bytes;
        std::vector<Rint64> expected;
        bool changed;
        int visits;
    } cases[] = {
        {"delete holding a line start removes it", kDelete, 5, 2, {}, {3}, true, 2},
        {"delete of lines before moves it up", kDelete, 0, 6, {}, {0, 2}, true, 2},
        {"insert at the line start keeps its line", kInsert, 6, 0, "x\n", {2, 5}, true, 1},
        {"insert before moves it down", kInsert, 0, 0, "x\n", {3, 5}, true, 2},
        {"insert within a line before keeps the lines", kInsert, 1, 0, "xy", {2, 4}, false, 2},
        {"change adding line breaks", kChange, 3, 0, "\n\n", {4, 6}, true, 2},
        {"insert after the last walks nothing", kInsert, 14, 0, "x\n", {2, 4}, false, 0},
        {"delete after the last walks nothing", kDelete, 13, 2, {}, {2, 4}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = OpenBytes(QByteArray("l0\nl1\nl2\nl3\nl4\n"));
        RLinefeeds* index = Index(file, kAnsiSet);
        RBreakpoints breakpoints(QStringLiteral("e.zsc"));
        breakpoints.SetBreakpoint(4);
        breakpoints.SetBreakpoint(2);
        breakpoints.SetLinefeeds(index);
        bool changed = false;
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.constData());
        const Rint64 size = c.bytes.size();
        switch (c.kind) {
        case kDelete:
            ASSERT_EQ(file->DeleteBytes(c.pos, c.count, -1), c.count);
            index->DeleteBytes(c.pos, c.count);
            changed = breakpoints.DeleteBytes(c.pos, c.count);
            break;
        case kInsert:
            ASSERT_EQ(file->InsertBytes(c.pos, size, data, 0, -1), size);
            index->InsertBytes(c.pos, size);
            changed = breakpoints.InsertBytes(c.pos, size);
            break;
        case kChange:
            ASSERT_EQ(file->ChangeBytes(c.pos, size, data, 0, -1), size);
            index->ChangeBytes(c.pos, size);
            changed = breakpoints.ChangeBytes(c.pos, size);
            break;
        }
        EXPECT_EQ(Lines(breakpoints), c.expected);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(breakpoints.GetEditVisits(), c.visits);
        breakpoints.SetLinefeeds(nullptr);
    }
}

// Without a line index there are no addresses to follow.
TEST_F(DebugBreakpointsEdits, WithoutALineIndexEditsChangeNothing)
{
    RBreakpoints breakpoints;
    breakpoints.SetBreakpoint(2);
    EXPECT_FALSE(breakpoints.DeleteBytes(0, 9));
    EXPECT_EQ(Lines(breakpoints), std::vector<Rint64>{2});
}

class DebugBreakpointsRecord : public ::testing::Test
{
protected:
    static constexpr int kVersion = 14005;

    FilePtr fFile{std::tmpfile()};

    void Rewind() { std::rewind(fFile.get()); }
};

TEST_F(DebugBreakpointsRecord, NamesAndLinesRoundTripButNotLinesAbove32Bits)
{
    RBreakpointManager written;
    RBreakpoints* a = written.GetBreakpointsForFile(QStringLiteral("/src/a.zsc"), 1);
    a->SetBreakpoint(0);
    a->SetBreakpoint(41);
    a->SetBreakpoint(Rint64(INT_MAX));
    a->SetBreakpoint(Rint64(INT_MAX) + 5);
    written.GetBreakpointsForFile(QStringLiteral("/src/empty.zsc"), 1);
    written.GetBreakpointsForFile(QStringLiteral("/never/opened.zsc"), 1)->SetBreakpoint(3);
    written.SetCursorLineBreakpoint(QStringLiteral("/src/a.zsc"), 9);
    ASSERT_EQ(written.Write(fFile.get(), kVersion), 0);
    Rewind();

    RBreakpointManager read;
    ASSERT_EQ(read.Read(fFile.get(), kVersion), 0);
    ASSERT_EQ(read.GetNumFiles(), 3);
    RBreakpoints* readA = read.GetBreakpointsForFile(QStringLiteral("/src/a.zsc"), 0);
    ASSERT_NE(readA, nullptr);
    const std::vector<Rint64> lines = Lines(*readA);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Rint64(INT_MAX) + 5), 0);
    EXPECT_TRUE(readA->HasBreakpoint(0) && readA->HasBreakpoint(41) && readA->HasBreakpoint(INT_MAX));
    EXPECT_EQ(read.GetBreakpointsForFile(QStringLiteral("/src/empty.zsc"), 0)->GetNumBreakpoints(), 0);
    EXPECT_EQ(Lines(*read.GetBreakpointsForFile(QStringLiteral("/never/opened.zsc"), 0)), std::vector<Rint64>{3});
    EXPECT_FALSE(read.HaveCursorLineBreakpoint()) << "run to cursor is not kept";
}

TEST_F(DebugBreakpointsRecord, OldVersionsReadNothing)
{
    RBreakpointManager written;
    written.GetBreakpointsForFile(QStringLiteral("a.zsc"), 1)->SetBreakpoint(1);
    ASSERT_EQ(written.Write(fFile.get(), kVersion), 0);
    Rewind();
    RBreakpointManager read;
    EXPECT_EQ(read.Read(fFile.get(), RBreakpoints::kNoBreakpointsUpTo), 0);
    EXPECT_EQ(read.GetNumFiles(), 0);
    EXPECT_EQ(std::ftell(fFile.get()), 0) << "nothing consumed";
}

// Counts larger than the bytes left are refused before anything is allocated.
TEST_F(DebugBreakpointsRecord, CountsBeyondTheBytesLeftAreRefused)
{
    struct
    {
        const char* name;
        std::vector<int> words; // after the file count 1 and an empty name
        int result;
    } cases[] = {
        {"breakpoint count", {0x7FFFFFFF, 1, 2}, -1},
        {"negative breakpoint count reads as none", {-5}, 0},
    };
    {
        SCOPED_TRACE("file count");
        FilePtr f(std::tmpfile());
        const int words[] = {0x40000000, 0, 0};
        std::fwrite(words, sizeof words, 1, f.get());
        std::rewind(f.get());
        RBreakpointManager manager;
        EXPECT_EQ(manager.Read(f.get(), kVersion), -1);
        EXPECT_EQ(manager.GetNumFiles(), 0);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilePtr f(std::tmpfile());
        std::vector<int> words = {1, 0};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::fwrite(words.data(), sizeof(int), words.size(), f.get());
        std::rewind(f.get());
        RBreakpointManager manager;
        EXPECT_EQ(manager.Read(f.get(), kVersion), c.result);
        EXPECT_FALSE(manager.HaveBreakpoints());
    }
}

} // namespace
