#include "FormZyqEd.h"
#include "RHotkey.h"
#include "RListInt.h"
#include "RStringList.h"

#include <QMenu>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

// A bare menu shaped like the Templates menu: two fixed entries, the fill range between two separators, a tail.
struct Menu
{
    Menu()
    {
        menu.addAction(QStringLiteral("Head"));
        menu.addAction(QStringLiteral("Run"));
        menu.addSeparator();
        menu.addSeparator();
        menu.addAction(QStringLiteral("Tail"));
    }

    // The entries between the two separators.
    QList<QAction*> Range() const
    {
        const QList<QAction*> all = menu.actions();
        QList<QAction*> range;
        for (int i = 3; i < all.size() && !all[i]->isSeparator(); ++i)
            range << all[i];
        return range;
    }
    QStringList RangeTexts() const
    {
        QStringList texts;
        for (const QAction* action : Range())
            texts << action->text();
        return texts;
    }
    QStringList VisibleRangeTexts() const
    {
        QStringList texts;
        for (const QAction* action : Range())
            if (action->isVisible())
                texts << action->text();
        return texts;
    }
    static QStringList Texts(const QMenu* sub)
    {
        QStringList texts;
        for (const QAction* action : sub->actions())
            texts << action->text();
        return texts;
    }

    void Fill(const QStringList& names, bool numbered, const QStringList& categories = {},
              std::initializer_list<int> visible = {}, int convert = 0, const RList* hotkeys = nullptr)
    {
        RStringList list;
        for (const QString& name : names)
            list.Add(name);
        RStringList groups;
        for (const QString& group : categories)
            groups.Add(group);
        RListInt flags;
        for (int flag : visible)
            flags.Add(flag);
        TFormZyqEd::FillMenu(&menu, 3, &list, nullptr, nullptr, list.GetCount(), hotkeys, numbered,
                             visible.size() ? &flags : nullptr, 0, nullptr, categories.isEmpty() ? nullptr : &groups,
                             convert, &owner);
    }

    QObject owner;
    QMenu menu;
};

QStringList Names(int count, const QString& stem = QStringLiteral("n"))
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

} // namespace

TEST(FillMenu, NumbersNineThenBlanks)
{
    Menu m;
    const QStringList names = Names(12, QStringLiteral("/tmp/f"));
    m.Fill(names, true, {}, {}, 1);
    const QStringList texts = m.RangeTexts();
    ASSERT_EQ(texts.size(), 12);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(texts[i], QStringLiteral("&%1 ").arg(i + 1) + names[i]);
    for (int i = 9; i < 12; ++i)
        EXPECT_EQ(texts[i], QStringLiteral("   ") + names[i]);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m.Range()[i]->toolTip(), names[i]);
    // The entries around the range are untouched.
    EXPECT_EQ(m.menu.actions().first()->text(), QStringLiteral("Head"));
    EXPECT_EQ(m.menu.actions().last()->text(), QStringLiteral("Tail"));
}

TEST(FillMenu, AmpersandsOnlyConvertedWhenNumberedAndAsked)
{
    Menu m;
    m.Fill({QStringLiteral("R&D")}, true, {}, {}, 1);
    EXPECT_EQ(m.RangeTexts(), QStringList{QStringLiteral("&1 R&&D")});
    EXPECT_EQ(m.Range()[0]->toolTip(), QStringLiteral("R&D"));
    m.Fill({QStringLiteral("R&D")}, true, {}, {}, 0);
    EXPECT_EQ(m.RangeTexts(), QStringList{QStringLiteral("&1 R&D")});
    m.Fill({QStringLiteral("R&D")}, false, {}, {}, 1);
    EXPECT_EQ(m.RangeTexts(), QStringList{QStringLiteral("R&D")});
}

