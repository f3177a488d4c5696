#include "RSettingsStream.h"
#include "RWorkspace.h"
#include "TestFiles.h"

#include <QRect>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QString W(const char* text)
{
    return QString::fromUtf8(text);
}

// Two stacks, three files, every field set to a value of its own.
void FillTwoStacks(RWorkspace& workspace)
{
    workspace.AddTabStack(false, QRect(), true);
    workspace.AddTabGroup(0, 300);
    workspace.AddTabGroup(0, 500);
    workspace.AddTabStack(true, QRect(QPoint(40, 50), QPoint(639, 449)), false);
    workspace.AddTabGroup(1, 200);
    workspace.AddFile(1, W("/d/a.bin"), 0, 0, 1, 2, 3, 0x40, 0x40, 4, -1.0, -1.0, 0x1000, W("/s/run.1sc"), W("/t/a.bt"),
                      W("/d/b.txt"), W("C"), W("5,7"));
    workspace.AddFile(0, W("/d/b b.txt|{1234}"), 0, 1, 0, 9, 8, 7, 6, 5, 2.5, 3.25, 0, {}, {}, {}, W("Plain"), {});
    workspace.AddFile(1, W("/d/c.bin"), 1, 0, 0, 0, 0, 0, 0, 0, -1.0, -1.0, 0, {}, {}, {}, {}, {});
    workspace.SetSelectedFile(1);
}

void ExpectSameFile(const RWorkspaceFile& a, const RWorkspaceFile& b)
{
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.stack, b.stack);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.readOnly, b.readOnly);
    EXPECT_EQ(a.scrollX, b.scrollX);
    EXPECT_EQ(a.scrollY, b.scrollY);
    EXPECT_EQ(a.cursor, b.cursor);
    EXPECT_EQ(a.selectionStart, b.selectionStart);
    EXPECT_EQ(a.selectionSize, b.selectionSize);
    EXPECT_EQ(a.columnStart, b.columnStart);
    EXPECT_EQ(a.columnSize, b.columnSize);
    EXPECT_EQ(a.startAddress, b.startAddress);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.templateName, b.templateName);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.syntax, b.syntax);
    EXPECT_EQ(a.highlights, b.highlights);
}

// One file entry in the layout a configuration version wrote, with every field it had.
QByteArray OldEntry(int version, int group)
{
    MemStream out;
    FILE* f = out.f();
    R_WriteString(W("/old/name.bin"), f);
    if (version >= 13003) {
        R_WriteInt(0, f);     // stack
        R_WriteInt(group, f); // group
        R_WriteInt(1, f);     // read-only
        for (Rint64 v : {11, 12, 13, 14, 15})
            R_WriteInt64(v, f);
        R_WriteDouble(1.5, f);
        R_WriteDouble(2.5, f);
        if (version > 13023)
            R_WriteInt64(0x2000, f);
        if (version > 13028) {
            R_WriteString(W("script"), f);
            R_WriteString(W("template"), f);
            R_WriteString(W("target"), f);
        }
        if (version > 14999)
            R_WriteInt(77, f);
        if (version > 15028)
            R_WriteString(W("syntax"), f);
        if (version > 16020)
            R_WriteString(W("1,2"), f);
        if (version > 15030)
            R_WriteInt(1, f);
        return out.Bytes();
    }
    R_WriteInt(group, f);
    if (version >= 80)
        R_WriteInt(1, f);
    if (version > 8999)
        for (Rint64 v : {11, 12, 13})
            R_WriteInt64(v, f);
    if (version == 13002) {
        R_WriteInt64(14, f);
        R_WriteInt64(15, f);
        R_WriteDouble(1.5, f);
        R_WriteDouble(2.5, f);
    }
    return out.Bytes();
}

// A whole record of that version: reserved word, selected (when the version had it), the entries, then a group
// count of the old layout or one stack.
QByteArray OldRecord(int version, int reserved, const QList<int>& entryGroups, const QList<int>& groupSizes)
{
    MemStream out;
    FILE* f = out.f();
    R_WriteInt(reserved, f);
    if (version > 38)
        R_WriteInt(0, f);
    R_WriteInt(int(entryGroups.size()), f);
    QByteArray bytes = out.Bytes();
    for (int group : entryGroups)
        bytes += OldEntry(version, group);
    MemStream tail;
    if (version >= 13003) {
        R_WriteInt(1, tail.f());
        for (int v : {1, 0, 0, 0, 0, 1})
            R_WriteInt(v, tail.f());
    }
    R_WriteInt(int(groupSizes.size()), tail.f());
    for (int size : groupSizes)
        R_WriteInt(size, tail.f());
    return bytes + tail.Bytes();
}

struct RecordVersionCase
{
    const char* label;
    int version;
    bool readOnly;
    bool positions;
    bool selection;
    bool startAddress;
    bool sources;
    bool syntax;
    bool active;
    bool highlights;
    int selected;
};

