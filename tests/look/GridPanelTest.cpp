#include "RGridPanel.h"
#include "RSettingsStream.h"
#include "RTableView.h"

#include <QAction>
#include <QMenu>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// A record of the given ints, rewound for reading.
File Record(const std::vector<int>& values)
{
    File file(std::tmpfile(), &std::fclose);
    for (int value : values)
        R_WriteInt(value, file.get());
    std::rewind(file.get());
    return file;
}

int NextInt(FILE* file)
{
    int value = -12345;
    return R_ReadInt(&value, file) ? value : -12345;
}

TEST(GridPanelColumnLists, AWrittenRecordReadsBackAndLeavesTheStreamAtTheNextField)
{
    const int widths[3] = {89, 72, 148};
    const int formats[3] = {2, 1, -1};
    File file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(RGridPanel::WriteColumnLists(file.get(), 3, widths, formats));
    R_WriteInt(77, file.get());
    std::rewind(file.get());

    int readWidths[3] = {};
    int readFormats[3] = {};
    ASSERT_TRUE(RGridPanel::ReadColumnLists(file.get(), 3, readWidths, readFormats));
    EXPECT_EQ(std::vector<int>(readWidths, readWidths + 3), std::vector<int>(widths, widths + 3));
    EXPECT_EQ(std::vector<int>(readFormats, readFormats + 3), std::vector<int>(formats, formats + 3));
    EXPECT_EQ(NextInt(file.get()), 77);
}

struct ListsCase
{
    const char* name;
    std::vector<int> record; // count, widths, formats, then a marker that must be read next
    bool withFormats;
    std::vector<int> widths;
    std::vector<int> formats;
};

class GridPanelReadLists : public ::testing::TestWithParam<ListsCase>
{
};

// Two columns, starting from the defaults {10, 20} and {1, 1}.
TEST_P(GridPanelReadLists, KeepsThePanelsColumnsAndStaysInStep)
{
    const ListsCase& c = GetParam();
    File file = Record(c.record);
    int widths[2] = {10, 20};
    int formats[2] = {1, 1};
    ASSERT_TRUE(RGridPanel::ReadColumnLists(file.get(), 2, widths, c.withFormats ? formats : nullptr));
    EXPECT_EQ(std::vector<int>(widths, widths + 2), c.widths);
    EXPECT_EQ(std::vector<int>(formats, formats + 2), c.formats);
    EXPECT_EQ(NextInt(file.get()), 99);
}

INSTANTIATE_TEST_SUITE_P(
    Records, GridPanelReadLists,
    ::testing::Values(ListsCase{"MoreColumnsThanThePanel", {3, 5, 6, 7, 2, 2, 2, 99}, true, {5, 6}, {2, 2}},
                      ListsCase{"FewerColumnsKeepTheRestsDefaults", {1, 5, 2, 99}, true, {5, 20}, {2, 1}},
                      ListsCase{"NegativeCountIsNone", {-4, 99}, true, {10, 20}, {1, 1}},
                      ListsCase{"WidthsOnly", {3, 5, 6, 7, 99}, false, {5, 6}, {1, 1}}),
    [](const ::testing::TestParamInfo<ListsCase>& info) { return std::string(info.param.name); });

TEST(GridPanelColumnLists, AShortRecordIsRefused)
{
    int widths[2] = {};
    int formats[2] = {};
    for (const std::vector<int>& record : {std::vector<int>{}, {2, 5}, {2, 5, 6, 1}}) {
        SCOPED_TRACE(record.size());
        File file = Record(record);
        EXPECT_FALSE(RGridPanel::ReadColumnLists(file.get(), 2, widths, formats));
    }
}

struct FlagsCase
{
    const char* name;
    int version;
    std::vector<int> record;
    int selectBy;
    int wheel;
    int next;
};

class GridPanelSelectFlags : public ::testing::TestWithParam<FlagsCase>
{
};

// The panel's values going in are selectBy 1 and wheel 1; a flag the version lacks keeps them.
TEST_P(GridPanelSelectFlags, EachFlagIsReadFromTheVersionThatBroughtIt)
{
    const FlagsCase& c = GetParam();
    File file = Record(c.record);
    int selectBy = 1;
    int wheel = 1;
    ASSERT_TRUE(RGridPanel::ReadSelectFlags(file.get(), c.version, &selectBy, &wheel));
    EXPECT_EQ(selectBy, c.selectBy);
    EXPECT_EQ(wheel, c.wheel);
    EXPECT_EQ(NextInt(file.get()), c.next);
}

