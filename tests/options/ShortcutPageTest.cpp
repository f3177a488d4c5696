#include "ShortcutsSupport.h"
#include "ui_FormOptionsKeyboard.h"

namespace {

class ShortcutPage : public ShortcutsFixture
{
protected:
    RHotkey* Working(int kind, const char* name) { return fDialog->FindHotkey(kind, QLatin1String(name)); }
};

TEST_F(ShortcutPage, EditResetAndClearKeepOneRecordPerItem)
{
    OpenKeyboard();
    QTreeWidget* tree = fDialog->fKeyboardPage->TreeHotkeyActions;
    fDialog->fKeyboardPage->TreeHotkeyActions->setCurrentItem(Item(tree, QStringLiteral("ActionFileSave")));
    EXPECT_TRUE(fDialog->fKeyboardPage->GroupShortcut->isEnabled());
    EXPECT_EQ(fDialog->fKeyboardPage->EditOriginal->text(), QStringLiteral("Ctrl+S"));
    EXPECT_FALSE(fDialog->fKeyboardPage->ButtonResetShortcut->isEnabled());

    QTest::keyClick(fDialog->fKeyboardPage->EditShortcut, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    RHotkey* record = Working(-1, "ActionFileSave");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->defaultKeys, QStringLiteral("Ctrl+S"));
    EXPECT_EQ(record->keys, QStringLiteral("Ctrl+Alt+S"));
    const QTreeWidgetItem* item = Item(tree, QStringLiteral("ActionFileSave"));
    EXPECT_EQ(item->text(1), QStringLiteral("Ctrl+Alt+S"));
    EXPECT_TRUE(Bold(item));
    EXPECT_TRUE(fDialog->fKeyboardPage->ButtonResetShortcut->isEnabled());

    fDialog->fKeyboardPage->ButtonResetShortcut->click();
    EXPECT_EQ(record->deleted, 1);
    EXPECT_EQ(fDialog->fKeyboardPage->EditShortcut->text(), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(item->text(1), QStringLiteral("Ctrl+S"));
    EXPECT_FALSE(Bold(item));
    EXPECT_FALSE(fDialog->fKeyboardPage->ButtonResetShortcut->isEnabled());

    // A second edit takes the same record again.
    Type(QStringLiteral("ActionFileSave"), QStringLiteral("F2"));
    EXPECT_EQ(Working(-1, "ActionFileSave"), record);
    EXPECT_EQ(record->deleted, 0);
    EXPECT_EQ(fDialog->fHotkeys.GetCount(), 1);

    // Clear empties an item that had a default; on one without a default it resets.
    fDialog->fKeyboardPage->ButtonClearShortcut->click();
    EXPECT_EQ(record->keys, QString());
    EXPECT_EQ(record->deleted, 0);
    Type(QStringLiteral("ActionFileExit"), QStringLiteral("Ctrl+Q"));
    fDialog->fKeyboardPage->ButtonClearShortcut->click();
    EXPECT_EQ(Working(-1, "ActionFileExit")->deleted, 1);
    EXPECT_EQ(fDialog->fKeyboardPage->EditOriginal->text(), QStringLiteral("(none)"));
}

TEST_F(ShortcutPage, AllowMultipleJoinsKeysAndIsTickedForItemsWithSeveral)
{
    OpenKeyboard();
    fDialog->fKeyboardPage->TreeHotkeyActions->setCurrentItem(
        Item(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("ActionEditCopy")));
    EXPECT_TRUE(fDialog->fKeyboardPage->CheckShortcutMultiple->isChecked());
    QTest::keyClick(fDialog->fKeyboardPage->EditShortcut, Qt::Key_F5);
    EXPECT_EQ(Working(-1, "ActionEditCopy")->keys, QStringLiteral("Ctrl+C, Ctrl+Ins, F5"));
    fDialog->fKeyboardPage->CheckShortcutMultiple->click();
    QTest::keyClick(fDialog->fKeyboardPage->EditShortcut, Qt::Key_F6);
    EXPECT_EQ(Working(-1, "ActionEditCopy")->keys, QStringLiteral("F6"));
}

TEST_F(ShortcutPage, LiveWarningNamesTheHolderUnlessTheContextsDiffer)
{
    fConfig->fHotkeys.Add(Record("&Make", TFormOptions::kListExternal, "", "F9"));
    OpenKeyboard();
    struct Case
    {
        const char* action;
        const char* keys;
        const char* warning;
    } const cases[] = {
        {"ActionFileSave", "Ctrl+C", "in use by 'Edit > Copy'"},
        {"ActionFileSave", "F4, Ctrl+Ins", "in use by 'Edit > Copy'"},
        // Different status tips: both may keep the key.
        {"ActionFileSave", "F8", ""},
        {"ActionFileSave", "F9", "in use by 'Tools > Make'"},
        // The hidden command never conflicts.
        {"ActionFileSave", "Ctrl+H", ""},
        {"ActionFileSave", "Ctrl+S", ""},
        // An entry conflicts with any holder of its key.
        {"External&Make", "F8", "in use by 'Find > Next Difference'"},
        {"ActionFileSave", "", ""},
    };
    for (const Case& c : cases) {
        Type(QLatin1String(c.action), QLatin1String(c.keys));
        EXPECT_EQ(Warning(), QLatin1String(c.warning)) << c.action << " " << c.keys;
        EXPECT_EQ(fDialog->fKeyboardPage->LabelShortcutWarning->isVisibleTo(fDialog.get()), *c.warning != 0);
    }
    // A reset record is never reported.
    Type(QStringLiteral("ActionFileSave"), QStringLiteral("Ctrl+C"));
    fDialog->fKeyboardPage->ButtonResetShortcut->click();
    EXPECT_EQ(Warning(), QString());
}

TEST_F(ShortcutPage, ConflictQuestionOnOkCancelsOrSilencesItself)
{
    fHost.answer = QMessageBox::RejectRole;
    OpenKeyboard();
    Type(QStringLiteral("ActionFileSave"), QStringLiteral("Ctrl+C"));
    EXPECT_EQ(fDialog->ValidateInput(), -1);
    ASSERT_EQ(fHost.questions.size(), 1);
    EXPECT_EQ(fHost.questions[0],
              QStringLiteral("Warning: Shortcut for action 'File > Save' conflicts with action 'Edit > Copy'. "
                             "Unexpected results may occur. Are you sure you want to continue?"));
    EXPECT_EQ(fConfig->fAskDuplicateShortcuts, 1);

    fHost.answer = QMessageBox::AcceptRole;
    fHost.tick = 1;
    EXPECT_EQ(fDialog->ValidateInput(), 0);
    EXPECT_EQ(fConfig->fAskDuplicateShortcuts, 0);
    EXPECT_EQ(fDialog->ValidateInput(), 0);
    EXPECT_EQ(fHost.questions.size(), 2);
}

TEST_F(ShortcutPage, AnEntryConflictRaisesNoQuestionOnOk)
{
    fConfig->fHotkeys.Add(Record("&Make", TFormOptions::kListExternal, "", "Ctrl+C"));
    OpenKeyboard();
    EXPECT_EQ(fDialog->CheckDuplicateShortcuts(), 0);
    EXPECT_TRUE(fHost.questions.isEmpty());
}

TEST_F(ShortcutPage, KeyTextThatDoesNotParseFailsUnlessReset)
{
    fConfig->fHotkeys.Add(Record("ActionFileSave", -1, "Ctrl+S", "Ctrl+Foo"));
    OpenKeyboard();
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        EXPECT_EQ(fDialog->ValidateInput(), -1);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Invalidate shortcut 'Ctrl+Foo'."));
    }
    EXPECT_EQ(fDialog->fCurrentPage, TFormOptions::kPageKeyboard);
    Working(-1, "ActionFileSave")->deleted = 1;
    EXPECT_EQ(fDialog->ValidateInput(), 0);
}

TEST_F(ShortcutPage, OkAppliesTheRecordsAndDropsTheResetOnes)
{
    fConfig->fHotkeys.Add(Record("ActionEditCopy", -1, "Ctrl+C, Ctrl+Ins", "F7"));
    OpenKeyboard();
    Type(QStringLiteral("ActionFileSave"), QStringLiteral("Ctrl+Alt+S"));
    fDialog->fKeyboardPage->TreeHotkeyActions->setCurrentItem(
        Item(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("ActionEditCopy")));
    fDialog->fKeyboardPage->ButtonResetShortcut->click();
    fDialog->ApplyOptions(0);
    EXPECT_EQ(fHost.applied, 1);
    ASSERT_EQ(fConfig->fHotkeys.GetCount(), 1);
    const auto* stored = static_cast<const RHotkey*>(fConfig->fHotkeys.Get(0));
    EXPECT_EQ(stored->name, QStringLiteral("ActionFileSave"));
    EXPECT_EQ(stored->keys, QStringLiteral("Ctrl+Alt+S"));

    // Cancel keeps nothing: the next setup starts from the configuration again.
    Type(QStringLiteral("ActionFileExit"), QStringLiteral("Ctrl+Q"));
    fDialog->Setup();
    EXPECT_FALSE(Working(-1, "ActionFileExit"));
    EXPECT_EQ(fConfig->fHotkeys.GetCount(), 1);
}

TEST_F(ShortcutPage, RenamedEntryKeepsItsShortcut)
{
    fConfig->fHotkeys.Add(Record("&Make", TFormOptions::kListExternal, "", "F9"));
    OpenKeyboard();
    fDialog->ShowGroup(TFormOptions::kPagePrograms);
    fDialog->SetSelectedItem(TFormOptions::kListExternal, 0);
    fDialog->EditExternalName->setText(QStringLiteral("&Build"));
    emit fDialog->EditExternalName->textEdited(QStringLiteral("&Build"));
    EXPECT_FALSE(Working(TFormOptions::kListExternal, "&Make"));
    ASSERT_TRUE(Working(TFormOptions::kListExternal, "&Build"));
    fDialog->ShowGroup(TFormOptions::kPageKeyboard);
    EXPECT_EQ(Item(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("External&Build"))->text(1),
              QStringLiteral("F9"));
}

TEST_F(ShortcutPage, ShowShortcutFindsTheCaptionOrSaysWhatItCouldNot)
{
    OpenKeyboard();
    fDialog->ShowGroup(TFormOptions::kPageGeneral);
    EXPECT_EQ(fDialog->ShowShortcut(QStringLiteral("Tools"), QStringLiteral("&Make")), 0);
    EXPECT_EQ(fDialog->fCurrentPage, TFormOptions::kPageKeyboard);
    EXPECT_EQ(fDialog->fKeyboardPage->TreeHotkeyActions->currentItem()->data(0, Qt::WhatsThisRole).toString(),
              QStringLiteral("External&Make"));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(fDialog->ShowShortcut(QStringLiteral("Scripts"), QStringLiteral("&Missing")), -1);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: Could not locate shortcut for item '&Missing'."));
}

TEST_F(ShortcutPage, ResetOfThePageRestoresTheDefaultsAndRebuildsTheTree)
{
    OpenKeyboard();
    Type(QStringLiteral("ActionFileSave"), QStringLiteral("Ctrl+Alt+S"));
    const RHotkey* record = Working(-1, "ActionFileSave");
    fDialog->ResetOptions(TFormOptions::kPageKeyboard);
    EXPECT_EQ(record->deleted, 1);
    const QTreeWidgetItem* item = Item(fDialog->fKeyboardPage->TreeHotkeyActions, QStringLiteral("ActionFileSave"));
    EXPECT_EQ(item->text(1), QStringLiteral("Ctrl+S"));
    EXPECT_FALSE(Bold(item));
    // The rebuilt tree comes back on the item shown before.
    EXPECT_EQ(fDialog->fKeyboardPage->TreeHotkeyActions->currentItem(), item);
    EXPECT_EQ(fDialog->fKeyboardPage->EditShortcut->text(), QStringLiteral("Ctrl+S"));
}

TEST_F(ShortcutPage, AThousandKeySequencesAreSearchedToTheEnd)
{
    OpenKeyboard();
    QStringList keys;
    for (int i = 0; i < 1000; ++i)
        keys << QStringLiteral("Ctrl+Alt+Shift+F%1").arg(i % 35 + 1);
    keys << QStringLiteral("Ctrl+C");
    RHotkey* record = Record("ActionFileSave", -1, "Ctrl+S", "");
    record->keys = keys.join(QStringLiteral(", "));
    fDialog->fHotkeys.Add(record);
    EXPECT_EQ(fDialog->CheckDuplicateShortcut(record), QStringLiteral("Edit > Copy"));
}

} // namespace