void PrintTo(const RecordVersionCase& c, std::ostream* os)
{
    *os << c.label;
}

} // namespace

TEST(WorkspaceRecord, AddTabStackTakesWidthAndHeightFromInclusiveCorners)
{
    RWorkspace workspace;
    workspace.AddTabStack(true, QRect(QPoint(10, 20), QPoint(109, 219)), false);
    const RWorkspaceStackEntry stack = workspace.GetStack(0);
    EXPECT_EQ(stack.x, 10);
    EXPECT_EQ(stack.y, 20);
    EXPECT_EQ(stack.width, 100);
    EXPECT_EQ(stack.height, 200);
    EXPECT_FALSE(stack.visible);
    EXPECT_EQ(workspace.GetNumTabGroups(0), 0);
    workspace.AddTabGroup(0, 42);
    EXPECT_EQ(workspace.GetTabGroupSize(0, 0), 42);
    // The main window's stack has the empty rectangle.
    workspace.AddTabStack(false, QRect(), true);
    EXPECT_EQ(workspace.GetStack(1).width, 0);
    EXPECT_EQ(workspace.GetStack(1).height, 0);
}

TEST(WorkspaceRecord, WriteThenReadRoundTripsEveryField)
{
    RWorkspace written;
    FillTwoStacks(written);
    MemStream out;
    ASSERT_EQ(written.Write(out.f()), 0);

    RWorkspace read;
    read.AddFile(0, W("stale"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, {}, {});
    MemStream in(out.Bytes());
    ASSERT_EQ(read.Read(in.f(), RWorkspace::kVersion), 0);
    EXPECT_EQ(read.GetSelectedFile(), 1);
    ASSERT_EQ(read.GetNumFiles(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectSameFile(*read.GetFile(i), *written.GetFile(i));
    }
    ASSERT_EQ(read.GetNumStacks(), 2);
    for (int i = 0; i < 2; ++i) {
        const RWorkspaceStackEntry a = read.GetStack(i), b = written.GetStack(i);
        EXPECT_EQ(a.horizontal, b.horizontal);
        EXPECT_EQ(a.groupSizes, b.groupSizes);
        EXPECT_EQ(QRect(a.x, a.y, a.width, a.height), QRect(b.x, b.y, b.width, b.height));
        EXPECT_EQ(a.visible, b.visible);
    }
    // The stream ends exactly where the record does.
    EXPECT_EQ(std::fgetc(in.f()), EOF);
}

class WorkspaceRecordVersions : public ::testing::TestWithParam<RecordVersionCase>
{
};

TEST_P(WorkspaceRecordVersions, ReadsTheFieldsThatVersionWrote)
{
    const RecordVersionCase& c = GetParam();
    MemStream in(OldRecord(c.version, 0, {0}, {100}));
    RWorkspace workspace;
    ASSERT_EQ(workspace.Read(in.f(), c.version), 0);
    EXPECT_EQ(std::fgetc(in.f()), EOF) << "the reader took other bytes than the version wrote";
    EXPECT_EQ(workspace.GetSelectedFile(), c.selected);
    ASSERT_EQ(workspace.GetNumFiles(), 1);
    const RWorkspaceFile& file = *workspace.GetFile(0);
    EXPECT_EQ(file.fileName, W("/old/name.bin"));
    EXPECT_EQ(file.readOnly, c.readOnly ? 1 : 0);
    EXPECT_EQ(file.scrollX, c.positions ? 11 : 0);
    EXPECT_EQ(file.cursor, c.positions ? 13 : 0);
    EXPECT_EQ(file.selectionStart, c.selection ? 14 : 0);
    EXPECT_EQ(file.selectionSize, c.selection ? 15 : 0);
    EXPECT_EQ(file.columnStart, c.selection ? 1.5 : -1.0);
    EXPECT_EQ(file.columnSize, c.selection ? 2.5 : -1.0);
    EXPECT_EQ(file.startAddress, c.startAddress ? 0x2000 : 0);
    EXPECT_EQ(file.script, c.sources ? W("script") : QString());
    EXPECT_EQ(file.templateName, c.sources ? W("template") : QString());
    EXPECT_EQ(file.target, c.sources ? W("target") : QString());
    EXPECT_EQ(file.syntax, c.syntax ? W("syntax") : QString());
    EXPECT_EQ(file.highlights, c.highlights ? W("1,2") : QString());
    EXPECT_EQ(file.active, c.active);
}

INSTANTIATE_TEST_SUITE_P(
    , WorkspaceRecordVersions,
    ::testing::Values(
        // label, version, read-only, positions, selection, start address, sources, syntax, active, highlights,
        // selected
        RecordVersionCase{"V30", 30, false, false, false, false, false, false, false, false, -1},
        RecordVersionCase{"V9000", 9000, true, true, false, false, false, false, false, false, 0},
        RecordVersionCase{"V13002", 13002, true, true, true, false, false, false, false, false, 0},
        RecordVersionCase{"V13003", 13003, true, true, true, false, false, false, false, false, 0},
        RecordVersionCase{"StartAddress13023", 13023, true, true, true, false, false, false, false, false, 0},
        RecordVersionCase{"StartAddress13024", 13024, true, true, true, true, false, false, false, false, 0},
        RecordVersionCase{"Sources13028", 13028, true, true, true, true, false, false, false, false, 0},
        RecordVersionCase{"Sources13029", 13029, true, true, true, true, true, false, false, false, 0},
        RecordVersionCase{"Reserved14999", 14999, true, true, true, true, true, false, false, false, 0},
        RecordVersionCase{"Reserved15000", 15000, true, true, true, true, true, false, false, false, 0},
        RecordVersionCase{"Syntax15028", 15028, true, true, true, true, true, false, false, false, 0},
        RecordVersionCase{"Syntax15029", 15029, true, true, true, true, true, true, false, false, 0},
        RecordVersionCase{"Active15030", 15030, true, true, true, true, true, true, false, false, 0},
        RecordVersionCase{"Active15031", 15031, true, true, true, true, true, true, true, false, 0},
        RecordVersionCase{"Highlights16020", 16020, true, true, true, true, true, true, true, false, 0},
        RecordVersionCase{"Highlights16021", 16021, true, true, true, true, true, true, true, true, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WorkspaceRecord, OldThreeGroupLayoutBecomesTwoStacks)
{
    // Entries in groups 0, 1, 2 and 2 again; the reserved word held the main window's arrangement.
    MemStream in(OldRecord(12000, 1, {0, 1, 2, 2}, {300, 400, 500}));
    RWorkspace workspace;
    ASSERT_EQ(workspace.Read(in.f(), 12000), 0);
    ASSERT_EQ(workspace.GetNumStacks(), 2);
    const RWorkspaceStackEntry main = workspace.GetStack(0), floating = workspace.GetStack(1);
    EXPECT_TRUE(main.horizontal);
    EXPECT_TRUE(main.visible);
    EXPECT_EQ(main.groupSizes, (QList<int>{300, 400}));
    EXPECT_FALSE(floating.horizontal);
    EXPECT_FALSE(floating.visible);
    EXPECT_EQ(floating.groupSizes, QList<int>{500});
    EXPECT_EQ(QRect(floating.x, floating.y, floating.width, floating.height), QRect(0, 0, 0, 0));
    ASSERT_EQ(workspace.GetNumFiles(), 4);
    const QList<QPair<int, int>> places{{0, 0}, {0, 1}, {1, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qMakePair(workspace.GetFileTabStack(i), workspace.GetFileTabGroup(i)), places[i]) << i;

    // No group count: no stacks.
    MemStream none(OldRecord(12000, 1, {0}, {}));
    ASSERT_EQ(workspace.Read(none.f(), 12000), 0);
    EXPECT_EQ(workspace.GetNumStacks(), 0);
    EXPECT_EQ(workspace.GetNumFiles(), 1);
}

TEST(WorkspaceRecord, CountsBeyondTheStreamStopAtItsEnd)
{
    // A damaged configuration: two billion files announced, ten bytes present.
    MemStream files(QByteArray::fromHex("00000000ffffffff00943577") + QByteArray(10, 'x'));
    RWorkspace workspace;
    EXPECT_EQ(workspace.Read(files.f(), RWorkspace::kVersion), -1);
    EXPECT_EQ(workspace.GetNumFiles(), 0);

    // The same for a stack's group count, after a whole file entry.
    RWorkspace one;
    one.AddFile(1, W("/d/a"), 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, {}, {}, {}, {}, {});
    MemStream out;
    one.Write(out.f());
    QByteArray bytes = out.Bytes();
    bytes.chop(4); // the stack count 0
    MemStream tail;
    R_WriteInt(1, tail.f());
    for (int v : {1, 0, 0, 0, 0, 1, 2000000000})
        R_WriteInt(v, tail.f());
    MemStream groups(bytes + tail.Bytes() + QByteArray(10, 'x'));
    EXPECT_EQ(workspace.Read(groups.f(), RWorkspace::kVersion), -1);
    EXPECT_EQ(workspace.GetNumFiles(), 1);
    ASSERT_EQ(workspace.GetNumStacks(), 1);
    EXPECT_LE(workspace.GetNumTabGroups(0), 3);
}

TEST(WorkspaceRecord, ClearEmptiesEverything)
{
    RWorkspace workspace;
    FillTwoStacks(workspace);
    workspace.Clear();
    EXPECT_EQ(workspace.GetNumFiles(), 0);
    EXPECT_EQ(workspace.GetNumStacks(), 0);
    EXPECT_EQ(workspace.GetSelectedFile(), -1);
}
