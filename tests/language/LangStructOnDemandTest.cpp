#include "FakeDocument.h"
#include "RCompile.h"
#include "RRangeList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <gtest/gtest.h>

// On-demand structures filled after the run: their arguments, and the colours of the members they create.

namespace {

QByteArray Counting(int size)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; i++)
        bytes[i] = char(i);
    return bytes;
}

// Every element of an element-by-element array of on-demand structures binds the declaration's arguments when it
// is filled, not only the first.
TEST(LangStructOnDemand, EveryElementKeepsTheArguments)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(12));
    const TemplateRun run = driver.Run("struct P (int n) { uchar v[n]; };\nP p(3)[3] <size=4, optimize=false>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const RVariable* parent = driver.compile.GetVariable(0);
    ASSERT_TRUE(parent->flags & FLAG_COLLAPSIBLE);
    ASSERT_EQ(parent->children->GetCount(), 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        auto* element = static_cast<RVariable*>(parent->children->Get(i));
        ASSERT_EQ(driver.compile.ExecuteVariable(element, driver.Document(), 0), 0)
            << driver.receiver.PlainOutput().toStdString();
        ASSERT_NE(element->children, nullptr);
        ASSERT_EQ(element->children->GetCount(), 1);
        const auto* v = static_cast<const RVariable*>(element->children->Get(0));
        EXPECT_EQ(v->count, 3);
        EXPECT_EQ(v->start, 4 * i);
    }
}

// A failing fill leaves no frame behind, and the same structure fills again afterwards.
TEST(LangStructOnDemand, FailedFillLeavesNoFrames)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(8));
    const TemplateRun run =
        driver.Run("local int fail = 1;\nvoid Check() { if (fail) { local int z = 0; z = 1 / z; } }\n"
                   "struct D { uchar a; Check(); };\nD d <size=4>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* d = driver.compile.GetVariable(1);
    EXPECT_EQ(driver.compile.ExecuteVariable(d, driver.Document(), 0), -2);
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    EXPECT_EQ(driver.compile.locals, nullptr);
    driver.compile.GetVariable(0)->value->data.i = 0;
    EXPECT_EQ(driver.compile.ExecuteVariable(d, driver.Document(), 0), 0);
    ASSERT_NE(d->children, nullptr);
    EXPECT_EQ(d->children->GetCount(), 1);
}

struct RangeSpan
{
    Rint64 start;
    Rint64 size;
    RColor back;
};

std::vector<RangeSpan> Spans(const RRangeList& list)
{
    std::vector<RangeSpan> spans;
    for (int i = 0; i < list.GetCount(); i++) {
        const RRangeRecord* record = list.Get(i);
        spans.push_back({record->start, record->size, record->color.back});
    }
    return spans;
}

// Once the main window asked for it, members made by a later fill are coloured into the document's template ranges
// and the compile says so; before that the ranges stay as the run left them.
TEST(LangStructOnDemand, FilledMembersJoinTheTemplateColours)
{
    for (const int colourNew : {0, 1}) {
        SCOPED_TRACE(colourNew);
        TemplateTestDriver driver;
        driver.SetData(Counting(8));
        const TemplateRun run =
            driver.Run("struct D { uchar a <bgcolor=cRed>; uchar b; uchar c <bgcolor=cBlue>; };\nD d <size=4>;");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        driver.compile.colourNewRanges = colourNew;
        ASSERT_EQ(driver.compile.ExecuteVariable(driver.compile.GetVariable(0), driver.Document(), 0), 0);
        const std::vector<RangeSpan> spans = Spans(driver.Document()->templateRanges);
        EXPECT_EQ(driver.compile.rangesAdded, colourNew);
        if (!colourNew) {
            EXPECT_TRUE(spans.empty());
            continue;
        }
        ASSERT_EQ(spans.size(), 2u);
        EXPECT_EQ(spans[0].start, 0);
        EXPECT_EQ(spans[0].size, 1);
        EXPECT_EQ(spans[0].back, 0x0000FF);
        EXPECT_EQ(spans[1].start, 2);
        EXPECT_EQ(spans[1].back, 0xFF0000);
    }
}

// The members of an optimised array describe its first element; they colour every element.
TEST(LangStructOnDemand, ColourRangesRepeatOverArrayElements)
{
    TemplateTestDriver driver;
    driver.SetData(Counting(8));
    const TemplateRun run =
        driver.Run("struct R { uchar a <bgcolor=cRed>; uchar b; };\nR r[3]; uchar tail <bgcolor=cBlue>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RRangeList ranges;
    driver.compile.BuildRangeListSub(driver.compile.variables.get(), &ranges, 0);
    const std::vector<RangeSpan> spans = Spans(ranges);
    ASSERT_EQ(spans.size(), 4u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(spans[size_t(i)].start, 2 * i);
        EXPECT_EQ(spans[size_t(i)].size, 1);
    }
    EXPECT_EQ(spans[3].start, 6);
    EXPECT_EQ(spans[3].back, 0xFF0000);
}

} // namespace
