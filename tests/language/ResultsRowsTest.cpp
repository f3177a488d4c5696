#include "FakeDisasmProvider.h"
#include "RCompile.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

// The row lists of a finished run: building, opening, closing, reopening after a re-run and the per-row queries.

namespace {

// One row as "level name[element]@start+size", with "+" after the level for an open row.
QString RowText(const RVariableView* row)
{
    QString text =
        QString::number(row->GetLevel()) + (row->IsOpen() ? "+ " : " ") + QString::fromStdString(row->variable->name);
    if (row->element >= 0)
        text += QStringLiteral("[%1]").arg(row->element);
    return text + QStringLiteral("@%1+%2").arg(row->start).arg(row->size);
}

QStringList Rows(const RVariableViewList* list)
{
    QStringList rows;
    for (int i = 0; list && i < list->GetCount(); i++)
        rows << RowText(list->GetRow(i));
    return rows;
}

// Index of the first row showing the variable named name (and element), or -1.
int Find(const RVariableViewList* list, const char* name, Rint64 element = -1)
{
    for (int i = 0; i < list->GetCount(); i++)
        if (list->GetRow(i)->variable->name == name && list->GetRow(i)->element == element)
            return i;
    return -1;
}

class ResultsRows : public ::testing::Test
{
protected:
    // Runs the source on the bytes as a finished template run does: open rows saved before, rows built after.
    void RunAndBuild(const QByteArray& source, int showLocals = 0)
    {
        compile.SaveOpenNodes();
        const TemplateRun run = driver.Run(source);
        ASSERT_EQ(0, run.compileResult) << run.output.toStdString();
        ASSERT_EQ(0, run.startResult) << run.output.toStdString();
        compile.BuildAllVariableViews(1, showLocals, showLocals, 0);
        compile.ClearOpenNodes();
    }
    RVariableViewList* Grid() { return compile.GetVariableViews(1); }

    TemplateTestDriver driver;
    RCompile& compile = driver.compile;
};

TEST_F(ResultsRows, ArrayOpensIntoElementRowsAndStructElementsIntoMembers)
{
    driver.SetData(QByteArray(300, '\0'));
    RunAndBuild("FSeek(100); struct REC { uint a; uchar rest[12]; } rec[4]; uchar tail;");
    RVariableViewList* list = Grid();
    ASSERT_EQ(Rows(list), (QStringList{"0 rec@100+64", "0 tail@164+1"}));

    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
    EXPECT_EQ(Rows(list), (QStringList{"0+ rec@100+64", "1 rec[0]@100+16", "1 rec[1]@116+16", "1 rec[2]@132+16",
                                       "1 rec[3]@148+16", "0 tail@164+1"}));

    // The members of the third element lie inside that element.
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 3, 1, 1, 0));
    EXPECT_EQ(Rows(list).mid(3, 3), (QStringList{"1+ rec[2]@132+16", "2 a@132+4", "2 rest@136+12"}));
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 5, 1, 1, 0));
    EXPECT_EQ(Rows(list).mid(5, 3), (QStringList{"2+ rest@136+12", "3 rest[0]@136+1", "3 rest[1]@137+1"}));

    // Closing the array deletes the whole subtree, rows opened below it too.
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 0, 0, 1, 0));
    EXPECT_EQ(Rows(list), (QStringList{"0 rec@100+64", "0 tail@164+1"}));
}

TEST_F(ResultsRows, OpcodeArrayOpensIntoOneRowPerInstruction)
{
    ScopedFakeDisasm disasm;
    driver.SetData(QByteArray::fromHex("02AA03BBCC01"));
    RunAndBuild("Opcode ops[6] <disasm=2>;");
    RVariableViewList* list = Grid();
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
    EXPECT_EQ(Rows(list), (QStringList{"0+ ops@0+6", "1 ops[0]@0+2", "1 ops[1]@2+3", "1 ops[2]@5+1"}));
}