TEST(FillMenu, RefillReusesShrinksAndGrowsBeforeTheSeparator)
{
    Menu m;
    m.Fill(Names(5), true);
    const QList<QAction*> five = m.Range();
    ASSERT_EQ(five.size(), 5);
    m.Fill(Names(3, QStringLiteral("x")), true);
    const QList<QAction*> three = m.Range();
    ASSERT_EQ(three.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(three[i], five[i]);
    EXPECT_EQ(m.RangeTexts(), (QStringList{"&1 x1", "&2 x2", "&3 x3"}));

    m.Fill(Names(7, QStringLiteral("y")), true);
    const QList<QAction*> seven = m.Range();
    ASSERT_EQ(seven.size(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seven[i], five[i]);
    // The second separator and the tail still close the menu.
    const QList<QAction*> all = m.menu.actions();
    EXPECT_TRUE(all[3 + 7]->isSeparator());
    EXPECT_EQ(all.last()->text(), QStringLiteral("Tail"));
    EXPECT_EQ(all.size(), 3 + 7 + 2);
}

TEST(FillMenu, CategoriesBecomeNumberedSubMenusAfterThePlainEntries)
{
    Menu m;
    m.Fill({"A", "B", "C", "D", "E"}, true, {"", "Net", "", "Net", "Disk"});
    EXPECT_EQ(m.RangeTexts(), (QStringList{"&1 A", "&2 C", "&3 Net", "&4 Disk"}));
    const QList<QAction*> range = m.Range();
    ASSERT_EQ(range.size(), 4);
    ASSERT_NE(range[2]->menu(), nullptr);
    ASSERT_NE(range[3]->menu(), nullptr);
    EXPECT_EQ(Menu::Texts(range[2]->menu()), (QStringList{"&1 B", "&2 D"}));
    EXPECT_EQ(Menu::Texts(range[3]->menu()), QStringList{"&1 E"});
    EXPECT_EQ(range[2]->menu()->actions()[1]->toolTip(), QStringLiteral("D"));
}

TEST(FillMenu, CategoriesDifferingInCaseAreTwoSubMenus)
{
    Menu m;
    m.Fill({"A", "B"}, true, {"Net", "net"});
    EXPECT_EQ(m.RangeTexts(), (QStringList{"&1 Net", "&2 net"}));
}

TEST(FillMenu, HiddenEntriesKeepTheirNumbers)
{
    Menu m;
    m.Fill({"A", "B", "C"}, true, {}, {1, 0, 1});
    EXPECT_EQ(m.VisibleRangeTexts(), (QStringList{"&1 A", "&3 C"}));
    EXPECT_EQ(m.Range().size(), 3);
}

TEST(FillMenu, ShrinkingCategoriesLeavesNoSubMenuBehind)
{
    Menu m;
    m.Fill(Names(10), true, {"", "P", "Q", "", "R", "P", "", "Q", "", "R"});
    ASSERT_EQ(m.Range().size(), 4 + 3);
    m.Fill({"a", "b"}, true, {"", ""});
    EXPECT_EQ(m.RangeTexts(), (QStringList{"&1 a", "&2 b"}));
    for (const QAction* action : m.Range())
        EXPECT_EQ(action->menu(), nullptr);
}

TEST(FillMenu, EmptyListKeepsTheSeparators)
{
    Menu m;
    m.Fill(Names(4), true);
    m.Fill({}, true);
    EXPECT_TRUE(m.Range().isEmpty());
    EXPECT_EQ(m.menu.actions().size(), 5);
}

TEST(FillMenu, StartPastTheEndAppends)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Fixed"));
    RStringList names;
    names.Add(QStringLiteral("one"));
    names.Add(QStringLiteral("two"));
    QObject owner;
    TFormZyqEd::FillMenu(&menu, 40, &names, nullptr, nullptr, 2, nullptr, false, nullptr, 1, nullptr, nullptr, 0,
                         &owner);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("one"));
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("two"));
    EXPECT_TRUE(menu.actions()[2]->isCheckable());
    // Nothing to connect to: an entry that would do nothing is disabled.
    EXPECT_FALSE(menu.actions()[2]->isEnabled());
}

TEST(FillMenu, ShortcutRecordsSetAndClearKeys)
{
    Menu m;
    RHotkey record;
    record.name = QStringLiteral("B");
    record.type = 4;
    record.keys = QStringLiteral("Ctrl+1, Ctrl+2");
    RList hotkeys;
    hotkeys.Add(nullptr);
    hotkeys.Add(&record);
    m.Fill({"A", "B"}, true, {}, {}, 0, &hotkeys);
    const QList<QAction*> range = m.Range();
    ASSERT_EQ(range.size(), 2);
    EXPECT_TRUE(range[0]->shortcut().isEmpty());
    EXPECT_EQ(range[1]->shortcuts().size(), 2);
    // A reused entry whose record went away loses its keys.
    hotkeys.Clear();
    hotkeys.Add(nullptr);
    hotkeys.Add(nullptr);
    m.Fill({"A", "B"}, true, {}, {}, 0, &hotkeys);
    EXPECT_TRUE(m.Range()[1]->shortcuts().isEmpty());
}

TEST(FillMenu, SingleActionKeepsOneOptionalEntry)
{
    Menu m;
    QAction stop(QStringLiteral("Stop"));
    TFormZyqEd::FillMenuSingleAction(&m.menu, 2, &stop, 1);
    EXPECT_EQ(m.menu.actions()[2], &stop);
    TFormZyqEd::FillMenuSingleAction(&m.menu, 2, &stop, 1);
    EXPECT_EQ(m.menu.actions().count(&stop), 1);
    TFormZyqEd::FillMenuSingleAction(&m.menu, 1, &stop, 0);
    EXPECT_EQ(m.menu.actions()[2], &stop);
    TFormZyqEd::FillMenuSingleAction(&m.menu, 2, &stop, 0);
    EXPECT_FALSE(m.menu.actions().contains(&stop));
    // An index past the entries does nothing.
    TFormZyqEd::FillMenuSingleAction(&m.menu, 99, &stop, 1);
    EXPECT_FALSE(m.menu.actions().contains(&stop));
}
