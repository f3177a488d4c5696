#include "OptionsListsSupport.h"

using OptionsListPages = OptionsListFixture;

TEST_P(OptionsListPages, NewNamesTheFirstFreeNumber)
{
    const QString base = QLatin1String(Kind().base);
    Open({});
    Click(Kind().newButton);
    Click(Kind().newButton);
    EXPECT_EQ(Names(), QStringList({base + "1", base + "2"}));
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(NameEdit()->text(), base + "2");
    EXPECT_TRUE(NameEdit()->isEnabled());

    // Names compare without "&" but with their case.
    const QByteArray accel = ("&" + base + "1").toUtf8();
    Open({accel.constData()});
    Click(Kind().newButton);
    EXPECT_EQ(Names().last(), base + "2");
    const QByteArray lower = (base.toLower() + "1").toUtf8();
    Open({lower.constData()});
    Click(Kind().newButton);
    EXPECT_EQ(Names().last(), base + "1");
}

TEST_P(OptionsListPages, DeleteSelectsTheRowBeforeOrTheNewFirst)
{
    const struct
    {
        int row;
        QStringList left;
        int selected;
    } cases[] = {{0, {"B", "C"}, 0}, {2, {"A", "B"}, 1}, {1, {"A", "C"}, 0}};
    for (const auto& c : cases) {
        Open({"A", "B", "C"});
        D().SetSelectedItem(Kind().kind, c.row);
        Click(Kind().deleteButton);
        EXPECT_EQ(Names(), c.left) << c.row;
        EXPECT_EQ(Rows(), c.left) << c.row;
        EXPECT_EQ(List()->currentRow(), c.selected) << c.row;
        EXPECT_EQ(NameEdit()->text(), c.left[c.selected]) << c.row;
    }

    // The only entry: the page stays with no entry, its fields empty and disabled.
    Open({"Only"});
    Click(Kind().deleteButton);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(D().GetSelectedEntry(Kind().kind), nullptr);
    EXPECT_FALSE(NameEdit()->isEnabled());
    EXPECT_TRUE(NameEdit()->text().isEmpty());

    // Nothing left to delete.
    BoxCloser closer(Press(QStringLiteral("&OK")));
    Click(Kind().deleteButton);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: No item selected."));
}

TEST_P(OptionsListPages, MovesKeepTheSelectionAndStopAtTheEnds)
{
    const struct
    {
        int row;
        QPushButton* Ui_FormOptions::*button;
        QStringList after;
        int selected;
    } cases[] = {
        {0, Kind().upButton, {"A", "B", "C"}, 0},
        {2, Kind().downButton, {"A", "B", "C"}, 2},
        {1, Kind().upButton, {"B", "A", "C"}, 0},
        {1, Kind().downButton, {"A", "C", "B"}, 2},
    };
    for (const auto& c : cases) {
        Open({"A", "B", "C"});
        D().SetSelectedItem(Kind().kind, c.row);
        Click(c.button);
        EXPECT_EQ(Names(), c.after) << c.row;
        EXPECT_EQ(Rows(), c.after) << c.row;
        EXPECT_EQ(List()->currentRow(), c.selected) << c.row;
        EXPECT_EQ(NameEdit()->text(), c.after[c.selected]) << c.row;
    }
}

TEST_P(OptionsListPages, SelectingOutsideTheListAndAnEmptyList)
{
    Open({"A", "B", "C"});
    D().SetSelectedItem(Kind().kind, 2);
    D().SetSelectedItem(Kind().kind, 7);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(NameEdit()->text(), QStringLiteral("A"));
    D().SetSelectedItem(Kind().kind, -3);
    EXPECT_EQ(List()->currentRow(), 0);

    Open({});
    for (int index : {-1, 0, 5}) {
        D().SetSelectedItem(Kind().kind, index);
        EXPECT_EQ(List()->currentRow(), -1);
        EXPECT_FALSE(NameEdit()->isEnabled());
        EXPECT_EQ(D().GetSelectedEntry(Kind().kind), nullptr);
    }
    EXPECT_EQ(D().GetListItem(Kind().kind, -1, 0, 0), QString());
}

TEST_P(OptionsListPages, RowsDropEveryAmpersandWhileNamesKeepThem)
{
    Open({"&Run && Go", "Plain"});
    EXPECT_EQ(Rows(), QStringList({"Run  Go", "Plain"}));
    NameEdit()->setFocus();
    NameEdit()->selectAll();
    QTest::keyClicks(NameEdit(), QStringLiteral("Ne&w"));
    EXPECT_EQ(Names().first(), QStringLiteral("Ne&w"));
    EXPECT_EQ(Rows().first(), QStringLiteral("New"));

    // Switching rows stores the page into the entry it showed and loads the other.
    List()->setCurrentRow(1);
    EXPECT_EQ(NameEdit()->text(), QStringLiteral("Plain"));
    List()->setCurrentRow(0);
    EXPECT_EQ(NameEdit()->text(), QStringLiteral("Ne&w"));
}