TEST_F(ResultsRows, OpenStateOfEachKindOfRow)
{
    driver.SetData(QByteArray(64, '\0'));
    RunAndBuild("struct S { int x; } s; int arr[2]; struct S many[2]; int scalar;");
    RVariableViewList* list = Grid();
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "s"), 1, 1, 0));
    const struct
    {
        const char* name;
        Rint64 element;
        int open;
    } cases[] = {
        {"s", -1, 1}, {"x", -1, -1}, {"arr", -1, 0}, {"many", -1, 0}, {"scalar", -1, -1},
    };
    for (const auto& c : cases) {
        const int row = Find(list, c.name, c.element);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(c.open, compile.GetVariableViewOpen(list, row)) << c.name;
    }
    // A row marked not openable never opens.
    list->GetRow(Find(list, "arr"))->variable->flags |= FLAG_NOT_OPENABLE;
    EXPECT_EQ(-1, compile.GetVariableViewOpen(list, Find(list, "arr")));
    const int before = list->GetCount();
    EXPECT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "arr"), 1, 1, 0));
    EXPECT_EQ(before, list->GetCount());
}

TEST_F(ResultsRows, OpeningPastTheLargestLevelIsRefused)
{
    driver.SetData(QByteArray(16, '\0'));
    RunAndBuild("int arr[4];");
    RVariableViewList* list = Grid();
    list->GetRow(0)->flags = RVariableView::kMaxLevel;
    EXPECT_EQ(-401, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
    EXPECT_EQ(1, list->GetCount());
    EXPECT_FALSE(list->GetRow(0)->IsOpen());
}

TEST_F(ResultsRows, ReRunReopensRowsNearTheirPlace)
{
    driver.SetData(QByteArray(64, '\0'));
    RunAndBuild("struct S { int x; int y; } a; struct S b; int c[2];");
    RVariableViewList* list = Grid();
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "b"), 1, 1, 0));
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "a"), 1, 1, 0));

    // The same template: the same rows open again.
    RunAndBuild("struct S { int x; int y; } a; struct S b; int c[2];");
    list = Grid();
    EXPECT_EQ(Rows(list),
              (QStringList{"0+ a@0+8", "1 x@0+4", "1 y@4+4", "0+ b@8+8", "1 x@8+4", "1 y@12+4", "0 c@16+8"}));

    // b moved by six rows: it stays closed, while a in its place opens.
    RunAndBuild(
        "struct S { int x; int y; } a; uchar p0; uchar p1; uchar p2; uchar p3; uchar p4; uchar p5; struct S b;");
    list = Grid();
    EXPECT_TRUE(list->GetRow(Find(list, "a"))->IsOpen());
    EXPECT_FALSE(list->GetRow(Find(list, "b"))->IsOpen());
}

TEST_F(ResultsRows, RowFilterAndOpenAttribute)
{
    driver.SetData(QByteArray(32, '\0'));
    const QByteArray source = "struct S { int x; int y <hidden=true>; } s <open=true>; int h <hidden=true>;"
                              "local int loc = 3; local int la[2]; la[1] = 5;";
    RunAndBuild(source);
    EXPECT_EQ(Rows(Grid()), (QStringList{"0+ s@0+8", "1 x@0+4"}));

    RunAndBuild(source, 1);
    EXPECT_EQ(Rows(Grid()), (QStringList{"0+ s@0+8", "1 x@0+4", "0 loc@0+0", "0 la@0+0"}));
}

TEST_F(ResultsRows, LocalArrayShowsItsNewLength)
{
    driver.SetData(QByteArray(8, '\0'));
    RunAndBuild("local string grow = \"ab\"; grow += \"cdef\";", 1);
    RVariableViewList* list = Grid();
    const int row = Find(list, "grow");
    ASSERT_GE(row, 0);
    RVariable* variable = list->GetRow(row)->variable;
    const Rint64 length = variable->value->length;
    EXPECT_GT(length, 3);
    EXPECT_EQ(length, variable->count);

    // A count left behind by the run is put right by the next build once arrays may have changed.
    variable->count = 2;
    compile.arraysChanged = 1;
    compile.BuildAllVariableViews(1, 1, 1, 0);
    EXPECT_EQ(length, variable->count);
    EXPECT_EQ(0, compile.arraysChanged);
    list = Grid();
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "grow"), 1, 1, 0));
    EXPECT_EQ(1 + length, list->GetCount());
}

