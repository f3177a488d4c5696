#include "ShortcutsSupport.h"
#include "ui_FormOptionsKeyboard.h"

namespace {

class OptionsCommandTrees : public ShortcutsFixture
{
};

TEST_F(OptionsCommandTrees, CategoriesSeparatorAndSubmenuByTree)
{
    fDialog->Setup();
    QTreeWidget keyboard, toolbars, menus;
    RTreeWidgetState k, t, m;
    fDialog->FillActionTree(&keyboard, k, 1, 0, 1);
    fDialog->FillActionTree(&toolbars, t, 0, 0, 0);
    fDialog->FillActionTree(&menus, m, 0, 1, 0);
    EXPECT_EQ(keyboard.topLevelItemCount(), 13);
    EXPECT_EQ(keyboard.topLevelItem(12)->text(0), QStringLiteral("Editor"));
    EXPECT_EQ(toolbars.topLevelItemCount(), 12);
    ASSERT_EQ(menus.topLevelItemCount(), 14);
    EXPECT_EQ(menus.topLevelItem(12)->data(0, Qt::WhatsThisRole).toString(), QStringLiteral("Separator"));
    EXPECT_EQ(menus.topLevelItem(13)->text(0), QStringLiteral("Submenu"));
    EXPECT_EQ(menus.topLevelItem(13)->data(0, Qt::WhatsThisRole).toString(), QStringLiteral("SubmenuUntitled"));
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(menus.topLevelItem(i)->flags() & Qt::ItemIsDragEnabled) << i;
    EXPECT_TRUE(menus.topLevelItem(12)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(menus.topLevelItem(13)->flags() & Qt::ItemIsDragEnabled);
    // No shortcut data on the trees that drag commands.
    EXPECT_TRUE(Item(&toolbars, QStringLiteral("ActionFileSave"))->text(1).isEmpty());
}

TEST_F(OptionsCommandTrees, CommandsAndListEntriesStandWhereTheirMenusShowThem)
{
    OpenKeyboard();
    QTreeWidget* tree = fDialog->fKeyboardPage->TreeHotkeyActions;
    EXPECT_EQ(Children(Category(tree, QStringLiteral("File"))),
              QStringList({"ActionFileSave", "ActionFileExit", "New File TypeText File"}));
    EXPECT_EQ(Children(Category(tree, QStringLiteral("Edit"))), QStringList({"ActionEditCopy"}));
    EXPECT_EQ(Children(Category(tree, QStringLiteral("Editor"))), QStringList({"ActionEditorDeleteCurrent"}));
    EXPECT_EQ(Children(Category(tree, QStringLiteral("Find"))),
              QStringList({"ActionSearchNextDifference", "ActionSearchFindNext"}));
    EXPECT_EQ(Children(Category(tree, QStringLiteral("Tools"))), QStringList({"ActionToolsOptions", "External&Make"}));
    const QStringList view = Children(Category(tree, QStringLiteral("View")));
    const qsizetype editAs = view.indexOf(QStringLiteral("ActionViewEditAs"));
    const qsizetype highlights = view.indexOf(QStringLiteral("ActionViewHighlightEdit"));
    ASSERT_GE(editAs, 0);
    ASSERT_GE(highlights, 1);
    EXPECT_EQ(view[highlights - 1], QStringLiteral("HighlightRed"));
    EXPECT_TRUE(view[editAs + 1].startsWith(QStringLiteral("Interface")));
    EXPECT_FALSE(Item(tree, QStringLiteral("ActionEditHidden")));

    const QTreeWidgetItem* program = Item(tree, QStringLiteral("External&Make"));
    EXPECT_EQ(program->text(0), QStringLiteral("Make"));
    EXPECT_EQ(program->data(0, Qt::UserRole + 1).toInt(), TFormOptions::kListExternal);
    EXPECT_EQ(Item(tree, QStringLiteral("ActionFileSave"))->data(0, Qt::UserRole + 1).toInt(), -1);
    EXPECT_EQ(Item(tree, QStringLiteral("ActionFileSave"))->text(0), QStringLiteral("Save"));
}

TEST_F(OptionsCommandTrees, ShortcutColumnJoinsKeysAddsTheContextAndMarksCustomised)
{
    fConfig->fHotkeys.Add(Record("ActionFileSave", -1, "Ctrl+S", "Ctrl+Alt+S"));
    fConfig->fHotkeys.Add(Record("ActionSearchFindNext", -1, "F3", "F4", 1));
    fConfig->fHotkeys.Add(Record("&Make", TFormOptions::kListExternal, "F9", "F9"));
    OpenKeyboard();
    QTreeWidget* tree = fDialog->fKeyboardPage->TreeHotkeyActions;
    struct Case
    {
        const char* action;
        const char* column1;
        bool bold;
    } const cases[] = {
        {"ActionEditCopy", "Ctrl+C, Ctrl+Ins", false},
        {"ActionSearchNextDifference", "F8 (Compare Results Table)", false},
        {"ActionFileSave", "Ctrl+Alt+S", true},
        // A reset record shows its default.
        {"ActionSearchFindNext", "F3", false},
        // An entry's record counts as customised only when its keys differ from the default.
        {"External&Make", "F9", false},
        {"ActionFileExit", "", false},
    };
    for (const Case& c : cases) {
        const QTreeWidgetItem* item = Item(tree, QLatin1String(c.action));
        ASSERT_TRUE(item) << c.action;
        EXPECT_EQ(item->text(1), QLatin1String(c.column1)) << c.action;
        EXPECT_EQ(Bold(item), c.bold) << c.action;
    }
    EXPECT_EQ(Item(tree, QStringLiteral("ActionSearchNextDifference"))->data(0, Qt::UserRole + 2).toString(),
              QStringLiteral("F8"));
}

TEST_F(OptionsCommandTrees, AnEntryAddedOnItsPageAppearsOnTheNextShowing)
{
    OpenKeyboard();
    ASSERT_TRUE(Category(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("Tools"))->isExpanded() ||
                Category(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("File"))->isExpanded());
    fDialog->ShowGroup(TFormOptions::kPagePrograms);
    fDialog->DoListNewItem();
    EXPECT_EQ(fDialog->fKeyboardPage->TreeHotkeyActions->topLevelItemCount(), 0);
    fDialog->ShowGroup(TFormOptions::kPageKeyboard);
    EXPECT_EQ(Children(Category(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("Tools"))),
              QStringList({"ActionToolsOptions", "External&Make", "ExternalProgram1"}));
    // The first category stays open across the rebuild.
    EXPECT_TRUE(Category(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("File"))->isExpanded());
}

} // namespace