TEST_P(OptionsListPages, FillsAreNotTheUsersEdits)
{
    Open({"A", "B"});
    gUpdating = 1;
    D().DoListNameChanged(NameEdit(), QStringLiteral("Renamed"));
    List()->setCurrentRow(1);
    gUpdating = 0;
    EXPECT_EQ(Names(), QStringList({"A", "B"}));
    EXPECT_EQ(Rows(), QStringList({"A", "B"}));
    // The row moved, but the page still shows the entry it was filled with.
    EXPECT_EQ(NameEdit()->text(), QStringLiteral("A"));
    EXPECT_EQ(gUpdating, 0);
}

TEST_P(OptionsListPages, OkWritesTheWorkingListAndCancelDropsIt)
{
    Open({"A", "B"});
    Click(Kind().newButton);
    D().SetSelectedItem(Kind().kind, 0);
    Click(Kind().deleteButton);
    fDialog->reject();
    EXPECT_EQ(ConfigNames(), QStringList({"A", "B"}));
    D().Setup();
    EXPECT_EQ(Names(), QStringList({"A", "B"}));

    const QString added = QLatin1String(Kind().base) + QStringLiteral("1");
    Click(Kind().newButton);
    D().SetSelectedItem(Kind().kind, 0);
    Click(Kind().deleteButton);
    PressOK();
    EXPECT_EQ(ConfigNames(), QStringList({"B", added}));
    // The configuration holds copies: the dialog's entries are its own.
    D().SetListItem(Kind().kind, 0, QStringLiteral("X"));
    EXPECT_EQ(ConfigNames().first(), QStringLiteral("B"));
}

TEST_P(OptionsListPages, ResetGivesTheBuiltInList)
{
    Open({"A"});
    {
        // The page's Reset button, after its question.
        BoxCloser closer(Press(QStringLiteral("&Reset")));
        D().ButtonReset->click();
        ASSERT_EQ(closer.seen.size(), 1u);
    }
    RList defaults;
    QStringList expected;
    if (Kind().kind == TFormOptions::kListExternal) {
        RConfig::CreateDefaultExternals(defaults);
        expected << static_cast<RExternal*>(defaults.Get(0))->fName;
        RConfig::ClearExternals(defaults);
    } else {
        RConfig::CreateDefaultHighlights(defaults);
        for (int i = 0; i < defaults.GetCount(); ++i)
            expected << static_cast<RHighlight*>(defaults.Get(i))->fName;
        RConfig::ClearHighlights(defaults);
    }
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(ConfigNames(), QStringList({"A"})); // until OK
}

TEST_P(OptionsListPages, NamesAreCheckedAsStoredBeforeAnythingIsWritten)
{
    const QString plural =
        Kind().kind == TFormOptions::kListExternal ? QStringLiteral("programs") : QStringLiteral("highlights");
    const QString article =
        Kind().kind == TFormOptions::kListExternal ? QStringLiteral("A Program") : QStringLiteral("A Highlight");
    const struct
    {
        std::initializer_list<const char*> names;
        QString message; // empty: passes
        int selected;
    } cases[] = {
        {{"Bytes", "bytes"}, QString(), 0},
        {{"&Bytes", "Bytes"}, QString(), 0},
        {{"A", "Bytes", "Bytes"}, "Two " + plural + " exists with the same name 'Bytes'.", 2},
        {{"A", ""}, article + " exists with no name.", 1},
    };
    fDialog->show();
    for (const auto& c : cases) {
        Open(c.names);
        D().ShowGroup(TFormOptions::kPageGeneral);
        const QStringList before = ConfigNames();
        BoxCloser closer(Press(QStringLiteral("&OK")));
        const int result = D().ValidateInput();
        if (c.message.isEmpty()) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(closer.seen.empty());
            continue;
        }
        EXPECT_EQ(result, -1);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: ") + c.message);
        EXPECT_EQ(D().fCurrentPage, Kind().page);
        EXPECT_EQ(List()->currentRow(), c.selected);
        EXPECT_EQ(ConfigNames(), before);
    }
    fDialog->hide();
}

INSTANTIATE_TEST_SUITE_P(, OptionsListPages, ::testing::ValuesIn(kListKinds),
                         [](const ::testing::TestParamInfo<ListKindCase>& info) { return info.param.label; });

using OptionsListPagesOrder = OptionsFixture;

// Both lists fail: the programs, kind 0, are reported first, and only they.
TEST_F(OptionsListPagesOrder, ListChecksRunByKind)
{
    auto* rule = new RHighlight;
    rule->fName = static_cast<RHighlight*>(fConfig->fHighlights.Get(0))->fName;
    fConfig->fHighlights.Add(rule);
    static_cast<RExternal*>(fConfig->fExternals.Get(0))->fName.clear();
    fDialog->Setup();
    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(fDialog->ValidateInput(), -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: A Program exists with no name."));
    EXPECT_EQ(fDialog->fCurrentPage, TFormOptions::kPagePrograms);
}