INSTANTIATE_TEST_SUITE_P(Versions, GridPanelSelectFlags,
                         ::testing::Values(FlagsCase{"NeitherFlag", 14005, {0, 0}, 1, 1, 0},
                                           FlagsCase{"SelectByOnly", 14006, {0, 7}, 0, 1, 7},
                                           FlagsCase{"LastWithoutWheel", 15023, {0, 7}, 0, 1, 7},
                                           FlagsCase{"Both", 15024, {1, 0, 7}, 1, 0, 7},
                                           FlagsCase{"AnythingButOneIsOff", 15024, {5, -1, 7}, 0, 0, 7}),
                         [](const ::testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST(GridPanelSelectFlags, WrittenFlagsReadBackAndAShortRecordIsRefused)
{
    File file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(RGridPanel::WriteSelectFlags(file.get(), 1, 0));
    std::rewind(file.get());
    int selectBy = 0;
    int wheel = 1;
    ASSERT_TRUE(RGridPanel::ReadSelectFlags(file.get(), 15024, &selectBy, &wheel));
    EXPECT_EQ(selectBy, 1);
    EXPECT_EQ(wheel, 0);

    File shortRecord = Record({1});
    EXPECT_FALSE(RGridPanel::ReadSelectFlags(shortRecord.get(), 15024, &selectBy, &wheel));
}

QStringList Titles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// The format submenu: a submenu per formatted column, a separator only when there is one, then select-by.
TEST(GridPanelMenu, TheFormatSubmenuHoldsTheColumnsThenSelectBy)
{
    RTableView grid;
    QAction exportCSV(QStringLiteral("&Export CSV..."));
    QAction hex(QStringLiteral("&Hex"));
    QAction decimal(QStringLiteral("&Decimal"));
    const RFormatColumnActions columns[] = {{"&Size Column", &hex, &decimal}};

    QMenu withColumns;
    QMenu* formats = RGridPanel::AddGridEntries(&withColumns, &grid, &exportCSV, columns);
    ASSERT_NE(formats, nullptr);
    EXPECT_EQ(formats->title(), QStringLiteral("Column &Display Format"));
    const QStringList titles = Titles(formats);
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[0], QStringLiteral("&Size Column"));
    EXPECT_EQ(titles[1], QStringLiteral("-"));
    EXPECT_EQ(Titles(formats->actions()[0]->menu()), (QStringList{"&Hex", "&Decimal"}));
    EXPECT_TRUE(withColumns.actions().contains(&exportCSV));

    QMenu withoutColumns;
    const QStringList bare = Titles(RGridPanel::AddGridEntries(&withoutColumns, &grid, &exportCSV, {}));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare[0], titles[2]);
}

TEST(GridPanelMenu, TheChecksFollowEachColumnsFormat)
{
    RTableView grid;
    QAction exportCSV(QStringLiteral("&Export CSV..."));
    QAction docking(QStringLiteral("Allow &Docking"));
    QAction hex[3];
    QAction decimal[3];
    for (int i = 0; i < 3; ++i) {
        hex[i].setCheckable(true);
        decimal[i].setCheckable(true);
    }
    const RFormatColumnActions columns[] = {
        {"A", &hex[0], &decimal[0]}, {"B", &hex[1], &decimal[1]}, {"C", &hex[2], &decimal[2]}};
    QMenu menu;
    RGridPanel::AddGridEntries(&menu, &grid, &exportCSV, columns);
    QWidget panel;
    const int formats[3] = {2, 1, -1};

    RGridPanel::ConfigureEntries(&panel, &grid, columns, formats, &docking);

    EXPECT_TRUE(hex[0].isChecked());
    EXPECT_FALSE(decimal[0].isChecked());
    EXPECT_FALSE(hex[1].isChecked());
    EXPECT_TRUE(decimal[1].isChecked());
    EXPECT_FALSE(hex[2].isChecked());
    EXPECT_FALSE(decimal[2].isChecked());
}

TEST(GridPanelMenu, TheClosingEntriesEndWithDockingAndTakeClearOnlyWhenGiven)
{
    QAction clear(QStringLiteral("C&lear"));
    QAction docking(QStringLiteral("Allow &Docking"));
    QMenu withClear;
    RGridPanel::AddClosingEntries(&withClear, &clear, &docking);
    EXPECT_EQ(Titles(&withClear), (QStringList{"-", "C&lear", "-", "Allow &Docking"}));
    QMenu withoutClear;
    RGridPanel::AddClosingEntries(&withoutClear, nullptr, &docking);
    EXPECT_EQ(Titles(&withoutClear), (QStringList{"-", "Allow &Docking"}));
}

} // namespace