TEST_F(ResultsRows, EditableCells)
{
    driver.SetData(QByteArray(4096, '\0'));
    RunAndBuild("char ok[1022]; char big[1023]; Opcode op[2] <disasm=1>; struct S { int x; } s;"
                "string w(string t) { return t; } int scalar <write=w>; local int loc; int plain; GUID g;",
                1);
    RVariableViewList* list = Grid();
    const struct
    {
        const char* name;
        int editable;
    } cases[] = {{"ok", 1}, {"big", 0}, {"op", 0}, {"s", 0}, {"scalar", 1}, {"loc", 0}, {"plain", 1}, {"g", 1}};
    for (const auto& c : cases) {
        const int row = Find(list, c.name);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(c.editable, compile.GetVariableViewEditable(list, row)) << c.name;
    }
    EXPECT_EQ(0, compile.GetVariableViewEditable(list, list->GetCount()));
    // Nothing to edit in a row of no bytes.
    RVariable* plain = list->GetRow(Find(list, "plain"))->variable;
    plain->size = 0;
    EXPECT_EQ(0, compile.GetVariableViewEditable(list, Find(list, "plain")));
    plain->size = 4;
}

TEST_F(ResultsRows, RowTypesAndCounts)
{
    driver.SetData(QByteArray(64, '\0'));
    RunAndBuild("struct S { int x; } s; uint arr[3]; ushort one <warn=false>; char name[4] <warn=false>;");
    RVariableViewList* list = Grid();
    EXPECT_EQ(-1, compile.GetVariableViewType(list, Find(list, "s")));
    EXPECT_EQ(105, compile.GetVariableViewType(list, Find(list, "arr")));
    EXPECT_EQ(3, compile.GetVariableViewType(list, Find(list, "one")));
    EXPECT_EQ(3, compile.CalculateVariableViewOpenCount(list, Find(list, "arr")));
    EXPECT_EQ(-1, compile.CalculateVariableViewOpenCount(list, Find(list, "name")));
    ASSERT_EQ(1, compile.SetVariableViewOpen(list, Find(list, "arr"), 1, 1, 0));
    EXPECT_EQ(5, compile.GetVariableViewType(list, Find(list, "arr", 1)));
    EXPECT_EQ(-1, compile.CalculateVariableViewOpenCount(list, Find(list, "arr", 1)));
}

TEST_F(ResultsRows, ExpandOpensEverythingBelowUnlessSuppressed)
{
    driver.SetData(QByteArray(64, '\0'));
    RunAndBuild("struct IN { ushort v[2]; }; struct OUT { struct IN i; struct IN q <open=suppress>; } o; int after;");
    RVariableViewList* list = Grid();
    EXPECT_EQ(0, compile.ExpandVariableViews(list, 0, 1, nullptr));
    EXPECT_EQ(Rows(list),
              (QStringList{"0+ o@0+8", "1+ i@0+4", "2+ v@0+4", "3 v[0]@0+2", "3 v[1]@2+2", "1 q@4+4", "0 after@8+4"}));
}

TEST_F(ResultsRows, AnOpenThatWouldPassTheRowCapIsRefused)
{
    driver.SetData(QByteArray(16, '\0'));
    RunAndBuild("uchar few[4];");
    RVariableViewList* list = Grid();
    // The cap is reached through the element count alone: no rows are made to find out.
    list->GetRow(0)->variable->count = Rint64(RVariableViewList::kMaxRows);
    driver.window.statusWarnings.clear();
    EXPECT_EQ(-402, compile.SetVariableViewOpen(list, 0, 1, 1, 0));
    EXPECT_EQ(1, list->GetCount());
    EXPECT_FALSE(list->GetRow(0)->IsOpen());
    EXPECT_EQ(1, driver.window.statusWarnings.size());
    list->GetRow(0)->variable->count = 4;
}

} // namespace
